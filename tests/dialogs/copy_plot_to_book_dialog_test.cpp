// tests/dialogs/copy_plot_to_book_dialog_test.cpp: choosing the book and the draft a plot is
// copied into: the two steps, the rows, a new empty draft, and a draft that never carries over
// from one book to another.
#include "app/dialogs/copy_plot_to_book_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Walks the two-step picker as an author would: choose a book, press Next, choose a draft or name
// a new one, press Copy. The draft the dialog returns is then compared with what the server holds.
// Rows are looked up by object name and title among the visible ones, and they arrive
// asynchronously, so a test waits for them before the first click on a step. Some tests stop the
// server on purpose, and they fetch what they need from it beforehand.
class CopyPlotToBook : public DialogFixture
{
protected:
    // Leaves the project with two books before a dialog opens: One, which has no subtitle, and
    // Two, which has one. Two keeps the initial draft that createBook gives it, and the tests rely
    // on that when they take the front of its drafts.
    CopyPlotToBook()
    {
        const Project project = *serverTree();
        projectId = project.id;
        first = project.books->front();
        second = finish(author->client->projects.createBook(
            NewBookRequest{.project = project, .title = QStringLiteral("Two"), .subtitle = QStringLiteral("The Sequel")}));
    }

    QList<SelectableRow *> rows(const char *name)
    {
        // findChildren also returns hidden rows, and isVisible is false for a row whose step is
        // hidden, so only the rows of the step on screen are left.
        QList<SelectableRow *> shown;
        for (SelectableRow *row : dialog()->findChildren<SelectableRow *>(QString::fromLatin1(name)))
            if (row->isVisible())
                shown << row;
        return shown;
    }
    // Does not wait, so the rows must already be shown. Of several rows with the same title the
    // first one is taken.
    SelectableRow *row(const char *name, const QString &title)
    {
        for (SelectableRow *each : rows(name))
            if (each->title() == title)
                return each;
        ADD_FAILURE() << "no row " << title.toStdString();
        return nullptr;
    }
    bool shows(const char *name) { return !rows(name).isEmpty(); }
    // Picks the book and moves to its drafts once they are read.
    void toDraftsOf(const QString &title)
    {
        ASSERT_TRUE(spinUntil([&] { return shows("bookRow"); }));
        click(row("bookRow", title));
        click(button(QStringLiteral("Next")));
        // Waits for the new-draft row and not for a draft row, because a book without drafts has
        // none of the latter. A test that needs an existing draft waits for draftRow itself.
        ASSERT_TRUE(spinUntil([&] { return shows("newDraftRow"); }));
    }
    // Asks through the author's client and not through the container's providers, so the answer
    // does not depend on what the dialog has cached.
    RecordList<Draft> serverDrafts(const Book &book) { return finish(author->client->projects.getDraftsForBook(book.id)); }

    Uuid projectId;
    Book first;
    Book second;
};

