// tests/workspace/tree_flows_test.cpp: the project tree's menus, keys and drops driven as an author
// would, offscreen, against the local server: the flow runs through the dialogs and actions and
// the tree shows what the server then holds. Pictures of a context menu and a "+" menu go to
// build/screenshots/.
#include "app/state/matter_pages.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/preference_store.h"
#include "app/state/project_actions.h"
#include "app/state/visual_books.h"
#include "app/state/world_state.h"
#include "app/dialogs/timeline_bounds_form.h"
#include "app/workspace/tree/section_bars.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/tree_actions/tree_action_runner.h"
#include "app/workspace/workspace_controller.h"
#include "app/world/world_node_templates.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Runs the event loop for a while, as the author would wait.
void runEventsFor(int ms)
{
    // A timer ends the nested loop, so this takes the full time whatever happens. The tests use it
    // where nothing is expected to change: there is no condition for spinUntil to wait on, yet a
    // wrong dialog or write must get time to turn up before the check.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each test makes its records through the project's actions, calls showTree, drives the tree with
// synthetic clicks, keys or drag events, and then compares the rows with what the server returns.
// Since showTree fills controller, tree and runner, the row and menu helpers work only after it.
class TreeFlows : public DialogFixture
{
protected:
    TreeFlows()
    {
        // Without a server there is no project to read, so the overrides are skipped and projectId
        // keeps its default value.
        if (!server)
            return;
        // Preferences go to an ini file in this fixture's own temporary folder, so one test's
        // settings cannot reach the next. The override is in place before showTree reads any
        // provider.
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
        projectId = serverTree()->id;
    }
    ~TreeFlows() override
    {
        // The tree goes first, while the controller still runs and the base fixture's window and
        // container still exist. A test may have deleted the tree itself: the QPointer is then
        // null and the delete does nothing. The controller is null when showTree was never called.
        delete tree.data();
        if (controller)
            controller->stopFollowing();
    }

    void showTree()
    {
        container->invalidate(initialLoadProvider);   // the records the test made before the tree
        controller = container->read(workspaceControllerProvider);
        tree = new WorkspaceTree(*container, &window);
        tree->setGeometry(0, 0, 340, 780);
        tree->show();
        runner = new TreeActionRunner(*container, *controller, tree, &window);
        // The rows load asynchronously after show(), so no test may click before the tree reports
        // itself ready. A failed ASSERT returns from this helper only and the test body carries
        // on.
        ASSERT_TRUE(spinUntil([&] { return tree->isReady(); }));
    }
    void reload()
    {
        // One pass of the event loop starts the reload but does not promise its end. A caller must
        // follow with a waiting check such as shows().
        container->invalidate(initialLoadProvider);
        QApplication::processEvents();
    }

    ProjectTreeModel &model(WSSection section) { return *tree->sectionView(section)->projectModel(); }
    // The row showing the label, found anywhere in the section's tree.
    QModelIndex rowOf(WSSection section, const QString &label, const QModelIndex &parent = {})
    {
        // The search goes depth first: a row is compared before its children, and its children
        // before its next sibling, so the first match wins when a label occurs twice. Passing a
        // parent limits the search to the rows below it; the parent itself is not compared. The
        // index is valid only until the model changes, so callers look it up again rather than
        // keep it.
        ProjectTreeModel &m = model(section);
        for (int row = 0; row < m.rowCount(parent); ++row) {
            const QModelIndex index = m.index(row, 0, parent);
            if (m.nodeAt(index) && m.nodeAt(index)->label == label)
                return index;
            if (const QModelIndex below = rowOf(section, label, index); below.isValid())
                return below;
        }
        return {};
    }
    bool shows(WSSection section, const QString &label)
    {
        // This asks the model, not the view: a row under a closed parent counts as shown. It polls
        // because a change reaches the tree some time after the server has taken it.
        return spinUntil([&] { return rowOf(section, label).isValid(); });
    }
    bool showsNo(WSSection section, const QString &label)
    {
        // A label that was never there passes at once, so the result means something only after
        // the test has seen or clicked the row.
        return spinUntil([&] { return !rowOf(section, label).isValid(); });
    }
    // Opens the closed rows above the label with clicks on their chevrons, then clicks the row.
    void clickRow(WSSection section, const QString &label)
    {
        ASSERT_TRUE(shows(section, label)) << label.toStdString();
        SectionTreeView *view = tree->sectionView(section);
        // Walking up from the row meets the nearest parent first; inserting at the front turns the
        // list round so that the outermost row comes first. For "Scene Notes" filed in "Act One",
        // "Act One" ends up last. The order matters because a row has no chevron to click until
        // the rows above it are open.
        std::vector<QModelIndex> above;
        for (QModelIndex at = rowOf(section, label).parent(); at.isValid(); at = at.parent())
            above.insert(above.begin(), at);
        for (const QModelIndex &index : above)
            if (!view->isExpanded(index))
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chevronRect(index).center());
        const QModelIndex row = rowOf(section, label);
        // visualRect is in viewport coordinates, and the tree is only 780 pixels high. A row
        // further down must be scrolled in first, or the click would land outside the viewport.
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center() + QPoint(40, 0));
    }
    // Selects the row and opens its menu with Shift+F10, as from the keyboard.
    QMenu *menuOf(WSSection section, const QString &label)
    {
        // The click makes the row current, and the key then goes to the tree, which opens the menu
        // for that selection. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value. On a timeout the result may be null, which choose() catches.
        clickRow(section, label);
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(spinUntil([&] { return tree->shownMenu() && tree->shownMenu()->isVisible(); }));
        return tree->shownMenu();
    }
    // The text as the menu draws it: Qt hides a single "&" there as a shortcut mark.
    static QString shownText(const QAction *action) { return action->iconText(); }
    // A separator becomes a dash in the list, so one comparison checks the entries, their order
    // and their grouping. The menu's header is an ordinary action and comes first.
    static QStringList labelsOf(QMenu *menu)
    {
        QStringList labels;
        for (QAction *action : menu->actions())
            labels << (action->isSeparator() ? QStringLiteral("—") : shownText(action));
        return labels;
    }
    // Walks down the menu with the arrow keys to the entry and takes it with Enter (Right opens a submenu).
    void choose(QMenu *menu, const QStringList &path)
    {
        ASSERT_NE(menu, nullptr);
        for (const QString &label : path) {
            bool found = false;
            // The limit of 40 steps turns a missing entry into a failed test instead of an endless
            // loop. Labels are compared as drawn, so an entry with a doubled "&" in its text is
            // still found as "Characters & Society".
            for (int step = 0; step < 40 && !found; ++step) {
                QTest::keyClick(menu, Qt::Key_Down);
                found = menu->activeAction() && shownText(menu->activeAction()) == label;
            }
            ASSERT_TRUE(found) << label.toStdString();
            if (menu->activeAction()->menu()) {
                // The key goes to the open menu first, and only then does the variable move to the
                // submenu, where the next label is sought. The path "Add Node", "Characters &
                // Society", "Add Character" thus takes Right twice and Enter once. The wait is
                // needed because keys sent to a submenu not yet visible would not walk it.
                QTest::keyClick(menu, Qt::Key_Right);
                menu = menu->activeAction()->menu();
                ASSERT_TRUE(spinUntil([&] { return menu->isVisible(); }));
            } else {
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
    }
    QString dialogTitle()
    {
        // Despite the name, the result holds the text of every label in the dialog, joined with
        // "|", so callers test it with contains() and can check the question as well as the
        // heading. If no dialog comes up the text is empty and those checks fail.
        if (!spinUntil([&] { return dialog() != nullptr; }))
            return {};
        QStringList texts;
        for (QLabel *label : dialog()->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(u'|');
    }
    void saveScreenshot(const QString &name, QWidget *over = nullptr)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        // A menu is a window of its own, so grabbing the main window leaves it out. It is painted
        // in at its place, with its screen position mapped into the window. The inner scope ends
        // the painter before the picture is saved.
        if (over) {
            QPainter painter(&picture);
            painter.drawPixmap(window.mapFromGlobal(over->pos()), over->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // mkpath(".") makes the folder itself, with its parents, and succeeds if it is already
        // there.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // A drag of one planning row over another: whether the target takes it, and the drop.
    bool dragOnto(const QString &dragged, const QString &target, bool drop)
    {
        // The events are sent straight to the viewport in the order Qt delivers them: enter, move,
        // drop. The target must be in view with its parents open, since the drop point comes from
        // its visualRect; the dragged row is only looked up in the model for its key, so it may be
        // hidden.
        SectionTreeView *view = tree->sectionView(WSSection::planning);
        QMimeData data;
        data.setData(QString::fromLatin1(SectionTreeView::kDragFormat), model(WSSection::planning).keyAt(rowOf(WSSection::planning, dragged)).toUtf8());
        const QPoint at = view->visualRect(rowOf(WSSection::planning, target)).center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // The answer comes from the move event, before any drop. With drop set, the drop event is
        // sent even after a refusal, which Qt would not do in a real drag. This lets a test show
        // that the drop itself also changes nothing.
        const bool accepted = move.isAccepted();
        if (drop) {
            QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &dropped);
        }
        return accepted;
    }

    Chapter makeChapter(const QString &title, const QStringList &scenes)
    {
        finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = title}));
        // The lookup points into a temporary project tree, so the chapter is copied before that
        // tree goes at the end of the statement. The copy is taken before the scenes are made and
        // therefore does not list them; callers use it for its id. The lookup is by title, so
        // titles should differ within a test.
        const Chapter chapter = *chapterTitled(*serverTree(), title);
        for (const QString &scene : scenes)
            finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapter.id, .name = scene}));
        return chapter;
    }
    RecordList<BookPart> serverParts()
    {
        // A draft without parts gives an empty list rather than a missing one. Sorting by
        // sortOrder makes the result independent of the order in which the parts arrive, and it is
        // this order that the Move Up and Move Down test compares.
        RecordList<BookPart> parts = serverDraft().parts.value_or(RecordList<BookPart>{});
        std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
        return parts;
    }
    QStringList serverPartTitles()
    {
        QStringList titles;
        for (const BookPart &part : serverParts())
            titles << part.title;
        return titles;
    }
    PlanningFolder makeFolder(const QString &name, PlanningCategory category, std::optional<Uuid> parent = std::nullopt)
    {
        // Without a parent the folder lies at the top of its category. Use the returned record for
        // its id, as the tests do when they nest a folder or compare a note's folderId.
        PlanningFolder folder;
        folder.projectId = projectId;
        folder.category = category;
        folder.name = name;
        folder.parentId = parent;
        folder.createdAt = Timestamp::now();
        return finish(PlanningFolderActions::createFolder(*container, folder));
    }
    // Works for any record type with projectId, name and createdAt, here Note and MindMap. Being
    // static, it takes the project's id as an argument.
    template<typename Record>
    static Record planned(Uuid projectId, const QString &name)
    {
        Record made;
        made.projectId = projectId;
        made.name = name;
        made.createdAt = Timestamp::now();
        return made;
    }

    QTemporaryDir prefsFolder;
    Uuid projectId;
    std::shared_ptr<WorkspaceController> controller;
    // A QPointer turns null when the tree is deleted, which lets a test close the tree early
    // without the destructor deleting it twice.
    QPointer<WorkspaceTree> tree;
    TreeActionRunner *runner = nullptr;
};

