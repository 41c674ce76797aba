// tests/workspace/docking_area_test.cpp: the docking view of the controller's layout, offscreen:
// groups and splits as the layout has them, tabs picked and closed from the strip, a reload
// counter that rebuilds one tab's view only, a closed editor kept until its saves landed, and a
// world node opened from a scene's text in a tab of its own.
#include "app/components/manuscript/document_editor.h"
#include "app/state/workspace_tabs.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "tests/workspace/controller_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <set>

namespace brevadine::app {
namespace {

using namespace testing;

class Docking : public Controller
{
protected:
    void show(WorkspaceController &workspace)
    {
        container.overrideWithValue(tabSceneSaveProvider, heldSave());
        area = std::make_unique<DockingArea>(container, workspace);
        area->resize(900, 600);
        area->show();
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        dir.mkpath(QFileInfo(name).path());
        EXPECT_TRUE(area->grab().save(dir.filePath(name + QStringLiteral(".png"))));
    }
    // A tab dragged from a strip, held over `pos` of the group and dropped there; a picture of the
    // drop zone on the way when named.
    void drag(DockTabGroup *group, const QString &tabId, QPoint pos, const QString &picture = QString())
    {
        QMimeData mime;
        mime.setData(QString::fromLatin1(DockTabGroup::kTabMimeType), tabId.toUtf8());
        QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(group, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(group, &move);
        ASSERT_TRUE(group->findChild<QWidget *>(QStringLiteral("dockDropZone"))->isVisible());
        if (!picture.isEmpty())
            screenshot(picture);
        QDropEvent drop(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(group, &drop);
        settle(10);
    }
    std::unique_ptr<DockingArea> area;   // before the container goes
    ~Docking() override { area.reset(); }
};

TEST_F(Docking, ShowsGroupsAndSplitsAndFollowsTheStrip)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(noteTab("a"));
    workspace.openTab(noteTab("b"));
    workspace.openTab(noteTab("c"));
    workspace.splitTab(noteTab("c").id(), DockSide::bottom);
    QApplication::processEvents();
    ASSERT_EQ(area->groups().size(), 2U);
    EXPECT_NE(area->findChild<QSplitter *>(QStringLiteral("dockColumn")), nullptr);
    DockTabGroup *top = area->groups()[0];
    EXPECT_EQ(top->tabIds(), QStringList({noteTab("a").id(), noteTab("b").id()}));
    EXPECT_EQ(area->content(noteTab("c").id())->view()->objectName(), QStringLiteral("noteTabContent"));
    screenshot(QStringLiteral("workspace-docking-split"));

    // Picking a tab on the strip activates it; the group's widgets stay as they were.
    QTest::mouseClick(top->tabBar(), Qt::LeftButton, {}, top->tabBar()->tabRect(0).center());
    EXPECT_EQ(workspace.state().activeTabId, noteTab("a").id());
    EXPECT_EQ(area->groups()[0], top);

    // Closing the last tab of a group removes the group.
    DockTabGroup *bottom = area->groups()[1];
    auto *close = qobject_cast<QToolButton *>(bottom->tabBar()->tabButton(0, QTabBar::RightSide));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return area->groups().size() == 1; }));
    EXPECT_FALSE(workspace.layout().contains(noteTab("c").id()));
    EXPECT_EQ(area->content(noteTab("c").id()), nullptr);
}

// The ink an icon is drawn in: its most opaque pixel's colour.
QRgb inkOf(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(15, 15)).toImage().convertToFormat(QImage::Format_ARGB32);
    QRgb ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(ink))
                ink = image.pixel(x, y);
    return ink;
}

bool sameColour(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 10 && std::abs(qGreen(a) - b.green()) < 10 && std::abs(qBlue(a) - b.blue()) < 10;
}