TEST_F(CopyPlotToBook, NextWaitsForABookAndAnExistingDraftComesBackWithoutAWrite)
{
    const auto outcome = open(CopyPlotToBookDialog::show(*container, &window, projectId));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Copy to Book"));
    ASSERT_TRUE(spinUntil([&] { return shows("bookRow"); }));
    ASSERT_EQ(rows("bookRow").size(), 2);
    EXPECT_EQ(row("bookRow", QStringLiteral("One"))->subtitle(), QString());
    EXPECT_EQ(row("bookRow", QStringLiteral("Two"))->subtitle(), QStringLiteral("The Sequel"));
    EXPECT_FALSE(button(QStringLiteral("Next"))->isEnabled());
    // The keyboard picks a row: Tab reaches it, Space chooses it; the step stays.
    SelectableRow *one = row("bookRow", QStringLiteral("One"));
    one->setFocus();
    QTest::keyClick(one, Qt::Key_Space);
    EXPECT_TRUE(one->isSelected());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Copy to Book"));
    EXPECT_TRUE(button(QStringLiteral("Next"))->isEnabled());
    screenshot(QStringLiteral("copy_plot_to_book_dialog_books"));

    click(button(QStringLiteral("Next")));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Select Draft"));
    ASSERT_TRUE(spinUntil([&] { return shows("draftRow"); }));
    const Draft draft = serverDrafts(first).front();
    SelectableRow *draftRow = row("draftRow", draft.name);
    // A draft of version 1, for example, reads "v1 · Active".
    EXPECT_EQ(draftRow->subtitle(), QStringLiteral("v%1 · Active").arg(draft.version));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("bookChipTitle"))->text(), QStringLiteral("One"));
    EXPECT_FALSE(button(QStringLiteral("Copy"))->isEnabled());
    click(draftRow);
    EXPECT_TRUE(button(QStringLiteral("Copy"))->isEnabled());
    screenshot(QStringLiteral("copy_plot_to_book_dialog_drafts"));
    stopServer();   // choosing an existing draft writes nothing
    click(button(QStringLiteral("Copy")));
    // With the server gone, this draft can only come from the list read earlier; a copy that
    // needed a write could not return it.
    const std::optional<Draft> chosen = resultOf(outcome);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, draft.id);
}

TEST_F(CopyPlotToBook, ANewDraftIsCreatedEmptyInTheChosenBookOnceANameIsTyped)
{
    const auto outcome = open(CopyPlotToBookDialog::show(*container, &window, projectId));
    toDraftsOf(QStringLiteral("Two"));
    click(row("newDraftRow", QStringLiteral("New Draft…")));
    QLineEdit *name = field("draftNameField");
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_FALSE(button(QStringLiteral("Copy"))->isEnabled());
    // keyClicks adds to the text where typeInto would replace it. The field goes from two blanks,
    // which count as no name, to "  P", which enables Copy, and then to "  Plot Draft ", which is
    // stored trimmed as "Plot Draft".
    QTest::keyClicks(name, QStringLiteral("  "));
    pressEnter(name);   // a blank name does nothing
    EXPECT_FALSE(outcome->done);
    EXPECT_FALSE(button(QStringLiteral("Copy"))->isEnabled());
    QTest::keyClicks(name, QStringLiteral("P"));   // one visible character is enough
    EXPECT_TRUE(button(QStringLiteral("Copy"))->isEnabled());
    QTest::keyClicks(name, QStringLiteral("lot Draft "));
    screenshot(QStringLiteral("copy_plot_to_book_dialog_new_draft"));
    pressEnter(name);
    const std::optional<Draft> made = resultOf(outcome);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, QStringLiteral("Plot Draft"));
    EXPECT_EQ(made->bookId, second.id);
    const RecordList<Draft> drafts = serverDrafts(second);
    // Looks the draft up by id, so other drafts of the book do not matter, and the assertion after
    // it guards the dereference.
    const auto stored = std::ranges::find(drafts, made->id, &Draft::id);
    ASSERT_NE(stored, drafts.end());
    EXPECT_EQ(stored->name, made->name);
    EXPECT_TRUE(finish(author->client->projects.getChaptersAndScenesForDraft(made->id)).empty());   // the plot fills it
}

