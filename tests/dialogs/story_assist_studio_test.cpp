// tests/dialogs/story_assist_studio_test.cpp: the comic-book and picture-book tabs' "Story
// assist…" end to end against the local server: paste, review, accept; the accepted spreads come
// after the stored ones (gaps in their numbering included) and the server hands them back with
// their source references.
#include "app/dialogs/story_assist_dialog.h"
#include "app/state/visual_books.h"
#include "app/workspace/visual_book_tab.h"
#include "common/json_text.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

// Each test creates its own document through the container, opens the tab on it, opens the
// assistant, calls pasteScript() and then accepts. That order matters: openTab() sets the tab that
// label() reads, and pasteScript() expects the source dialog to have been asked for already.
class StoryAssistStudio : public DialogFixture
{
protected:
    StoryAssistStudio() { projectId = serverTree()->id; }

    // An ASSERT in a helper returns from the helper alone, so the calling test still runs on after
    // a timeout here. The wait needs the spread count as well as the enabled button; an empty book
    // ends it too, because its label reads "0 spreads".
    void openTab(bool comic, const Uuid &id)
    {
        tab = new VisualBookTab(*container, comic, id, &window);
        tab->resize(window.size());
        tab->show();
        ASSERT_TRUE(spinUntil([&] { return tab->storyAssistButton()->isEnabled() && !label("visualBookSpreads").isEmpty(); }));
    }
    // The found label is used without a null check, so the name must belong to a QLabel inside the
    // tab.
    QString label(const char *name) { return tab->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    void tabShot(const QString &name)
    {
        // Pending layout and paint events run first, so the picture shows the tab's current state.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // Saving a pixmap does not create directories, so the folder itself is made here when it
        // is absent.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
    // Types the script into the source dialog the button opened and generates.
    void pasteScript(const QString &script)
    {
        // The dialog may appear some event loop turns after the click, so the wait is for its
        // editor and not just for any dialog.
        ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QPlainTextEdit *>(QStringLiteral("storySourceText")); }));
        auto *editor = dialog()->findChild<QPlainTextEdit *>(QStringLiteral("storySourceText"));
        editor->setPlainText(script);   // pasted
        click(button(QStringLiteral("Generate layout")));
        ASSERT_TRUE(spinUntil([&] { return review() && review()->isVisible(); }));
    }
    // Looked up afresh on each call and null when the window holds no such dialog, which is how
    // the tests notice that accepting has closed it.
    StoryAssistDialog *review() { return window.findChild<StoryAssistDialog *>(); }
    template<typename W>
    W *reviewControl(const QString &key) { return review()->findChild<W *>(key); }

    // Parsing lets a test pick single members, and writing a member out again makes its comparison
    // independent of the spacing in the stored text.
    static common::Json payloadOf(const QString &text) { return common::parseJson(text.toStdString()); }

    Uuid projectId;
    // Null until openTab() has run.
    VisualBookTab *tab = nullptr;
};

