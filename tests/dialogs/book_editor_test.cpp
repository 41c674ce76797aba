// tests/dialogs/book_editor_test.cpp: the book editor against the local server: the form and its
// reading of status, genre and numbers, covers uploaded and refused, the designer's panel, saving
// over the designer's newer covers, a book without its project record, and deleting.
#include "app/components/cover_image.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/cover_upload_box.h"
#include "app/dialogs/edit_book_dialog.h"
#include "app/dialogs/project_details_dialog.h"
#include "app/prose_covers/prose_cover_workflow.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace brevadine::app::testing {
namespace {

// Opens the book editor on a book taken from the server, works its form through the fixture's
// typing and clicking helpers, and then reads the book back to see what was saved. A test may
// change the local copy before opening the editor, or call stored to change the server's copy,
// which is how the two are made to differ. The dialog's outcome tells the endings apart: true
// after a save or a delete, and no value after a cancel. Pictures are written to a temporary
// folder and handed over by a replaced picker, so no file dialog opens.
class BookEditor : public DialogFixture
{
protected:
    BookEditor()
    {
        // Cover addresses are this base followed by the stored path, so the base must be in place
        // before a dialog loads a picture.
        container->overrideWithValue(coverImageBaseProvider, server->baseUrl() + QStringLiteral("/images/uploads/covers/"));
    }
    // Reads the tree anew and returns a copy of the first book; it needs at least one book, so it
    // cannot be used after the delete.
    Book serverBook() { return serverTree()->books->front(); }
    // The book as the projects section hands it over: with its project's record.
    Book bookWithProject()
    {
        const Project project = *serverTree();
        Book book = project.books->front();
        Project bare = project;
        // The project attached to the book drops its list of books, so the book does not carry a
        // second copy of itself inside its own project.
        bare.books.reset();
        book.project = bare;
        return book;
    }
    Book stored(const Book &book)
    {
        // Returns the server's answer and not the argument, so a caller can take over values set
        // by the save, such as updatedAt.
        Book changed = finish(author->client->projects.updateBook(book)).value();
        return changed;
    }
    // Null when the dialog on show is of another type.
    EditBookDialog *editor() { return qobject_cast<EditBookDialog *>(dialog()); }
    QComboBox *combo(const char *name) { return field<QComboBox>(name); }

