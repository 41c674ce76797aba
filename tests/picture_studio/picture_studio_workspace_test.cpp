// tests/picture_studio/picture_studio_workspace_test.cpp: the studio in the Workspace section with
// the real tree and controller, against the local server: the tree opens the book and picks its
// pages, the studio's spreads pick the tree's page, pages deleted from the tree with the studio
// open and closed leave the other spreads (an empty one too) as they were, and closing the tab
// during a save loses nothing.
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/state/workspace_tabs.h"
#include "app/workspace/docking_area.h"
#include "app/picture_studio/picture_book_page_selection.h"
#include "app/workspace/tree/project_tree_model.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"

namespace brevadine::app::testing {
namespace {

class PictureStudioWorkspace : public PictureStudio
{
protected:
    void showSection()
    {
        section = new WorkspaceSection(*container, &window);
        section->resize(window.size());
        section->show();
        tree = section->findChild<WorkspaceTree *>();
        ASSERT_TRUE(spinUntil([&] { return tree->isReady() && row(book.id.toString()).isValid(); }));
    }
    WorkspaceController &controller() { return *container->read(workspaceControllerProvider); }
    SectionTreeView *books() { return tree->sectionView(WSSection::books); }
    QModelIndex row(const QString &key) { return books()->projectModel()->indexOfKey(key); }
    QModelIndex pageRow(const Uuid &page) { return row(QStringLiteral("picture-book-page:") + page.toString()); }
    QPoint centreOf(const QModelIndex &index) { return books()->visualRect(index).center() + QPoint(20, 0); }
    void tapPage(const Uuid &page)
    {
        ASSERT_TRUE(spinUntil([&] { return pageRow(page).isValid() && books()->visualRect(pageRow(page)).isValid(); }));
        QTest::mouseClick(books()->viewport(), Qt::LeftButton, {}, centreOf(pageRow(page)));
    }
    void openBookRow()
    {
        QTest::mouseClick(books()->viewport(), Qt::LeftButton, {}, books()->chevronRect(row(book.id.toString())).center());
        QTest::mouseDClick(books()->viewport(), Qt::LeftButton, {}, centreOf(row(book.id.toString())));
    }
    PictureBookStudio *shownStudio() { return section->findChild<PictureBookStudio *>(); }
    LoadedPictureBookStudio *shownLoaded() { return shownStudio() ? shownStudio()->loaded() : nullptr; }
    // The page row's menu, opened with the keyboard, and its "Delete Page", confirmed.
    void deleteFromTree(const Uuid &page)
    {
        tapPage(page);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Menu);
        ASSERT_TRUE(spinUntil([&] { return tree->shownMenu() != nullptr; }));
        QMenu *menu = tree->shownMenu();
        for (QAction *action : menu->actions())
            if (action->text() == u"Delete Page")
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        click(button(QStringLiteral("Delete")));
    }
    QStringList serverShape()
    {
        QStringList shape;
        for (const PictureBookSpread &spread : serverSpreads(book.id)) {
            QStringList pages;
            for (const PictureBookPage &page : picture_books::sortedPages(spread.pages.value_or(picture_books::Pages())))
                pages << QString::number(ids.indexOf(page.id));
            shape << QStringLiteral("%1@%2:%3:%4").arg(ids.indexOf(spread.id)).arg(spread.sortOrder).arg(spread.layout, pages.join(u','));
        }
        return shape;
    }

