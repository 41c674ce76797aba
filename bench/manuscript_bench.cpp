// bench/manuscript_bench.cpp: the manuscript's surface offscreen over a chapter of 20 scenes of
// 5,000 words each, their texts served from memory: opening it to its first painted frame once
// every scene's stored text has been fetched (fetched only: a scene far from the view is neither
// read nor laid out; peak_rss_mb is the process's peak resident memory by then), and 200 keys
// typed into the middle scene, each from the key event to the frame the window paints for it, with
// the counts and the status bar up to date (median and p95 in milliseconds; the goal is under
// 16 ms). The window paints what the key changed, as it does on screen; full_frame_ms is what
// painting the whole surface after each key would cost on top. BookChapterOpenToFirstPaint opens
// 200 scenes of 4,000 words beside QTextEdit, each in a process of its own, with the ratios of
// the times and of the peak memories; BookChapterWalkedToItsEnd pages through the same book to
// its end and prints the memories beside QTextEdit's (plain text and HTML), and
// ChapterPagedDownAndBackUp times each page of a shorter chapter down and back up, where the
// scenes given up on the way down are built again.
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "bench/chapter_in_memory.h"
#include "bench/peak_memory.h"
#include "bench/run_benchmarks.h"
#include "bench/window_paints.h"
#include "richtext/editor/rich_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using brevadine::bench::ChapterInMemory;

constexpr int kScenes = 20;
constexpr int kWordsPerScene = 5'000;
constexpr QSize kWindow(1200, 900);

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

void paintFrame(QWidget &viewport, QImage &frame)
{
    frame.fill(Qt::white);
    viewport.render(&frame);
}