    // A picture file of `bytes` bytes at least: a real PNG, padded when asked.
    QString pictureFile(const QString &name, QColor color, qsizetype padTo = 0)
    {
        QImage image(60, 90, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The padding follows the finished PNG, so the file still starts as a real picture and
        // differs only in size. With padTo 0 nothing is added, as the size is never below 0.
        if (bytes.size() < padTo)
            bytes.append(QByteArray(padTo - bytes.size(), '\0'));
        const QString path = files.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    void pickWith(const QString &path)
    {
        // Replaces the picker until the next call. The path is captured by value, so the argument
        // may go away before the tile is pressed.
        editor()->setCoverPicker([path](QWidget *) -> QCoro::Task<std::optional<PickedFile>> {
            co_return std::optional(PickedFile{path, QFileInfo(path).fileName()});
        });
    }
    // The question asked over the editor (both are shown; the editor came first).
    ConfirmDeleteDialog *question()
    {
        // Null once the question is closed, which the tests use to wait for its end.
        for (ConfirmDeleteDialog *shown : window.findChildren<ConfirmDeleteDialog *>())
            if (shown->isVisible() && shown->isShown())
                return shown;
        return nullptr;
    }
    DialogButton *questionButton(const QString &label)
    {
        // Needs an open question; a label that matches no button gives null.
        for (DialogButton *each : question()->findChildren<DialogButton *>())
            if (each->text() == label)
                return each;
        return nullptr;
    }
    // Null when the dialog has no such box, which is what the designer test expects for the front
    // cover.
    CoverUploadBox *box(const char *name) { return dialog()->findChild<CoverUploadBox *>(QString::fromLatin1(name)); }

    // The folder is removed together with the fixture, so the picture paths are valid only within
    // one test.
    QTemporaryDir files;
};

TEST(BookEditorStatus, ListedStatusesMatchWithoutCaseAndOthersAreKept)
{
    // Pairs of stored status and the one the form opens with. "EDITING" matches a listed status
    // and takes its spelling, "Querying" matches none and stays, and a null or blank text becomes
    // "Draft".
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("published"), QStringLiteral("Published")}, {QStringLiteral("EDITING"), QStringLiteral("Editing")},
        {QStringLiteral("Draft"), QStringLiteral("Draft")},        {QStringLiteral("archived"), QStringLiteral("Archived")},
        {QStringLiteral("Querying"), QStringLiteral("Querying")},  {QString(), QStringLiteral("Draft")},
        {QStringLiteral("  "), QStringLiteral("Draft")}};
    for (const auto &[status, opened] : cases)
        EXPECT_EQ(EditBookDialog::initialStatus(status), opened) << status.toStdString();
}

TEST_F(BookEditor, TheKeyboardFillsTheFormAndEnterInTheDescriptionSaves)
{
    const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, bookWithProject()));
    EXPECT_EQ(QApplication::focusWidget(), field("titleField"));
    // Index -1 means that no genre is chosen, so the placeholder shows instead of the first entry.
    EXPECT_EQ(combo("genreField")->currentIndex(), -1);
    EXPECT_EQ(combo("genreField")->placeholderText(), QStringLiteral("Select a genre"));
    EXPECT_EQ(combo("statusField")->currentText(), QStringLiteral("Draft"));

    // The outer blanks are typed on purpose: the saved title below has none, and the same goes for
    // the year and the ISBN.
    typeInto(field("titleField"), QStringLiteral("  The Long Winter "));
    pressEnter(field("titleField"));
    EXPECT_EQ(QApplication::focusWidget(), field("subtitleField"));
    QTest::keyClicks(field("subtitleField"), QStringLiteral("Part One"));
    combo("genreField")->setFocus();
    QTest::keyClick(combo("genreField"), Qt::Key_Down);   // the first genre
    combo("statusField")->setFocus();
    // One step down from "Draft" is "Editing", the status expected in the saved book.
    QTest::keyClick(combo("statusField"), Qt::Key_Down);
    typeInto(field("targetField"), QStringLiteral("80000"));
    pressEnter(field("targetField"));
    EXPECT_EQ(QApplication::focusWidget(), field("yearField"));
    QTest::keyClicks(field("yearField"), QStringLiteral(" 2024 "));
    typeInto(field("isbnField"), QStringLiteral(" 978-0-00-000000-2 "));
    typeInto(field("descriptionField"), QStringLiteral("Snow, and then more snow."));
    screenshot(QStringLiteral("edit_book_dialog"));
    // Enter moved the focus on in the title and target fields, but here it saves and ends the
    // dialog.
    pressEnter(field("descriptionField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));

    const Book saved = serverBook();
    EXPECT_EQ(saved.title, QStringLiteral("The Long Winter"));
    EXPECT_EQ(saved.subtitle, std::optional(QStringLiteral("Part One")));
    EXPECT_EQ(saved.genre, std::optional(QStringLiteral("Action & Adventure")));
    EXPECT_EQ(saved.status, QStringLiteral("Editing"));
    EXPECT_EQ(saved.targetWordCount, std::optional<qint64>(80000));
    EXPECT_EQ(saved.yearPublished, std::optional<qint64>(2024));
    EXPECT_EQ(saved.isbn, std::optional(QStringLiteral("978-0-00-000000-2")));
    EXPECT_EQ(saved.description, std::optional(QStringLiteral("Snow, and then more snow.")));
}

TEST_F(BookEditor, NumbersAreReadStrictlyAndABlankSubtitleStaysAnEmptyText)
{
    // Typed text and the number expected from it. Blanks around a number are dropped and "0x10" is
    // read as hexadecimal 16, while "50,000" and "1.5" give no number at all.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases{
        {QStringLiteral("2024"), 2024}, {QStringLiteral("-5"), -5},         {QStringLiteral(" 0 "), 0},
        {QString(), std::nullopt},     {QStringLiteral("words"), std::nullopt}, {QStringLiteral("50,000"), std::nullopt},
        {QStringLiteral("0x10"), 16},   {QStringLiteral("1.5"), std::nullopt}};
    for (const auto &[typed, year] : cases) {
        // Read again in each round, because the save of the round before has changed the server's
        // book.
        Book book = bookWithProject();
        book.subtitle = QStringLiteral("Old subtitle");
        // An old year and subtitle in the form show that a cleared or unreadable field replaces
        // the earlier value instead of keeping it.
        book.yearPublished = 1999;
        const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, book));
        // For "-5" this is false: the year field gets -5, the target field stays blank and is
        // expected to save as no value. For "words" it is true, since there is no number to
        // refuse, and both fields save as no value.
        const bool stored = !year || *year >= 0;   // the server keeps targets from 0 up
        for (const auto &[name, text] : {std::pair{"yearField", typed}, std::pair{"targetField", stored ? typed : QString()},
                                         std::pair{"subtitleField", QString()}}) {
            // Typing an empty text presses no key and so leaves the old text selected; the
            // Backspace is needed to clear it.
            typeInto(field(name), QString());
            QTest::keyClick(field(name), Qt::Key_Backspace);   // the selection goes
            QTest::keyClicks(field(name), text);
        }
        click(button(QStringLiteral("Save Changes")));
        // Stops at the first input whose save fails, as the later rounds build on the server's
        // state.
        ASSERT_EQ(resultOf(outcome), std::optional(true)) << typed.toStdString();
        const Book saved = serverBook();
        EXPECT_EQ(saved.yearPublished, year) << typed.toStdString();
        EXPECT_EQ(saved.targetWordCount, stored ? year : std::nullopt) << typed.toStdString();
        // The blank subtitle comes back as a present but empty text, unlike the numbers, which
        // come back absent.
        EXPECT_EQ(saved.subtitle, std::optional(QString())) << typed.toStdString();
    }
}