TEST_F(Docking, EachTabShowsTheIconOfItsKindInTheSelectedTabsInk)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    const WorkspaceTab character(WorkspaceTabKind::worldNode, Uuid::random().toString(), QStringLiteral("Mara"),
                                 protocol::WorldNodeType::character);
    const WorkspaceTab plot(WorkspaceTabKind::plot, Uuid::random().toString(), QStringLiteral("Heist"));
    const std::vector<WorkspaceTab> tabs{noteTab("a"), sceneTab(0), character, plot};
    for (const WorkspaceTab &tab : tabs)
        workspace.openTab(tab);
    QApplication::processEvents();
    ASSERT_EQ(area->groups().size(), 1U);
    QTabBar *bar = area->groups()[0]->tabBar();
    ASSERT_EQ(bar->count(), 4);
    const QColor primary = BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider)).primary;
    const QColor muted = QColor::fromRgb(0x9698B4);
    const auto expectInks = [&] {
        for (int index = 0; index < bar->count(); ++index) {
            SCOPED_TRACE(index);
            ASSERT_FALSE(bar->tabIcon(index).isNull());
            EXPECT_TRUE(sameColour(inkOf(bar->tabIcon(index)), index == bar->currentIndex() ? primary : muted));
        }
    };
    EXPECT_EQ(bar->currentIndex(), 3);
    expectInks();
    // Each kind its own picture: a note's, a scene's, a character's and a plot's differ.
    std::set<QByteArray> pictures;
    for (int index = 0; index < bar->count(); ++index) {
        const QImage shape = bar->tabIcon(index).pixmap(QSize(15, 15)).toImage().convertToFormat(QImage::Format_Alpha8);
        pictures.insert(QByteArray(reinterpret_cast<const char *>(shape.constBits()), int(shape.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), 4U);

    // The author walks the strip with the arrow keys: the ink follows the selected tab.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(workspace.state().activeTabId, sceneTab(0).id());
    expectInks();
    screenshot(QStringLiteral("workspace-tabs-with-icons"));
}

TEST_F(Docking, ATabDraggedOntoAGroupJoinsItAndOntoAnEdgeSplitsThere)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    for (const char *id : {"a", "b", "c"})
        workspace.openTab(noteTab(id));
    workspace.splitTab(noteTab("c").id(), DockSide::right);
    QApplication::processEvents();
    ASSERT_EQ(area->groups().size(), 2U);
    QWidget *viewA = area->content(noteTab("a").id())->view();

    // Onto the middle of the other group: it joins that group, in front, with its view.
    DockTabGroup *right = area->groups()[1];
    drag(right, noteTab("a").id(), right->rect().center());
    ASSERT_EQ(area->groups().size(), 2U);
    EXPECT_EQ(area->groups()[0]->tabIds(), QStringList({noteTab("b").id()}));
    EXPECT_EQ(area->groups()[1]->tabIds(), QStringList({noteTab("c").id(), noteTab("a").id()}));
    EXPECT_EQ(workspace.state().activeTabId, noteTab("a").id());
    EXPECT_EQ(area->content(noteTab("a").id())->view(), viewA);

    // Near the bottom edge of a group: a split of its own below that group, written at once.
    DockTabGroup *left = area->groups()[0];
    drag(left, noteTab("c").id(), QPoint(left->width() / 2, left->height() - 12), QStringLiteral("workspace-docking-drop-zone"));
    ASSERT_EQ(area->groups().size(), 3U);
    EXPECT_NE(area->findChild<QSplitter *>(QStringLiteral("dockColumn")), nullptr);
    EXPECT_EQ(workspace.layout().itemIds(), QStringList({noteTab("b").id(), noteTab("c").id(), noteTab("a").id()}));
    ASSERT_TRUE(spinUntil([&] { return stored().has_value() && stored()->contains(QStringLiteral("(C;")); }));
    screenshot(QStringLiteral("workspace-docking-dragged"));

    // Onto the strip of its own group: it stays where it is.
    const QString before = workspace.layout().toText();
    DockTabGroup *own = area->groups()[2];
    drag(own, noteTab("a").id(), own->tabBar()->geometry().center());
    EXPECT_EQ(workspace.layout().toText(), before);
}

TEST_F(Docking, ABumpRebuildsThatTabsViewOnly)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    workspace.openTab(noteTab("a"));
    workspace.openTab(noteTab("b"));
    QWidget *viewA = area->content(noteTab("a").id())->view();
    QWidget *viewB = area->content(noteTab("b").id())->view();
    tabReloadNonceProvider.notifier(container).bump(noteTab("a").id());
    EXPECT_NE(area->content(noteTab("a").id())->view(), viewA);
    EXPECT_EQ(area->content(noteTab("a").id())->contentKey(), noteTab("a").id() + QStringLiteral("#1"));
    EXPECT_EQ(area->content(noteTab("b").id())->view(), viewB);
}

