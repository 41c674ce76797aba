// tests/mindmap/mind_map_widget_test.cpp: the mind-map canvas offscreen, driven through its keys,
// buttons and pointer: adding children around a parent, collapsing with the overlap separation,
// linking, undo and redo with their limit, search revealing hidden nodes, and the edit field
// keeping Tab and Delete for the text.
#include "app/mind_map/mind_map_canvas.h"
#include "app/mind_map/mind_map_widget.h"
#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;

// Polls the condition between rounds of the event loop, each given up to 20 ms, so focus changes,
// shows and queued work can arrive. A condition that already holds returns true without processing
// events; false means the timeout, 20 s by default, ran out.
bool spinUntil(const std::function<bool()> &condition, int timeoutMs = 20'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Owns one widget and plays its owner: the callbacks set up in open() record what the widget asks
// or reports, and the fields below hold the answers it gets.
class MindMapCanvasTest : public ::testing::Test
{
protected:
    // Replaces the widget with a fresh one, so a test may call it again for a second map, as the
    // fan test does. The records (reports, asked, notes) are not reset and go on adding up. An
    // ASSERT that fails here leaves this helper, not the calling test.
    void open(MindMapContent content)
    {
        MindMapCallbacks callbacks;
        callbacks.onChanged = [this](const MindMapContent &) { ++reports; };
        // Answers without suspending, so a test can check the result of Delete right after the
        // key. Each question adds two entries to asked, the title and then the message.
        callbacks.confirmDelete = [this](QString title, QString message) -> QCoro::Task<bool> {
            asked << title << message;
            co_return confirm;
        };
        // Reads picked when the widget asks, so a test sets it before pressing the link button. An
        // empty optional stands for no choice.
        callbacks.onPickEntityLink = [this]() -> QCoro::Task<std::optional<EntityLinkTarget>> { co_return picked; };
        callbacks.onConvertBranchToNote = [this](QString title, QString text) -> QCoro::Task<> {
            notes.emplace_back(title, text);
            co_return;
        };
        widget = std::make_unique<MindMapWidget>(std::move(content), std::move(callbacks), BrevadineColors());
        // The size is part of the expected numbers: the zoom test takes (500, 350) as the middle
        // of the view.
        widget->resize(1000, 700);
        widget->show();
        widget->activateWindow();
        // key() sends to whatever has the focus, so the canvas must have it before the first key
        // of a test.
        ASSERT_TRUE(spinUntil([&] { return widget->canvas()->hasFocus() || QApplication::focusWidget() == widget->canvas(); }));
    }
    static MindMapContent parentAt(double x, double y)
    {
        MindMapContent map;
        map.nodes.push_back({u"p"_s, u"Parent"_s, x, y, MindMapNodeColor::gold});
        return map;
    }
    // Sends the key to the focused widget, as a real keyboard would, and falls back to the canvas
    // when nothing has the focus. The same call therefore reaches the canvas, the edit field or
    // the search field, depending on what the test did before.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : widget->canvas();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    // An unknown id gives (-1, -1), which matches no place used in these tests, so the comparison
    // fails instead of a null pointer being read.
    QPointF positionOf(const QString &id) const
    {
        const MindMapNode *node = widget->nodeById(id);
        return node ? QPointF(node->x, node->y) : QPointF(-1, -1);
    }
    // The middle of the node's box in widget pixels under the current view, for pointer events.
    // The id must name an existing node. Ask again after the view or the node has moved.
    QPoint onScreen(const QString &id) const
    {
        const MindMapNode *node = widget->nodeById(id);
        return widget->canvas()->toWidget(widget->canvas()->boxRect(*node).center()).toPoint();
    }

    std::unique_ptr<MindMapWidget> widget;
    int reports = 0;
    bool confirm = true;
    QStringList asked;
    std::optional<EntityLinkTarget> picked;
    std::vector<std::pair<QString, QString>> notes;
};

TEST_F(MindMapCanvasTest, ChildrenFanOutFromTheDirectionAwayFromTheCentre)
{
    open(parentAt(2500, 2300));   // straight above the centre: outward is up
    widget->selectNode(u"p"_s);
    std::vector<QPointF> children;
    for (int i = 0; i < 4; ++i) {
        // The new child takes the selection, so the parent is selected again each time; otherwise
        // the next child would hang from the last one instead of joining the fan.
        widget->selectNode(u"p"_s);
        widget->addChildNode();
        ASSERT_TRUE(widget->editingId());
        // The child takes over its parent's colour, here gold.
        EXPECT_EQ(widget->nodeById(*widget->editingId())->colorKey, MindMapNodeColor::gold);
        children.push_back(positionOf(*widget->editingId()));
        widget->stopEditing();
    }
    // Degrees count from straight up, which is -90° because y grows downwards; positive turns to
    // the right. The radius is 180: at(0) is (2500, 2120) and at(30) is about (2590, 2144.1).
    const auto at = [](double degrees) {
        const double angle = -M_PI / 2 + degrees * M_PI / 180;
        return QPointF(2500 + 180 * std::cos(angle), 2300 + 180 * std::sin(angle));
    };
    // The fan starts in the outward direction and then widens by 30° steps, left before right.
    const std::vector<QPointF> expected{at(0), at(-30), at(30), at(-60)};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(children[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(children[i].y(), expected[i].y(), 1e-9) << i;
    }

    open(parentAt(2500, 2500));   // at the centre: to the right
    // A parent exactly at the centre has no outward direction, so the fallback is angle 0: 2500 +
    // 180 = 2680, with y unchanged.
    widget->selectNode(u"p"_s);
    widget->addChildNode();
    EXPECT_EQ(positionOf(*widget->editingId()), QPointF(2680, 2500));
}

// A child made by the tool column's button shows in the view, clear of that column, wherever its
// parent sits: by the column (the child is placed to its right, under the buttons), or at the
// bottom edge (the child goes below the view). Its stored place stays the fan's.
TEST_F(MindMapCanvasTest, ANewChildShowsInTheViewBesideTheToolColumn)
{
    struct Case
    {
        const char *name;
        QPointF parent;
        QPointF parentOnScreen;   // where the view shows the parent before the child is added
    };
    // At scale 1 both children would land badly if the view stood still: the first has its middle
    // at x = 980 in a view 1000 wide, the second goes down from y = 640 to 820 in a widget 700
    // high.
    const Case cases[] = {
        {"by_the_tool_column", QPointF(2500, 2500), QPointF(800, 350)},
        {"at_the_bottom_edge", QPointF(2500, 2800), QPointF(500, 640)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(parentAt(c.parent.x(), c.parent.y()));
        widget->selectNode(u"p"_s);
        MindMapCanvas &canvas = *widget->canvas();
        // At scale 1 the offset is the wanted screen point less the canvas point, which puts the
        // middle of the parent's box exactly there.
        canvas.setView(1.0, c.parentOnScreen - canvas.boxRect(*widget->nodeById(u"p"_s)).center());
        auto *add = widget->findChild<QToolButton *>(u"addChildButton"_s);
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(spinUntil([&] { return add->isVisible(); }));
        add->click();
        ASSERT_TRUE(widget->editingId());
        const MindMapNode &child = *widget->nodeById(*widget->editingId());
        const QRectF shown = canvas.transform().mapRect(canvas.boxRect(child));
        EXPECT_TRUE(QRectF(canvas.rect()).contains(shown)) << shown.x() << "," << shown.y();
        const QWidget *column = widget->findChild<QWidget *>(u"mindMapMenu"_s);
        ASSERT_NE(column, nullptr);
        EXPECT_FALSE(shown.intersects(QRectF(column->geometry()))) << "under the tool column";
        // The picture is for looking at; nothing is asserted about it. The case name keeps the two
        // files apart.
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        widget->grab().save(folder.filePath(QStringLiteral("mind-map-new-child-%1.png").arg(QString::fromLatin1(c.name))));
    }
}

TEST_F(MindMapCanvasTest, TabAndDeleteEditTheTextWhileAnEditRuns)
{
    open(parentAt(2500, 2500));
    widget->selectNode(u"p"_s);
    key(Qt::Key_Tab);   // on the canvas: a child, edited at once
    ASSERT_EQ(widget->content().nodes.size(), 2u);
    ASSERT_TRUE(spinUntil([&] { return widget->editField()->hasFocus(); }));
    // The placeholder text starts out selected, so the first typed letter replaces it and the
    // field holds just "Thaw".
    EXPECT_EQ(widget->editField()->selectedText(), u"New Node"_s);
    QTest::keyClicks(widget->editField(), u"Thaw"_s);
    // Tab must leave both the map and the text alone. Home and Delete then take the T, which
    // leaves the "haw" checked below.
    key(Qt::Key_Tab);
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(widget->content().nodes.size(), 2u) << "Tab added a node while the text was edited";
    EXPECT_TRUE(asked.isEmpty()) << "Delete asked to delete the node being edited";
    // Return stores the text, ends the edit and hands the focus back to the canvas, so the next
    // Delete belongs to the map.
    key(Qt::Key_Return);
    EXPECT_EQ(widget->content().nodes[1].text, u"haw"_s);
    EXPECT_FALSE(widget->editingId());
    EXPECT_TRUE(widget->canvas()->hasFocus());

    key(Qt::Key_Delete);   // now the map's: the selected node goes, after asking
    EXPECT_EQ(asked, (QStringList{u"Delete node?"_s, u"This node will be removed from the mind map."_s}));
    EXPECT_EQ(widget->content().nodes.size(), 1u);
}

TEST_F(MindMapCanvasTest, AddingAChildToACollapsedNodeOpensItForGood)
{
    MindMapContent map = parentAt(2500, 2500);
    map.nodes.push_back({u"c"_s, u"Child"_s, 2700, 2500});
    // A link runs from parent to child; this one makes c the branch that the collapsed p hides.
    map.links.push_back({u"l"_s, u"p"_s, u"c"_s});
    map.nodes[0].collapsed = true;
    open(map);
    EXPECT_TRUE(widget->hiddenIds().contains(u"c"_s));
    widget->selectNode(u"p"_s);
    key(Qt::Key_Tab);
    widget->stopEditing();
    // Undo takes back the added node, three nodes to two, but not the opening of its parent: that
    // is no part of the undo step.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(widget->content().nodes.size(), 2u);
    EXPECT_FALSE(widget->content().nodes[0].collapsed);
    EXPECT_FALSE(widget->hiddenIds().contains(u"c"_s));
}

TEST_F(MindMapCanvasTest, ExpandingMakesRoomForTheBranchInOneUndoStep)
{
    MindMapContent map = parentAt(2500, 2500);
    map.nodes.push_back({u"c"_s, u"Child"_s, 2700, 2500});
    map.nodes.push_back({u"other"_s, u"Other"_s, 2700, 2500});   // where the hidden child will show
    map.links.push_back({u"l"_s, u"p"_s, u"c"_s});
    map.nodes[0].collapsed = true;
    open(map);
    widget->selectNode(u"p"_s);
    key(Qt::Key_Space);
    EXPECT_FALSE(widget->content().nodes[0].collapsed);
    EXPECT_EQ(positionOf(u"c"_s), QPointF(2700, 2500));   // the branch stays
    EXPECT_EQ(positionOf(u"other"_s), QPointF(2700, 2575));   // pushed 74 + 1 down
    // The expanding and the push it causes share one step, so a single undo both collapses p and
    // returns the other node to its place.
    EXPECT_EQ(widget->undoDepth(), 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(widget->content().nodes[0].collapsed);
    EXPECT_EQ(positionOf(u"other"_s), QPointF(2700, 2500));
}

TEST_F(MindMapCanvasTest, OnlyTheLastHundredChangesUndoAndANewChangeEmptiesRedo)
{
    open(parentAt(2500, 2500));
    widget->selectNode(u"p"_s);
    // Each nudge moves the node by 8 and is its own undo step and its own report, so 101 of them
    // go one past the limit of 100.
    for (int i = 0; i < 101; ++i)
        key(Qt::Key_Right);
    EXPECT_EQ(positionOf(u"p"_s), QPointF(2500 + 101 * 8, 2500));
    EXPECT_EQ(reports, 101);
    // The last 50 presses find nothing left to undo and must change nothing.
    for (int i = 0; i < 150; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(positionOf(u"p"_s), QPointF(2508, 2500));   // the first nudge is beyond the limit
    EXPECT_EQ(widget->redoDepth(), 100);
    // Both redo shortcuts are tried, one step each: 2508 to 2516 to 2524.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(positionOf(u"p"_s), QPointF(2524, 2500));
    widget->selectNode(u"p"_s);
    // With Shift a nudge is 40 instead of 8. As a new change it drops the 98 steps still waiting
    // for redo.
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(positionOf(u"p"_s), QPointF(2524, 2540));
    EXPECT_EQ(widget->redoDepth(), 0);
    EXPECT_FALSE(widget->findChild<QToolButton *>(u"redoButton"_s)->isEnabled());
}

TEST_F(MindMapCanvasTest, LinkModeJoinsTwoNodesOnceAndNeverANodeToItself)
{
    MindMapContent map = parentAt(2300, 2300);
    map.nodes.push_back({u"q"_s, u"Other"_s, 2700, 2600});
    open(map);
    QTest::mouseClick(widget->canvas(), Qt::LeftButton, {}, onScreen(u"p"_s));
    EXPECT_EQ(widget->selectedId(), u"p"_s);
    // Link mode starts from the selected node; the next node clicked is the target. A finished
    // link ends the mode and clears the selection.
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(widget->isLinkMode());
    QTest::mouseClick(widget->canvas(), Qt::LeftButton, {}, onScreen(u"q"_s));
    ASSERT_EQ(widget->content().links.size(), 1u);
    EXPECT_EQ(widget->content().links[0].fromNodeId, u"p"_s);
    EXPECT_FALSE(widget->isLinkMode());
    EXPECT_FALSE(widget->selectedId());

    QTest::mouseClick(widget->canvas(), Qt::LeftButton, {}, onScreen(u"q"_s));
    key(Qt::Key_L, Qt::ControlModifier);
    // A pair counts as joined whichever way its link runs, so q to p adds nothing to p to q. The
    // mode still ends as it does after a new link.
    QTest::mouseClick(widget->canvas(), Qt::LeftButton, {}, onScreen(u"p"_s));   // already joined the other way
    EXPECT_EQ(widget->content().links.size(), 1u);
    EXPECT_FALSE(widget->isLinkMode());
    EXPECT_FALSE(widget->selectedId());

    QTest::mouseClick(widget->canvas(), Qt::LeftButton, {}, onScreen(u"p"_s));
    key(Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(widget->canvas(), Qt::LeftButton, {}, onScreen(u"p"_s));   // itself: selected, link mode off
    EXPECT_EQ(widget->content().links.size(), 1u);
    EXPECT_EQ(widget->selectedId(), u"p"_s);
    EXPECT_FALSE(widget->isLinkMode());
}

TEST_F(MindMapCanvasTest, SearchRevealsHiddenMatchesWithoutAnUndoStep)
{
    MindMapContent map;
    map.nodes = {{u"r"_s, u"Root"_s, 2500, 2500}, {u"a"_s, u"Act One"_s, 2700, 2500}, {u"b"_s, u"Storm"_s, 2900, 2500},
                 {u"c"_s, u"The last act"_s, 2500, 2700}};
    map.links = {{u"1"_s, u"r"_s, u"a"_s}, {u"2"_s, u"a"_s, u"b"_s}, {u"3"_s, u"r"_s, u"c"_s}};
    map.nodes[0].collapsed = true;
    map.nodes[1].collapsed = true;
    open(map);
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(widget->isSearchOpen());
    ASSERT_TRUE(spinUntil([&] { return widget->searchField()->hasFocus(); }));
    // The query is trimmed and ignores case, so it finds "Act One" and "The last act". Matches
    // keep the order of the nodes and the first is selected at once.
    QTest::keyClicks(widget->searchField(), u"  ACT "_s);
    EXPECT_EQ(widget->matches(), (std::vector<QString>{u"a"_s, u"c"_s}));
    EXPECT_EQ(widget->selectedId(), u"a"_s);
    // Root hid the match and is opened. The match itself stays collapsed, so Storm below it
    // remains hidden until it is searched for.
    EXPECT_FALSE(widget->content().nodes[0].collapsed);
    EXPECT_TRUE(widget->content().nodes[1].collapsed);   // only ancestors open
    QTest::keyClicks(widget->searchField(), u"x"_s);
    widget->searchField()->clear();
    QTest::keyClicks(widget->searchField(), u"storm"_s);
    EXPECT_EQ(widget->selectedId(), u"b"_s);
    EXPECT_TRUE(widget->hiddenIds().isEmpty());
    // Opening nodes for a search changes the content and is reported to the owner, yet leaves
    // nothing to undo.
    EXPECT_EQ(widget->undoDepth(), 0);
    EXPECT_GT(reports, 0);

    widget->searchField()->clear();
    QTest::keyClicks(widget->searchField(), u"act"_s);
    // Typing selected the first match again, so Return steps on to the second.
    key(Qt::Key_Return);
    EXPECT_EQ(widget->selectedId(), u"c"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(widget->selectedId(), u"a"_s);   // wraps
    key(Qt::Key_Escape);
    EXPECT_FALSE(widget->isSearchOpen());
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(widget->searchField()->text(), u"act"_s);   // Escape keeps the text and the matches
    EXPECT_EQ(widget->matches().size(), 2u);
}

TEST_F(MindMapCanvasTest, DeletingABranchAsksWithItsSizeAndUndoBringsItBackUnselected)
{
    MindMapContent map;
    map.nodes = {{u"r"_s, u"Root"_s, 2500, 2500}, {u"a"_s, u"A"_s, 2700, 2500}, {u"b"_s, u"B"_s, 2900, 2500},
                 {u"c"_s, u"C"_s, 2900, 2700}, {u"z"_s, u"Z"_s, 2000, 2000}};
    // The chain r, a, b, c is the branch, three nodes below r. z is the parent of r, so it is not
    // counted and survives.
    map.links = {{u"1"_s, u"r"_s, u"a"_s}, {u"2"_s, u"a"_s, u"b"_s}, {u"3"_s, u"b"_s, u"c"_s}, {u"4"_s, u"z"_s, u"r"_s}};
    open(map);
    confirm = false;
    widget->selectNode(u"r"_s);
    key(Qt::Key_Delete);
    EXPECT_EQ(asked, (QStringList{u"Delete branch?"_s, u"This node and its 3 child nodes will be removed."_s}));
    EXPECT_EQ(widget->content().nodes.size(), 5u);
    // The refusal kept the selection, so Delete can simply be pressed again.
    confirm = true;
    key(Qt::Key_Delete);
    ASSERT_EQ(widget->content().nodes.size(), 1u);
    // The link from z goes too, since one of its ends was removed.
    EXPECT_TRUE(widget->content().links.empty());
    EXPECT_FALSE(widget->selectedId());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(widget->content().nodes.size(), 5u);
    EXPECT_FALSE(widget->selectedId());
}

TEST_F(MindMapCanvasTest, BoxSelectionCatchesOverlappingVisibleBoxesAndDragMovesThem)
{
    MindMapContent map;
    map.nodes = {{u"a"_s, u"A"_s, 2400, 2450}, {u"b"_s, u"B"_s, 2550, 2450}, {u"far"_s, u"Far"_s, 3200, 3000}};
    open(map);
    QTest::mouseClick(widget->findChild<QToolButton *>(u"boxSelectButton"_s), Qt::LeftButton);
    ASSERT_TRUE(widget->isBoxSelectMode());
    MindMapCanvas *canvas = widget->canvas();
    // The band is 40 high, less than the 74 of a box, so it cannot enclose one; touching a box has
    // to be enough to select it.
    const QPoint from = canvas->toWidget(QPointF(2380, 2430)).toPoint();
    const QPoint to = canvas->toWidget(QPointF(2600, 2470)).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    EXPECT_EQ(widget->groupSelection().ids(), (std::vector<QString>{u"a"_s, u"b"_s}));
    EXPECT_FALSE(widget->isBoxSelectMode());

    // Grabbing one member moves the whole group. The shift is measured from the press, not from
    // the first move: (50, 30) in all, so a goes from (2400, 2450) to (2450, 2480).
    const QPoint grab = onScreen(u"b"_s);
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(canvas, grab + QPoint(20, 0));
    QTest::mouseMove(canvas, grab + QPoint(50, 30));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab + QPoint(50, 30));
    EXPECT_EQ(positionOf(u"a"_s), QPointF(2450, 2480));
    EXPECT_EQ(positionOf(u"b"_s), QPointF(2600, 2480));
    EXPECT_EQ(positionOf(u"far"_s), QPointF(3200, 3000));
    // The whole drag is one undo step, however many moves it had.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(positionOf(u"a"_s), QPointF(2400, 2450));
}

TEST_F(MindMapCanvasTest, ZoomStaysWithinItsLimitsAndFitCentresAnEmptyMap)
{
    open(MindMapContent());
    // More presses than needed, so the scale has to stop at its limit, 2.0 here and 0.1 below.
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(widget->canvas()->scale(), 2.0);
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(widget->canvas()->scale(), 0.1);
    // With no nodes to fit, the view returns to scale 1 with the canvas centre (2500, 2500) in its
    // middle.
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(widget->canvas()->scale(), 1.0);
    EXPECT_EQ(widget->canvas()->toCanvas(QPointF(500, 350)), QPointF(2500, 2500));
}

TEST_F(MindMapCanvasTest, EntityLinksAndOutlinesGoThroughTheOwner)
{
    MindMapContent map;
    // The blank text of the root is deliberate: the outline then takes the fallback title checked
    // below.
    map.nodes = {{u"r"_s, u"  "_s, 2500, 2500}, {u"a"_s, u"A"_s, 2700, 2500}};
    map.links = {{u"1"_s, u"r"_s, u"a"_s}};
    open(map);
    widget->selectNode(u"r"_s);
    picked = EntityLinkTarget{u"worldNode"_s, u"id-1"_s, u"Mara"_s, u"character"_s};
    QTest::mouseClick(widget->findChild<QToolButton *>(u"entityLinkButton"_s), Qt::LeftButton);
    EXPECT_EQ(widget->content().nodes[0].entityTitle, u"Mara"_s);
    EXPECT_EQ(widget->content().nodes[0].worldNodeType, u"character"_s);
    EXPECT_EQ(widget->findChild<QToolButton *>(u"entityLinkButton"_s)->toolTip(), u"Unlink entity (Mara)"_s);
    QTest::mouseClick(widget->findChild<QToolButton *>(u"branchToNoteButton"_s), Qt::LeftButton);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, u"Mind Map Outline"_s);
    // The same button now unlinks, because the node has an entity; the owner's pick plays no part
    // in the result.
    QTest::mouseClick(widget->findChild<QToolButton *>(u"entityLinkButton"_s), Qt::LeftButton);
    EXPECT_FALSE(widget->content().nodes[0].isLinkedToEntity());
    // Linking and unlinking are one step each; making the note changes nothing in the map and adds
    // none.
    EXPECT_EQ(widget->undoDepth(), 2);
}

} // namespace
} // namespace brevadine::app
