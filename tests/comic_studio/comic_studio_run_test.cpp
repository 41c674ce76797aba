// tests/comic_studio/comic_studio_run_test.cpp: the comic studio driven as an author would,
// offscreen, against the local server: a comic opened from the project tree is laid out from
// the top bar (spreads, pages, page actions, templates), gets each kind of element, loses some
// after the confirmations and is undone and redone; the server holds the layout once the
// autosave ran, one save for a burst of changes. A save by another client brings the banner and
// the conflict dialog, and each answer leaves the server and the screen in agreement. Closing
// the tab during a save or with a conflict pending loses nothing. Pictures go to build/screenshots/.
#include "app/comic_studio/comic_book_studio.h"
#include "app/comic_studio/comic_canvas.h"
#include "app/comic_studio/comic_studio_toolbar.h"
#include "app/components/overflow_row.h"
#include "app/state/visual_books.h"
#include "app/workspace/docking_area.h"
#include "app/components/tab_content_message.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/writing_panels/width_box.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
// After the workspace: its qHash overloads would hide the global one from the editor references.
#include "app/dialogs/story_assist_dialog.h"
#include "comic_books/comic_element_data.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using comic_books::ComicElementType;

class ComicStudioRun : public DialogFixture
{
protected:
    ComicStudioRun() { projectId = serverTree()->id; }
    ~ComicStudioRun() override
    {
        delete section.data();
        if (controller)
            controller->stopFollowing();
        controller.reset();
    }

