// tests/mindmap/canvas_pictures_test.cpp: the pictures the mind map and the research board keep
// between frames never show an old look. After each change, the canvas that painted before it
// must show exactly what a canvas opened on the changed content shows: a kept picture that was not
// made again would differ.
#include "app/mind_map/mind_map_canvas.h"
#include "app/mind_map/mind_map_widget.h"
#include "app/research_board/board_surface.h"
#include "app/research_board/research_board_canvas.h"
#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;

// Waiting events are handled first, so that pending resizes and updates are in the picture. The
// result is a QImage because its comparison goes by size and pixels, which a QPixmap does not
// offer.
QImage shot(QWidget *widget)
{
    QApplication::processEvents();
    return widget->grab().toImage();
}

// --- mind map --------------------------------------------------------------------------------

MindMapContent smallMap()
{
    // Node b has a child of its own, c: folding b has something to act on, and nudging c moves the
    // end of a link.
    MindMapContent map;
    map.nodes.push_back({u"root"_s, u"The flood"_s, kMindMapCentre, kMindMapCentre, MindMapNodeColor::gold});
    map.nodes.push_back({u"a"_s, u"Mara leaves"_s, kMindMapCentre + 220, kMindMapCentre - 80, MindMapNodeColor::teal});
    map.nodes.push_back({u"b"_s, u"Tom stays"_s, kMindMapCentre + 220, kMindMapCentre + 80, MindMapNodeColor::teal});
    map.nodes.push_back({u"c"_s, u"The road"_s, kMindMapCentre + 440, kMindMapCentre + 80});
    map.links.push_back({u"l1"_s, u"root"_s, u"a"_s});
    map.links.push_back({u"l2"_s, u"root"_s, u"b"_s});
    map.links.push_back({u"l3"_s, u"b"_s, u"c"_s});
    return map;
}

// Both maps of a comparison are opened here at the same size, since images of different sizes are
// never equal.
std::unique_ptr<MindMapWidget> openMap(MindMapContent map)
{
    auto widget = std::make_unique<MindMapWidget>(std::move(map), MindMapCallbacks(), BrevadineColors());
    widget->resize(900, 600);
    widget->show();
    QApplication::processEvents();
    return widget;
}

// Added to the root's position at scale 1, this offset gives (250, 300), and (690, 380) for the
// farthest node c, so the whole map fits in 900 by 600.
void showSameView(MindMapWidget &widget)
{
    widget.canvas()->setView(1.0, QPointF(450 - kMindMapCentre - 200, 300 - kMindMapCentre));
}

struct MapChange
{
    const char *name;
    std::function<void(MindMapWidget &)> change;
    // GoogleTest finds this by argument lookup and prints the name in its messages; a
    // std::function has no readable form of its own.
    friend void PrintTo(const MapChange &each, std::ostream *out) { *out << each.name; }
};

class MindMapPictures : public ::testing::TestWithParam<MapChange> {};

TEST_P(MindMapPictures, TheMapShowsWhatAFreshlyOpenedOneShows)
{
    const auto widget = openMap(smallMap());
    showSameView(*widget);
    // Without this first picture nothing would have been kept before the change, and an outdated
    // picture could not show up.
    shot(widget->canvas());   // every picture made once
    GetParam().change(*widget);
    const QImage kept = shot(widget->canvas());

    // The fresh map is opened on a copy of the content after the change. Selection and view are
    // not taken over with it, so both are set again below; otherwise the images would differ for
    // reasons unrelated to kept pictures.
    const auto fresh = openMap(widget->content().clone());
    if (widget->selectedId())
        fresh->selectNode(*widget->selectedId());
    fresh->canvas()->setView(widget->canvas()->scale(), widget->canvas()->offset());
    EXPECT_TRUE(kept == shot(fresh->canvas()));
}

// Some changes alter the content, while selecting and panning leave it alone and alter only what
// is shown, so a check on content alone would miss those two.
INSTANTIATE_TEST_SUITE_P(Changes, MindMapPictures, ::testing::Values(
    MapChange{"selected", [](MindMapWidget &w) { w.selectNode(u"a"_s); }},
    MapChange{"recoloured", [](MindMapWidget &w) { w.updateNodeColor(u"b"_s, MindMapNodeColor::red); }},
    MapChange{"nudged", [](MindMapWidget &w) { w.selectNode(u"c"_s); w.nudgeSelection(40, 16); }},
    MapChange{"folded", [](MindMapWidget &w) { w.toggleCollapse(u"b"_s); }},
    MapChange{"panned", [](MindMapWidget &w) { w.canvas()->panBy(QPointF(33, 17)); }}),
    [](const auto &info) { return std::string(info.param.name); });

// --- research board --------------------------------------------------------------------------

CanvasElement note(const QString &id, double x, double y, const QString &text, const std::optional<QString> &group = std::nullopt)
{
    CanvasElement e;
    e.id = id;
    e.type = ElementType::text;
    e.x = x;
    e.y = y;
    e.width = 248;
    e.height = 44;
    e.content = text;
    e.groupId = group;
    return e;
}

struct OpenBoard
{
    explicit OpenBoard(ResearchBoardContent start) : content(std::move(start))
    {
        // Both boards of a comparison get the same colour and the same last argument, so neither
        // can cause a difference between the images.
        canvas = std::make_unique<ResearchBoardCanvas>(content, BoardCanvasCallbacks{}, QColor(0x5C, 0x6B, 0xC0), u"test"_s);
        canvas->resize(900, 600);
        canvas->show();
        QApplication::processEvents();
        canvas->settleSizes();
    }
    // Declared before the canvas that is built from it, so it is ready first and, as members are
    // destroyed in reverse order, outlives it.
    ResearchBoardContent content;
    std::unique_ptr<ResearchBoardCanvas> canvas;
};

// Only the first note's text varies, which lets the test open a second board that has the changed
// text from the start.
ResearchBoardContent clueBoard(const QString &firstNote)
{
    ResearchBoardContent content;
    CanvasElement group;
    group.id = u"g"_s;
    group.type = ElementType::group;
    group.content = u"Clues"_s;
    group.x = 20;
    group.y = 20;
    group.width = 640;
    group.height = 300;
    content.elements = {group, note(u"n1"_s, 60, 80, firstNote, u"g"_s), note(u"n2"_s, 360, 80, u"**The keeper** lied"_s, u"g"_s)};
    return content;
}

TEST(BoardPictures, ANoteShowsItsNewTextItsSelectionAndTheGroundFollowsThePan)
{
    OpenBoard board(clueBoard(u"The lantern"_s));
    shot(board.canvas->surface());   // the notes', the frame's and the ground's pictures made
    board.canvas->setNoteText(u"n1"_s, u"The lantern was lit at *dusk*\n- [ ] ask the keeper"_s);
    // The constructor settles sizes just once, for the old text. The fresh board does so with the
    // new text already in place, so this board has to settle again before the two can match.
    board.canvas->settleSizes();
    board.canvas->tapElement(u"n2"_s, false);
    board.canvas->surface()->panBy(QPointF(-23, 11));
    const QImage kept = shot(board.canvas->surface());

    // The text goes in through the content, but the tap and the pan are repeated by hand, with the
    // same values, because the content does not carry them.
    OpenBoard fresh(clueBoard(u"The lantern was lit at *dusk*\n- [ ] ask the keeper"_s));
    fresh.canvas->tapElement(u"n2"_s, false);
    fresh.canvas->surface()->panBy(QPointF(-23, 11));
    EXPECT_TRUE(kept == shot(fresh.canvas->surface()));
}

} // namespace
} // namespace brevadine::app