TEST_F(Docking, AClosedSceneKeepsItsEditorUntilItsSavesLanded)
{
    WorkspaceController &workspace = controller();
    for (const protocol::Scene &scene : *chapter().scenes)
        watchContent(scene.id);
    show(workspace);
    workspace.openTab(sceneTab(0));
    DocumentEditor *editor = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        editor = area->content(sceneTab(0).id())->documentEditor();
        return editor && editor->state().isLoaded(sceneId(0));
    }));
    EXPECT_EQ(workspace.editorStateFor(sceneTab(0).id()), &editor->state());
    screenshot(QStringLiteral("workspace-docking-scene"));
    const QPointer<DocumentEditor> kept = editor;
    type(editor->state(), sceneId(0), QStringLiteral(" Held."));
    ASSERT_TRUE(editor->state().hasUnsavedChanges());
    workspace.closeTab(sceneTab(0).id());
    QApplication::processEvents();
    EXPECT_TRUE(area->groups().empty());
    EXPECT_EQ(area->retainedCount(), 1);
    EXPECT_TRUE(kept);
    savesReleased = true;
    ASSERT_TRUE(spinUntil([&] { return !kept; }));
    EXPECT_EQ(area->retainedCount(), 0);
    EXPECT_EQ(workspace.editorStateFor(sceneTab(0).id()), nullptr);
}

TEST_F(Docking, AWorldNodeOpenedFromASceneComesInItsOwnTab)
{
    WorkspaceController &workspace = controller();
    for (const protocol::Scene &scene : *chapter().scenes)
        watchContent(scene.id);
    show(workspace);
    workspace.openTab(sceneTab(0));
    DocumentEditor *editor = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        editor = area->content(sceneTab(0).id())->documentEditor();
        return editor && editor->state().isLoaded(sceneId(0));
    }));
    const protocol::Uuid nodeId = protocol::Uuid::random();
    ASSERT_TRUE(editor->state().inputs().onOpenWorldNode);
    editor->state().inputs().onOpenWorldNode(nodeId);
    const WorkspaceTab node(WorkspaceTabKind::worldNode, nodeId.toString(), QString());
    ASSERT_TRUE(workspace.tab(node.id()).has_value());
    EXPECT_EQ(workspace.tab(node.id())->kind(), WorkspaceTabKind::worldNode);
    EXPECT_EQ(workspace.state().activeTabId, node.id());
    savesReleased = true;
}

// The strip as wide as the tab's room on a 1280 by 800 and an 800 by 600 screen, beside the
// navigation (and the tree on the larger one), with the tabs of a working session: every tab shown
// stands whole in the strip, none under its arrows, the current one among them, and a title too
// long for its tab is cut with an ellipsis and read whole in its tooltip.
struct StripCase
{
    const char *name;
    QSize area;
    int tabs;
};
class DockingStrip : public Docking, public ::testing::WithParamInterface<StripCase> {};

TEST_P(DockingStrip, EveryTabStandsWholeWithItsTitleOrAnEllipsis)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    area->resize(GetParam().area);
    const QStringList titles{QStringLiteral("Chapter One: The Lantern Keeper"), QStringLiteral("Mara Quill"),
                             QStringLiteral("The Harbour at Night"), QStringLiteral("Research"), QStringLiteral("Heist Plot"),
                             QStringLiteral("Timeline of the Salt Road"), QStringLiteral("Gull"), QStringLiteral("Second Draft Notes")};
    for (int i = 0; i < GetParam().tabs; ++i)
        workspace.openTab(WorkspaceTab(WorkspaceTabKind::note, QStringLiteral("n%1").arg(i), titles[i % titles.size()]));
    QApplication::processEvents();
    QTabBar *bar = area->groups()[0]->tabBar();
    ASSERT_EQ(bar->count(), GetParam().tabs);
    // The room the strip keeps for tabs: left of its scroll arrows, when it shows them.
    int room = bar->width();
    for (QToolButton *arrow : bar->findChildren<QToolButton *>())
        if (arrow->isVisible() && arrow->objectName() != u"dockTabClose")
            room = std::min(room, arrow->x());
    const QFontMetrics metrics(bar->font());
    for (int index = 0; index < bar->count(); ++index) {
        SCOPED_TRACE(bar->tabToolTip(index).toStdString());
        const QRect tab = bar->tabRect(index);
        if (tab.right() < 0 || tab.left() >= room)
            continue;   // scrolled out of sight, whole
        EXPECT_TRUE(tab.left() >= 0 && tab.right() < room) << "cut at " << tab.left() << ".." << tab.right() << " of " << room;
    }
    EXPECT_TRUE(bar->tabRect(bar->currentIndex()).left() >= 0 && bar->tabRect(bar->currentIndex()).right() < room) << "the current tab";
    // The strip cuts a long title with an ellipsis, the tooltip keeps it whole.
    EXPECT_EQ(bar->elideMode(), Qt::ElideRight);
    EXPECT_EQ(bar->tabToolTip(0), titles[0]);
    // The tabs out of the run are a step away: back to the first, which stands whole at the start.
    // A step activates the tab, and the area may build its strip again: each step finds it anew.
    const auto strip = [&] { return area->groups()[0]->tabBar(); };
    const auto backOf = [&] { return strip()->findChild<QToolButton *>(QStringLiteral("dockTabsBack")); };
    if (backOf()->isVisible()) {
        for (int step = 0; step < GetParam().tabs && strip()->currentIndex() > 0; ++step) {
            QTest::mouseClick(backOf(), Qt::LeftButton);
            QApplication::processEvents();
        }
        bar = strip();
        QToolButton *back = backOf();
        EXPECT_EQ(bar->currentIndex(), 0);
        EXPECT_EQ(workspace.state().activeTabId, WorkspaceTab(WorkspaceTabKind::note, QStringLiteral("n0"), titles[0]).id());
        EXPECT_EQ(bar->tabRect(0).left(), 0);
        EXPECT_LT(bar->tabRect(0).right(), back->x());
        EXPECT_FALSE(back->isEnabled());
    }
    screenshot(QStringLiteral("screens118/tab_strip_%1").arg(QString::fromLatin1(GetParam().name)));
}

