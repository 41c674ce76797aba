// tests/dialogs/project_dialogs_test.cpp: the project editor and the project overview against the
// local server: the name check, the kind sent, the overview's books, pills, progress and counts,
// and the ways out of it.
#include "app/dialogs/edit_book_dialog.h"
#include "app/dialogs/edit_project_dialog.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/dialogs/project_details_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QProgressBar>

namespace brevadine::app::testing {
namespace {

using Overview = std::shared_ptr<Outcome<void>>;

// Covers the project editor, the overview and the overview's text helpers. The editor goes through
// the fixture's open() and dialog(). The overview is found under the window by its type instead
// and has its own openOverview(), so dialog() can be null while the overview is showing and
// otherwise gives the dialog opened from it. The caller passes in the progress and the chapter and
// scene counts, while the overview loads the books after it opens.
class ProjectDialogs : public DialogFixture
{
protected:
    // Reads the tree on each call, so a check made after a save sees the saved values. It needs a
    // running server.
    Project project() { return *serverTree(); }
    // Null when no overview is open; the tests use that to wait for it and to see it gone.
    ProjectDetailsDialog *overview() { return window.findChild<ProjectDetailsDialog *>(); }
    // Finds a widget inside the overview only, so the same object name in a dialog above it does
    // not match. The overview must be open. A missing widget is reported by name and comes back as
    // null.
    template<typename W = QLabel>
    W *part(const char *name)
    {
        W *found = overview()->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Returns the outcome while the overview is still open. The wait lasts until the
    // "booksLoading" widget is gone, because the rows and the empty-shelf text can only be read
    // after that.
    auto openOverview(const Project &shown, const ProjectOverviewFigures &figures)
    {
        auto outcome = protocol::testing::start(ProjectDetailsDialog::show(*container, &window, shown, figures));
        EXPECT_TRUE(spinUntil([&] { return overview() && !overview()->findChild<QWidget *>(QStringLiteral("booksLoading")); }));
        return outcome;
    }
    // Writes through the author's client, past the container, so read the project again before
    // showing it.
    void saveBook(Book book) { finish(author->client->projects.updateBook(std::move(book))); }
};

TEST(ProjectOverviewFigures, PercentagesAreClampedWithOneDecimal)
{
    // 1.37 is cut to 1 and -0.25 raised to 0; 0.4567 is 45.67 percent, shown as 45.7. NaN needs a
    // case of its own, because it compares false with everything and a plain clamp would let it
    // through.
    const std::vector<std::pair<double, QString>> cases{{1.37, QStringLiteral("100.0% complete")},
                                                        {0.4567, QStringLiteral("45.7% complete")},
                                                        {-0.25, QStringLiteral("0.0% complete")},
                                                        {0, QStringLiteral("0.0% complete")},
                                                        {std::nan(""), QStringLiteral("0.0% complete")}};
    for (const auto &[progress, text] : cases)
        EXPECT_EQ(ProjectDetailsDialog::percentText(progress), text) << progress;
}

TEST(ProjectOverviewFigures, ABooksPillsAreItsGenreStatusAndTargetInThousands)
{
    Book book{.projectId = protocol::Uuid::random(), .title = QStringLiteral("T"), .status = QStringLiteral("Draft")};
    struct Case
    {
        std::optional<QString> genre;
        std::optional<qint64> target;
        QStringList chips;
    };
    // The order is genre, status, target. Targets are rounded to whole thousands: 400 is 0.4 and
    // shows as 0k, 1500 is 1.5 and shows as 2k. An empty genre gives no pill, just like a missing
    // one, and a missing target gives none either.
    const std::vector<Case> cases{
        {QStringLiteral("Fantasy"), 80000, {QStringLiteral("Fantasy"), QStringLiteral("Draft"), QStringLiteral("80k words target")}},
        {std::nullopt, 400, {QStringLiteral("Draft"), QStringLiteral("0k words target")}},
        {QString(), 1500, {QStringLiteral("Draft"), QStringLiteral("2k words target")}},
        {QStringLiteral("Horror"), std::nullopt, {QStringLiteral("Horror"), QStringLiteral("Draft")}}};
    for (const Case &each : cases) {
        // One book serves all rows, so both varying fields are set each time and nothing is left
        // over from the row before.
        book.genre = each.genre;
        book.targetWordCount = each.target;
        EXPECT_EQ(ProjectDetailsDialog::chipsOf(book), each.chips) << each.chips.join(u',').toStdString();
    }
    EXPECT_EQ(ProjectDetailsDialog::countLabel(1, QStringLiteral("Book"), QStringLiteral("Books")), QStringLiteral("Book"));
    // Zero takes the plural; only exactly one takes the singular.
    EXPECT_EQ(ProjectDetailsDialog::countLabel(0, QStringLiteral("Book"), QStringLiteral("Books")), QStringLiteral("Books"));
    EXPECT_EQ(ProjectDetailsDialog::countLabel(2, QStringLiteral("Book"), QStringLiteral("Books")), QStringLiteral("Books"));
}

TEST_F(ProjectDialogs, TheProjectEditorRefusesABlankNameAndSavesTheTrimmedNameAndKind)
{
    const DialogOutcome outcome = open(EditProjectDialog::show(*container, &window, project()));
    EXPECT_EQ(QApplication::focusWidget(), field("nameField"));
    EXPECT_EQ(field<QComboBox>("typeField")->currentText(), QStringLiteral("Fiction"));
    typeInto(field("nameField"), QStringLiteral("   "));
    pressEnter(field("nameField"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    EXPECT_FALSE(outcome->done);
    typeInto(field("nameField"), QStringLiteral("  Spring Book  "));
    field<QComboBox>("typeField")->setFocus();
    // One step down from Fiction. Enter in the name field then saves the kind together with the
    // name.
    QTest::keyClick(field<QComboBox>("typeField"), Qt::Key_Down);
    EXPECT_EQ(field<QComboBox>("typeField")->currentText(), QStringLiteral("Non-Fiction"));
    screenshot(QStringLiteral("edit_project_dialog"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(project().name, QStringLiteral("Spring Book"));
    EXPECT_EQ(project().type, ProjectType::nonFiction);

    // Untouched, the kind the project has is sent again.
    const DialogOutcome again = open(EditProjectDialog::show(*container, &window, project()));
    typeInto(field("nameField"), QStringLiteral("Summer Book"));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(resultOf(again), std::optional(true));
    EXPECT_EQ(project().type, ProjectType::nonFiction);

    // Read before the server stops, since project() needs it.
    const Project last = project();
    stopServer();
    const DialogOutcome offline = open(EditProjectDialog::show(*container, &window, last));
    // Nothing was edited, yet the save still makes a call: the error notice shows it.
    click(button(QStringLiteral("Save Changes")));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error updating project: "))) << notice().toStdString();
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(offline), std::nullopt);
}

TEST_F(ProjectDialogs, TheOverviewShowsTheBooksProgressAndCounts)
{
    // A changed copy of the fixture's first book, giving each pill and the subtitle something to
    // show.
    Book book = project().books->front();
    book.subtitle = QStringLiteral("A Novel of Snow");
    book.genre = QStringLiteral("Literary Fiction");
    book.targetWordCount = 80000;
    book.description = QStringLiteral("A village waits out the longest winter in memory, and learns what it can live without.");
    saveBook(book);
    // Read again after the save, so that the overview opens on the changed book.
    const Project shown = project();
    ProjectOverviewFigures figures;
    figures.genreLine = QStringLiteral("Literary Fiction");
    figures.wordProgressText = QStringLiteral("36,536 / 80,000");
    // Shown in two ways: as text rounded to 45.7 percent and as a bar value of 457.
    figures.progress = 0.4567;
    // One chapter and twelve scenes, so that both the singular and the plural label are seen.
    figures.chapterCount = 1;
    figures.sceneCount = 12;
    const auto outcome = openOverview(shown, figures);
    EXPECT_EQ(overview()->bookCount(), 1);
    EXPECT_EQ(part("booksValue")->text(), QStringLiteral("1"));
    EXPECT_EQ(part("booksLabel")->text(), QStringLiteral("Book"));
    EXPECT_EQ(part("chaptersLabel")->text(), QStringLiteral("Chapter"));
    EXPECT_EQ(part("scenesValue")->text(), QStringLiteral("12"));
    EXPECT_EQ(part("scenesLabel")->text(), QStringLiteral("Scenes"));
    EXPECT_EQ(part("percentComplete")->text(), QStringLiteral("45.7% complete"));
    // The bar counts in tenths of a percent: 0.4567 times 1000 is 456.7, rounded to 457.
    EXPECT_EQ(part<QProgressBar>("progressBar")->value(), 457);
    EXPECT_EQ(part("genreLine")->text(), QStringLiteral("Literary Fiction"));
    EXPECT_EQ(part("projectName")->text(), QStringLiteral("Winter Book"));
    QStringList chips;
    for (QLabel *each : overview()->findChildren<QLabel *>(QStringLiteral("bookChip")))
        chips << each->text();
    // With a single book in the project, the pills found are all its own, in the order chipsOf
    // gives them.
    EXPECT_EQ(chips, (QStringList{QStringLiteral("Literary Fiction"), book.status, QStringLiteral("80k words target")}));
    // Lets pending layout and painting finish before the picture is taken.
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    QPixmap composed = picture;
    QPainter painter(&composed);
    // The overview is grabbed on its own and painted over the picture of the window, at its screen
    // position turned into window coordinates.
    painter.drawPixmap(window.mapFromGlobal(overview()->pos()), overview()->grab());
    painter.end();
    // The folder is made first, because saving a pixmap does not create missing folders.
    QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).mkpath(QStringLiteral("."));
    composed.save(QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).filePath(QStringLiteral("project_overview.png")));

    // A book row opens the book editor by the keyboard; the overview stays beneath it.
    QFrame *row = part<QFrame>("bookRow");
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    // The cast gives null both for no dialog and for one of another type, so the wait simply goes
    // on until the book editor is there.
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<EditBookDialog *>(dialog()) != nullptr; }));
    // This Escape goes to the editor and must close that alone; the one below goes to the overview
    // and ends it.
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_FALSE(outcome->done);