TEST_F(TreeFlows, TheMenuKeyOpensASceneMenuWhoseRenameTheTreeShows)
{
    makeChapter(QStringLiteral("Opening"), {QStringLiteral("Dawn")});
    showTree();
    QMenu *menu = menuOf(WSSection::books, QStringLiteral("Dawn"));
    ASSERT_NE(menu, nullptr);
    // The header is the row's label in capitals. It is checked as disabled below because it is a
    // title, not a choice.
    EXPECT_EQ(labelsOf(menu), QStringList({"DAWN", "Open", "Rename", "—", "Delete"}));
    EXPECT_FALSE(menu->actions().front()->isEnabled()) << "the header cannot be chosen";
    // The picture is taken before the choice, since taking an entry closes the menu.
    saveScreenshot(QStringLiteral("workspace_tree_context_menu"), menu);
    choose(menu, {QStringLiteral("Rename")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), QStringLiteral("Sunrise"));
    pressEnter(field("nameField"));
    EXPECT_TRUE(shows(WSSection::books, QStringLiteral("Sunrise")));
    EXPECT_NE(sceneTitled(*serverTree(), QStringLiteral("Sunrise")), nullptr);
}

TEST_F(TreeFlows, F2RenamesAndDeleteAsksBeforeASceneGoes)
{
    makeChapter(QStringLiteral("Opening"), {QStringLiteral("Dawn"), QStringLiteral("Dusk")});
    showTree();
    clickRow(WSSection::books, QStringLiteral("Dusk"));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_TRUE(dialogTitle().contains(QStringLiteral("Delete \"Dusk\"? This cannot be undone.")));
    click(button(QStringLiteral("Cancel")));
    // The old dialog must be gone before the next key, or the wait for the second dialog would be
    // met by the first one.
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_NE(sceneTitled(*serverTree(), QStringLiteral("Dusk")), nullptr) << "a cancelled delete leaves the scene";
    EXPECT_TRUE(notice().isEmpty());

    // No new click is needed: a cancelled delete leaves "Dusk" selected, so the same key asks
    // again.
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    EXPECT_TRUE(showsNo(WSSection::books, QStringLiteral("Dusk")));
    EXPECT_EQ(sceneTitled(*serverTree(), QStringLiteral("Dusk")), nullptr);

    clickRow(WSSection::books, QStringLiteral("Opening"));
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), QStringLiteral("Prologue"));
    pressEnter(field("nameField"));
    EXPECT_TRUE(shows(WSSection::books, QStringLiteral("Prologue")));
}