TEST_F(StoryAssistStudio, APictureBooksAcceptedPagesComeAfterItsSpreadsWithTheirSourceReferences)
{
    PictureBookDocument book = finish(PictureBookActions::createDocument(
        *container, PictureBookDocument{.projectId = projectId, .title = QStringLiteral("The Lantern Fox"), .trimWidthPt = 612,
                                        .trimHeightPt = 612, .safeMarginPt = 0}));
    // Two stored spreads whose sort orders have a gap (0 and 5).
    RecordList<PictureBookSpread> stored;
    // The page is built inside its spread's initialiser, where the spread's id cannot be read yet.
    // It starts with an empty id, and the loop below fills in the real one before the layout is
    // saved.
    for (qint64 order : {0, 5})
        stored.push_back(PictureBookSpread{.documentId = book.id, .sortOrder = order,
                                           .pages = RecordList<PictureBookPage>{PictureBookPage{.spreadId = Uuid(), .sortOrder = 0}}});
    for (PictureBookSpread &spread : stored)
        spread.pages->front().spreadId = spread.id;
    book = finish(PictureBookActions::saveLayout(*container, book, stored));

    openTab(false, book.id);
    EXPECT_EQ(label("visualBookTitle"), QStringLiteral("The Lantern Fox"));
    EXPECT_EQ(label("visualBookSpreads"), QStringLiteral("2 spreads"));
    tabShot(QStringLiteral("story_assist_picture_book_tab"));

    tab->storyAssistButton()->setFocus();
    QTest::keyClick(tab->storyAssistButton(), Qt::Key_Space);   // the keyboard opens it too
    // Six lines of text besides the two page markers. The fox's line stands under the script's
    // page 2 yet is packed into proposed page 1, so its reference below says page 2 while the
    // note's says page 1.
    pasteScript(QStringLiteral("[PAGE 1]\nThe fox woke.\n// a lantern in the snow\n[PAGE 2]\nFox: Who is there?\n"
                               "No one answered, for a long, long, long while, and then longer.\nThe owl laughed.\nIt was morning."));
    ASSERT_EQ(review()->proposal().pages.size(), 2);
    // Picture books are packed by lines, not by the script's pages: page 1 holds four beats.
    click(reviewControl<QToolButton>(QStringLiteral("accept-page-1")));
    // One of the two proposed pages was ticked, so the book goes from 2 spreads to 3, not 4.
    click(reviewControl<QPushButton>(QStringLiteral("accept-selected")));
    // The closed dialog and the refreshed count are awaited together, since either may come first.
    ASSERT_TRUE(spinUntil([&] { return !review() && label("visualBookSpreads") == u"3 spreads"; }));
    EXPECT_EQ(notice(), QStringLiteral("1 page added."));
    tabShot(QStringLiteral("story_assist_picture_book_tab_after"));

    // Read back by the server's own client, not the container that saved.
    const RecordList<PictureBookSpread> back = finish(author->client->pictureBook.getSpreads(book.id));
    ASSERT_EQ(back.size(), 3u);
    // The new spread is found by its highest sort order, so the test does not depend on the order
    // in which the server lists them.
    const auto added = std::max_element(back.begin(), back.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    // The highest stored order is 5, so the new spread gets 5 + 1 = 6. Numbering by count would
    // give 2 and put it between the stored spreads.
    EXPECT_EQ(added->sortOrder, 6);
    // Stops the test before the optional lists are dereferenced below.
    ASSERT_TRUE(added->pages && added->pages->size() == 1 && added->pages->front().elements);
    const auto &elements = *added->pages->front().elements;
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[1].type, QStringLiteral("image"));
    EXPECT_EQ(common::writeJson(payloadOf(elements[1].payloadJson)["sourceRef"]),
              "{\"beatKind\":\"illustration_note\",\"body\":\"a lantern in the snow\",\"page\":1}");
    const common::Json spoken = payloadOf(elements[2].payloadJson);
    // The speaker travels as an attribute, so "Fox:" is not part of the spoken text.
    EXPECT_EQ(spoken["delta"].get<std::string>(), "[{\"insert\":\"Who is there?\",\"attributes\":{\"speaker\":\"Fox\"}},{\"insert\":\"\\n\"}]");
    EXPECT_EQ(common::writeJson(spoken["sourceRef"]), "{\"beatKind\":\"dialogue\",\"body\":\"Who is there?\",\"page\":2}");
}

