// bench/long_scene_spell_bench.cpp: a 12.6 MB scene (126,000 paragraphs of about 100 characters,
// one word in 40 misspelled) reaching the spell-checked editor at once, as when the author restores
// a scene the server refused, and a keystroke in it afterwards; with the built-in dictionary and
// with Hunspell behind the channel. The editor is shown offscreen at 800 x 900.
// "set_ms": the controller taking the scene, the editor building its lines for it (its own work);
// "stall_ms": the longest the event loop went without turning from then until the underlines in
// view were painted (the check on its worker, the answer taken in, the lines in view rebuilt; goal
// under 100 ms); "underlined_ms": that whole time; "keystroke_stall_ms": the same stall from a key
// typed in view until its check's underlines are painted again. The Arg is the paragraph count:
// the 12,600 row shows how the times grow with the scene.
#include "app/spell_check/spell_check_service.h"
#include "bench/spell_service_host.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "bench/ui_stall.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/editor/raw_editor/raw_editor.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>

#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine::app;
using namespace brevadine::richtext;
using brevadine::bench::listWords;
using brevadine::bench::UiStall;

// Paragraphs of about 100 characters; one word in 40 misspelled.
Delta longScene(qsizetype paragraphs)
{
    const QStringList words = listWords();
    QString text;
    text.reserve(paragraphs * 101);
    qsizetype word = 0;
    for (qsizetype p = 0; p < paragraphs; ++p) {
        const qsizetype end = text.size() + 100;
        while (text.size() < end) {
            QString next = words[(word * 7919) % words.size()];
            if (word++ % 40 == 0)
                next += u"zq";
            text += next;
            text += u' ';
        }
        text.back() = u'\n';
    }
    Delta delta;
    delta.insert(text);
    return delta;
}

bool lineInViewIsUnderlined(RichRawEditor &raw)
{
    const auto wavy = [](const auto &self, const TextSpan &span) -> bool {
        return (span.style && span.style->decorationStyle == TextDecorationStyle::Wavy)
            || std::ranges::any_of(span.children, [&](const TextSpan &child) { return self(self, child); });
    };
    RenderEditor &render = raw.renderEditor();
    const double top = raw.verticalScrollBar()->value();
    const auto [first, end] = render.childrenBetween(top, top + raw.viewport()->height());
    for (qsizetype i = first; i < end; ++i)
        if (const auto *line = dynamic_cast<const RenderEditableTextLine *>(&render.childAt(i)); line && wavy(wavy, line->body().content().span))
            return true;
    return false;
}

// Turns the event loop until the check's underlines are painted in view; the time it took.
double untilUnderlinedInView(SpellCheckedRichEditor &editor, RichSpellChecker &checker)
{
    QElapsedTimer since;
    since.start();
    QEventLoop loop;
    QTimer frame;   // a frame every 16 ms, as the window would paint
    QObject::connect(&frame, &QTimer::timeout, [&] {
        editor.rawEditor().viewport()->repaint();
        if (checker.drawsUnderlines() && lineInViewIsUnderlined(editor.rawEditor()))
            loop.quit();
    });
    frame.start(16);
    loop.exec();
    return since.nsecsElapsed() / 1e6;
}

void runLongScene(benchmark::State &state, bool hunspell)
{
    const brevadine::bench::SpellServiceHost host(hunspell);
    const std::shared_ptr<SpellCheckService> service = host.service;
    // The dictionary's load (and Hunspell's) is not measured.
    QCoro::waitFor(service->check(QStringLiteral("warm up the checker")));
    const Delta scene = longScene(state.range(0));
    brevadine::protocol::SystemClock clock;
    double set = 0;
    double stall = 0;
    double underlined = 0;
    double keystrokeStall = 0;
    double misspelled = 0;
    for (auto _ : state) {
        ProviderContainer container;
        container.overrideWithValue(spellCheckServiceProvider, service);
        RichController controller(std::make_shared<Document>(), std::make_shared<SharedClipboard>());
        RichSpellChecker checker(controller, [service](QString text) { return service->check(std::move(text)); }, clock);
        auto editor = std::make_unique<SpellCheckedRichEditor>(container, controller, RichEditorConfig(), &checker);
        editor->resize(800, 900);
        editor->show();
        editor->grab();

        auto restored = std::make_shared<Document>(Document::fromDelta(scene));   // made off the clock, as on the worker
        QElapsedTimer setting;
        setting.start();
        controller.setDocument(std::move(restored));
        set = std::max(set, setting.nsecsElapsed() / 1e6);
        {
            const UiStall watch;
            underlined = std::max(underlined, untilUnderlinedInView(*editor, checker));
            stall = std::max(stall, watch.longestMs());
        }
        {
            const UiStall watch;
            const qsizetype at = editor->rawEditor().renderEditor().childStart(3);
            controller.replaceText(at, 0, QStringLiteral("Thw "), TextSelection::collapsed(at + 4));
            untilUnderlinedInView(*editor, checker);
            keystrokeStall = std::max(keystrokeStall, watch.longestMs());
        }
        misspelled = double(checker.misspelled().size());
        if (checker.misspelled().size() < state.range(0) / 4)   // some 12 words a paragraph, one in 40 made up
            state.SkipWithError("the scene's misspellings were not all found");
        editor.reset();   // before its checker and controller
    }
    state.counters["set_ms"] = set;
    state.counters["stall_ms"] = stall;
    state.counters["underlined_ms"] = underlined;
    state.counters["keystroke_stall_ms"] = keystrokeStall;
    state.counters["misspelled"] = misspelled;
}

void BM_RestoreLongSceneDictionary(benchmark::State &state) { runLongScene(state, false); }
void BM_RestoreLongSceneHunspell(benchmark::State &state) { runLongScene(state, true); }

BENCHMARK(BM_RestoreLongSceneDictionary)->Arg(12'600)->Arg(126'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RestoreLongSceneHunspell)->Arg(12'600)->Arg(126'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