TEST_F(TreeFlows, AMindMapIsDeletedOnlyAfterAConfirmationAlsoFromTheDeleteKey)
{
    const MindMap map = finish(MindMapActions::createMindMap(*container, planned<MindMap>(projectId, QStringLiteral("Cast"))));
    showTree();
    // The map's tab is opened first so that both outcomes can be seen: it must survive a cancelled
    // delete and close with a confirmed one. A tab is found by its kind and the record's id, as in
    // "mindMap:" followed by the id.
    controller->openTab(WorkspaceTab(WorkspaceTabKind::mindMap, map.id.toString(), QStringLiteral("Cast")));
    clickRow(WSSection::planning, QStringLiteral("Cast"));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_TRUE(dialogTitle().contains(QStringLiteral("Delete Mind Map")));
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(finish(author->client->mindMap.getMindMapsForProject(projectId)).size(), 1u);
    EXPECT_TRUE(controller->tab(QStringLiteral("mindMap:") + map.id.toString())) << "the tab stays open";

    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    EXPECT_TRUE(showsNo(WSSection::planning, QStringLiteral("Cast")));
    EXPECT_TRUE(finish(author->client->mindMap.getMindMapsForProject(projectId)).empty());
    EXPECT_FALSE(controller->tab(QStringLiteral("mindMap:") + map.id.toString()));
}