    void makeComic(const QString &title, const QString &direction = u"leftToRight"_s)
    {
        const ComicBookDocument made = finish(ComicBookActions::createDocument(
            *container, ComicBookDocument{.projectId = projectId, .title = title, .trimWidthPt = 480, .trimHeightPt = 720,
                                          .readingDirection = direction}));
        comicId = made.id;
        comicTitle = made.title;
    }
    void showWorkspace()
    {
        container->invalidate(initialLoadProvider);
        controller = container->read(workspaceControllerProvider);
        ASSERT_TRUE(spinUntil([&] { return controller->projectId() && !controller->isRestoring(); }));
        section = new WorkspaceSection(*container, &window);
        section->setGeometry(0, 0, window.width(), window.height());
        section->show();
        tree = section->findChild<WorkspaceTree *>();
        area = section->dockingArea();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(spinUntil([&] { return tree->isReady(); }));
    }
    QModelIndex rowOf(const QString &label)
    {
        ProjectTreeModel &model = *tree->sectionView(WSSection::books)->projectModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            if (model.nodeAt(index) && model.nodeAt(index)->label == label)
                return index;
        }
        return {};
    }
    // As an author does: the comic's row clicked, then Enter.
    void openFromTree()
    {
        SectionTreeView *books = tree->sectionView(WSSection::books);
        ASSERT_TRUE(spinUntil([&] { return rowOf(comicTitle).isValid(); })) << "no row for the comic";
        const QModelIndex row = rowOf(comicTitle);
        books->scrollTo(row);
        QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, books->visualRect(row).center() + QPoint(40, 0));
        QTest::keyClick(tree, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return studio() && studio()->isVisible(); })) << "no studio";
    }
    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::comicBook, comicId.toString(), comicTitle).id(); }
    LoadedComicBookStudio *studio()
    {
        WorkspaceTabContent *content = area ? area->content(tabId()) : nullptr;
        return content ? content->findChild<LoadedComicBookStudio *>() : nullptr;
    }
    ComicStudioState &state() { return studio()->state(); }
    template<typename W = QAbstractButton>
    W *named(const char *name)
    {
        W *found = studio()->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Opens a menu button from the keyboard and picks the item; `shot` names a picture of the
    // open menu over the window.
    void choose(const char *buttonName, const QString &item, const QString &shot = {})
    {
        auto *button = named<QToolButton>(buttonName);
        QMenu *menu = button->menu();
        QTimer::singleShot(0, menu, [this, menu, item, shot] {
            if (!shot.isEmpty())
                picture(shot, menu);
            for (QAction *action : menu->actions())
                if (action->text() == item)
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
    }
    // The window, with the dialog or the open menu drawn where it sits.
    void picture(const QString &name, QWidget *over = nullptr)
    {
        QApplication::processEvents();
        if (!over)
            over = dialog();
        QPixmap shot = window.grab();
        if (over) {
            QPainter painter(&shot);
            painter.drawPixmap(window.mapFromGlobal(over->pos()), over->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(shot.save(folder.filePath(name + u".png"_s)));
    }
    void answer(const QString &label)
    {
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; })) << "no dialog for " << label.toStdString();
        click(button(label));
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }

    ComicBookDocument serverComic() { return *finish(author->client->comicBook.getDocument(comicId)); }
    RecordList<ComicBookSpread> serverSpreads()
    {
        RecordList<ComicBookSpread> spreads = finish(author->client->comicBook.getSpreads(comicId));
        std::ranges::stable_sort(spreads, {}, &ComicBookSpread::sortOrder);
        return spreads;
    }
    // The ids of every spread, page, panel and element, in order: what "the same layout" means here.
    static QStringList idsOf(const RecordList<ComicBookSpread> &spreads)
    {
        QStringList ids;
        for (const ComicBookSpread &spread : spreads) {
            ids << spread.id.toString() + u':' + spread.layout;
            for (const ComicBookPage &page : spread.pages.value_or(RecordList<ComicBookPage>())) {
                ids << page.id.toString() + u'@' + QString::number(page.sortOrder);
                for (const ComicPanel &panel : page.panels.value_or(RecordList<ComicPanel>()))
                    ids << panel.id.toString();
                for (const ComicElement &element : page.elements.value_or(RecordList<ComicElement>()))
                    ids << element.id.toString() + u'=' + element.type;
            }
        }
        return ids;
    }
    bool serverAgrees() { return idsOf(serverSpreads()) == idsOf(state().spreads()); }
    // Another device saves a layout of one spread of its own over what the server has.
    ComicBookSpread saveElsewhere()
    {
        const ComicBookLayout latest = finish(ComicBookActions::fetchLatest(*container, comicId));
        ComicBookSpread theirs{.documentId = comicId, .sortOrder = 0, .layout = u"single"_s};
        theirs.pages = RecordList<ComicBookPage>{ComicBookPage{.spreadId = theirs.id, .sortOrder = 0}};
        finish(author->client->comicBook.saveDocumentLayout(latest.document, RecordList<ComicBookSpread>{theirs}));
        return theirs;
    }
    bool bannerShows(const QString &text, const QString &buttonText)
    {
        return studio()->banner()->isVisible() && named<QLabel>("comicMessageText")->text() == text &&
               named<QPushButton>("comicMessageButton")->text() == buttonText;
    }

    Uuid projectId;
    Uuid comicId;
    QString comicTitle;
    std::shared_ptr<WorkspaceController> controller;
    QPointer<WorkspaceSection> section;
    WorkspaceTree *tree = nullptr;
    DockingArea *area = nullptr;
};

TEST_F(ComicStudioRun, AComicFromTheTreeIsLaidOutUndoneAndSavedAsTheAuthorWorks)
{
    makeComic(u"Night Harbour"_s);
    showWorkspace();
    openFromTree();

    // An empty comic: only "Add first spread" in the canvas area; what needs a page is off.
    auto *first = named<QPushButton>("addFirstSpreadButton");
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(named("drawPanelButton")->isEnabled());
    EXPECT_FALSE(named("addPageButton")->isEnabled());
    EXPECT_FALSE(named("pageActionsButton")->isEnabled());
    EXPECT_FALSE(named("deleteSpreadButton")->isEnabled());
    EXPECT_FALSE(named("saveButton")->isEnabled());
    // Offered in the row, or in its menu where the tab beside the tree is too narrow for every tool.
    EXPECT_TRUE(named("storyAssistButton")->isVisible() || named<OverflowRow>("comicToolRow")->overflowed().contains(named("storyAssistButton")));
    EXPECT_EQ(named<QLabel>("comicOrderHint")->text(), u"Select a page."_s);
    EXPECT_EQ(named<QLabel>("comicSelectionHint")->text(), u"Select an element."_s);
    picture(u"comic_studio_empty"_s);

    // Guides and draw mode never make the comic dirty.
    click(named("guidesButton"));
    EXPECT_FALSE(state().showGuides());
    click(named("guidesButton"));
    EXPECT_FALSE(state().isDirty());
    EXPECT_FALSE(state().canUndo());

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);   // the keyboard too
    ASSERT_EQ(state().spreads().size(), 1u);
    EXPECT_EQ(state().currentSpread()->layout, u"single"_s);
    EXPECT_TRUE(named<ComicCanvas>("comicCanvas")->isVisible());
    click(named("addPageButton"));
    EXPECT_EQ(state().currentSpread()->layout, u"facing"_s);
    click(named("addPageButton"));
    EXPECT_EQ(state().currentSpread()->layout, u"custom"_s);
    const Uuid lastPage = state().currentPage()->id;   // the new page is selected
    EXPECT_EQ(state().currentSpread()->pages->back().id, lastPage);

    // "Move page later" on the last page records nothing; "earlier" moves it.
    const qint64 revision = state().revision();
    choose("pageActionsButton", u"Move page later"_s, u"comic_studio_page_actions"_s);
    EXPECT_EQ(state().revision(), revision);
    choose("pageActionsButton", u"Move page earlier"_s);
    const RecordList<ComicBookPage> &pages = *state().currentSpread()->pages;
    EXPECT_EQ(std::ranges::find(pages, lastPage, &ComicBookPage::id)->sortOrder, 1);
    choose("pageActionsButton", u"Duplicate page"_s);
    EXPECT_EQ(state().currentSpread()->pages->size(), 4u);

    click(named("addSpreadButton"));
    ASSERT_EQ(state().spreads().size(), 2u);
    EXPECT_EQ(state().currentSpread()->id, state().spreads().back().id);
    QStringList templates;
    for (const QAction *action : named<QToolButton>("applyTemplateButton")->menu()->actions())
        templates << action->text();
    EXPECT_EQ(templates, (QStringList{u"Single panel"_s, u"Two rows"_s, u"Two columns"_s, u"Three rows"_s, u"Three columns"_s,
                                      u"Grid of four"_s, u"Grid of six"_s, u"Splash with two insets"_s}));
    choose("applyTemplateButton", u"Grid of four"_s, u"comic_studio_template_menu"_s);
    ASSERT_EQ(state().currentPage()->panels->size(), 4u);
    EXPECT_EQ(state().selectedPanelId(), state().currentPage()->panels->front().id);

    // Each kind of element, into the selected panel; artwork with an asset of the library.
    const IllustrationAsset asset{.projectId = projectId, .pixelWidth = 1200, .pixelHeight = 1800};
    for (ComicElementType type : {ComicElementType::balloon, ComicElementType::caption, ComicElementType::soundEffect, ComicElementType::text})
        state().insertElement(type);
    state().insertElement(ComicElementType::artwork, asset);
    QStringList types;
    for (const ComicElement &element : *state().currentPage()->elements) {
        types << element.type;
        EXPECT_EQ(element.panelId, state().selectedPanelId());
    }
    EXPECT_EQ(types, (QStringList{u"balloon"_s, u"caption"_s, u"sfx"_s, u"text"_s, u"artwork"_s}));
    EXPECT_TRUE(named<QLabel>("comicSelectionHint")->isHidden());
    click(studio()->rightToolbar()->closeButton());   // room for the whole bar
    ASSERT_TRUE(spinUntil([&] { return !studio()->rightToolbar()->panelBox()->isAnimating(); }));
    picture(u"comic_studio_toolbar"_s);

    click(named("undoButton"));
    EXPECT_EQ(state().currentPage()->elements->size(), 4u);
    click(named("redoButton"));
    EXPECT_EQ(state().currentPage()->elements->size(), 5u);

    // The autosave: nothing is sent at once, the whole layout once the delay has passed.
    EXPECT_TRUE(state().autosave().isTimerArmed());
    ASSERT_TRUE(spinUntil([&] { return !state().isDirty(); }));
    EXPECT_TRUE(serverAgrees());
    EXPECT_FALSE(named("saveButton")->isEnabled());

    // Three quick changes are one save.
    const qint64 saves = serverComic().revision;
    for (int n = 0; n < 3; ++n)
        click(named("addPageButton"));
    EXPECT_EQ(serverComic().revision, saves);
    ASSERT_TRUE(spinUntil([&] { return !state().isDirty(); }));
    EXPECT_EQ(serverComic().revision, saves + 1);
    EXPECT_TRUE(serverAgrees());

    // Deletions ask first; "Cancel" changes nothing.
    choose("pageActionsButton", u"Duplicate page"_s);   // back to the templated page's copy
    const Uuid pageId = state().currentPage()->id;
    state().selectPage(state().currentSpread()->pages->front().id);   // the page with the panels
    state().selectElement(state().currentPage()->elements->back());
    state().removeElement();
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(u"confirmMessage"_s)->text(), u"This element will be removed from the page."_s);
    answer(u"Cancel"_s);
    EXPECT_EQ(state().currentPage()->elements->size(), 5u);
    state().removeElement();
    answer(u"Delete"_s);
    EXPECT_TRUE(spinUntil([&] { return state().currentPage()->elements->size() == 4u; }));

    const ComicPanel second = (*state().currentPage()->panels)[1];
    state().deletePanel(second);
    answer(u"Delete"_s);
    ASSERT_TRUE(spinUntil([&] { return state().currentPage()->panels->size() == 3u; }));
    for (qint64 n = 0; n < 3; ++n) {
        EXPECT_EQ((*state().currentPage()->panels)[size_t(n)].sortOrder, n);
        EXPECT_EQ((*state().currentPage()->panels)[size_t(n)].readingOrder, n);
    }

    state().selectPage(pageId);
    choose("pageActionsButton", u"Delete page"_s);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(u"comicRemovalMessage"_s)->text(), u"Its panels, artwork placements, and lettering will be removed."_s);
    picture(u"comic_studio_delete_page"_s);
    answer(u"Delete"_s);
    EXPECT_TRUE(spinUntil([&] { return std::ranges::count(*state().currentSpread()->pages, pageId, &ComicBookPage::id) == 0; }));

    click(named("deleteSpreadButton"));
    answer(u"Delete"_s);
    ASSERT_TRUE(spinUntil([&] { return state().spreads().size() == 1u; }));
    EXPECT_EQ(state().currentSpread()->id, state().spreads().front().id);
    ASSERT_TRUE(spinUntil([&] { return !state().isDirty(); }));
    EXPECT_TRUE(serverAgrees());
}