TEST_F(CopyPlotToBook, AnotherBookDropsTheDraftChosenForTheFirst)
{
    const auto outcome = open(CopyPlotToBookDialog::show(*container, &window, projectId));
    toDraftsOf(QStringLiteral("One"));
    const Draft ofFirst = serverDrafts(first).front();
    ASSERT_TRUE(spinUntil([&] { return shows("draftRow"); }));
    click(row("draftRow", ofFirst.name));
    click(button(QStringLiteral("Back")));
    // The same book again keeps the choice.
    click(row("bookRow", QStringLiteral("One")));
    // The book rows are used right after Back without a wait, so the first step must come back
    // with its rows already in place.
    click(button(QStringLiteral("Next")));
    ASSERT_TRUE(spinUntil([&] { return shows("draftRow"); }));
    EXPECT_TRUE(row("draftRow", ofFirst.name)->isSelected());
    EXPECT_TRUE(button(QStringLiteral("Copy"))->isEnabled());
    click(button(QStringLiteral("Back")));

    click(row("bookRow", QStringLiteral("Two")));
    click(button(QStringLiteral("Next")));
    ASSERT_TRUE(spinUntil([&] { return shows("draftRow"); }));
    EXPECT_FALSE(button(QStringLiteral("Copy"))->isEnabled());   // the draft of One would land the plot in One
    for (SelectableRow *each : rows("draftRow"))
        EXPECT_FALSE(each->isSelected());
    const Draft ofSecond = serverDrafts(second).front();
    click(row("draftRow", ofSecond.name));
    click(button(QStringLiteral("Copy")));
    const std::optional<Draft> chosen = resultOf(outcome);
    ASSERT_TRUE(chosen);
    // The book id tells whose draft came back, which the draft's name alone might not.
    EXPECT_EQ(chosen->bookId, second.id);
}

TEST_F(CopyPlotToBook, ABookWithoutDraftsOffersOnlyANewOneAndAFailedCreationStaysOnTheStep)
{
    // Created before the dialog opens so that the dialog lists it, and without the initial draft
    // that the other books have.
    const Book bare = finish(author->client->projects.createBook(
        NewBookRequest{.project = *serverTree(), .title = QStringLiteral("Bare"), .skipInitialDraft = true}));
    const auto outcome = open(CopyPlotToBookDialog::show(*container, &window, projectId));
    toDraftsOf(bare.title);
    EXPECT_FALSE(shows("draftRow"));
    click(row("newDraftRow", QStringLiteral("New Draft…")));
    typeInto(field("draftNameField"), QStringLiteral("Outline"));
    // The drafts have been read by now, so the only request left to fail is the creation itself.
    stopServer();
    pressEnter(field("draftNameField"));
    // Checked while the creation is still under way: the author must not change the book beneath
    // it.
    EXPECT_FALSE(button(QStringLiteral("Back"))->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    // Only the prefix is fixed; the rest is the text of the error.
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error creating draft: "))) << notice().toStdString();
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Select Draft"));
    // The typed name outlives the failure, so the author can try again without writing it anew.
    EXPECT_EQ(field("draftNameField")->text(), QStringLiteral("Outline"));
    EXPECT_TRUE(button(QStringLiteral("Back"))->isEnabled());
    screenshot(QStringLiteral("copy_plot_to_book_dialog_error"));
    click(dialog()->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(CopyPlotToBook, AProjectWithoutBooksOrWithoutAServerSaysSo)
{
    const Project empty = finish(author->client->projects.createProject(
        NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Empty")}));
    const auto none = open(CopyPlotToBookDialog::show(*container, &window, empty.id));
    // The label exists before the answer arrives, so it is fetched once and its visibility is what
    // the test waits for.
    QLabel *message = dialog()->findChild<QLabel *>(QStringLiteral("bookMessage"));
    ASSERT_TRUE(spinUntil([&] { return message->isVisible(); }));
    EXPECT_EQ(message->text(), QStringLiteral("No books found in this project."));
    EXPECT_FALSE(button(QStringLiteral("Next"))->isEnabled());
    screenshot(QStringLiteral("copy_plot_to_book_dialog_no_books"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(none), std::nullopt);

    stopServer();
    // A random project id has not been asked for before, so no list read earlier can stand in for
    // the answer of the stopped server.
    const auto unreachable = open(CopyPlotToBookDialog::show(*container, &window, Uuid::random()));
    QLabel *error = dialog()->findChild<QLabel *>(QStringLiteral("bookMessage"));
    ASSERT_TRUE(spinUntil([&] { return error->isVisible(); }));
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Could not load books: "))) << error->text().toStdString();
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(unreachable), std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
