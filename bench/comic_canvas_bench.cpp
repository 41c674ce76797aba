// bench/comic_canvas_bench.cpp: the comic canvas, offscreen. Run: build/bench/comic_canvas_bench.
// - ThoughtBalloons/cached and /uncached: a page of 40 thought balloons painted, with the united
//   outlines kept between frames and built afresh; goal under 16 ms with the cache.
// - TurnedThoughtBalloons: the same page with every balloon turned by 5 degrees, which are filled
//   from their outlines on every frame rather than copied from pictures; goal under 16 ms.
// - ElementDrag: one pointer move of an element drag on a page of 30 elements, to the repainted
//   canvas; goal under 8 ms.
// - RailRebuild: a rail of 300 spreads rebuilt and repainted, and scrolled; goal under 16 ms.
#include "app/comic_studio/comic_balloon_path.h"
#include "app/comic_studio/comic_book_studio.h"
#include "app/comic_studio/comic_canvas.h"
#include "app/comic_studio/comic_element_widget.h"
#include "app/comic_studio/comic_page_rail.h"
#include "app/workspace/workspace_controller.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::comic_books;

QList<ComicElementData> thoughtBalloons()
{
    QList<ComicElementData> balloons;
    for (int i = 0; i < 40; ++i) {
        ComicElementData balloon;
        balloon.id = QString::number(i);
        balloon.type = ComicElementType::balloon;
        balloon.shape = ComicBalloonShape::thought;
        balloon.text = QStringLiteral("I wonder where the boat went %1").arg(i);
        balloon.frame = NormalizedRect(0.1 * (i % 8), 0.2 * (i / 8), 0.2, 0.15);
        balloons << balloon;
    }
    return balloons;
}

void ThoughtBalloons(benchmark::State &state)
{
    const bool cached = state.range(0) != 0;
    const QList<ComicElementData> balloons = thoughtBalloons();
    QImage page(600, 900, QImage::Format_ARGB32_Premultiplied);
    // Lives through all frames of the run, while the cache declared in the loop starts each frame
    // empty. Both runs construct that second one, so its cost does not tell them apart.
    app::ComicBalloonPathCache kept;
    for (auto _ : state) {
        app::ComicBalloonPathCache fresh;
        app::ComicBalloonPathCache &paths = cached ? kept : fresh;
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fractions are scaled to the 600 by 900 image, where 120 by 135 is the frame's 0.2 by
        // 0.15. Balloon 13, in column 5 of row 1, is painted at 300, 180.
        for (const ComicElementData &balloon : balloons)
            app::ComicElementWidget(balloon, nullptr).paint(painter, QRectF(balloon.frame.x() * 600, balloon.frame.y() * 900, 120, 135), paths);
    }
}
BENCHMARK(ThoughtBalloons)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void TurnedThoughtBalloons(benchmark::State &state)
{
    // Turned before the timed loop; frames and texts are those of ThoughtBalloons, so the turn is
    // the difference to its cached run.
    QList<ComicElementData> balloons = thoughtBalloons();
    for (ComicElementData &balloon : balloons)
        balloon.rotationDegrees = 5;
    QImage page(600, 900, QImage::Format_ARGB32_Premultiplied);
    app::ComicBalloonPathCache paths;
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const ComicElementData &balloon : balloons)
            app::ComicElementWidget(balloon, nullptr).paint(painter, QRectF(balloon.frame.x() * 600, balloon.frame.y() * 900, 120, 135), paths);
    }
}
BENCHMARK(TurnedThoughtBalloons)->Unit(benchmark::kMillisecond);

protocol::ComicBookDocument makeDocument()
{
    return protocol::ComicBookDocument{.projectId = protocol::Uuid::random(), .title = QStringLiteral("Harbour Lights"), .trimWidthPt = 432,
                                       .trimHeightPt = 648, .createdAt = protocol::Timestamp::now()};
}

