// tests/first_hour/rename_while_open_test.cpp: a chapter or scene renamed from the tree (F2) while
// its tab is open and words typed a moment before are still unsaved: the words reach the server,
// and the tab, on screen and in the stored layout, takes the new name.
#include "app/dialogs/brevadine_dialog.h"
#include "tests/first_hour/first_hour_fixture.h"

#include <QLineEdit>
#include <QTabBar>

namespace brevadine::app {
namespace {

using namespace first_hour;

struct RenamedItem
{
    const char *name;
    WorkspaceTabKind kind;   // the tab opened and the tree row renamed: the chapter's or the scene's
    const char *newName;
};

class RenameWhileOpen : public FirstHourRun, public ::testing::WithParamInterface<RenamedItem> {};

TEST_P(RenameWhileOpen, TheTabTakesTheNewNameAndTheWordsTypedJustBeforeAreKept)
{
    const RenamedItem &item = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 2);
    ShellWindow &window = app->window();
    const protocol::Scene scene = m_scenes.front();
    const bool chapterTab = item.kind == WorkspaceTabKind::chapter;
    const protocol::Uuid renamed = chapterTab ? scene.chapterId : scene.id;
    const QString tabId = WorkspaceTab(item.kind, renamed.toString(), QString()).id();
    SectionTreeView *view = m_tree->sectionView(WSSection::books);
    const auto clickRow = [&] {
        const QModelIndex row = bookRow(renamed);
        ASSERT_TRUE(row.isValid());
        window.activateWindow();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center() + QPoint(40, 0));
        ASSERT_TRUE(spinUntil([&] { return m_tree->selectedId() == std::optional(renamed); }));
    };

    // Opened from its row with Enter, then words typed into the scene.
    clickRow();
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, tabId, scene.id); }));
    richtext::RichRawEditor &raw = editorOf(*app, tabId)->sceneEditor(scene.id)->rawEditor();
    QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Gulls over the quay."));

    // At once the row, F2, the new name and Enter: the autosave has not run yet.
    clickRow();
    press(Qt::Key_F2);
    QLineEdit *field = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return field && qobject_cast<BrevadineDialog *>(field->window());
    }));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(item.newName));
    screenshotWithDialog(window, *field->window(), shotName(QStringLiteral("rename-%1-while-open").arg(QLatin1String(item.name))));
    press(Qt::Key_Return);

    const QString newName = QString::fromLatin1(item.newName);
    const auto storedTitle = [&]() -> QString {
        for (const WorkspaceTab &tab : workspace(*app).tabs())
            if (tab.id() == tabId)
                return tab.title();
        return {};
    };
    QTabBar *bar = workspacePage(*app)->dockingArea()->groups().front()->tabBar();
    ASSERT_TRUE(spinUntil([&] { return storedTitle() == newName; })) << "the tab still reads " << storedTitle().toStdString();
    ASSERT_TRUE(spinUntil([&] {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == newName)
                return true;
        return false;
    }));
    ASSERT_TRUE(spinUntil([&] { return serverText(*app, scene).value_or(QString()).contains(QStringLiteral("Gulls over the quay.")); }));
    screenshot(window, shotName(QStringLiteral("rename-%1-tab-retitled").arg(QLatin1String(item.name))));
    // No save left on its way: one that resumed after the application went would crash the next run.
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *editor = editorOf(*app, tabId);
        return editor && !editor->state().isSaving(scene.id) && !editor->state().isDirty(scene.id);
    }));
    settleReads(*app, m_scenes);
}

INSTANTIATE_TEST_SUITE_P(Items, RenameWhileOpen,
                         ::testing::Values(RenamedItem{"chapter", WorkspaceTabKind::chapter, "Landfall"},
                                           RenamedItem{"scene", WorkspaceTabKind::scene, "The Quay"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