TEST_F(TreeFlows, APartIgnoresTheDeleteKeyAndItsMenuDeleteKeepsTheChapters)
{
    finish(ProjectActions::createPart(*container, draftId, QStringLiteral("Part One")));
    // A chapter made this way is named "New Chapter", the title looked up at the end to show that
    // it outlives its part.
    finish(ProjectActions::createChapterInPart(*container, draftId, serverParts().front().id));
    showTree();
    clickRow(WSSection::books, QStringLiteral("Part One"));
    QTest::keyClick(tree, Qt::Key_Delete);
    QTest::keyClick(tree, Qt::Key_F2);
    // Both keys share one fixed wait, since the expected result is that no dialog appears.
    runEventsFor(100);
    EXPECT_EQ(dialog(), nullptr) << "Delete and F2 do nothing on a part";

    QMenu *menu = menuOf(WSSection::books, QStringLiteral("Part One"));
    EXPECT_EQ(labelsOf(menu), QStringList({"PART ONE", "New Chapter", "Move Up", "Move Down", "Rename Part", "—", "Delete Part"}));
    choose(menu, {QStringLiteral("Delete Part")});
    EXPECT_TRUE(dialogTitle().contains(QStringLiteral("Delete \"Part One\"? Its chapters move out of the part (they are not deleted).")));
    click(button(QStringLiteral("Delete")));
    EXPECT_TRUE(showsNo(WSSection::books, QStringLiteral("Part One")));
    EXPECT_TRUE(serverParts().empty());
    EXPECT_NE(chapterTitled(*serverTree(), QStringLiteral("New Chapter")), nullptr) << "the part's chapter stays";
}

TEST_F(TreeFlows, MoveUpOnTheFirstPartSendsNothingAndMoveDownSwapsTheFirstTwo)
{
    for (const char *title : {"Alpha", "Beta", "Gamma"})
        finish(ProjectActions::createPart(*container, draftId, QString::fromLatin1(title)));
    showTree();
    const QStringList before = serverPartTitles();
    // The later checks rest on this starting order, so the test stops here if the parts were not
    // stored in the order they were made.
    ASSERT_EQ(before, QStringList({"Alpha", "Beta", "Gamma"}));
    choose(menuOf(WSSection::books, QStringLiteral("Alpha")), {QStringLiteral("Move Up")});
    // The order is the same before and after, so waiting for equality would succeed at once. The
    // pause gives a mistaken write time to arrive before the order is read back.
    runEventsFor(300);
    EXPECT_EQ(serverPartTitles(), before);
    // The last part is the other end of the range: it has nothing below to change places with.
    choose(menuOf(WSSection::books, QStringLiteral("Gamma")), {QStringLiteral("Move Down")});
    runEventsFor(300);
    EXPECT_EQ(serverPartTitles(), before);
    choose(menuOf(WSSection::books, QStringLiteral("Alpha")), {QStringLiteral("Move Down")});
    // Here a change is expected, so the test polls: Alpha, Beta, Gamma becomes Beta, Alpha, Gamma.
    EXPECT_TRUE(spinUntil([&] { return serverPartTitles() == QStringList({"Beta", "Alpha", "Gamma"}); }));
}