TEST_F(ComicStudioRun, ASaveByAnotherClientIsResolvedByReloadingOrByKeepingMine)
{
    makeComic(u"Tidewater"_s);
    showWorkspace();
    openFromTree();
    click(named("addFirstSpreadButton"));
    ASSERT_TRUE(spinUntil([&] { return !state().isDirty(); }));
    const Uuid mine = state().spreads().front().id;

    // Another device saves; the next save here is refused and saving pauses.
    const ComicBookSpread theirs = saveElsewhere();
    const qint64 saves = serverComic().revision;
    click(named("addPageButton"));
    ASSERT_TRUE(spinUntil([&] { return state().autosave().hasConflict(); }));
    EXPECT_TRUE(bannerShows(ComicStudioState::kConflictMessage, u"Resolve"_s));
    EXPECT_TRUE(named("saveButton")->isEnabled());
    picture(u"comic_studio_conflict_banner"_s);
    click(named("addPageButton"));   // kept, but not sent while paused
    EXPECT_FALSE(state().autosave().isTimerArmed());

    click(named("comicMessageButton"));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(u"comicConflictMessage"_s)->text(),
              u"This comic was saved elsewhere, on another device or by another editor. Both versions are merged; where "
                  "both changed one item, choose whose stays. The other's words are kept beside it."_s);
    picture(u"comic_studio_conflict_dialog"_s);
    answer(u"Cancel"_s);
    ASSERT_TRUE(spinUntil([&] { return !state().isSaving(); }));
    EXPECT_TRUE(state().autosave().hasConflict());
    EXPECT_TRUE(bannerShows(ComicStudioState::kConflictMessage, u"Resolve"_s));

    // "Reload latest": their spread comes in; mine, which they replaced, stays with the pages added
    // here since, and the merge is saved once. The history went: its steps knew no spread of theirs.
    click(named("saveButton"));   // "Save" resolves too while paused
    answer(u"Reload latest"_s);
    ASSERT_TRUE(spinUntil([&] { return !state().isDirty() && !state().isSaving(); }));
    EXPECT_EQ(serverComic().revision, saves + 1);
    EXPECT_TRUE(serverAgrees());
    ASSERT_EQ(state().spreads().size(), 2u);
    EXPECT_EQ(state().spreads().front().id, theirs.id);
    EXPECT_EQ(state().spreads().back().id, mine);
    EXPECT_EQ(state().spreads().back().pages->size(), 3u);
    EXPECT_EQ(state().currentSpread()->id, mine);   // the author stays where they were
    EXPECT_FALSE(state().canUndo());
    EXPECT_FALSE(studio()->banner()->isVisible());

    // "Keep my changes": what they saved comes in beside the working copy as it is now; the
    // spreads they dropped and this device left alone stay dropped.
    saveElsewhere();
    click(named("addSpreadButton"));
    ASSERT_TRUE(spinUntil([&] { return state().autosave().hasConflict(); }));
    click(named("addPageButton"));   // made after the refusal: it goes with the overwrite
    click(named("comicMessageButton"));
    answer(u"Keep my changes"_s);
    ASSERT_TRUE(spinUntil([&] { return !state().isDirty() && !state().isSaving(); }));
    EXPECT_TRUE(serverAgrees());
    EXPECT_EQ(serverSpreads().size(), 2u);
    EXPECT_EQ(serverSpreads().back().pages->size(), 2u);
    EXPECT_FALSE(studio()->banner()->isVisible());
}

