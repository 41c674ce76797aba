// bench/picture_bench.cpp: the picture-book studio offscreen, its pictures served on loopback.
// - drag: each of the 80 pointer moves of one drag of a text block on a book of 100 pages, from
//   the event to the repainted studio (median and p95 in ms; goal under 8 ms a move);
// - keys: 1,000 keystrokes into the inspector's story text on a book of 200 pages (goal under
//   4 ms a key), each an undo step and a rebuild of the rail, canvas and inspector;
// - rail: the rail of 300 spreads showing 500 different pictures set anew and then scrolled page
//   by page, each frame timed (goal under 16 ms); "tile_px" is the widest picture the rail had
//   decoded, which stays at tile size however large the pictures are.
#include "app/illustrations/illustration_asset_browser.h"
#include "app/picture_studio/loaded_picture_book_studio.h"
#include "app/picture_studio/picture_book_canvas.h"
#include "app/picture_studio/picture_book_images.h"
#include "app/picture_studio/selection_inspector.h"
#include "app/picture_studio/spread_thumbnail_rail.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/providers/provider_container.h"
#include "bench/goal_report.h"

#include "tests/export_dialogs/image_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::IllustrationAsset;
using protocol::PictureBookPage;
using protocol::PictureBookPageElement;
using protocol::PictureBookSpread;

// Sorts its own copy, so the caller's samples keep their order, and takes the value at rank at *
// size, truncated. For 80 frames a median is index 40, the 41st smallest, with no averaging of the
// two middle ones. The clamp keeps an at of 1.0 on the last value. The list must hold at least one
// sample.
double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

// What a studio is opened on. The spreads' picture elements name their assets by id, so spreads
// and assets have to come from the same makeBook call.
struct Book
{
    protocol::PictureBookDocument document;
    picture_books::Spreads spreads;
    protocol::RecordList<IllustrationAsset> assets;
};

// Two-page spreads, each page with a picture (the assets in turn) and two text blocks.
Book makeBook(testing::ImageServer &server, int pages, int pictures, QSize pictureSize)
{
    Book book;
    book.document.title = QStringLiteral("Bench Book");
    book.document.trimWidthPt = 576;
    book.document.trimHeightPt = 720;
    book.document.safeMarginPt = 18;
    for (int i = 0; i < pictures; ++i) {
        const QString path = QStringLiteral("/art%1.png").arg(i);
        // A step of 37 degrees shares no factor with 360, so hues repeat only after 360 pictures.
        // Pictures 0 and 360 look alike but still have different paths, so they remain different
        // pictures to whatever loads them by path.
        server.route(path, {200, "image/png", testing::ImageServer::png(QColor::fromHsv(i * 37 % 360, 160, 200), pictureSize)});
        IllustrationAsset asset;
        asset.storagePath = server.url(path);
        asset.originalFileName = path;
        book.assets.push_back(asset);
    }
    // Each round makes a whole spread of two pages, so an odd page count is rounded up: 3 pages
    // give p = 0 and p = 2, which is four pages.
    for (int p = 0; p < pages; p += 2) {
        PictureBookSpread spread{.documentId = book.document.id, .sortOrder = p / 2, .layout = QStringLiteral("facing")};
        // The page list is optional and starts out absent. It has to be created before the
        // push_back at the end of the round, as do the elements of each page.
        spread.pages.emplace();
        for (int side = 0; side < 2; ++side) {
            PictureBookPage page{.spreadId = spread.id, .sortOrder = side};
            page.elements.emplace();
            // The pictures repeat once they run out: with 20 of them, page 20 shows picture 0
            // again. The count of pictures must therefore be above zero.
            const IllustrationAsset &asset = book.assets[size_t((p + side) % pictures)];
            // The editing call is handed an empty element list, so the front of what it returns is
            // the new picture, which becomes element 0 of the page.
            page.elements->push_back(picture_books::PictureBookEditing::insertIllustration({}, page.id, asset.id, protocol::Uuid::random(),
                                                                                         protocol::Timestamp::now())
                                         .front());
            // The text blocks follow the picture as elements 1 and 2. The drag and keystroke
            // benchmarks rely on this order when they take element 1 as a text block.
            for (int t = 0; t < 2; ++t)
                page.elements->push_back(picture_books::PictureBookEditing::newTextElement(page.id, protocol::Uuid::random(), t + 1,
                                                                                         protocol::Timestamp::now()));
            spread.pages->push_back(page);
        }
        book.spreads.push_back(spread);
    }
    return book;
}