TEST_F(TreeFlows, DragAndDropRefilesPlanningItemsAndRefusesAFolderInItsOwnDescendant)
{
    const PlanningFolder act = makeFolder(QStringLiteral("Act One"), PlanningCategory::note);
    const PlanningFolder scene = makeFolder(QStringLiteral("Scene Notes"), PlanningCategory::note, act.id);
    finish(NoteActions::createNote(*container, planned<Note>(projectId, QStringLiteral("Clue"))));
    finish(MindMapActions::createMindMap(*container, planned<MindMap>(projectId, QStringLiteral("Cast"))));
    showTree();
    // Clicking from the outside in opens the rows above each label, so the drop targets used below
    // have a place on screen.
    for (const char *label : {"Act One", "Scene Notes", "Clue"})
        clickRow(WSSection::planning, QString::fromLatin1(label));
    // There is only one note in the project, so front() is the dragged one. It is read from the
    // server on each call, which lets the lambda be polled.
    const auto noteFolder = [&] { return finish(author->client->note.getNotesForProject(projectId)).front().folderId; };

    // This only asks whether the target would take the row; no drop is sent.
    EXPECT_FALSE(dragOnto(QStringLiteral("Cast"), QStringLiteral("Act One"), false)) << "a mind map stays among mind maps";
    EXPECT_TRUE(dragOnto(QStringLiteral("Clue"), QStringLiteral("Scene Notes"), true));
    EXPECT_TRUE(spinUntil([&] { return noteFolder() == scene.id; }));
    EXPECT_TRUE(dragOnto(QStringLiteral("Clue"), QStringLiteral("Notes"), true));
    EXPECT_TRUE(spinUntil([&] { return noteFolder() == std::nullopt; })) << "the heading files it at the top";

    // "Scene Notes" lies in "Act One", so accepting this would make each folder an ancestor of the
    // other and cut both off from the top. The drop is sent despite the refusal, and the server is
    // then read to see that "Act One" still has no parent.
    EXPECT_FALSE(dragOnto(QStringLiteral("Act One"), QStringLiteral("Scene Notes"), true)) << "into its own sub-folder";
    runEventsFor(200);
    const RecordList<PlanningFolder> folders = finish(author->client->planningFolder.getFoldersForProject(projectId));
    for (const PlanningFolder &folder : folders)
        if (folder.id == act.id)
            EXPECT_EQ(folder.parentId, std::nullopt);
}

// The tree lists the note as it was before another device saved new words in it: a drag files
// the note as the server holds it now, never writing the listed words back.
TEST_F(TreeFlows, ANoteDraggedFromAnOlderListKeepsTheWordsSavedSinceOnAnotherDevice)
{
    const PlanningFolder act = makeFolder(QStringLiteral("Act One"), PlanningCategory::note);
    finish(NoteActions::createNote(*container, planned<Note>(projectId, QStringLiteral("Clue"))));
    showTree();
    // The note is changed through the client directly, not through the container's actions, so the
    // app's own list is not told. That is how the other device is played.
    Note there = finish(author->client->note.getNotesForProject(projectId)).front();
    there.content = QStringLiteral("Written on the desk.");
    finish(author->client->note.updateNote(there));
    // The test proves something only while the list still has the old words. If it had already
    // been refreshed, even a move that wrote the listed note back would pass.
    ASSERT_NE(finish(futureOf(*container, notesProvider(std::optional(projectId)))).front().content, there.content)
        << "the list is no older one";

    for (const char *label : {"Act One", "Clue"})
        clickRow(WSSection::planning, QString::fromLatin1(label));
    EXPECT_TRUE(dragOnto(QStringLiteral("Clue"), QStringLiteral("Act One"), true));
    const auto stored = [&] { return finish(author->client->note.getNotesForProject(projectId)).front(); };
    // The content is compared only once the new folder has arrived; before the move is stored it
    // would match without showing anything.
    ASSERT_TRUE(spinUntil([&] { return stored().folderId == act.id; }));
    EXPECT_EQ(stored().content, there.content) << "the move wrote the listed words over the desk's";
}

TEST_F(TreeFlows, APlotMadeFromAFoldersMenuIsFiledInItAndOpens)
{
    makeFolder(QStringLiteral("Arcs"), PlanningCategory::plot);
    showTree();
    clickRow(WSSection::planning, QStringLiteral("Plots"));
    QMenu *menu = menuOf(WSSection::planning, QStringLiteral("Arcs"));
    EXPECT_EQ(labelsOf(menu), QStringList({"ARCS", "Add Folder", "New Plot", "Rename", "—", "Delete"}));
    choose(menu, {QStringLiteral("New Plot")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), QStringLiteral("Revenge"));
    click(button(QStringLiteral("Create Plot")));
    EXPECT_TRUE(shows(WSSection::planning, QStringLiteral("Revenge")));
    // Made at the top, then filed: two writes.
    EXPECT_TRUE(spinUntil([&] {
        // The row may first appear outside the folder, so its parent is looked up afresh on each
        // try until it is "Arcs".
        const QModelIndex plot = rowOf(WSSection::planning, QStringLiteral("Revenge"));
        return plot.parent().isValid() && model(WSSection::planning).nodeAt(plot.parent())->label == QStringLiteral("Arcs");
    }));
    EXPECT_TRUE(spinUntil([&] { return controller->state().activeTabId && controller->state().activeTabId->startsWith(u"plot:"); }));
}

