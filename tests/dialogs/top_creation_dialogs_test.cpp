// tests/dialogs/top_creation_dialogs_test.cpp: the project, book and draft creation dialogs: their
// requests, the Enter key, the genres and the copy choice, online and offline.
#include "app/dialogs/new_book_dialog.h"
#include "app/dialogs/new_draft_dialog.h"
#include "app/dialogs/new_project_dialog.h"
#include "app/state/project_actions.h"
#include "tests/dialogs/dialog_fixture.h"

namespace brevadine::app::testing {
namespace {

// Each test drives one dialog through its named fields and buttons, then reads the server's own
// records to see what was really sent. The outcome from open() has done still false while a dialog
// refuses input. resultOf() gives true after a creation and nullopt after Cancel. Tests that cut
// the connection check the notice and the queue instead. A combo box filled from a read has to be
// awaited before it is used.
class TopCreationDialogs : public DialogFixture
{
protected:
    // Returns a copy, so a book taken before a dialog runs does not show what that dialog adds;
    // call it again for the later state. The tree must hold at least one book, since front() has
    // no answer for an empty list.
    Book serverBook() { return serverTree()->books->front(); }
    std::optional<Project> projectNamed(const QString &name)
    {
        // The comparison is exact, so a project stored as "  Verses  " would not be found under
        // "Verses". That is how the trimming gets checked.
        for (const Project &project : finish(author->client->projects.getProjectsForAuthor(author->profile)))
            if (project.name == name)
                return project;
        return std::nullopt;
    }
};

TEST_F(TopCreationDialogs, EnterCreatesTheProjectOfTheChosenTypeUnderItsTrimmedName)
{
    const DialogOutcome outcome = open(NewProjectDialog::show(*container, &window));
    QComboBox *type = field<QComboBox>("typeField");
    EXPECT_EQ(type->currentText(), QStringLiteral("Fiction"));
    EXPECT_EQ(type->count(), 5);
    typeInto(field("nameField"), QStringLiteral("   "));
    pressEnter(field("nameField"));
    // Comparing the whole list also proves that the blank name raised exactly one message.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    EXPECT_FALSE(outcome->done);

    typeInto(field("nameField"), QStringLiteral("  Verses  "));
    // Looking the entry up by its label keeps the test independent of its position. An unknown
    // label gives -1, which would clear the selection.
    type->setCurrentIndex(type->findText(QStringLiteral("Poetry")));
    screenshot(QStringLiteral("new_project_dialog"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    const std::optional<Project> made = projectNamed(QStringLiteral("Verses"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type, ProjectType::poetry);
}

TEST_F(TopCreationDialogs, AProjectNeedsAConnectionAndCancelWaitsForTheCall)
{
    // The server goes down before the dialog opens, so the creation call can only fail.
    stopServer();
    const DialogOutcome outcome = open(NewProjectDialog::show(*container, &window));
    typeInto(field("nameField"), QStringLiteral("Nowhere"));
    click(button(QStringLiteral("Create Project")));
    // Must be read before spinUntil() runs the event loop, while the call is still under way. Once
    // the call has failed, Cancel is expected to work again.
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    // Only the start is compared, because the rest is the text of the connection error.
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error creating project: "))) << notice().toStdString();
    EXPECT_TRUE(button(QStringLiteral("Cancel"))->isEnabled());
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(TopCreationDialogs, EnterInTheBookTitleMovesOnAndABareBookSendsAnEmptySubtitleAndNoGenre)
{
    const Project project = *serverTree();
    const DialogOutcome outcome = open(NewBookDialog::show(*container, &window, project));
    QComboBox *genre = field<QComboBox>("genreField");
    EXPECT_EQ(genre->count(), 21);
    // Index -1 means that nothing is chosen, which is when a combo box shows its placeholder. It
    // is also why the stored book below has no genre.
    EXPECT_EQ(genre->currentIndex(), -1);
    EXPECT_EQ(genre->placeholderText(), QStringLiteral("Select a genre"));
    typeInto(field("titleField"), QStringLiteral("  Second Book "));
    pressEnter(field("titleField"));
    EXPECT_FALSE(outcome->done);
    // Enter in the title passes the focus to the subtitle and sends nothing, so the book is
    // created by the button.
    EXPECT_EQ(QApplication::focusWidget(), field("subtitleField"));
    screenshot(QStringLiteral("new_book_dialog"));
    click(button(QStringLiteral("Create")));
    EXPECT_EQ(resultOf(outcome), std::optional(true));

    // The list needs a name of its own because made is an iterator into it and must not outlive
    // it.
    const RecordList<Book> books = listOf(serverTree()->books);
    const auto made = std::ranges::find(books, QStringLiteral("Second Book"), &Book::title);
    ASSERT_NE(made, books.end());
    EXPECT_EQ(made->subtitle.value_or(QStringLiteral("<none>")), QString());
    EXPECT_FALSE(made->genre);
    // Its one draft holds nothing the author did not write.
    ASSERT_EQ(listOf(made->drafts).size(), 1u);
    EXPECT_TRUE(listOf(listOf(made->drafts).front().chapters).empty());
}

TEST_F(TopCreationDialogs, AChosenGenreAndSubtitleAreSent)
{
    const DialogOutcome outcome = open(NewBookDialog::show(*container, &window, *serverTree()));
    typeInto(field("titleField"), QStringLiteral("Third"));
    typeInto(field("subtitleField"), QStringLiteral(" Book Three "));
    QComboBox *genre = field<QComboBox>("genreField");
    genre->setCurrentIndex(genre->findText(QStringLiteral("Magical Realism")));
    click(button(QStringLiteral("Create")));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    const RecordList<Book> books = listOf(serverTree()->books);
    const auto made = std::ranges::find(books, QStringLiteral("Third"), &Book::title);
    ASSERT_NE(made, books.end());
    EXPECT_EQ(made->subtitle, std::optional(QStringLiteral("Book Three")));
    EXPECT_EQ(made->genre, std::optional(QStringLiteral("Magical Realism")));
}

TEST_F(TopCreationDialogs, ADraftCopiesTheChosenDraftOrStartsEmpty)
{
    // The source draft gets a chapter first. Without it a copy and an empty draft would look the
    // same at the end.
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Kept")}));
    const Book book = serverBook();
    const DialogOutcome copy = open(NewDraftDialog::show(*container, &window, book.id));
    QComboBox *source = field<QComboBox>("copyFromField");
    ASSERT_TRUE(spinUntil([&] { return source->isVisible(); }));   // once the drafts are read
    EXPECT_EQ(source->itemText(0), QStringLiteral("Start empty"));
    // Two entries are "Start empty" and the book's single draft, so index 1 is the draft holding
    // "Kept".
    EXPECT_EQ(source->count(), 2);
    source->setCurrentIndex(1);
    typeInto(field("nameField"), QStringLiteral(" Copy "));
    screenshot(QStringLiteral("new_draft_dialog"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(copy), std::optional(true));

    const DialogOutcome empty = open(NewDraftDialog::show(*container, &window, book.id));
    QComboBox *again = field<QComboBox>("copyFromField");
    ASSERT_TRUE(spinUntil([&] { return again->isVisible(); }));
    // Choosing a draft and then going back shows that the earlier choice is dropped. If it stuck,
    // "Fresh" would come out with the copied chapters.
    again->setCurrentIndex(1);
    again->setCurrentIndex(0);   // back to "Start empty"
    typeInto(field("nameField"), QStringLiteral("Fresh"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(empty), std::optional(true));

    // Reads the book again, since the copy in book dates from before both drafts were made.
    const RecordList<Draft> drafts = listOf(serverBook().drafts);
    const auto copied = std::ranges::find(drafts, QStringLiteral("Copy"), &Draft::name);
    const auto fresh = std::ranges::find(drafts, QStringLiteral("Fresh"), &Draft::name);
    ASSERT_NE(copied, drafts.end());
    ASSERT_NE(fresh, drafts.end());
    EXPECT_TRUE(std::ranges::any_of(listOf(copied->chapters), [](const Chapter &c) { return c.title == u"Kept"; }));
    EXPECT_TRUE(listOf(fresh->chapters).empty());
}

TEST_F(TopCreationDialogs, OfflineACopyIsRefusedWithANoticeAndAnEmptyDraftIsQueued)
{
    const Book book = serverBook();
    const DialogOutcome outcome = open(NewDraftDialog::show(*container, &window, book.id));
    QComboBox *source = field<QComboBox>("copyFromField");
    ASSERT_TRUE(spinUntil([&] { return source->isVisible(); }));
    // The connection is cut only after the draft list has loaded, because the copy choice has to
    // be visible before it can be made and refused.
    setOnline(false);
    source->setCurrentIndex(1);
    typeInto(field("nameField"), QStringLiteral("Offline Copy"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty(); }));
    EXPECT_EQ(notice(), QStringLiteral("Error creating draft: Copying a draft needs a connection. Start empty, or try again when "
                                       "you are online."));
    screenshot(QStringLiteral("new_draft_dialog_offline_copy"));
    EXPECT_FALSE(outcome->done);
    // The refused copy must leave nothing behind in the queue, so the single entry counted at the
    // end can only come from the empty draft.
    EXPECT_TRUE(queue().pending.empty());

    source->setCurrentIndex(0);
    // The name typed for the refused copy is still in the field, so changing the source is enough
    // to send again.
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(queue().pending.size(), 1u);
}

TEST_F(TopCreationDialogs, ABookWithoutDraftsOffersNoCopy)
{
    // skipInitialDraft leaves the book with no draft at all, unlike a book from the dialog, which
    // starts with one.
    const Book bare = finish(author->client->projects.createBook(
        NewBookRequest{.project = *serverTree(), .title = QStringLiteral("Bare"), .skipInitialDraft = true}));
    const DialogOutcome outcome = open(NewDraftDialog::show(*container, &window, bare.id));
    // Waits for the read to end. The field is also hidden while the drafts load, so an earlier
    // check would pass without proving anything.
    ASSERT_TRUE(spinUntil([&] { return !container->read(bookDraftsProvider(std::optional(bare.id))).isLoading(); }));
    EXPECT_FALSE(field<QComboBox>("copyFromField")->isVisible());
    typeInto(field("nameField"), QStringLiteral("First"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
}

} // namespace
} // namespace brevadine::app::testing
