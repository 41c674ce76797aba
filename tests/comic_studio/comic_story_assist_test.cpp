// tests/comic_studio/comic_story_assist_test.cpp: the comic studio's "Story assist" end to end
// against the local server: paste, review, accept; the accepted spreads come after the stored
// ones, also after a spread saved elsewhere during the review, and the server hands them back
// with their source references.
#include "app/comic_studio/comic_page_rail.h"
#include "app/comic_studio/comic_reorder_list.h"
#include "app/dialogs/story_assist_dialog.h"
#include "common/json_text.h"
#include "tests/comic_studio/comic_studio_fixture.h"

#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

class StoryAssistStudio : public ComicStudioFixture
{
protected:
    void openComic(const ComicBookDocument &book)
    {
        comicId = book.id;
        reopen();
    }
    // Types the script into the source dialog the button opened and generates.
    void pasteScript(const QString &script)
    {
        ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QPlainTextEdit *>(QStringLiteral("storySourceText")); }));
        auto *editor = dialog()->findChild<QPlainTextEdit *>(QStringLiteral("storySourceText"));
        editor->setPlainText(script);   // pasted
        click(button(QStringLiteral("Generate layout")));
        ASSERT_TRUE(spinUntil([&] { return review() && review()->isVisible(); }));
    }
    StoryAssistDialog *review() { return window.findChild<StoryAssistDialog *>(); }
    // Closed from inside a click, the dialog goes only once the test's loop returns: hidden is closed.
    bool reviewClosed() { return !review() || !review()->isVisible(); }
    template<typename W>
    W *reviewControl(const QString &key) { return review()->findChild<W *>(key); }
    // The spreads the studio's rail lists.
    qsizetype shownSpreads() { return entry->loaded()->rail()->tiles()->rows().size(); }

    static common::Json payloadOf(const QString &text) { return common::parseJson(text.toStdString()); }
};

TEST_F(StoryAssistStudio, AComicsAcceptedPagesAreAppendedInReadingDirectionAndReadBack)
{
    ComicBookDocument book = finish(ComicBookActions::createDocument(
        *container, ComicBookDocument{.projectId = serverTree()->id, .title = QStringLiteral("Night Watch"), .trimWidthPt = 480,
                                      .trimHeightPt = 729, .readingDirection = QStringLiteral("rightToLeft")}));
    openComic(book);
    EXPECT_EQ(shownSpreads(), 0);
    picture(QStringLiteral("story_assist_comic_studio"));
    click(named("storyAssistButton"));
    pasteScript(QStringLiteral("[PAGE 1]\n[PANEL 1]\n// rooftops\nHero: Look out!\n[PANEL 2]\nVillain: Too late.\n[PAGE 2]\nSilence."));
    click(reviewControl<QPushButton>(QStringLiteral("accept-all")));
    ASSERT_TRUE(spinUntil([&] { return reviewClosed() && shownSpreads() == 2; }));
    EXPECT_EQ(notice(), QStringLiteral("Inserted 2 pages."));
    picture(QStringLiteral("story_assist_comic_studio_after"));

    saved();
    RecordList<ComicBookSpread> back = finish(author->client->comicBook.getSpreads(book.id));
    ASSERT_EQ(back.size(), 2u);
    std::sort(back.begin(), back.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    EXPECT_EQ(back[0].sortOrder, 0);
    EXPECT_EQ(back[1].sortOrder, 1);
    const ComicBookPage &page = back[0].pages->front();
    ASSERT_EQ(page.panels->size(), 2u);
    // Right to left: the first panel is the right column.
    EXPECT_EQ(payloadOf((*page.panels)[0].geometryJson)["x"].get<double>(), 0.515);
    ASSERT_EQ(page.elements->size(), 4u);
    const common::Json balloon = payloadOf((*page.elements)[1].payloadJson);
    EXPECT_EQ(balloon["text"].get<std::string>(), "Look out!");
    EXPECT_EQ(common::writeJson(balloon["sourceRef"]), "{\"beatKind\":\"dialogue\",\"body\":\"Look out!\",\"page\":1,\"panel\":1}");
    EXPECT_EQ(payloadOf((*page.elements)[0].payloadJson)["note"].get<std::string>(), "rooftops");
}

TEST_F(StoryAssistStudio, ASpreadSavedElsewhereWhileTheAuthorReviewsIsKept)
{
    ComicBookDocument book = finish(ComicBookActions::createDocument(
        *container, ComicBookDocument{.projectId = serverTree()->id, .title = QStringLiteral("Harbour Cats"), .trimWidthPt = 480,
                                      .trimHeightPt = 720}));
    openComic(book);
    click(named("storyAssistButton"));
    pasteScript(QStringLiteral("Cat: Meow."));
    // Another device adds a spread while the author reviews.
    const ComicBookLayout latest = finish(ComicBookActions::fetchLatest(*container, book.id));
    ComicBookSpread theirs{.documentId = book.id, .sortOrder = 3};
    finish(author->client->comicBook.saveDocumentLayout(latest.document, RecordList<ComicBookSpread>{theirs}));
    click(reviewControl<QPushButton>(QStringLiteral("accept-all")));
    ASSERT_TRUE(spinUntil([&] { return reviewClosed(); }));
    saved();
    const RecordList<ComicBookSpread> back = finish(author->client->comicBook.getSpreads(book.id));
    ASSERT_EQ(back.size(), 2u);
    qint64 mine = -1;
    for (const ComicBookSpread &spread : back)
        if (spread.id != theirs.id)
            mine = spread.sortOrder;
    EXPECT_EQ(mine, 4);
}

} // namespace
} // namespace brevadine::app::testing