TEST_F(TreeFlows, TheWorldPlusMenuAddsATopLevelEntryAndAnEntrysMenuAChild)
{
    showTree();
    QToolButton *plus = tree->sectionStrip(WSSection::world)->addButton();
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->toolTip(), QStringLiteral("Add to World Building"));
    // The planning strip may have no add button at all or a hidden one; either passes.
    EXPECT_FALSE(tree->sectionStrip(WSSection::planning)->addButton() && tree->sectionStrip(WSSection::planning)->addButton()->isVisible());
    QTest::mouseClick(plus, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return tree->shownMenu() && tree->shownMenu()->isVisible(); }));
    EXPECT_EQ(labelsOf(tree->shownMenu()), QStringList({"WORLD BUILDING", "Add Folder", "Add Node", "Manage Templates"}));
    saveScreenshot(QStringLiteral("workspace_tree_plus_menu"), tree->shownMenu());
    choose(tree->shownMenu(), {QStringLiteral("Add Node"), QStringLiteral("Characters & Society"), QStringLiteral("Add Character")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), QStringLiteral("Mara"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(shows(WSSection::world, QStringLiteral("Mara")));

    choose(menuOf(WSSection::world, QStringLiteral("Mara")), {QStringLiteral("Add Folder")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), QStringLiteral("Kin"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(shows(WSSection::world, QStringLiteral("Kin")));
    const auto nodes = finish(author->client->world.getAllNodes(projectId));
    // Names are unique here, so a map by name is enough. at() throws for a missing entry, which
    // fails the test instead of reading a default record.
    std::map<QString, WorldNode> byName;
    for (const WorldNode &node : nodes)
        byName.emplace(node.name, node);
    EXPECT_EQ(byName.at(QStringLiteral("Mara")).type, WorldNodeType::character);
    EXPECT_EQ(byName.at(QStringLiteral("Mara")).parentId, std::nullopt);
    EXPECT_EQ(byName.at(QStringLiteral("Mara")).sortOrder, 0);
    EXPECT_EQ(byName.at(QStringLiteral("Kin")).parentId, byName.at(QStringLiteral("Mara")).id) << "a child of an entry that is no folder";
    EXPECT_EQ(byName.at(QStringLiteral("Kin")).type, WorldNodeType::folder);
}

// The section's own "+" menu opens the templates of every type, and a template added there is
// a character's.
TEST_F(TreeFlows, TheWorldPlusMenuManagesTheTemplatesOfEveryType)
{
    showTree();
    QTest::mouseClick(tree->sectionStrip(WSSection::world)->addButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return tree->shownMenu() && tree->shownMenu()->isVisible(); }));
    choose(tree->shownMenu(), {QStringLiteral("Manage Templates")});
    // The object name is checked before the cast below, because static_cast does not verify the
    // dialog's type.
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == QStringLiteral("worldNodeTemplateManager"); }));
    auto *manager = static_cast<WorldNodeTemplateManager *>(dialog());
    EXPECT_EQ(manager->windowTitle(), QStringLiteral("World Node Templates"));
    EXPECT_EQ(manager->showAllTypes(), nullptr);
    // The label for an empty list is looked for only after loading has ended, when an empty list
    // means there are no templates and not that they have yet to come.
    ASSERT_TRUE(spinUntil([&] { return !manager->isLoading(); }));
    EXPECT_NE(manager->findChild<QLabel *>(QStringLiteral("noTemplates")), nullptr);
    click(button(QStringLiteral("Add Template")));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == QStringLiteral("templateEditorDialog"); }));
    EXPECT_EQ(static_cast<TemplateEditorDialog *>(dialog())->selectedType(), WorldNodeType::character);
    typeInto(field("templateNameEdit"), QStringLiteral("   "));   // spaces are a name
    click(button(QStringLiteral("Save")));
    // Both conditions are needed: the manager is the current dialog again once the editor has
    // closed, and the new template has reached its list.
    ASSERT_TRUE(spinUntil([&] { return dialog() == manager && manager->shownTemplates().size() == 1; }));
    EXPECT_EQ(manager->shownTemplates().front().name, QStringLiteral("   "));
    click(button(QStringLiteral("Close")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
}

TEST_F(TreeFlows, ANewScreenplayStaysInTheTreeAfterItsTabIsClosed)
{
    showTree();
    QTest::mouseClick(tree->sectionStrip(WSSection::books)->addButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return tree->shownMenu() && tree->shownMenu()->isVisible(); }));
    choose(tree->shownMenu(), {QStringLiteral("New Screenplay")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("screenplay-title"), QStringLiteral("Heat Wave"));
    pressEnter(field("screenplay-title"));
    ASSERT_TRUE(spinUntil([&] { return controller->state().activeTabId && controller->state().activeTabId->startsWith(u"screenplayDocument:"); }))
        << controller->state().activeTabId.value_or(QString()).toStdString();
    EXPECT_TRUE(shows(WSSection::books, QStringLiteral("Heat Wave")));
    // Closing the tab and reloading removes both other reasons for the row to be there, an open
    // tab and an older list, so it must come from the stored screenplay.
    controller->closeTab(*controller->state().activeTabId);
    reload();
    EXPECT_TRUE(shows(WSSection::books, QStringLiteral("Heat Wave"))) << "the screenplay can be opened again from the tree";
    saveScreenshot(QStringLiteral("workspace_tree_new_screenplay"));
}

