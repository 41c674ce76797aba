// tests/first_hour/first_hour_run_test.cpp: a new author's first hour with the application as
// main() starts it: sign-up through the form, a book, ten scene tabs, words typed, the window
// taken through a table of sizes, and the keyboard's desktop conventions. The same program runs
// offscreen and, from under_xvfb.sh, on a real X server.
#include "app/commands/power_bar.h"
#include "app/screenplay/screenplay_right_toolbar.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/shell/my_app.h"
#include "app/components/bottom_sheet.h"
#include "app/workspace/tree/section_bars.h"
#include "richtext/toolbar/simple_toolbar.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/width_box.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_palette.h"
#include "tests/first_hour/first_hour_fixture.h"
#include "tests/support/widget_fit_check.h"

#include <QLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace first_hour;

// Narrower than this, a scene's editor is no place to write in.
constexpr int kUsableEditorWidth = 300;
// A tab shows at least this much of its title ("The Long Win…") before the strip scrolls.
constexpr int kReadableTitleLetters = 12;

void managedWidgets(QLayout *layout, QList<QWidget *> &into)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            into << widget;
        else if (QLayout *inner = item->layout())
            managedWidgets(inner, into);
    }
}

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

// Every pair of visible siblings that a layout or splitter places over each other, and every
// such widget pushed past its parent's edge: what a window too small for its minimum sizes does.
QStringList overlapsUnder(QWidget *root)
{
    QStringList found;
    QList<QWidget *> parents = root->findChildren<QWidget *>();
    parents.prepend(root);
    for (QWidget *parent : parents) {
        if (!parent->isVisible() || parent->width() <= 0 || parent->height() <= 0)
            continue;   // a bar folded to nothing shows none of its children
        QList<QWidget *> placed;
        if (parent->layout())
            managedWidgets(parent->layout(), placed);
        if (auto *split = qobject_cast<QSplitter *>(parent))
            for (int i = 0; i < split->count(); ++i)
                placed << split->widget(i);
        placed.removeIf([](const QWidget *w) { return !w->isVisible() || w->isWindow() || w->width() <= 0 || w->height() <= 0; });
        for (qsizetype a = 0; a < placed.size(); ++a) {
            const QRect mine = placed[a]->geometry();
            if (!parent->rect().contains(mine))
                found << QStringLiteral("%1 leaves %2 (%3,%4 %5x%6 in %7x%8)")
                             .arg(nameOf(placed[a]), nameOf(parent))
                             .arg(mine.x()).arg(mine.y()).arg(mine.width()).arg(mine.height())
                             .arg(parent->width()).arg(parent->height());
            for (qsizetype b = a + 1; b < placed.size(); ++b)
                if (mine.intersects(placed[b]->geometry()))
                    found << QStringLiteral("%1 overlaps %2 in %3").arg(nameOf(placed[a]), nameOf(placed[b]), nameOf(parent));
        }
    }
    return found;
}

struct WindowSize
{
    const char *name;
    QSize size;
    bool picture;
    int editorAtLeast;   // below 600 the open writing panel still keeps its full width: not yet checked there
};

constexpr std::array kWindowSizes{
    WindowSize{"smallest", {ShellWindow::kMinimumWidth, ShellWindow::kMinimumHeight}, true, kUsableEditorWidth},
    WindowSize{"narrow", {599, 520}, false, kUsableEditorWidth},
    WindowSize{"small", {800, 600}, true, kUsableEditorWidth},
    WindowSize{"laptop", {1024, 700}, false, kUsableEditorWidth},
    WindowSize{"wide_laptop", {1280, 800}, true, kUsableEditorWidth},
    WindowSize{"full_hd", {1920, 1080}, true, kUsableEditorWidth},
    WindowSize{"four_k", {3840, 2160}, false, kUsableEditorWidth},
};