// Counts the paint events of a widget: a key's frame is painted once the scene it went to was.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_ManuscriptOpenTextsFetchedToFirstPaint(benchmark::State &state)
{
    ChapterInMemory chapter(kScenes, kWordsPerScene);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<DocumentEditor> view = chapter.open(kWindow);
        while (!chapter.allLoaded(*view))
            QApplication::processEvents();
        QApplication::processEvents();   // the loads' layout and notifications
        QImage frame(view->surface()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        paintFrame(*view->surface()->viewport(), frame);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["peak_rss_mb"] = peakRssMb();
    }
    state.counters["words"] = double(kScenes * kWordsPerScene);
}
BENCHMARK(BM_ManuscriptOpenTextsFetchedToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManuscriptKeyToPaint(benchmark::State &state)
{
    ChapterInMemory chapter(kScenes, kWordsPerScene);
    const std::unique_ptr<DocumentEditor> view = chapter.open(kWindow);
    while (!chapter.allLoaded(*view))
        QApplication::processEvents();
    const protocol::Uuid middle = chapter.chapter().scenes->at(kScenes / 2).id;
    richtext::RichRawEditor &raw = view->sceneEditor(middle)->rawEditor();
    raw.setFocus();
    richtext::RichController &controller = view->state().controllerFor(middle);
    controller.updateSelection(richtext::TextSelection::collapsed(controller.document().length() / 2));
    // The caret's scene scrolls into view, animated; the scenes above it are measured on the way,
    // which moves it again. Typing starts with the caret in the middle of a still view.
    QScrollBar *bar = view->surface()->verticalScrollBar();
    QWidget *outer = view->surface()->viewport();
    const auto settle = [&] {
        QElapsedTimer still;
        still.start();
        for (int at = bar->value(); still.elapsed() < 300;) {
            QApplication::processEvents();
            if (bar->value() != std::exchange(at, bar->value()))
                still.restart();
        }
    };
    settle();
    for (int round = 0; round < 20; ++round) {
        const QRectF caret = raw.renderEditor().getLocalRectForCaret({controller.selection().extent()});
        const int y = raw.viewport()->mapTo(outer, caret.topLeft().toPoint()).y();
        if (y > outer->height() / 4 && y < outer->height() * 3 / 4)
            break;
        bar->setValue(bar->value() + y - outer->height() / 2);
        settle();
    }
    QImage frame(view->surface()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    PaintCounter painted;
    raw.viewport()->installEventFilter(&painted);
    std::vector<double> ms;
    std::vector<double> fullFrameMs;
    const QString keys = QStringLiteral("and the wind rose ");
    int typed = 0;
    for (auto _ : state) {
        const QChar key = keys[typed++ % keys.size()];
        const int paintsBefore = painted.paints;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key == u' ' ? Qt::Key_Space : Qt::Key(key.toUpper().unicode()), Qt::NoModifier, QString(key));
        QApplication::sendEvent(&raw, &press);
        // The counts, the status bar, the caret's reveal and the window's repaint.
        do
            QApplication::processEvents();
        while (painted.paints == paintsBefore && timer.elapsed() < 1000);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        paintFrame(*view->surface()->viewport(), frame);
        fullFrameMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["median_ms"] = median(ms);
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
    state.counters["full_frame_ms"] = median(fullFrameMs);
    state.counters["typed"] = double(typed);
}
BENCHMARK(BM_ManuscriptKeyToPaint)->Unit(benchmark::kMillisecond)->Iterations(200);

// A letter, then Backspace, as key events to the middle of the chapter's last scene, each to the
// window's own repaint, then the same into a QTextEdit of the same size holding the same words;
// the ratios of the medians and of the 99th percentiles are printed beside them.
void BM_LastSceneKeyToWindowPaintBesideQTextEdit(benchmark::State &state)
{
    ChapterInMemory chapter(kScenes, kWordsPerScene);
    const std::unique_ptr<DocumentEditor> view = chapter.open(kWindow);
    while (!chapter.allLoaded(*view))
        QApplication::processEvents();
    const protocol::Uuid last = chapter.chapter().scenes->back().id;
    richtext::RichRawEditor &raw = view->sceneEditor(last)->rawEditor();
    raw.setFocus();
    richtext::RichController &controller = view->state().controllerFor(last);
    controller.updateSelection(richtext::TextSelection::collapsed(controller.document().length() / 2));
    // The caret's line brought to the middle of a still view, as in ManuscriptKeyToPaint.
    QScrollBar *bar = view->surface()->verticalScrollBar();
    QWidget *outer = view->surface()->viewport();
    brevadine::bench::settle(*bar);
    for (int round = 0; round < 20; ++round) {
        const QRectF caret = raw.renderEditor().getLocalRectForCaret({controller.selection().extent()});
        const int y = raw.viewport()->mapTo(outer, caret.topLeft().toPoint()).y();
        if (y > outer->height() / 4 && y < outer->height() * 3 / 4)
            break;
        bar->setValue(bar->value() + y - outer->height() / 2);
        brevadine::bench::settle(*bar);
    }
    if (raw.viewport()->visibleRegion().isEmpty())
        state.SkipWithError("the last scene is not in view");

    QTextEdit anchor;
    QFont font(QStringLiteral("Merriweather"));   // as the scenes are set
    font.setPixelSize(16);
    anchor.setFont(font);
    QString text;
    for (int scene = 0; scene < kScenes; ++scene)
        text += brevadine::bench::scenePlainText(kWordsPerScene);
    anchor.setPlainText(text);
    anchor.resize(kWindow);
    anchor.show();
    QTextCursor cursor(anchor.document());
    cursor.setPosition(int(text.size() - brevadine::bench::scenePlainText(kWordsPerScene).size() / 2));
    anchor.setTextCursor(cursor);
    anchor.ensureCursorVisible();
    QApplication::processEvents();

    brevadine::bench::WindowPaints paints(*view);
    brevadine::bench::WindowPaints anchorPaints(anchor);
    std::vector<double> ours, theirs;
    bool typed = false;
    for (auto _ : state) {
        const Qt::Key key = typed ? Qt::Key_Backspace : Qt::Key_X;
        const QString keyText = typed ? QString() : QStringLiteral("x");
        typed = !typed;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(&raw, &press);
        paints.waitForPaint();
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        QKeyEvent anchorPress(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(anchor.viewport(), &anchorPress);
        anchorPaints.waitForPaint();
        theirs.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.SetIterationTime(ours.back() / 1e3);
    }
    const auto at = [](std::vector<double> values, double share) {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, size_t(double(values.size()) * share))];
    };
    state.counters["median_ms"] = at(ours, 0.5);
    state.counters["p99_ms"] = at(ours, 0.99);
    state.counters["qt_median_ms"] = at(theirs, 0.5);
    state.counters["qt_p99_ms"] = at(theirs, 0.99);
    state.counters["ratio"] = at(ours, 0.5) / at(theirs, 0.5);
    state.counters["p99_ratio"] = at(ours, 0.99) / at(theirs, 0.99);
}
BENCHMARK(BM_LastSceneKeyToWindowPaintBesideQTextEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A book-sized chapter, 200 scenes of 4,000 words, opened in a process of its own to its first
// painted frame, against a QTextEdit holding the same words in a process of its own: each child
// reports its time and its peak memory, and the children alternate. The peak of a process is the
// one honest measure of memory, and one process cannot hold two peaks.
constexpr int kBookScenes = 200;
constexpr int kBookWordsPerScene = 4'000;
const char kOpenChild[] = "--open-child=";

// The child's side: opens, paints once, prints "<ms> <peak MB>".
int openInChild(const QString &which)
{
    QFont font(QStringLiteral("Merriweather"));   // as the scenes are set
    font.setPixelSize(16);
    double ms = 0;
    std::unique_ptr<DocumentEditor> view;
    std::unique_ptr<QTextEdit> anchor;
    std::optional<ChapterInMemory> chapter;
    if (which == u"ours") {
        chapter.emplace(kBookScenes, kBookWordsPerScene);
        QElapsedTimer timer;
        timer.start();
        view = chapter->open(kWindow);
        while (!chapter->allLoaded(*view))
            QApplication::processEvents();
        QApplication::processEvents();   // the loads' layout and notifications
        QImage frame(view->surface()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        paintFrame(*view->surface()->viewport(), frame);
        ms = double(timer.nsecsElapsed()) / 1e6;
    } else {
        QString text;
        for (int scene = 0; scene < kBookScenes; ++scene)
            text += brevadine::bench::scenePlainText(kBookWordsPerScene);
        QElapsedTimer timer;
        timer.start();
        anchor = std::make_unique<QTextEdit>();
        anchor->setFont(font);
        anchor->setPlainText(text);
        anchor->resize(kWindow);
        anchor->show();
        QApplication::processEvents();
        QImage frame(anchor->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        paintFrame(*anchor->viewport(), frame);
        ms = double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("%f %f\n", ms, peakRssMb());
    return 0;
}

// The parent's side: one child's time and peak memory.
std::pair<double, double> openChild(const QString &which)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOpenChild) + which});
    if (!child.waitForFinished(300'000) || child.exitCode() != 0)
        throw std::runtime_error("the child did not open the chapter");
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 2)
        throw std::runtime_error("the child reported nothing");
    return {fields[0].toDouble(), fields[1].toDouble()};
}

void BM_BookChapterOpenToFirstPaintInItsOwnProcess(benchmark::State &state)
{
    std::vector<double> ms, mb, qtMs, qtMb;
    for (auto _ : state) {
        const auto [ours, oursMb] = openChild(QStringLiteral("ours"));
        const auto [theirs, theirsMb] = openChild(QStringLiteral("qtextedit"));
        ms.push_back(ours);
        mb.push_back(oursMb);
        qtMs.push_back(theirs);
        qtMb.push_back(theirsMb);
        state.SetIterationTime(ours / 1e3);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["median_ms"] = median(ms);
    state.counters["qt_median_ms"] = median(qtMs);
    state.counters["ratio"] = median(ms) / median(qtMs);
    state.counters["peak_rss_mb"] = median(mb);
    state.counters["qt_peak_rss_mb"] = median(qtMb);
    state.counters["memory_ratio"] = median(mb) / median(qtMb);
    state.counters["words"] = double(kBookScenes * kBookWordsPerScene);
}
BENCHMARK(BM_BookChapterOpenToFirstPaintInItsOwnProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A chapter of 40 scenes of 4,000 words paged through to its end and back to its top, each page
// painted: on the way down each scene is built and laid out as it comes into view, and given up
// once it is far behind; on the way back up each one is built again and laid out whole at once,
// so that it comes back as tall as it was. Each page from the scroll to its painted frame, median,
// p99 and the slowest, in milliseconds, down and up.
void BM_ChapterPagedDownAndBackUpThroughScenesGivenUp(benchmark::State &state)
{
    ChapterInMemory chapter(40, kBookWordsPerScene);
    const std::unique_ptr<DocumentEditor> view = chapter.open(kWindow);
    while (!chapter.allLoaded(*view))
        QApplication::processEvents();
    QApplication::processEvents();
    QScrollBar *bar = view->surface()->verticalScrollBar();
    QWidget &shown = *view->surface()->viewport();
    QImage frame(shown.size(), QImage::Format_ARGB32_Premultiplied);
    const auto page = [&](int value) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(value);
        QApplication::processEvents();
        paintFrame(shown, frame);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> down;
    std::vector<double> up;
    for (auto _ : state) {
        for (int value = 0; value < bar->maximum(); value += bar->pageStep())
            down.push_back(page(value));
        down.push_back(page(bar->maximum()));
        for (int value = bar->value() - bar->pageStep(); value > 0; value -= bar->pageStep())
            up.push_back(page(value));
        up.push_back(page(0));
    }
    const auto at = [](std::vector<double> values, double fraction) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
    };
    state.counters["down_median_ms"] = at(down, 0.5);
    state.counters["down_p99_ms"] = at(down, 0.99);
    state.counters["down_max_ms"] = at(down, 1.0);
    state.counters["up_median_ms"] = at(up, 0.5);
    state.counters["up_p99_ms"] = at(up, 0.99);
    state.counters["up_max_ms"] = at(up, 1.0);
    state.counters["pages"] = double(down.size());
}
BENCHMARK(BM_ChapterPagedDownAndBackUpThroughScenesGivenUp)->Unit(benchmark::kSecond)->Iterations(1);

// The same book walked through page by page from its top to its end, each page painted as the
// author would see it, in a process of its own, against QTextEdit holding the same words as
// plain text and as HTML: each child reports its peak and its end resident memory. The
// surface's editors of scenes far from the view are given up on the way, and the plain text and
// tree of lines their scenes read with them; the goal is within 1.5 times QTextEdit's memory,
// plain text and HTML, at its peak (peak_ratio_*) and at the walk's end (end_ratio_*), printed as
// goal_ratio_plain with the run's verdict as its label.
const char kWalkChild[] = "--walk-child=";
constexpr double kWalkGoalRatio = 1.5;   // of QTextEdit's memory, plain text and HTML, at the peak and at the end

// Pages down a scroll area to its end, painting each page; the range may grow on the way.
void walkPages(QAbstractScrollArea &area, QWidget &painted)
{
    QScrollBar *bar = area.verticalScrollBar();
    QImage frame(painted.size(), QImage::Format_ARGB32_Premultiplied);
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        bar->setValue(value);
        QApplication::processEvents();
        paintFrame(painted, frame);
    }
}

// The child's side: opens, walks, prints "<peak MB> <end MB>".
int walkInChild(const QString &which)
{
    QFont font(QStringLiteral("Merriweather"));
    font.setPixelSize(16);
    if (which == u"ours") {
        ChapterInMemory chapter(kBookScenes, kBookWordsPerScene);
        const std::unique_ptr<DocumentEditor> view = chapter.open(kWindow);
        while (!chapter.allLoaded(*view))
            QApplication::processEvents();
        QApplication::processEvents();
        walkPages(*view->surface(), *view->surface()->viewport());
        std::printf("%f %f\n", brevadine::bench::peakMemoryMb(), brevadine::bench::residentMemoryMb());
        return 0;
    }
    QString text;
    for (int scene = 0; scene < kBookScenes; ++scene)
        text += brevadine::bench::scenePlainText(kBookWordsPerScene);
    QTextEdit edit;
    edit.setFont(font);
    if (which == u"html") {
        QString html = QStringLiteral("<html><body>");
        for (const QString &paragraph : text.split(u'\n', Qt::SkipEmptyParts))
            html += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
        text.clear();
        edit.setHtml(html + QStringLiteral("</body></html>"));
    } else {
        edit.setPlainText(text);
        text.clear();
    }
    edit.resize(kWindow);
    edit.show();
    QApplication::processEvents();
    walkPages(edit, *edit.viewport());
    std::printf("%f %f\n", brevadine::bench::peakMemoryMb(), brevadine::bench::residentMemoryMb());
    return 0;
}

std::pair<double, double> walkChild(const QString &which)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kWalkChild) + which});
    if (!child.waitForFinished(900'000) || child.exitCode() != 0)
        throw std::runtime_error("the child did not walk the chapter");
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 2)
        throw std::runtime_error("the child reported nothing");
    return {fields[0].toDouble(), fields[1].toDouble()};
}