// Turns the event loop until no asset is in the loading state. Any other state counts as settled,
// so a failed picture does not hold up the run. After 60 seconds it returns without a word, and
// the caller goes on with what has arrived.
void waitForPictures(PictureBookImages &images, const protocol::RecordList<IllustrationAsset> &assets)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && std::ranges::any_of(assets, [&](const IllustrationAsset &a) {
               return images.state(a.storagePath) == PictureBookImages::State::loading;
           }))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// An open studio that has loaded its pictures and painted once by the time the constructor
// returns, so that the benchmarks do not time the first load or the first paint.
struct Studio
{
    explicit Studio(const Book &book)
        : studio(container, nullptr, book.document, book.spreads, book.assets)
    {
        studio.resize(1280, 800);
        studio.show();
        waitForPictures(*studio.findChild<PictureBookImages *>(), book.assets);
        studio.repaint();
    }
    // What a change repaints: the canvas, the rail's list, the status and the field typed into
    // (the inspector's other controls keep their values, so Qt leaves them be).
    void repaintChanged(QWidget *typedInto = nullptr)
    {
        // repaint() paints before it returns. update() would only queue the painting, which would
        // then fall outside the caller's timer.
        studio.canvas()->repaint();
        studio.rail()->listView()->repaint();
        studio.statusLabel()->repaint();
        if (typedInto)
            typedInto->repaint();
    }
    // Declared before the studio, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the container outlives the studio.
    ProviderContainer container;
    LoadedPictureBookStudio studio;
};

