// tests/picture_studio/picture_story_assist_test.cpp: the picture-book studio's "Story assist"
// end to end against the local server: paste, review, accept; the accepted spreads come after
// the stored ones (gaps in their numbering included) and the server hands them back with their
// source references.
#include "app/dialogs/story_assist_dialog.h"
#include "common/json_text.h"
#include "tests/picture_studio/picture_studio_fixture.h"

#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

class StoryAssistStudio : public PictureStudio
{
protected:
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
    // What the studio shows of the book: its title, and the spreads its rail lists.
    QString shownTitle() { return loaded().findChild<QLabel *>(QStringLiteral("pictureBookTitle"))->text(); }
    qsizetype shownSpreads() { return qsizetype(loaded().rail()->listed().size()); }

    static common::Json payloadOf(const QString &text) { return common::parseJson(text.toStdString()); }
};

TEST_F(StoryAssistStudio, APictureBooksAcceptedPagesComeAfterItsSpreadsWithTheirSourceReferences)
{
    PictureBookDocument book = finish(PictureBookActions::createDocument(
        *container, PictureBookDocument{.projectId = projectId, .title = QStringLiteral("The Lantern Fox"), .trimWidthPt = 612,
                                        .trimHeightPt = 612, .safeMarginPt = 0}));
    // Two stored spreads whose sort orders have a gap (0 and 5).
    RecordList<PictureBookSpread> stored;
    for (qint64 order : {0, 5})
        stored.push_back(PictureBookSpread{.documentId = book.id, .sortOrder = order,
                                           .pages = RecordList<PictureBookPage>{PictureBookPage{.spreadId = Uuid(), .sortOrder = 0}}});
    for (PictureBookSpread &spread : stored)
        spread.pages->front().spreadId = spread.id;
    book = finish(PictureBookActions::saveLayout(*container, book, stored));

    openStudio(book.id);
    EXPECT_EQ(shownTitle(), QStringLiteral("The Lantern Fox"));
    EXPECT_EQ(shownSpreads(), 2);
    shot(QStringLiteral("story_assist_picture_book_studio"));

    press("storyAssistButton");   // the keyboard opens it
    pasteScript(QStringLiteral("[PAGE 1]\nThe fox woke.\n// a lantern in the snow\n[PAGE 2]\nFox: Who is there?\n"
                               "No one answered, for a long, long, long while, and then longer.\nThe owl laughed.\nIt was morning."));
    ASSERT_EQ(review()->proposal().pages.size(), 2);
    // Picture books are packed by lines, not by the script's pages: page 1 holds four beats.
    click(reviewControl<QToolButton>(QStringLiteral("accept-page-1")));
    click(reviewControl<QPushButton>(QStringLiteral("accept-selected")));
    ASSERT_TRUE(spinUntil([&] { return reviewClosed() && shownSpreads() == 3; }));
    EXPECT_EQ(notice(), QStringLiteral("Inserted 1 page."));
    shot(QStringLiteral("story_assist_picture_book_studio_after"));

    // Read back by the server's own client, not the container that saved, once the save landed.
    ASSERT_TRUE(settled());
    const RecordList<PictureBookSpread> back = finish(author->client->pictureBook.getSpreads(book.id));
    ASSERT_EQ(back.size(), 3u);
    const auto added = std::max_element(back.begin(), back.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    EXPECT_EQ(added->sortOrder, 6);
    ASSERT_TRUE(added->pages && added->pages->size() == 1 && added->pages->front().elements);
    const auto &elements = *added->pages->front().elements;
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[1].type, QStringLiteral("image"));
    EXPECT_EQ(common::writeJson(payloadOf(elements[1].payloadJson)["sourceRef"]),
              "{\"beatKind\":\"illustration_note\",\"body\":\"a lantern in the snow\",\"page\":1}");
    const common::Json spoken = payloadOf(elements[2].payloadJson);
    EXPECT_EQ(spoken["delta"].get<std::string>(), "[{\"insert\":\"Who is there?\",\"attributes\":{\"speaker\":\"Fox\"}},{\"insert\":\"\\n\"}]");
    EXPECT_EQ(common::writeJson(spoken["sourceRef"]), "{\"beatKind\":\"dialogue\",\"body\":\"Who is there?\",\"page\":2}");
}

} // namespace
} // namespace brevadine::app::testing