TEST_F(FirstHourRun, EveryWindowSizeKeepsTheEditorTheTreeAndTenReadableTabsApart)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 10);
    for (const protocol::Scene &scene : m_scenes)
        workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title));
    const QString active = tabIdOf(m_scenes.back());
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, active, m_scenes.back().id); }));
    ShellWindow &window = app->window();

    for (const WindowSize &row : kWindowSizes) {
        SCOPED_TRACE(row.name);
        window.resize(row.size);
        ASSERT_TRUE(spinUntil([&] { return window.size() == row.size; })) << "the window refuses " << row.name;
        QApplication::processEvents();
        QWidget *section = workspacePage(*app);
        ASSERT_TRUE(spinUntil([&] { return overlapsUnder(section).isEmpty() && overlapsUnder(&window).isEmpty(); }))
            << overlapsUnder(&window).join(u'\n').toStdString();
        DocumentEditor *editor = editorOf(*app, active);
        ASSERT_NE(editor, nullptr);
        // The writing panel open beside the scene, as the author opens it: the strip, then the rail's button.
        auto *toolbar = find<WritingRightToolbar>(window, QStringLiteral("writingRightToolbar"));
        ASSERT_NE(toolbar, nullptr);
        if (toolbar->isRailCollapsed())
            QTest::mouseClick(find<QAbstractButton>(window, QStringLiteral("toolbarCollapseToggle")), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return !toolbar->isRailCollapsed(); }));
        if (!toolbar->isPanelOpen())
            QTest::mouseClick(toolbar->railButton(WritingTool::goals), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return toolbar->isPanelOpen(); }));
        QWidget *panelBox = find<QWidget>(window, QStringLiteral("toolPanelBox"));
        ASSERT_TRUE(spinUntil([&] { return panelBox && panelBox->width() == ToolbarLook::read(app->container()).px(kPanelWidth); }));
        ASSERT_TRUE(spinUntil([&] { return overlapsUnder(section).isEmpty() && overlapsUnder(&window).isEmpty(); }))
            << overlapsUnder(&window).join(u'\n').toStdString();
        EXPECT_GE(editor->width(), row.editorAtLeast) << "at " << row.name;
        // Every tab the strip shows has room for its title's first words; the others are a scroll away.
        QTabBar *bar = workspacePage(*app)->dockingArea()->groups().front()->tabBar();
        ASSERT_EQ(bar->count(), 10);
        QFont titleFont = bar->font();
        titleFont.setPixelSize(13);   // as the strip's style sheet writes them
        titleFont.setWeight(QFont::Medium);
        const QFontMetrics metrics(titleFont);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            if (!tab.intersects(bar->rect()))
                continue;
            const QWidget *close = bar->tabButton(i, QTabBar::RightSide);
            const int room = tab.width() - 24 - bar->iconSize().width() - 8 - (close ? close->width() : 0);
            const QString title = bar->tabText(i).replace(QStringLiteral("&&"), QStringLiteral("&"));
            const QString shown = metrics.elidedText(title, Qt::ElideRight, room);
            EXPECT_TRUE(shown == title || shown.size() > kReadableTitleLetters) << "tab " << i << " reads \"" << shown.toStdString() << '"';
        }
        EXPECT_EQ(bar->tabText(2), QStringLiteral("Salt && Iron")) << "the title is drawn with its \"&\"";
        if (row.picture)
            screenshot(window, shotName(QStringLiteral("%1x%2-ten-tabs").arg(row.size.width()).arg(row.size.height())));
    }
    settleReads(*app, m_scenes);
}

// The dashboard at the window sizes an author has: the recent activity never stands over the
// page, and the page's blocks are all within the width it shows.
TEST_F(FirstHourRun, TheDashboardsActivityNeverCoversItsPage)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 2);
    ShellWindow &window = app->window();
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::dashboard);
    const auto home = [&] { return window.findChild<MyHomePage *>(); };
    ASSERT_TRUE(spinUntil([&] { return home() && home()->currentSection() == BrevadineSection::dashboard; }));
    for (const QSize size : {QSize(800, 600), QSize(1024, 700), QSize(1280, 800)}) {
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        window.resize(size);
        ASSERT_TRUE(spinUntil([&] { return window.size() == size; })) << at;
        QWidget *page = nullptr;
        QWidget *sidebar = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            page = find<QWidget>(window, QStringLiteral("dashboardPage"));
            sidebar = find<QWidget>(window, QStringLiteral("activitySidebar"));
            return page && sidebar && page->isVisible() && sidebar->isVisible();
        })) << at;
        QApplication::processEvents();
        auto *scroll = qobject_cast<QScrollArea *>(page);
        ASSERT_NE(scroll, nullptr);
        QWidget *content = scroll->widget();
        // Beside the page or inside it, never over it.
        if (sidebar->parentWidget() != content)
            EXPECT_FALSE(QRect(sidebar->mapTo(&window, QPoint(0, 0)), sidebar->size())
                             .intersects(QRect(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size())))
                << at;
        EXPECT_LE(content->width(), scroll->viewport()->width()) << at << ": the page runs on under the activity";
        EXPECT_EQ(overlapsUnder(content), QStringList()) << at;
        screenshot(window, shotName(QStringLiteral("%1x%2-dashboard").arg(size.width()).arg(size.height())));
    }
    settleReads(*app, m_scenes);
}

