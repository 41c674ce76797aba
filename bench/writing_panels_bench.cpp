// bench/writing_panels_bench.cpp: the writing toolbar's style panel offscreen on a 20,000-word
// scene shown in the manuscript editor: from the panel made to its report measured and painted
// (goal under 50 ms). The prose has adverbs, passives, overused words and long sentences, so that
// every part of the report is built.
#include "app/writing_panels/style_panel.h"
#include "bench/chapter_in_memory.h"
#include "bench/window_paints.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using brevadine::bench::ChapterInMemory;

constexpr int kWords = 20'000;

// Sentences of 4 to 44 words, the same each run.
QString styleProse(int words)
{
    static const char *const vocabulary[] = {
        "the", "harbour", "was", "quietly", "opened", "by", "Mira's", "brother", "and", "lanterns", "swayed", "slowly", "over",
        "water", "she", "had", "never", "seen", "such", "a", "storm", "gulls", "cried", "wait", "ships", "were", "taken",
        "north", "suddenly", "every", "rope", "groaned", "lighthouse", "keeper's", "daughter", "remembered", "nothing", "of", "it"};
    // The fixed seed makes the prose the same each run. The product wraps at 32 bits, and the
    // shift drops the low bits, which repeat soonest in such a generator. The result runs from 0
    // to range - 1.
    quint32 seed = 20261229;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(range));
    };
    QString text;
    for (int written = 0; written < words;) {
        const int length = 4 + next(41);
        // The word limit also ends a sentence midway, so the text has exactly the words asked for
        // and the last sentence may be shorter than four.
        for (int i = 0; i < length && written < words; ++i, ++written) {
            QString word = QString::fromUtf8(vocabulary[next(int(std::size(vocabulary)))]);
            if (i == 0)
                word[0] = word[0].toUpper();
            text += word + (i + 1 == length ? QString() : QStringLiteral(" "));
        }
        text += next(5) == 0 ? QStringLiteral("\u2026 ") : QStringLiteral(". ");
        if (next(6) == 0)
            text += u'\n';
    }
    return text;
}

// Hands the panel an editor state that it does not own: the editor must outlive each panel holding
// this. In the benchmark the view is declared before the ref, so it is destroyed after it.
class SceneEditorRef final : public DocumentEditorRef
{
public:
    explicit SceneEditorRef(DocumentEditorState *state) : m_state(state) {}
    [[nodiscard]] DocumentEditorState *currentState() const override { return m_state; }

private:
    DocumentEditorState *m_state;
};

void BM_StylePanelToPaintedReport(benchmark::State &state)
{
    ChapterInMemory chapter(1, 11);
    const std::unique_ptr<DocumentEditor> view = chapter.open(QSize(900, 800));
    // The scene must be loaded before the prose goes in. This wait has no time limit.
    while (!chapter.allLoaded(*view))
        QApplication::processEvents();
    view->state().insertGeneratedText(styleProse(kWords), false);
    QApplication::processEvents();
    const auto ref = std::make_shared<SceneEditorRef>(&view->state());
    ToolbarLook look;
    look.accent = QColor::fromRgba(0xFF6366F1);
    QWidget window;
    window.resize(320, 800);
    window.show();
    bench::WindowPaints paints(window);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto *panel = new StylePanel(look, ToolPanelInputs{.editorRef = ref}, &window);
        panel->resize(window.size());
        panel->show();
        while (panel->isAnalyzing())
            QApplication::processEvents();
        // Only paints from here on count, so a frame drawn while the analysis was still running
        // cannot end the measurement early.
        paints.waitForPaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["words"] = double(panel->stats()->wordCount);
        // The time is already set, so taking the panel down is not part of the figure. The word
        // count above has to be read before this, and deleting the child also removes it from the
        // window, which leaves one panel at a time.
        delete panel;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StylePanelToPaintedReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