TEST_F(ComicStudioRun, ClosingTheTabDuringASaveOrWithAConflictPendingLosesNothing)
{
    makeComic(u"Lamplight"_s);
    showWorkspace();
    openFromTree();

    // A save under way and a change made during it: the close waits, then sends the rest.
    click(named("addFirstSpreadButton"));
    click(named("saveButton"));
    ASSERT_TRUE(state().autosave().isSaving());
    click(named("addPageButton"));
    const QStringList mine = idsOf(state().spreads());
    protocol::testing::start(controller->closeTab(tabId()));
    ASSERT_TRUE(spinUntil([&] { return !controller->tab(tabId()) && !controller->isFlushing(tabId()); }));
    EXPECT_EQ(idsOf(serverSpreads()), mine);

    // With a conflict pending the close asks; "Cancel" keeps the tab and the edits.
    controller->openTab(WorkspaceTab(WorkspaceTabKind::comicBook, comicId.toString(), comicTitle));
    ASSERT_TRUE(spinUntil([&] { return studio() && studio()->isVisible(); }));
    saveElsewhere();
    click(named("addSpreadButton"));
    ASSERT_TRUE(spinUntil([&] { return state().autosave().hasConflict(); }));
    const QStringList pending = idsOf(state().spreads());
    protocol::testing::start(controller->closeTab(tabId()));
    answer(u"Cancel"_s);
    ASSERT_TRUE(spinUntil([&] { return !state().isSaving(); }));
    EXPECT_TRUE(controller->tab(tabId()).has_value());
    EXPECT_EQ(idsOf(state().spreads()), pending);

    // "Keep my changes": the tab goes once the server holds the spread added here beside theirs.
    const QStringList added = idsOf(RecordList<ComicBookSpread>{state().spreads().back()});
    protocol::testing::start(controller->closeTab(tabId()));
    answer(u"Keep my changes"_s);
    ASSERT_TRUE(spinUntil([&] { return !controller->tab(tabId()) && !controller->isFlushing(tabId()); }));
    const QStringList stored = idsOf(serverSpreads());
    EXPECT_EQ(stored.size(), 4);   // theirs and mine, each a spread of one page
    EXPECT_EQ(stored.mid(2), added);
}