// Press and release stand outside the timed loop, so all moves belong to one drag and only the
// moves and their repaints are measured.
void BM_PictureCanvasDrag(benchmark::State &state)
{
    // Declared before the studio so that it is destroyed after it and can answer requests for as
    // long as the studio exists.
    testing::ImageServer server;
    Studio s(makeBook(server, 100, 20, QSize(1600, 1200)));
    PictureBookCanvas *canvas = s.studio.canvas();
    const QString textId = (*s.studio.spreads()[0].pages)[0].elements->at(1).id.toString();
    QPointF at = canvas->elementCenter(textId) + QPointF(0, 8);
    // Captures the pointer position by reference, so each event is sent from wherever the loop has
    // moved it to.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(canvas, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        // Moves right for 20 steps and back for 20, while going down 5 and up 5 twice in each
        // half. After 40 steps the pointer is back where it began, so 80 moves make two rounds and
        // the block never drifts off the page.
        at += QPointF(step % 40 < 20 ? 2 : -2, step % 10 < 5 ? 1 : -1);
        ++step;
        QElapsedTimer timer;
        timer.start();
        // Qt reports a move with no causing button and the held ones in the button set. Without
        // the left button there, this would be a hover rather than a drag.
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        s.repaintChanged();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        // The benchmark uses manual time, which is given in seconds, whereas the collected frames
        // are in milliseconds.
        state.SetIterationTime(ms / 1e3);
    }
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}
// The fixed iteration count also fixes the sample size: with 80 frames the p95 is index 76,
// leaving three slower frames above it.
BENCHMARK(BM_PictureCanvasDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(80);

void BM_PictureInspectorKeystrokes(benchmark::State &state)
{
    testing::ImageServer server;
    Studio s(makeBook(server, 200, 20, QSize(800, 600)));
    // A copy of the record, taken before the typing starts to change the studio's spreads. Only
    // its id is needed, to select the block.
    const PictureBookPageElement text = (*s.studio.spreads()[0].pages)[0].elements->at(1);
    // The selection panel is chosen and the block selected before the story field is fetched and
    // focused, so that the field is the one for this block.
    s.studio.rightToolbar()->choose(QStringLiteral("selection"));
    s.studio.selectElement(text.id);
    // Fetched once and used for every key, so the inspector has to keep this same widget through
    // all its rebuilds.
    QPlainTextEdit *story = s.studio.inspector()->storyText();
    story->setFocus();
    std::vector<double> keys;
    int typed = 0;
    for (auto _ : state) {
        // Runs through a to z and starts again, so the 27th key is another a. The key code below
        // stays Key_A throughout, because the text edit inserts the event's text, not its code.
        const QString letter(QChar(u'a' + typed++ % 26));
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, letter);
        QApplication::sendEvent(story, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, letter);
        QApplication::sendEvent(story, &release);
        // A text edit draws its text on its viewport, so that is the widget to repaint.
        s.repaintChanged(story->viewport());
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        keys.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = percentile(keys, 0.5);
    state.counters["p95_ms"] = percentile(keys, 0.95);
}
BENCHMARK(BM_PictureInspectorKeystrokes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_PictureRailRebuildAndScroll(benchmark::State &state)
{
    testing::ImageServer server;
    // 600 pages make 300 spreads and use each of the 500 pictures at least once. The book is kept
    // in a variable because each iteration hands its spreads to the rail again.
    const Book book = makeBook(server, 600, 500, QSize(2400, 1800));
    Studio s(book);
    SpreadThumbnailRail *rail = s.studio.rail();
    QScrollBar *scroll = rail->scrollArea()->verticalScrollBar();
    std::vector<double> frames;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The assets come from the rail's own current inputs, so only the spreads and the
        // selection are supplied from outside.
        rail->setInputs(SpreadRailInputs{.spreads = book.spreads, .selectedSpreadId = book.spreads[5].id, .assets = rail->inputs().assets});
        rail->repaint();
        // Each iteration adds this rebuild frame and 12 scroll frames, 130 samples in all. The p95
        // is index 123 with six frames above it, so if the ten rebuilds are the slowest frames,
        // the p95 is one of them.
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        for (int page = 0; page < 12; ++page) {
            // Restarted for each page, so that every sample is one scroll step with its own
            // repaint.
            timer.restart();
            scroll->setValue(scroll->value() + scroll->pageStep());
            rail->repaint();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // Back to the top, so the next iteration scrolls over the same spreads.
        scroll->setValue(0);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    int widest = 0;
    PictureBookImages *images = s.studio.findChild<PictureBookImages *>();
    const QSize tile(41, 58);   // what a miniature of a two-page preview asks for, whole picture shown
    for (const IllustrationAsset &asset : book.assets)
        widest = std::max(widest, images->picture(asset.storagePath, tile).width());
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["tile_px"] = widest;
}
BENCHMARK(BM_PictureRailRebuildAndScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The illustration library with 500 pictures: its grid made again, then scrolled a page at a time.
void BM_IllustrationGridBuildAndScroll(benchmark::State &state)
{
    testing::ImageServer server;
    // Two pages make a single spread that uses pictures 0 and 1. The other 498 appear only in the
    // library, which keeps the canvas and rail small here.
    Book book = makeBook(server, 2, 500, QSize(2400, 1800));
    for (size_t n = 0; n < book.assets.size(); ++n) {
        book.assets[n].pixelWidth = 2400;
        book.assets[n].pixelHeight = 1800;
        // Creation times lie one second apart, so no two assets tie on date: asset 3 gets 3,000
        // ms.
        book.assets[n].createdAt = protocol::Timestamp::fromMillisecondsSinceEpoch(qint64(n) * 1000);
    }
    Studio s(book);
    s.studio.rightToolbar()->choose(QStringLiteral("illustrations"));
    IllustrationAssetBrowser *browser = s.studio.illustrationBrowser();
    // Lets the newly chosen panel be laid out before its scroll bar is used.
    QApplication::processEvents();
    QScrollBar *scroll = browser->grid()->verticalScrollBar();
    std::vector<double> frames;
    protocol::RecordList<IllustrationAsset> shuffled = book.assets;
    for (auto _ : state) {
        std::ranges::reverse(shuffled);   // a changed list: every tile is made again
        QElapsedTimer timer;
        timer.start();
        browser->setInputs(shuffled, false, std::nullopt);
        browser->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        for (int page = 0; page < 12; ++page) {
            timer.restart();
            scroll->setValue(scroll->value() + scroll->pageStep());
            browser->grid()->viewport()->repaint();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        scroll->setValue(0);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    int widest = 0;
    PictureBookImages *images = s.studio.findChild<PictureBookImages *>();
    // Read from a real tile, so the size asked for follows the grid's layout. The grid must have
    // at least one tile by now.
    const QSize tileSize = browser->tiles().front()->pictureRect().size();
    for (const IllustrationAsset &asset : book.assets)
        widest = std::max(widest, images->picture(asset.storagePath, tileSize).width());
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["tile_px"] = widest;
}
BENCHMARK(BM_IllustrationGridBuildAndScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The goals each figure is printed beside at the end of the run.
constexpr brevadine::bench::Goal kGoals[] = {
    {"BM_PictureCanvasDrag", "median_ms", 8},
    {"BM_PictureCanvasDrag", "p95_ms", 8},
    {"BM_PictureInspectorKeystrokes", "median_ms", 4},
    {"BM_PictureInspectorKeystrokes", "p95_ms", 4},
    {"BM_PictureRailRebuildAndScroll", "median_ms", 16},
    {"BM_PictureRailRebuildAndScroll", "p95_ms", 16},
};

} // namespace

// The platform is set before the QApplication is constructed, since that is when Qt loads its
// platform plugin. A value already in the environment wins, so the run can be watched on a real
// display.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
