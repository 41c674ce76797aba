// bench/editor_bench.cpp: the editor widget offscreen, beside QTextEdit doing the same in the same
// run: a keystroke in the middle of a 500,000- and a 5,000,000-character manuscript, from the edit
// to the painted frame (median and p99 in milliseconds; the goal is under 8 ms), and scrolling a
// 100,000-word manuscript by one page. The "laid_out" counter says how many paragraph layouts a
// step made: a keystroke lays out its own line, a page the lines that come into view. The Surface
// rows do the same through the manuscript's writing surface with real key events, timed to the
// window's repaint, with QTextEdit's times and the ratios beside them.
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "bench/chapter_in_memory.h"
#include "bench/window_paints.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/editor/raw_editor/raw_editor.h"
#include "richtext/editor/rich_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>

namespace {

using namespace brevadine::richtext;
using brevadine::bench::settle;
using brevadine::bench::WindowPaints;

constexpr QSize kView(800, 900);

// Paragraphs of about 500 characters, some words bold, as a manuscript has them.
Delta manuscriptDelta(qsizetype characters)
{
    Delta delta;
    const QString sentence = QStringLiteral("The rain kept on against the window while she wrote and the lamp burned low. ");
    qsizetype length = 0;
    while (length < characters) {
        for (int s = 0; s < 6; ++s) {
            delta.insert(sentence);
            delta.insert(QStringLiteral("She did not look up."), {{"bold", true}});
            delta.insert(QStringLiteral(" "));
            length += sentence.size() + 21;
        }
        delta.insert(QStringLiteral("\n"));
        ++length;
    }
    return delta;
}

// The same text for QTextEdit, its bold runs as HTML.
QString manuscriptHtml(qsizetype characters)
{
    QString html;
    qsizetype length = 0;
    const QString sentence = QStringLiteral("The rain kept on against the window while she wrote and the lamp burned low. ");
    while (length < characters) {
        html += QStringLiteral("<p>");
        for (int s = 0; s < 6; ++s) {
            html += sentence + QStringLiteral("<b>She did not look up.</b> ");
            length += sentence.size() + 21;
        }
        html += QStringLiteral("</p>");
        ++length;
    }
    return html;
}

// About 100,000 words.
constexpr qsizetype kNovelCharacters = 600'000;

struct Timings
{
    std::vector<double> ms;
    void report(benchmark::State &state)
    {
        std::sort(ms.begin(), ms.end());
        if (ms.empty())
            return;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    }
};

void paintFrame(QWidget &viewport, QImage &frame)
{
    frame.fill(Qt::white);
    viewport.render(&frame);
}

struct EditorUnderTest
{
    explicit EditorUnderTest(qsizetype characters)
        : controller(std::make_shared<Document>(Document::fromDelta(manuscriptDelta(characters))), std::make_shared<SharedClipboard>()),
          editor(controller, RichRawEditorConfig{}), frame(kView, QImage::Format_ARGB32_Premultiplied)
    {
        editor.resize(kView);
        editor.show();
        editor.setFocus();
        QApplication::processEvents();
    }
    RichController controller;
    RichRawEditor editor;
    QImage frame;
};

void BM_EditorKeystrokeToFrame(benchmark::State &state)
{
    EditorUnderTest test(state.range(0));
    const qsizetype middle = test.controller.document().length() / 2;
    test.controller.updateSelection(TextSelection::collapsed(middle));
    QApplication::processEvents();   // the caret scrolls into view
    paintFrame(*test.editor.viewport(), test.frame);
    Timings timings;
    const int before = test.editor.renderEditor().layoutCount();
    bool typed = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Type a letter, then take it back: the paragraph stays the length it was.
        if (typed)
            test.controller.replaceText(middle, 1, QString(), TextSelection::collapsed(middle));
        else
            test.controller.replaceText(middle, 0, QStringLiteral("x"), TextSelection::collapsed(middle + 1));
        typed = !typed;
        paintFrame(*test.editor.viewport(), test.frame);
        timings.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    timings.report(state);
    state.counters["laid_out"] = benchmark::Counter(double(test.editor.renderEditor().layoutCount() - before),
                                                    benchmark::Counter::kAvgIterations);
    state.counters["characters"] = double(test.controller.document().length());
}
BENCHMARK(BM_EditorKeystrokeToFrame)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_QTextEditKeystrokeToFrame(benchmark::State &state)
{
    QTextEdit edit;
    edit.setHtml(manuscriptHtml(state.range(0)));
    edit.resize(kView);
    edit.show();
    QApplication::processEvents();
    QTextCursor cursor(edit.document());
    cursor.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
    paintFrame(*edit.viewport(), frame);
    Timings timings;
    bool typed = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTextCursor caret = edit.textCursor();
        if (typed)
            caret.deletePreviousChar();
        else
            caret.insertText(QStringLiteral("x"));
        typed = !typed;
        paintFrame(*edit.viewport(), frame);
        timings.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    timings.report(state);
}
BENCHMARK(BM_QTextEditKeystrokeToFrame)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(400);

// Page after page from the top, each painted; after the last page it starts at the top again.
void BM_EditorScrollOnePage(benchmark::State &state)
{
    EditorUnderTest test(kNovelCharacters);
    QScrollBar *bar = test.editor.verticalScrollBar();
    paintFrame(*test.editor.viewport(), test.frame);
    Timings timings;
    const int before = test.editor.renderEditor().layoutCount();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        paintFrame(*test.editor.viewport(), test.frame);
        timings.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    timings.report(state);
    state.counters["laid_out"] = benchmark::Counter(double(test.editor.renderEditor().layoutCount() - before),
                                                    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditorScrollOnePage)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_QTextEditScrollOnePage(benchmark::State &state)
{
    QTextEdit edit;
    edit.setHtml(manuscriptHtml(kNovelCharacters));
    edit.resize(kView);
    edit.show();
    QApplication::processEvents();
    QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = edit.verticalScrollBar();
    paintFrame(*edit.viewport(), frame);
    Timings timings;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        paintFrame(*edit.viewport(), frame);
        timings.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    timings.report(state);
}
BENCHMARK(BM_QTextEditScrollOnePage)->Unit(benchmark::kMillisecond)->Iterations(200);

// Opening a manuscript to its first painted frame.
void BM_EditorOpenToFirstFrame(benchmark::State &state)
{
    const Delta delta = manuscriptDelta(state.range(0));
    for (auto _ : state) {
        RichController controller(std::make_shared<Document>(Document::fromDelta(delta)), std::make_shared<SharedClipboard>());
        RichRawEditor editor(controller, RichRawEditorConfig{});
        editor.resize(kView);
        QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
        paintFrame(*editor.viewport(), frame);
    }
}
BENCHMARK(BM_EditorOpenToFirstFrame)->Arg(500'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The manuscript's surface, as the author has it: a chapter of one 100,000-word scene in the
// writing surface, beside a QTextEdit of the same size holding the same words, each in its own
// window. Each step goes to ours, then the same to QTextEdit, and is timed to the end of the
// window's own repaint: what the screen would show, not a frame painted on request.
constexpr int kSurfaceWords = 100'000;
constexpr QSize kSurfaceWindow(1200, 900);

struct SurfaceUnderTest
{
    SurfaceUnderTest() : chapter(1, kSurfaceWords), view(chapter.open(kSurfaceWindow)), paints(*view), anchorPaints(anchor)
    {
        QFont font(QStringLiteral("Merriweather"));   // as the scenes are set
        font.setPixelSize(16);
        anchor.setFont(font);
        QElapsedTimer timeout;
        timeout.start();
        while (!chapter.allLoaded(*view) && timeout.elapsed() < 60'000)
            QApplication::processEvents();
        anchor.setPlainText(brevadine::bench::scenePlainText(kSurfaceWords));
        anchor.resize(kSurfaceWindow);
        anchor.show();
        QApplication::processEvents();
    }
    brevadine::app::DocumentEditor &surface() { return *view; }
    RichRawEditor &raw() { return view->sceneEditor(chapter.chapter().scenes->front().id)->rawEditor(); }
    RichController &controller() { return view->state().controllerFor(chapter.chapter().scenes->front().id); }

    // The scenes are set in Merriweather, as at start-up; the rows above keep the fonts they had.
    bool fonts = !brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts"))).isEmpty();
    brevadine::bench::ChapterInMemory chapter;
    std::unique_ptr<brevadine::app::DocumentEditor> view;
    QTextEdit anchor;
    WindowPaints paints;
    WindowPaints anchorPaints;
};

// Ours and the anchor's times, reported side by side with the ratio of the medians and of the
// 99th percentiles.
struct SideBySide
{
    Timings ours;
    Timings theirs;
    void report(benchmark::State &state)
    {
        ours.report(state);
        std::sort(theirs.ms.begin(), theirs.ms.end());
        const auto at = [](const std::vector<double> &ms, double share) { return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * share))]; };
        const double median = at(ours.ms, 0.5);
        const double p99 = at(ours.ms, 0.99);
        state.counters["qt_median_ms"] = at(theirs.ms, 0.5);
        state.counters["qt_p99_ms"] = at(theirs.ms, 0.99);
        state.counters["ratio"] = median / at(theirs.ms, 0.5);
        state.counters["p99_ratio"] = p99 / at(theirs.ms, 0.99);
    }
};

template<typename Step>
double timed(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A letter, then Backspace, as key events to the focused scene, to the window's repaint.
void BM_SurfaceKeystrokeToWindowPaint(benchmark::State &state)
{
    SurfaceUnderTest test;
    RichRawEditor &raw = test.raw();
    raw.setFocus();
    test.controller().updateSelection(TextSelection::collapsed(test.controller().document().length() / 2));
    QScrollBar &bar = *test.surface().surface()->verticalScrollBar();
    settle(bar);
    // The caret's line in the middle of a still view: the key's repaint is one the screen shows.
    QWidget *outer = test.surface().surface()->viewport();
    for (int round = 0; round < 20; ++round) {
        const QRectF caret = raw.renderEditor().getLocalRectForCaret({test.controller().selection().extent()});
        const int y = raw.viewport()->mapTo(outer, caret.topLeft().toPoint()).y();
        if (y > outer->height() / 4 && y < outer->height() * 3 / 4)
            break;
        bar.setValue(bar.value() + y - outer->height() / 2);
        settle(bar);
    }
    QTextCursor cursor(test.anchor.document());
    cursor.setPosition(test.anchor.document()->characterCount() / 2);
    test.anchor.setTextCursor(cursor);
    test.anchor.ensureCursorVisible();
    QApplication::processEvents();
    SideBySide times;
    bool typed = false;
    for (auto _ : state) {
        const Qt::Key key = typed ? Qt::Key_Backspace : Qt::Key_X;
        const QString text = typed ? QString() : QStringLiteral("x");
        typed = !typed;
        const double ours = timed([&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(&raw, &press);
            test.paints.waitForPaint();
        });
        const double theirs = timed([&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(test.anchor.viewport(), &press);
            test.anchorPaints.waitForPaint();
        });
        times.ours.ms.push_back(ours);
        times.theirs.ms.push_back(theirs);
        state.SetIterationTime(ours / 1e3);
    }
    times.report(state);
    state.counters["characters"] = double(test.controller().document().length());
}
BENCHMARK(BM_SurfaceKeystrokeToWindowPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// One page down the writing surface, from the top again after the last, to the window's repaint.
void BM_SurfaceScrollOnePageToWindowPaint(benchmark::State &state)
{
    SurfaceUnderTest test;
    QScrollBar &bar = *test.surface().surface()->verticalScrollBar();
    QScrollBar &anchorBar = *test.anchor.verticalScrollBar();
    settle(bar);
    const auto pageDown = [](QScrollBar &scroll) {
        scroll.setValue(scroll.value() + scroll.pageStep() >= scroll.maximum() ? 0 : scroll.value() + scroll.pageStep());
    };
    SideBySide times;
    for (auto _ : state) {
        const double ours = timed([&] {
            pageDown(bar);
            test.paints.waitForPaint();
        });
        const double theirs = timed([&] {
            pageDown(anchorBar);
            test.anchorPaints.waitForPaint();
        });
        times.ours.ms.push_back(ours);
        times.theirs.ms.push_back(theirs);
        state.SetIterationTime(ours / 1e3);
    }
    times.report(state);
}
BENCHMARK(BM_SurfaceScrollOnePageToWindowPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