    QTest::keyClick(overview(), Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return outcome->done; }));
}

TEST_F(ProjectDialogs, AnEmptyProjectSaysSoAndEditProjectClosesTheOverviewFirst)
{
    const Project empty = finish(author->client->projects.createProject(
        NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Empty Shelf")}));
    // Figures left at their defaults must read as no progress, not as an error.
    const ProjectOverviewFigures figures;
    const auto outcome = openOverview(empty, figures);
    EXPECT_NE(part("noBooks"), nullptr);
    EXPECT_EQ(part("booksValue")->text(), QStringLiteral("0"));
    EXPECT_EQ(part("booksLabel")->text(), QStringLiteral("Books"));
    EXPECT_EQ(part("percentComplete")->text(), QStringLiteral("0.0% complete"));

    click(part<QPushButton>("addBook"));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<NewBookDialog *>(dialog()) != nullptr; }));
    typeInto(field("titleField"), QStringLiteral("First on the Shelf"));
    click(button(QStringLiteral("Create")));
    // The open overview has to pick up the new book by itself, going from none to one; it is not
    // opened again.
    ASSERT_TRUE(spinUntil([&] { return overview()->bookCount() == 1; }));
    EXPECT_TRUE(spinUntil([&] { return overview()->findChild<QWidget *>(QStringLiteral("bookRow")) != nullptr; }));

    // The button is looked up by its label among the overview's own children.
    for (DialogButton *each : overview()->findChildren<DialogButton *>())
        if (each->text() == QStringLiteral("Edit Project"))
            click(each);
    EXPECT_TRUE(spinUntil([&] { return outcome->done; }));
    // Waited for after the outcome is done: the overview has answered by the time the editor is
    // used.
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<EditProjectDialog *>(dialog()) != nullptr; }));
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("Empty Shelf"));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    // Saving the project does not bring the overview back.
    EXPECT_EQ(overview(), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