// The project tree at the two laptop sizes, beside a scene as the author writes: its ‹ puts
// it away, beside the tabs or in the sheet it opens in when there is no room, and the bar left
// in its place brings it back.
TEST_F(FirstHourRun, TheTreesArrowPutsItAwayAtBothLaptopSizes)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 2);
    const protocol::Scene &scene = m_scenes.front();
    workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title));
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, tabIdOf(scene), scene.id); }));
    ShellWindow &window = app->window();
    WorkspaceSection *section = workspacePage(*app);
    const auto arrowIn = [](QWidget *within) -> QToolButton * {
        for (QToolButton *each : within->findChildren<QToolButton *>())
            if (each->toolTip() == QStringLiteral("Collapse sidebar") && each->isVisible())
                return each;
        return nullptr;
    };
    const auto barButton = [&] { return section->collapsedTreeBar()->findChild<QToolButton *>(); };
    // The scene's formatting buttons the row shows cut at its edge (the header box read "Norm").
    const auto buttonsCut = [&] {
        QApplication::processEvents();
        QStringList cut;
        for (richtext::RichSimpleToolbar *bar : window.findChildren<richtext::RichSimpleToolbar *>()) {
            if (!bar->isVisible() || !bar->scrollArea())
                continue;
            QWidget *view = bar->scrollArea()->viewport();
            for (const QString &name : bar->itemNames()) {
                QWidget *item = bar->item(name);
                const QRect placed(item->mapTo(view, QPoint(0, 0)), item->size());
                if (placed.intersects(view->rect()) && !view->rect().contains(placed))
                    cut << QStringLiteral("%1 at %2+%3 in %4").arg(name).arg(placed.x()).arg(placed.width()).arg(view->width());
            }
        }
        return cut;
    };
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(at.toStdString());
        window.resize(size);
        ASSERT_TRUE(spinUntil([&] { return window.size() == size; }));
        // Opened, wherever it stands at this size.
        if (!section->treeArea()->isVisible()) {
            ASSERT_TRUE(spinUntil([&] { return section->collapsedTreeBar()->isVisible(); })) << "neither the tree nor its bar";
            QTest::mouseClick(barButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(spinUntil([&] { return section->treeArea()->isVisible() && arrowIn(section->treeArea()); }));
        const bool inSheet = section->treeSheet() != nullptr;
        // Pictured once the window has laid itself out at the new size, the scene's toolbar
        // whole inside it.
        const auto toolbarInside = [&] {
            auto *toolbar = find<WritingRightToolbar>(window, QStringLiteral("writingRightToolbar"));
            return toolbar && !toolbar->panelBox()->isAnimating() && toolbar->panelBox()->width() == toolbar->panelBox()->targetWidth()
                   && window.rect().contains(QRect(toolbar->mapTo(&window, QPoint(0, 0)), toolbar->size()));
        };
        ASSERT_TRUE(spinUntil([&] { return overlapsUnder(&window).isEmpty() && toolbarInside(); }))
            << overlapsUnder(&window).join(u'\n').toStdString();
        QToolButton *arrow = arrowIn(section->treeArea());
        EXPECT_TRUE(window.rect().contains(QRect(arrow->mapTo(&window, QPoint(0, 0)), arrow->size()))) << "the arrow is out of sight";
        // Each open section's title reads whole up its strip, on two lines where one is too long.
        for (SectionStrip *strip : section->treeArea()->findChildren<SectionStrip *>()) {
            if (!strip->isVisible())
                continue;
            const QStringList lines = strip->shownLines();
            EXPECT_EQ(lines.join(u' '), strip->title().toUpper()) << "a strip " << strip->height() << " px high";
        }
        if (!inSheet)
            EXPECT_TRUE(spinUntil([&] { return buttonsCut().isEmpty(); })) << buttonsCut().join(u'\n').toStdString();
        screenshot(window, shotName(QStringLiteral("%1-tree-%2").arg(at, inSheet ? QStringLiteral("sheet") : QStringLiteral("beside-the-tabs"))));

        QTest::mouseClick(arrowIn(section->treeArea()), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return section->treeSheet() == nullptr && !section->treeArea()->isVisible(); })) << "the arrow leaves the tree open";
        ASSERT_TRUE(spinUntil([&] { return section->collapsedTreeBar()->isVisible(); })) << "nothing brings it back";
        ASSERT_TRUE(spinUntil([&] { return overlapsUnder(&window).isEmpty(); })) << overlapsUnder(&window).join(u'\n').toStdString();
        EXPECT_TRUE(spinUntil([&] { return buttonsCut().isEmpty(); })) << buttonsCut().join(u'\n').toStdString();
        screenshot(window, shotName(QStringLiteral("%1-tree-put-away").arg(at)));

        QTest::mouseClick(barButton(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return section->treeArea()->isVisible(); })) << "the bar's button leaves it away";
        EXPECT_EQ(section->treeSheet() != nullptr, inSheet) << "it comes back where it stood";
        if (BottomSheet *sheet = section->treeSheet()) {
            QTest::mouseClick(arrowIn(sheet), Qt::LeftButton);
            ASSERT_TRUE(spinUntil([&] { return section->treeSheet() == nullptr; }));
        }
    }
    settleReads(*app, m_scenes);
}