// A new author's own book: it comes with its one draft and nothing in it; the author adds a
// chapter from the draft's menu and a scene from the chapter's.
TEST_F(TreeFlows, ANewBookHoldsAnEmptyDraftThatTheAuthorFillsFromItsMenus)
{
    showTree();
    QTest::mouseClick(tree->sectionStrip(WSSection::books)->addButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return tree->shownMenu() && tree->shownMenu()->isVisible(); }));
    choose(tree->shownMenu(), {QStringLiteral("New Book")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("titleField"), QStringLiteral("Second Book"));
    click(button(QStringLiteral("Create")));
    ASSERT_TRUE(shows(WSSection::books, QStringLiteral("Second Book")));
    // The rows are looked up on every use, since the model changes while the book loads and an
    // index kept from before could be stale. The draft is sought under the new book only, so a
    // draft of the same name in another book is not taken for it.
    const auto bookRow = [&] { return rowOf(WSSection::books, QStringLiteral("Second Book")); };
    const auto draftRow = [&] { return rowOf(WSSection::books, QStringLiteral("First Draft"), bookRow()); };
    ASSERT_TRUE(spinUntil([&] { return draftRow().isValid(); }));
    EXPECT_EQ(model(WSSection::books).rowCount(draftRow()), 0) << "no chapter the author did not ask for";
    // The list is held in a variable because the iterator found below points into it.
    const RecordList<Book> books = listOf(serverTree()->books);
    const auto made = std::ranges::find(books, QStringLiteral("Second Book"), &Book::title);
    ASSERT_NE(made, books.end());
    ASSERT_EQ(listOf(made->drafts).size(), 1u);
    EXPECT_TRUE(listOf(listOf(made->drafts).front().chapters).empty());

    // The draft's row, opened with a click on the book's chevron, then its menu from the keyboard.
    SectionTreeView *view = tree->sectionView(WSSection::books);
    // clickRow is not used here: it searches the whole section by label and could stop at another
    // book's "First Draft". The same steps are done by hand on the exact row.
    if (!view->isExpanded(bookRow()))
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chevronRect(bookRow()).center());
    view->scrollTo(draftRow());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(draftRow()).center() + QPoint(40, 0));
    saveScreenshot(QStringLiteral("workspace_tree_new_book_empty_draft"));
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(spinUntil([&] { return tree->shownMenu() && tree->shownMenu()->isVisible(); }));
    choose(tree->shownMenu(), {QStringLiteral("New Chapter")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), QStringLiteral("Landfall"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(shows(WSSection::books, QStringLiteral("Landfall")));

    choose(menuOf(WSSection::books, QStringLiteral("Landfall")), {QStringLiteral("New Scene")});
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), QStringLiteral("The Harbour"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(shows(WSSection::books, QStringLiteral("The Harbour")));
    saveScreenshot(QStringLiteral("workspace_tree_new_book_first_scene"));
    // The project is kept in a variable because the chapter pointer leads into it.
    const std::optional<Project> after = serverTree();
    const Chapter *chapter = chapterTitled(*after, QStringLiteral("Landfall"));
    ASSERT_NE(chapter, nullptr);
    EXPECT_TRUE(std::ranges::any_of(listOf(chapter->scenes), [](const Scene &scene) { return scene.title == u"The Harbour"; }));
}

TEST_F(TreeFlows, AFailedDeleteOfAMatterPageIsTold)
{
    const Book book = serverTree()->books->front();
    FrontMatterPage page;
    page.bookId = book.id;
    page.pageType = FrontMatterPageType::dedication;
    page.title = QStringLiteral("For Ada");
    page.createdAt = Timestamp::now();
    finish(FrontMatterActions::createPage(*container, page, book.title));
    showTree();
    ASSERT_TRUE(shows(WSSection::books, QStringLiteral("For Ada")));
    // The page is made and shown while online, so the delete is the only step that meets the lost
    // connection.
    setOnline(false);   // matter pages are written online only
    choose(menuOf(WSSection::books, QStringLiteral("For Ada")), {QStringLiteral("Delete")});
    EXPECT_TRUE(dialogTitle().contains(QStringLiteral("Delete Custom Page")));
    click(button(QStringLiteral("Delete")));
    EXPECT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Error: ")); })) << notice().toStdString();
    // The connection must be back before the server can be asked whether the page is still there.
    setOnline(true);
    EXPECT_EQ(finish(author->client->frontMatter.getPagesForBook(book.id)).size(), 1u);
}

TEST_F(TreeFlows, DeletingTheOnlyPageOfASpreadDropsTheSpread)
{
    PictureBookDocument document;
    document.projectId = projectId;
    document.title = QStringLiteral("Moon");
    document = finish(PictureBookActions::createDocument(*container, document));
    showTree();
    choose(menuOf(WSSection::books, QStringLiteral("Moon")), {QStringLiteral("New Page")});
    // Each new page is awaited before the next is asked for, so the two spreads are made one after
    // the other and their order is known.
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->pictureBook.getSpreads(document.id)).size() == 1; }));
    choose(menuOf(WSSection::books, QStringLiteral("Moon")), {QStringLiteral("New Page")});
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->pictureBook.getSpreads(document.id)).size() == 2; }));
    ASSERT_TRUE(shows(WSSection::books, QStringLiteral("Page 2")));

    std::vector<std::optional<Uuid>> selected;
    // The signal is recorded from here on, after both pages exist, so making them adds nothing to
    // the list. The last entry is the page selected after the delete.
    QObject::connect(runner, &TreeActionRunner::pictureBookPageSelected, &window,
                     [&](const Uuid &, const std::optional<Uuid> &page) { selected.push_back(page); });
    choose(menuOf(WSSection::books, QStringLiteral("Page 1")), {QStringLiteral("Delete Page")});
    EXPECT_TRUE(dialogTitle().contains(QStringLiteral("This removes Page 1 and all of its illustrations and text blocks.")));
    click(button(QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->pictureBook.getSpreads(document.id)).size() == 1; }));
    const auto spreads = finish(author->client->pictureBook.getSpreads(document.id));
    // Nothing is renumbered: the second spread keeps its 1 after the first is gone, so sort orders
    // may have gaps and need not begin at 0.
    EXPECT_EQ(spreads.front().sortOrder, 1) << "the spread after it stays as it was";
    ASSERT_TRUE(spinUntil([&] { return !selected.empty(); }));
    EXPECT_EQ(selected.back(), spreads.front().pages->front().id);
}