TEST_F(ComicStudioRun, StoryAssistPagesAreAppendedAfterTheSpreadsAndSavedWithTheLayout)
{
    makeComic(u"Rooftops"_s, u"rightToLeft"_s);
    showWorkspace();
    openFromTree();
    click(named("addFirstSpreadButton"));
    click(named("addSpreadButton"));
    const QString first = state().spreads().front().id.toString();

    auto *assist = named("storyAssistButton");
    assist->setFocus();
    QTest::keyClick(assist, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QPlainTextEdit *>(u"storySourceText"_s); }));
    dialog()->findChild<QPlainTextEdit *>(u"storySourceText"_s)->setPlainText(
        u"[PAGE 1]\n[PANEL 1]\nHero: Look out!\n[PANEL 2]\nVillain: Too late.\n[PAGE 2]\nSilence.\n[PAGE 3]\nDawn."_s);
    click(button(u"Generate layout"_s));
    StoryAssistDialog *review = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (review = window.findChild<StoryAssistDialog *>()) && review->isVisible(); }));
    click(review->findChild<QPushButton *>(u"accept-all"_s));
    // Accepted from inside the click: the dialog closes at once and goes once the test's loop returns.
    const QPointer<StoryAssistDialog> shown = review;
    ASSERT_TRUE(spinUntil([&] { return !shown || !shown->isVisible(); }));

    // Three new spreads numbered 2, 3 and 4 after the two there were; the last one selected.
    ASSERT_EQ(state().spreads().size(), 5u);
    EXPECT_EQ(state().spreads().front().id.toString(), first);
    for (qint64 n = 2; n < 5; ++n)
        EXPECT_EQ(state().spreads()[size_t(n)].sortOrder, n);
    EXPECT_EQ(state().currentSpread()->id, state().spreads().back().id);
    EXPECT_EQ(notice(), u"Inserted 3 pages."_s);
    EXPECT_TRUE(state().canUndo());
    ASSERT_TRUE(spinUntil([&] { return !state().isDirty(); }));
    EXPECT_TRUE(serverAgrees());
}

TEST_F(ComicStudioRun, AComicTheServerDoesNotHaveSaysSoInsteadOfAStudio)
{
    auto *entry = new ComicBookStudio(*container, nullptr, u"comic-tab"_s, Uuid::random(), &window);
    entry->resize(window.size());
    entry->show();
    ASSERT_TRUE(spinUntil([&] { return entry->placeholder() && entry->placeholder()->text() == u"Comic not found."_s; }));
    EXPECT_EQ(entry->loaded(), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