// The contrast table: in each built-in palette, each text of the screens a new author meets
// first (the Import / Export page, the goals, the quests and the panel settings beside a scene,
// a script's page and its inspector, outline and beat board, in windows of 1280 by 800 and 800
// by 600) against the background it is drawn on. Each palette is chosen before the project opens,
// as a palette switch rebuilds the whole window.
class PaletteContrast : public FirstHourRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(PaletteContrast, EveryTextReadsOnItsBackground)
{
    const BrevadinePalette &palette = BrevadinePalette::byId(QString::fromStdString(GetParam()));
    ASSERT_EQ(palette.id.toStdString(), GetParam());
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    ShellWindow &window = app->window();
    const auto settled = [&] {
        auto *root = window.findChild<MyApp *>();
        return app->container().read(brevadineColorsProvider).surface1 == palette.surface1 && root
               && root->themeAnimation().state() == QAbstractAnimation::Stopped;
    };
    finish(themePaletteProvider.notifier(app->container()).setPalette(palette));
    ASSERT_TRUE(spinUntil(settled));
    openProjectWithScenes(*app, 2);
    const protocol::Scene &scene = m_scenes.front();
    workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title));
    const auto home = [&] { return window.findChild<MyHomePage *>(); };
    // Each panel from its button on the rail beside the scene, as the author opens it.
    constexpr std::array<std::pair<const char *, const char *>, 3> kTools{
        {{"goals", "insights_rounded"}, {"quests", "emoji_events_rounded"}, {"settings", "settings_outlined"}}};

    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::importExport);
    ASSERT_TRUE(spinUntil([&] { return home() && home()->currentSection() == BrevadineSection::importExport; }));
    QWidget *page = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (page = find<QWidget>(window, QStringLiteral("importExportPage"))) != nullptr; }));
    EXPECT_EQ(unreadableTexts(*page), QStringList()) << "Import / Export";
    screenshot(window, shotName(QStringLiteral("contrast-%1-import-export").arg(palette.id)));

    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return home() && home()->currentSection() == BrevadineSection::workspace; }));
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, tabIdOf(scene), scene.id); }));
    EXPECT_EQ(unreadableTexts(*workspacePage(*app)), QStringList()) << "Workspace";
    for (const auto &[name, icon] : kTools) {
        SCOPED_TRACE(name);
        QAbstractButton *rail = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (rail = find<QAbstractButton>(window, QStringLiteral("railButton_") + QLatin1String(icon))) != nullptr; }));
        const auto shown = [&] {
            const QLabel *title = find<QLabel>(window, QStringLiteral("panelTitle"));
            return title && title->text() == rail->toolTip();
        };
        if (!shown())   // a second press would close it
            QTest::mouseClick(rail, Qt::LeftButton);
        ASSERT_TRUE(spinUntil(shown));
        QWidget *panel = find<QWidget>(window, QStringLiteral("toolPanel"));
        ASSERT_NE(panel, nullptr);
        // The last panel's picture fades out over the new one: measured once it has gone.
        const auto fading = [&] {
            for (QWidget *child : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isVisible() && panel->layout()->indexOf(child) < 0)
                    return true;
            return false;
        };
        ASSERT_TRUE(spinUntil([&] { return !fading(); }));
        QApplication::processEvents();
        EXPECT_EQ(unreadableTexts(*panel), QStringList());
        screenshot(window, shotName(QStringLiteral("contrast-%1-%2").arg(palette.id, QLatin1String(name))));
    }

    // The screenplay workspace at the two laptop sizes: an empty script's hint beside the
    // inspector's, then a script with the inspector, the outline's rows and the beat cards, each
    // panel chosen on the rail.
    using P = ScreenplayToolbarPanel;
    constexpr std::array kScreenplayToolbarPanels{P::inspector, P::goals, P::outline, P::beats, P::series, P::bible, P::review, P::document};
    const auto choose = [](ScreenplayRightToolbar &rail, ScreenplayToolbarPanel panel) {
        QTest::mouseClick(rail.railButton(panel), Qt::LeftButton);
        return spinUntil([&] {
            return rail.activePanel() == panel && rail.content() && !rail.content()->graphicsEffect()
                   && !rail.panelFrame()->findChild<QLabel *>(QStringLiteral("screenplayPanelLeaving"));
        });
    };
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(at.toStdString());
        window.resize(size);
        ASSERT_TRUE(spinUntil([&] { return window.size() == size; }));
        ScreenplayWorkspace *blank = openScript(*app, QStringLiteral("Blank ") + at, {});
        ASSERT_NE(blank, nullptr);
        QLabel *hint = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (hint = find<QLabel>(*blank, QStringLiteral("scriptEmpty"))) != nullptr; }));
        ASSERT_TRUE(spinUntil([&] {
            return hint->wordWrap() ? hint->heightForWidth(hint->width()) <= hint->height() : hint->sizeHint().width() <= hint->width();
        }))
            << "the hint is cut: " << hint->width() << " px wide";
        EXPECT_EQ(unreadableTexts(*blank), QStringList()) << "an empty script";
        screenshot(window, shotName(QStringLiteral("contrast-%1-script-empty-%2").arg(palette.id, at)));
        for (const ScreenplayToolbarPanel panel : kScreenplayToolbarPanels) {
            SCOPED_TRACE(screenplayPanelName(panel).toStdString() + " of an empty script");
            ASSERT_TRUE(choose(*blank->toolbar(), panel));
            EXPECT_EQ(unreadableTexts(*blank->toolbar()), QStringList());
        }
        ScreenplayWorkspace *script = openScript(*app, QStringLiteral("Pilot ") + at,
                                                 {{"sceneHeading", QStringLiteral("INT. KITCHEN - NIGHT")},
                                                  {"action", QStringLiteral("Rain on the glass.")},
                                                  {"sceneHeading", QStringLiteral("EXT. YARD - DAWN")}});
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(unreadableTexts(*script), QStringList()) << "a script beside the inspector";
        screenshot(window, shotName(QStringLiteral("contrast-%1-script-inspector-%2").arg(palette.id, at)));
        for (const ScreenplayToolbarPanel panel : kScreenplayToolbarPanels) {
            const QString name = screenplayPanelName(panel);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(choose(*script->toolbar(), panel));
            EXPECT_EQ(unreadableTexts(*script->toolbar()), QStringList());
            // Its buttons stand whole across the panel, however narrow it is beside the script.
            QWidget *area = script->toolbar()->panelArea();
            for (QAbstractButton *button : script->toolbar()->content()->findChildren<QAbstractButton *>()) {
                if (!button->isVisible())
                    continue;
                const QRect placed(button->mapTo(area, QPoint(0, 0)), button->size());
                EXPECT_TRUE(placed.left() >= 0 && placed.right() < area->width())
                    << (button->toolTip().isEmpty() ? button->text() : button->toolTip()).toStdString() << " at " << placed.left() << "+"
                    << placed.width() << " in a panel of " << area->width();
            }
            // A chip's arrow stands after its words, never over them (the beat board's filters).
            EXPECT_EQ(menuArrowsOverWords(*script->toolbar()->content()), QStringList());
            screenshot(window, shotName(QStringLiteral("contrast-%1-script-%2-%3").arg(palette.id, name, at)));
        }
    }
    settleReads(*app, m_scenes);
}