TEST_F(StoryAssistStudio, AComicsAcceptedPagesAreAppendedInReadingDirectionAndReadBack)
{
    ComicBookDocument book = finish(ComicBookActions::createDocument(
        *container, ComicBookDocument{.projectId = projectId, .title = QStringLiteral("Night Watch"), .trimWidthPt = 480, .trimHeightPt = 729,
                                      .readingDirection = QStringLiteral("rightToLeft")}));
    openTab(true, book.id);
    EXPECT_EQ(label("visualBookSpreads"), QStringLiteral("0 spreads"));
    tabShot(QStringLiteral("story_assist_comic_tab"));
    click(tab->storyAssistButton());
    // Page 1 has two panels, page 2 none, and the two script pages become two spreads.
    pasteScript(QStringLiteral("[PAGE 1]\n[PANEL 1]\n// rooftops\nHero: Look out!\n[PANEL 2]\nVillain: Too late.\n[PAGE 2]\nSilence."));
    click(reviewControl<QPushButton>(QStringLiteral("accept-all")));
    ASSERT_TRUE(spinUntil([&] { return !review() && label("visualBookSpreads") == u"2 spreads"; }));
    EXPECT_EQ(notice(), QStringLiteral("2 pages added."));

    RecordList<ComicBookSpread> back = finish(author->client->comicBook.getSpreads(book.id));
    ASSERT_EQ(back.size(), 2u);
    std::sort(back.begin(), back.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    // With nothing stored, numbering starts at 0 and the second page follows with 1.
    EXPECT_EQ(back[0].sortOrder, 0);
    EXPECT_EQ(back[1].sortOrder, 1);
    const ComicBookPage &page = back[0].pages->front();
    ASSERT_EQ(page.panels->size(), 2u);
    // Right to left: the first panel is the right column.
    EXPECT_EQ(payloadOf((*page.panels)[0].geometryJson)["x"].get<double>(), 0.515);
    ASSERT_EQ(page.elements->size(), 4u);
    const common::Json balloon = payloadOf((*page.elements)[1].payloadJson);
    EXPECT_EQ(balloon["text"].get<std::string>(), "Look out!");
    // This script names panels, so the reference carries the panel beside the page; the picture
    // book's references have no such member.
    EXPECT_EQ(common::writeJson(balloon["sourceRef"]), "{\"beatKind\":\"dialogue\",\"body\":\"Look out!\",\"page\":1,\"panel\":1}");
    EXPECT_EQ(payloadOf((*page.elements)[0].payloadJson)["note"].get<std::string>(), "rooftops");
}

TEST_F(StoryAssistStudio, ASpreadSavedElsewhereWhileTheAuthorReviewsIsKept)
{
    ComicBookDocument book = finish(ComicBookActions::createDocument(
        *container, ComicBookDocument{.projectId = projectId, .title = QStringLiteral("Harbour Cats"), .trimWidthPt = 480, .trimHeightPt = 720}));
    openTab(true, book.id);
    click(tab->storyAssistButton());
    pasteScript(QStringLiteral("Cat: Meow."));
    // Another device adds a spread while the author reviews.
    const ComicBookLayout latest = finish(ComicBookActions::fetchLatest(*container, book.id));
    ComicBookSpread theirs{.documentId = book.id, .sortOrder = 3};
    // Saved through the client and not the container, so the open tab still holds the state with
    // no spreads when the author accepts.
    finish(author->client->comicBook.saveDocumentLayout(latest.document, RecordList<ComicBookSpread>{theirs}));
    click(reviewControl<QPushButton>(QStringLiteral("accept-all")));
    ASSERT_TRUE(spinUntil([&] { return !review(); }));
    const RecordList<ComicBookSpread> back = finish(author->client->comicBook.getSpreads(book.id));
    ASSERT_EQ(back.size(), 2u);
    // No spread has order -1, so the final check fails if none but the other device's spread came
    // back.
    qint64 mine = -1;
    for (const ComicBookSpread &spread : back)
        if (spread.id != theirs.id)
            mine = spread.sortOrder;
    // The other spread has order 3, so the accepted one must get 3 + 1 = 4. Counting from the
    // tab's earlier empty state would have given 0.
    EXPECT_EQ(mine, 4);
}

} // namespace
} // namespace brevadine::app::testing