TEST_F(BookEditor, AGenreOrStatusOfTheAuthorsOwnIsKeptAsItIs)
{
    Book book = bookWithProject();
    book.genre = QStringLiteral("Cozy Mystery");
    book.status = QStringLiteral("Querying");
    const Book original = stored(book);
    // The editor is to open on the version just stored, so the local copy takes over the server's
    // time of change.
    book.updatedAt = original.updatedAt;
    const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, book));
    EXPECT_EQ(combo("genreField")->currentText(), QStringLiteral("Cozy Mystery"));
    // The book's own genre is added to the list: 21 listed entries and "Cozy Mystery" make 22.
    // With "Fantasy", which is listed, the count below is 21 again.
    EXPECT_EQ(combo("genreField")->count(), 22);
    EXPECT_EQ(combo("statusField")->currentText(), QStringLiteral("Querying"));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(serverBook().genre, std::optional(QStringLiteral("Cozy Mystery")));
    EXPECT_EQ(serverBook().status, QStringLiteral("Querying"));

    // Changed on the local copy only; the server still holds the values of the first save until
    // the second one.
    book.genre = QStringLiteral("Fantasy");
    book.status = QStringLiteral("PUBLISHED");
    const DialogOutcome listed = open(EditBookDialog::show(*container, &window, book));
    EXPECT_EQ(combo("genreField")->count(), 21);
    EXPECT_EQ(combo("genreField")->currentText(), QStringLiteral("Fantasy"));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(resultOf(listed), std::optional(true));
    // The status was not touched in the form, yet it is saved in the listed spelling, because the
    // form opened with "Published" for "PUBLISHED".
    EXPECT_EQ(serverBook().status, QStringLiteral("Published"));
}