void BM_BookChapterWalkedToItsEndMemoryBesideQTextEdit(benchmark::State &state)
{
    for (auto _ : state) {
        const auto [peak, end] = walkChild(QStringLiteral("ours"));
        const auto [plainPeak, plainEnd] = walkChild(QStringLiteral("plain"));
        const auto [htmlPeak, htmlEnd] = walkChild(QStringLiteral("html"));
        state.counters["peak_rss_mb"] = peak;
        state.counters["end_rss_mb"] = end;
        state.counters["qt_plain_peak_rss_mb"] = plainPeak;
        state.counters["qt_plain_end_rss_mb"] = plainEnd;
        state.counters["qt_html_peak_rss_mb"] = htmlPeak;
        state.counters["qt_html_end_rss_mb"] = htmlEnd;
        state.counters["peak_ratio_plain"] = peak / plainPeak;
        state.counters["peak_ratio_html"] = peak / htmlPeak;
        state.counters["end_ratio_plain"] = end / plainEnd;
        state.counters["end_ratio_html"] = end / htmlEnd;
        state.counters["goal_ratio_plain"] = kWalkGoalRatio;
        const bool met = std::max({peak / plainPeak, peak / htmlPeak, end / plainEnd, end / htmlEnd}) <= kWalkGoalRatio;
        state.SetLabel(met ? "goal met: peak and end within 1.5x QTextEdit's, plain text and HTML"
                           : "goal missed: peak or end above 1.5x QTextEdit's, plain text or HTML");
    }
    state.counters["words"] = double(kBookScenes * kBookWordsPerScene);
}
BENCHMARK(BM_BookChapterWalkedToItsEndMemoryBesideQTextEdit)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);   // the surface is widgets; loads and timers run on its loop
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // the scenes are set in Merriweather, as at start-up
    if (argc == 2 && std::string_view(argv[1]).starts_with(kOpenChild))
        return openInChild(QString::fromLatin1(argv[1] + std::strlen(kOpenChild)));
    if (argc == 2 && std::string_view(argv[1]).starts_with(kWalkChild))
        return walkInChild(QString::fromLatin1(argv[1] + std::strlen(kWalkChild)));
    return brevadine::bench::runBenchmarks(argc, argv);
}