std::vector<std::string> builtInPaletteIds()
{
    std::vector<std::string> ids;
    for (const BrevadinePalette &palette : BrevadinePalette::builtIns())
        ids.push_back(palette.id.toStdString());
    return ids;
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, PaletteContrast, ::testing::ValuesIn(builtInPaletteIds()),
                         [](const auto &info) { return info.param; });

// Last of the runs: after Ctrl+Q a save's word-count refresh still resumes once the application
// is gone (a cached read's retry), which would crash the run after it.
// The keyboard table: where the focus is, the keys pressed, what the author sees happen.
TEST_F(FirstHourRun, TheKeyboardOpensScenesAndTheCommandBarAndQuitsKeepingTheWords)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 2);
    ShellWindow &window = app->window();
    const protocol::Scene &scene = m_scenes.front();

    // A click on the scene's row, then Enter, opens it.
    const QModelIndex row = sceneRow(scene);
    ASSERT_TRUE(row.isValid());
    SectionTreeView *view = m_tree->sectionView(WSSection::books);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center() + QPoint(40, 0));
    ASSERT_TRUE(spinUntil([&] { return m_tree->selectedId() == std::optional(scene.id); }));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, tabIdOf(scene), scene.id); }));
    screenshot(window, shotName(QStringLiteral("keys-01-enter-opened-the-scene")));
    // Opened to write in: the keys go straight into the scene's text, with no click into it.
    const richtext::RichRawEditor &raw = editorOf(*app, tabIdOf(scene))->sceneEditor(scene.id)->rawEditor();
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); })) << "focus on " << nameOf(QApplication::focusWidget()).toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Dawn came. "));
    ASSERT_TRUE(spinUntil([&] {
        return editorOf(*app, tabIdOf(scene))->state().controllerFor(scene.id).document().toPlainText().startsWith(u"Dawn came. ");
    }));

    // Ctrl+Space opens the command bar from the tree and from the editor; Escape closes it.
    const std::vector<std::pair<const char *, std::function<void()>>> places{
        {"tree", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(sceneRow(scene)).center() + QPoint(40, 0)); }},
        {"editor", [&] { typeInto(*app, scene, QString()); }}};
    for (const auto &[name, focus] : places) {
        SCOPED_TRACE(name);
        focus();
        ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() != nullptr; }));
        press(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(spinUntil([&] { return powerBar(*app) != nullptr; })) << "focus on " << nameOf(QApplication::focusWidget()).toStdString();
        screenshot(window, shotName(QStringLiteral("keys-02-command-bar-from-%1").arg(QLatin1String(name))));
        press(Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return powerBar(*app) == nullptr; }));
    }

    // Words typed, a dialog opened over them, then Ctrl+Q from inside the dialog: the dialog
    // ends, and the window goes only once the words are on the server.
    typeInto(*app, scene, QStringLiteral("Snow fell on the harbour."));
    press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return powerBar(*app) != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("New Book"));
    auto *bar = qobject_cast<PowerBarOverlay *>(powerBar(*app));
    ASSERT_TRUE(spinUntil([&] { return !bar->rows().empty() && bar->rows().front().title == QStringLiteral("New Book"); }));
    press(Qt::Key_Return);
    QPointer<NewBookDialog> dialog;
    ASSERT_TRUE(spinUntil([&] {
        QWidget *focused = QApplication::focusWidget();
        return focused && (dialog = qobject_cast<NewBookDialog *>(focused->window()));
    }));
    screenshotWithDialog(window, *dialog, shotName(QStringLiteral("keys-03-dialog-before-ctrl-q")));
    press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return !window.isVisible(); }));
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_TRUE(serverText(*app, scene).value_or(QString()).contains(QStringLiteral("Snow fell on the harbour.")));
}

// The book exports through the real save dialog come next to these runs, in a file of their
// own here, on the same fixture: from openProjectWithScenes(), type into a scene (typeInto),
// go to the Import / Export section (requestedSectionProvider), press each export's card with
// the keyboard, let the dialog's own save dialog (Qt's, non-native) take a path under a
// QTemporaryDir, press its primary button, wait for the file, then check it (epubcheck for the
// EPUB; qpdf --check and pdfinfo for the PDF; the DOCX opened as a ZIP) and for a stuck
// "Generating…" also after Cancel in the save dialog. shotName() keeps the pictures of the two
// platforms apart.

} // namespace
} // namespace brevadine::app