// A strip built with its tabs before it has its width (a session restored, a group built anew)
// first hides every tab but one: the current tab is shown again once there is room, never left
// hidden in the strip, where it was drawn cut above it.
TEST_F(Docking, TheCurrentTabOfAStripBuiltBeforeItsWidthIsShown)
{
    WorkspaceController &workspace = controller();
    for (const QString &title : {QStringLiteral("The Thaw"), QStringLiteral("Night Ferry"), QStringLiteral("The Lamp Keeper")})
        workspace.openTab(WorkspaceTab(WorkspaceTabKind::note, title, title));
    show(workspace);
    area->resize(757, 768);
    QApplication::processEvents();
    QTabBar *bar = area->groups()[0]->tabBar();
    ASSERT_EQ(bar->count(), 3);
    ASSERT_EQ(bar->currentIndex(), 2);
    for (int index = 0; index < bar->count(); ++index) {
        SCOPED_TRACE(bar->tabText(index).toStdString());
        EXPECT_TRUE(bar->isTabVisible(index));   // three short tabs fit in 757 px
        EXPECT_GT(bar->tabRect(index).width(), 0);
    }
    EXPECT_GE(bar->tabRect(2).left(), bar->tabRect(1).right());
    screenshot(QStringLiteral("screens118/tab_strip_built_before_its_width"));
}

// A strip narrowed and widened again shows as many tabs as before: its run kept the first tab it
// had moved to while narrow, and left the room before it empty (one tab of four shown in 745 px).
TEST_F(Docking, AWidenedStripFillsItsRoomWithTheTabsBeforeTheCurrentOne)
{
    WorkspaceController &workspace = controller();
    show(workspace);
    area->resize(757, 768);
    for (const QString &title : {QStringLiteral("Night Ferry"), QStringLiteral("The Lamp Keeper"), QStringLiteral("Moth and Moon"),
                                 QStringLiteral("Ferry Year"), QStringLiteral("Gull Patrol")})
        workspace.openTab(WorkspaceTab(WorkspaceTabKind::note, title, title));
    QApplication::processEvents();
    const auto shown = [&] {
        QTabBar *bar = area->groups()[0]->tabBar();
        QStringList titles;
        for (int index = 0; index < bar->count(); ++index)
            if (bar->isTabVisible(index))
                titles << bar->tabText(index);
        return titles;
    };
    const QStringList wide = shown();
    ASSERT_GE(wide.size(), 2);
    ASSERT_EQ(wide.back(), QStringLiteral("Gull Patrol"));
    area->resize(260, 768);
    QApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Gull Patrol")});
    area->resize(757, 768);
    QApplication::processEvents();
    EXPECT_EQ(shown(), wide);
}

INSTANTIATE_TEST_SUITE_P(Screens, DockingStrip,
                         ::testing::Values(StripCase{"1280x800", QSize(757, 768), 6}, StripCase{"800x600", QSize(742, 568), 6},
                                           StripCase{"1280x800_many", QSize(757, 768), 14}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