TEST_F(BookEditor, ABlankTitleIsRefusedAndAFailedSaveKeepsTheInput)
{
    const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, bookWithProject()));
    // Three blanks count as no title, so the dialog stays open with a message and its outcome is
    // not done.
    typeInto(field("titleField"), QStringLiteral("   "));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Title is required")});
    EXPECT_FALSE(outcome->done);

    typeInto(field("titleField"), QStringLiteral("Kept"));
    // The title is valid now, so the stopped server is what makes this save fail.
    stopServer();
    click(button(QStringLiteral("Save Changes")));
    // The click only starts the save; the notice and the field are checked once the dialog is no
    // longer busy.
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error saving book: "))) << notice().toStdString();
    EXPECT_EQ(field("titleField")->text(), QStringLiteral("Kept"));
    click(button(QStringLiteral("Cancel")));
    // No value marks a cancelled dialog, where a saved one gives true.
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(BookEditor, AnUploadedAndSavedCoverShowsInTheOverview)
{
    const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, bookWithProject()));
    EXPECT_EQ(box("frontCover")->caption(), QStringLiteral("Upload"));
    pickWith(pictureFile(QStringLiteral("front.png"), QColor(0xFFB04A3A)));
    box("frontCover")->tile()->setFocus();
    QTest::keyClick(box("frontCover")->tile(), Qt::Key_Space);
    // The caption changes when the upload is through; the picture itself is loaded after that and
    // has its own wait below.
    ASSERT_TRUE(spinUntil([&] { return box("frontCover")->caption() == QStringLiteral("Change"); }));
    ASSERT_TRUE(editor()->frontCoverPath());
    EXPECT_FALSE(editor()->backCoverPath());
    // The upload gives the editor a path, but the server's book gets it with the save.
    EXPECT_FALSE(serverBook().frontCoverPath);   // not attached before Save
    ASSERT_TRUE(spinUntil([&] { return box("frontCover")->image()->hasImage(); }));
    screenshot(QStringLiteral("edit_book_dialog_cover"));
    // Copied before Save, because the editor closes with the save and can no longer be asked for
    // its path.
    const QString path = *editor()->frontCoverPath();
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(serverBook().frontCoverPath, std::optional(path));

    // Read after the save, so the project handed to the overview already holds the new cover path.
    const Project project = *serverTree();
    const ProjectOverviewFigures figures;
    auto overview = protocol::testing::start(ProjectDetailsDialog::show(*container, &window, project, figures));
    ASSERT_TRUE(spinUntil([&] { return !window.findChildren<BookCoverImage *>().isEmpty(); }));
    BookCoverImage *cover = window.findChild<BookCoverImage *>();
    // The cover widget exists before its picture has arrived, hence a second wait.
    ASSERT_TRUE(spinUntil([&] { return cover->hasImage(); }));
    EXPECT_EQ(cover->address(), std::optional(server->baseUrl() + QStringLiteral("/images/uploads/covers/") + path));
    window.findChild<ProjectDetailsDialog *>()->closeOverview();
    // Waits for the overview's task to end, so it is not left running when the test returns.
    EXPECT_TRUE(spinUntil([&] { return overview->done; }));
}

TEST_F(BookEditor, TheServerRefusesCoversTooLargeOrNotImagesAndThePathStays)
{
    // The first file has 4,194,305 bytes, one more than 4 MiB. The second is just a path here and
    // gets its content below.
    const std::vector<QString> refused{pictureFile(QStringLiteral("huge.png"), Qt::white, 4 * 1024 * 1024 + 1),
                                       files.filePath(QStringLiteral("notes.png"))};
    QFile text(refused[1]);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is text, so a refusal cannot rest on the file name.
    text.write("just some words, not a picture");
    // Closing writes the buffered text to disk before the editor uploads the file.
    text.close();
    Book book = bookWithProject();
    // Set on the local copy handed to the editor; it is the path that must survive both refusals.
    book.backCoverPath = QStringLiteral("earlier.png");
    const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, book));
    for (const QString &path : refused) {
        pickWith(path);
        click(box("backCover")->tile());
        ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Error uploading cover: ")); })) << path.toStdString();
        ASSERT_TRUE(spinUntil([&] { return box("backCover")->caption() == QStringLiteral("Change"); }));
        EXPECT_EQ(editor()->backCoverPath(), std::optional(QStringLiteral("earlier.png")));
        SnackBar *shown = SnackBar::current(&window);   // once: a hidden bar is no longer the current one
        ASSERT_NE(shown, nullptr);
        // The notice of the first round would otherwise meet the wait of the second round before
        // its upload was answered.
        shown->hide();
        shown->deleteLater();
        QApplication::processEvents();
    }
    // A picker without a result stands for a cancelled choice and must leave the path as it was.
    editor()->setCoverPicker([](QWidget *) -> QCoro::Task<std::optional<PickedFile>> { co_return std::nullopt; });   // cancelled
    click(box("backCover")->tile());
    EXPECT_EQ(editor()->backCoverPath(), std::optional(QStringLiteral("earlier.png")));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(BookEditor, ADesignedCoverShowsThePanelAndSavingKeepsTheDesignersNewerCovers)
{
    Book book = bookWithProject();
    book.printCoverJson = QStringLiteral("{\"version\":1}");
    book.frontCoverPath = QStringLiteral("designed-front.png");
    // Server and editor start from the same design, version 1, so the later difference comes from
    // the designer's save alone.
    stored(book);
    // The designer is reached with the editor's book; the editor stays open beneath it.
    struct DesignerAsked : ProseCoverWorkflow
    {
        QStringList titles;
        QCoro::Task<> design(QWidget *, Book b) override { titles << b.title; co_return; }
        QCoro::Task<> preview(QWidget *, Book) override { co_return; }
    };
    const auto designer = std::make_shared<DesignerAsked>();
    container->overrideWithValue(proseCoverWorkflowProvider, std::shared_ptr<ProseCoverWorkflow>(designer));
    const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, book));
    // With a print cover set, the upload box gives way to the designer's panel.
    EXPECT_EQ(box("frontCover"), nullptr);
    EXPECT_NE(dialog()->findChild<QWidget *>(QStringLiteral("designerPanel")), nullptr);
    ASSERT_TRUE(field<QPushButton>("openCoverDesigner")->isEnabled());
    click(field<QPushButton>("openCoverDesigner"));
    EXPECT_EQ(designer->titles, QStringList{book.title});
    EXPECT_FALSE(outcome->done);
    QTest::qWait(50);   // the card fits itself to the panel once the layout has settled
    screenshot(QStringLiteral("edit_book_dialog_designer"));

    // The designer saves meanwhile (another window, another device): newer print cover and images.
    Book designed = serverBook();
    designed.printCoverJson = QStringLiteral("{\"version\":2}");
    designed.frontCoverPath = QStringLiteral("designed-front-2.png");
    designed.backCoverPath = QStringLiteral("designed-back-2.png");
    // From here the server holds version 2 and its images while the open editor still has version
    // 1.
    stored(designed);

    typeInto(field("titleField"), QStringLiteral("Retitled"));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    const Book saved = serverBook();
    EXPECT_EQ(saved.title, QStringLiteral("Retitled"));
    // The title comes from the form, the print cover and both images from the server: writing the
    // editor's copy back whole would have returned version 1 and "designed-front.png".
    EXPECT_EQ(saved.printCoverJson, std::optional(QStringLiteral("{\"version\":2}")));
    EXPECT_EQ(saved.frontCoverPath, std::optional(QStringLiteral("designed-front-2.png")));
    EXPECT_EQ(saved.backCoverPath, std::optional(QStringLiteral("designed-back-2.png")));
}