// `count` single-page spreads; the first page holds 30 lettered elements.
app::ComicSpreads makeSpreads(const protocol::Uuid &documentId, int count)
{
    app::ComicSpreads spreads;
    for (int s = 0; s < count; ++s) {
        protocol::ComicBookSpread spread{.documentId = documentId, .sortOrder = s};
        protocol::ComicBookPage page{.spreadId = spread.id, .sortOrder = 0};
        protocol::RecordList<protocol::ComicElement> elements;
        // The test of s is part of the loop's condition, so every spread after the first gets an
        // empty element list.
        for (int e = 0; s == 0 && e < 30; ++e) {
            ComicElementData data;
            data.type = e % 3 == 0 ? ComicElementType::caption : ComicElementType::balloon;
            data.shape = std::array{ComicBalloonShape::speech, ComicBalloonShape::thought, ComicBalloonShape::shout}[size_t(e % 3)];
            data.text = QStringLiteral("Line %1").arg(e);
            // The type is written twice, as the enum in data and as this text, and both must
            // follow the same test of e. In the grid of six columns, element 7 covers 0.15 to 0.31
            // across and 0.18 to 0.30 down, where ElementDrag presses.
            elements.push_back(protocol::ComicElement{.pageId = page.id, .type = e % 3 == 0 ? QStringLiteral("caption") : QStringLiteral("balloon"),
                                                      .sortOrder = e, .readingOrder = e,
                                                      .geometryJson = comicGeometryText(NormalizedRect(0.15 * (e % 6), 0.18 * (e / 6), 0.16, 0.12), 0),
                                                      .payloadJson = data.payloadText()});
        }
        page.elements = std::move(elements);
        spread.pages = protocol::RecordList<protocol::ComicBookPage>{std::move(page)};
        spreads.push_back(std::move(spread));
    }
    return spreads;
}

void ElementDrag(benchmark::State &state)
{
    app::ProviderContainer container;
    const protocol::ComicBookDocument document = makeDocument();
    // A delay no run reaches keeps the studio from sending.
    app::LoadedComicBookStudio studio(container, nullptr, QString(), document, makeSpreads(document.id, 1), nullptr, std::chrono::hours(1));
    studio.resize(1280, 800);
    studio.show();
    // Pending show and layout events are handled here, before pageRect is asked where the page
    // lies.
    QApplication::processEvents();
    app::ComicCanvas *canvas = studio.canvas();
    const QRectF page = canvas->pageRect(0);
    // The centre of element 7 of makeSpreads, which no other frame covers: its neighbours end at
    // 0.16 and begin at 0.30 across. If the grid there changes, this point must move with it.
    const QPointF start = page.topLeft() + QPointF(0.23 * page.width(), 0.24 * page.height());
    QMouseEvent press(QEvent::MouseButtonPress, start, canvas->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &press);
    int step = 0;
    for (auto _ : state) {
        // Alternating 3 pixels right and left of the press makes every event a real move, yet the
        // element does not drift off the page in a long run.
        const QPointF at = start + QPointF(step++ % 2 == 0 ? 3 : -3, 0);
        // A move has no button of its own; the held left button is passed in the button state.
        // sendEvent returns once the canvas has handled the event, so that work is timed.
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
        // repaint() paints at once, where update() would leave the painting to the event loop,
        // outside the timed move.
        canvas->repaint();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, canvas->mapToGlobal(start), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(canvas, &release);
    studio.state().discardUnsavedChanges();
}
BENCHMARK(ElementDrag)->Unit(benchmark::kMillisecond);

void RailRebuild(benchmark::State &state)
{
    const app::ComicSpreads spreads = makeSpreads(protocol::Uuid::random(), 300);
    app::ComicPageRail rail;
    rail.resize(app::ComicPageRail::kWidth, 800);
    rail.show();
    QScrollArea *scroll = rail.findChild<QScrollArea *>();
    int round = 0;
    for (auto _ : state) {
        // The selected spread moves on by one each round and starts over after 300, so two rounds
        // in a row differ.
        rail.setSpreads(spreads, spreads[size_t(round % 300)].id);
        // Steps of 97 scatter the scroll position: with a maximum of 1000, round 11 gives 1067 %
        // 1000, which is 67. The lower bound of 1 avoids a division by zero when there is nothing
        // to scroll.
        scroll->verticalScrollBar()->setValue((round * 97) % std::max(1, scroll->verticalScrollBar()->maximum()));
        rail.repaint();
        ++round;
    }
}
BENCHMARK(RailRebuild)->Unit(benchmark::kMillisecond);

} // namespace