    PictureBookDocument book;
    QList<Uuid> ids;   // spreads and pages by the numbers the shapes show
    WorkspaceSection *section = nullptr;
    WorkspaceTree *tree = nullptr;
};

TEST_F(PictureStudioWorkspace, TheTreeAndTheStudioShareThePageAndTreeDeletesLeaveOtherSpreadsAlone)
{
    // Spread 0 with one page, an empty spread 1, spread 2 with two pages; numbered with a gap.
    RecordList<PictureBookSpread> spreads{spreadOf(0, 1), spreadOf(3, 0), spreadOf(5, 2)};
    spreads[1].pages.emplace();
    book = makeBook(QStringLiteral("Tree Book"), spreads);
    for (const PictureBookSpread &spread : serverSpreads(book.id)) {
        ids << spread.id;
        for (const PictureBookPage &page : picture_books::sortedPages(spread.pages.value_or(picture_books::Pages())))
            ids << page.id;
    }
    // ids: 0 spread, 1 its page, 2 the empty spread, 3 spread, 4 and 5 its pages
    ASSERT_EQ(ids.size(), 6);
    showSection();
    openBookRow();
    ASSERT_TRUE(spinUntil([&] { return shownLoaded() != nullptr && shownLoaded()->isVisible(); }));
    LoadedPictureBookStudio *s = shownLoaded();
    driven = s;
    EXPECT_EQ(s->selectedPageId(), ids[1]);
    EXPECT_EQ(tree->selectedId(), ids[1]) << "the studio publishes its first page, and the tree shows it";
    shot(QStringLiteral("picture_studio_in_workspace"));

    tapPage(ids[5]);
    EXPECT_EQ(s->selectedPageId(), ids[5]);
    EXPECT_EQ(s->selectedSpreadId(), ids[3]);
    EXPECT_EQ(s->canvas()->pageCount(), 2);

    QTest::mouseClick(s->rail()->listView(), Qt::LeftButton, {}, s->rail()->itemRect(0).center());
    EXPECT_EQ(s->selectedPageId(), ids[1]);
    EXPECT_EQ(tree->selectedId(), ids[1]) << "a spread chosen in the studio selects its first page in the tree";

    // With the studio open: only the page's spread changes, and the studio takes the new layout in.
    deleteFromTree(ids[4]);
    ASSERT_TRUE(spinUntil([&] { return s->spreads().size() == 3 && s->spreads()[2].pages->size() == 1; }));
    EXPECT_EQ(serverShape(), (QStringList{"0@0:single:1", "2@3:single:", "3@5:single:5"}));
    EXPECT_EQ(s->spreads()[1].pages->size(), 0u) << "the empty spread is still there";

    // Closing the tab while a save runs: the close waits and sends what came after.
    s->selectSpread(s->spreads()[0]);
    press("addTextButton");
    ASSERT_TRUE(spinUntil([&] { return s->isSaving(); }));
    press("addTextButton");
    const QString tabId = controller().tabs().front().id();
    auto closed = open(controller().closeTab(tabId));
    ASSERT_TRUE(spinUntil([&] { return closed->done && !shownStudio(); }));
    driven = nullptr;
    const RecordList<PictureBookSpread> afterClose = serverSpreads(book.id);
    ASSERT_TRUE(afterClose[0].pages->front().elements);
    EXPECT_EQ(afterClose[0].pages->front().elements->size(), 2u);

    // With the studio closed: the page's spread goes with its only page, the rest stays.
    deleteFromTree(ids[1]);
    ASSERT_TRUE(spinUntil([&] { return serverSpreads(book.id).size() == 2; }));
    EXPECT_EQ(serverShape(), (QStringList{"2@3:single:", "3@5:single:5"}));
    EXPECT_EQ(controller().pictureBookPageSelectionFor(book.id)->page(), ids[5]) << "the tree picks the first page left";
}

TEST_F(PictureStudioWorkspace, TheStudioOpensOnThePageTheTreeAskedFor)
{
    book = makeBook(QStringLiteral("Second Page"), {spreadOf(0, 1), spreadOf(1, 2)});
    const RecordList<PictureBookSpread> stored = serverSpreads(book.id);
    const Uuid wanted = picture_books::sortedPages(*stored[1].pages)[1].id;
    showSection();
    controller().selectPictureBookPage(book.id, wanted);   // the tree's page, before the tab is there
    ASSERT_TRUE(spinUntil([&] { return books()->projectModel()->rowCount(row(book.id.toString())) == 3; })) << "its pages read";
    if (!books()->isExpanded(row(book.id.toString())))
        QTest::mouseClick(books()->viewport(), Qt::LeftButton, {}, books()->chevronRect(row(book.id.toString())).center());
    ASSERT_TRUE(spinUntil([&] { return pageRow(wanted).isValid() && books()->visualRect(pageRow(wanted)).isValid(); }))
        << books()->isExpanded(row(book.id.toString()));
    const QPoint at = centreOf(pageRow(wanted));
    QTest::mouseClick(books()->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(books()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(books()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(books()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(spinUntil([&] { return shownLoaded() != nullptr; }));
    EXPECT_EQ(shownLoaded()->selectedPageId(), wanted);
    EXPECT_EQ(shownLoaded()->selectedSpreadId(), stored[1].id);
    EXPECT_EQ(controller().pictureBookPageSelectionFor(book.id)->page(), wanted);
}

} // namespace
} // namespace brevadine::app::testing