TEST_F(TreeFlows, AConfirmationAnsweredAfterTheTreeClosedDeletesNothing)
{
    makeChapter(QStringLiteral("Opening"), {QStringLiteral("Dawn")});
    showTree();
    clickRow(WSSection::books, QStringLiteral("Dawn"));
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    // The question stays open although the tree that asked it is gone, so its button can still be
    // pressed. The answer must then be dropped, not acted on.
    delete tree.data();
    click(button(QStringLiteral("Delete")));
    runEventsFor(300);
    EXPECT_NE(sceneTitled(*serverTree(), QStringLiteral("Dawn")), nullptr);
}

TEST(WorkspaceTimeline, ANumericTimelineIsStoredWithItsFolderInOneWriteAndNoBlankAffixes)
{
    NewTimelineResult result;
    result.name = QStringLiteral("Ages");
    result.coordinateMode = TimelineCoordinateMode::numeric;
    result.startValue = -300;
    result.endValue = 1200;
    std::vector<Timeline> stored;
    // The coroutine uses its captured reference through the lambda object, so create has to
    // outlive the task; finish() runs it to its end while create is still in scope. The timeline
    // is taken by value and so lives in the coroutine itself.
    std::function<QCoro::Task<Timeline>(Timeline)> create = [&stored](Timeline timeline) -> QCoro::Task<Timeline> {
        stored.push_back(timeline);
        co_return timeline;
    };
    const Uuid folderId = Uuid::random();
    const Uuid projectId = Uuid::random();
    const Timeline made = finish(createWorkspaceTimeline(create, folderId, projectId, result));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(made.name, QStringLiteral("Ages"));
    EXPECT_EQ(made.folderId, folderId);
    EXPECT_EQ(made.projectId, projectId);
    EXPECT_EQ(made.delineationsCount, 0);
    EXPECT_EQ(made.startValue, -300);
    EXPECT_EQ(made.endValue, 1200);
    // The prefix and suffix were left unset in the form's result and must stay absent, not become
    // empty strings. A numeric timeline also has no timestamps: its range is held in the start and
    // end values alone, here -300 to 1200.
    EXPECT_FALSE(made.valuePrefix);
    EXPECT_FALSE(made.valueSuffix);
    EXPECT_FALSE(made.startTimestamp);
    EXPECT_FALSE(made.endTimestamp);
}

} // namespace
} // namespace brevadine::app::testing