TEST_F(BookEditor, ABookWithoutItsProjectRecordIsSavedAndDeleted)
{
    Book book = serverBook();
    // The rest of the test means something only if the server's book really comes without its
    // project.
    ASSERT_FALSE(book.project);
    const DialogOutcome saving = open(EditBookDialog::show(*container, &window, book));
    typeInto(field("titleField"), QStringLiteral("Standalone"));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(resultOf(saving), std::optional(true));
    EXPECT_EQ(serverBook().title, QStringLiteral("Standalone"));

    const DialogOutcome deleting = open(EditBookDialog::show(*container, &window, serverBook()));
    click(field<QPushButton>("deleteBook"));
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; }));
    // Collected in one list so that a failed check can print every label of the question.
    const QStringList texts = [&] {
        QStringList all;
        for (QLabel *each : question()->findChildren<QLabel *>())
            all << each->text();
        return all;
    }();
    EXPECT_TRUE(texts.contains(QStringLiteral("Are you sure you want to delete \"Standalone\"? This cannot be undone.")))
        << texts.join(u'|').toStdString();
    click(questionButton(QStringLiteral("Delete")));
    // A delete ends the editor with true, just as a save does.
    EXPECT_EQ(resultOf(deleting), std::optional(true));
    EXPECT_TRUE(listOf(serverTree()->books).empty());
}

TEST_F(BookEditor, CancellingTheDeleteQuestionKeepsTheBookAndANarrowWindowShortensTheActions)
{
    // Resized before the editor opens, so the dialog is laid out for the narrow window from the
    // start and uses the short labels.
    window.resize(700, 780);
    QApplication::processEvents();
    const DialogOutcome outcome = open(EditBookDialog::show(*container, &window, bookWithProject()));
    EXPECT_EQ(field<QPushButton>("deleteBook")->text(), QStringLiteral("Delete"));
    EXPECT_NE(button(QStringLiteral("Save")), nullptr);
    screenshot(QStringLiteral("edit_book_dialog_narrow"));
    click(field<QPushButton>("deleteBook"));
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; }));
    // The first Escape is sent to the question and closes just that; the editor's outcome must
    // stay open until the second one, which cancels it.
    QTest::keyClick(question(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return question() == nullptr; }));
    EXPECT_FALSE(outcome->done);
    QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_EQ(resultOf(outcome), std::nullopt);
    EXPECT_EQ(listOf(serverTree()->books).size(), 1U);
}

} // namespace
} // namespace brevadine::app::testing
