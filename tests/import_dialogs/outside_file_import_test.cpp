// tests/import_dialogs/outside_file_import_test.cpp: a story written by LibreOffice, with a table
// and a footnote, picked through Qt's own file dialog (typed into, accepted with Enter), reviewed
// and imported as an author does it; a LibreOffice book with its contents, numbered chapters,
// lists and a text box, and a Scrivener 2 project folder, imported to the server; a long file
// read on the worker and cancelled; files past the limits refused before they are read.
#include "app/dialogs/file_dialog_folder.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/markdown_import_dialog.h"
#include "app/import/scrivener_import_dialog.h"
#include "import/import_limits.h"
#include "tests/import_dialogs/import_fixture.h"
#include "tests/support/file_dialog_keys.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QThreadPool>

namespace brevadine::app::testing {
namespace {

class OutsideFileImport : public ImportFixture
{
protected:
    template<typename Dialog>
    Dialog *openDialog(QCoro::Task<> (*show)(ProviderContainer &, QWidget *))
    {
        outcome = open(show(*container, &window));
        return qobject_cast<Dialog *>(dialog());
    }
    static QFileDialog *fileDialog()
    {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QFileDialog *>(shown); found && found->isVisible())
                return found;
        return nullptr;
    }

    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_F(OutsideFileImport, LibreOfficeStoryWithTableAndFootnoteThroughTheFileDialog)
{
    // Qt's own dialog whatever the platform offers: the one a test can type into.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    container->overrideWithValue(fileQuestionsProvider, nativeFileQuestions(container->read(fileDialogFolderProvider)));
    const QString path = files.filePath(QStringLiteral("Harbour Story.docx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BREVADINE_IMPORT_FIXTURES "/libreoffice_story.docx"), path));

    auto *shown = openDialog<DocxImportDialog>(&DocxImportDialog::show);
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseDocx")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([] { return fileDialog() != nullptr; })) << "no file dialog";
    QApplication::processEvents();
    EXPECT_EQ(fileDialog()->windowTitle(), QStringLiteral("Select Word Document"));
    QLineEdit *name = fileDialog()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, path);
    if (name->completer() && name->completer()->popup())
        name->completer()->popup()->hide();   // the path is whole: no suggestion is taken
    const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    shots.mkpath(QStringLiteral("."));
    EXPECT_TRUE(fileDialog()->grab().save(shots.filePath(QStringLiteral("import_report_1_file_dialog.png"))));
    ASSERT_TRUE(test_support::enterUntilTheFileDialogCloses(name)) << "the file dialog stays open";

    ASSERT_TRUE(spinUntil([&] { return fileDialog() == nullptr && shown->phase() == ImportPhase::review; }))
        << shown->pickError().toStdString();
    EXPECT_EQ(shown->bookTitleField()->text(), QStringLiteral("Harbour Story"));
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  1 chapter  2 scenes"));
    screenshot(QStringLiteral("import_report_2_review_table_footnote"));

    QPointer<DocxImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !guard || !guard->isShown(); }));
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Harbour Story\" — 2 scenes."));
    EXPECT_TRUE(window.grab().save(shots.filePath(QStringLiteral("import_report_3_summary.png"))));
    const std::optional<Book> book = serverBook(QStringLiteral("Harbour Story"));
    ASSERT_TRUE(book);
    EXPECT_EQ(outline(*book), (QStringList{"The Harbour: Arrival, The Letter"}));
    // The table's rows, the tab-separated line and the footnote are in the saved text.
    const QString arrival = sceneText(QStringLiteral("Arrival"));
    EXPECT_TRUE(arrival.contains(QStringLiteral(R"({"insert":"Ship"},{"insert":"\t"},{"insert":"Cargo"})"))) << arrival.toStdString();
    EXPECT_TRUE(arrival.contains(QStringLiteral(R"({"insert":"*","attributes":{"footnote":"Built in 1887 of granite."}})")));
    EXPECT_TRUE(arrival.contains(QStringLiteral(R"({"insert":"\t"},{"insert":"Mara"})")));
    EXPECT_FALSE(arrival.contains(QStringLiteral("discarded")));
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
}

// The contents stay out of the book, and the numbers LibreOffice shows before chapters and list
// items and the words of a text box reach the server.
TEST_F(OutsideFileImport, LibreOfficeBookWithContentsNumbersListsAndATextBox)
{
    const QString path = files.filePath(QStringLiteral("Numbered Book.docx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BREVADINE_IMPORT_FIXTURES "/libreoffice_numbered_book.docx"), path));
    auto *shown = openDialog<DocxImportDialog>(&DocxImportDialog::show);
    ASSERT_NE(shown, nullptr);
    answers->files = {path};
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseDocx")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; })) << shown->pickError().toStdString();
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  2 chapters  1 scene"));
    screenshot(QStringLiteral("import_docx_libreoffice_numbered_book"));
    QPointer<DocxImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !guard || !guard->isShown(); }));

    const std::optional<Book> book = serverBook(QStringLiteral("Numbered Book"));
    ASSERT_TRUE(book);
    EXPECT_EQ(outline(*book), (QStringList{"Chapter 1: The Harbour: Chapter 1: The Harbour, 1.1. Arrival",
                                           "Chapter 2: The Storm: Chapter 2: The Storm"}));
    const QString harbour = sceneText(QStringLiteral("Chapter 1: The Harbour"));
    EXPECT_TRUE(harbour.contains(QStringLiteral(R"({"insert":"Tide table: high water at six."})"))) << harbour.toStdString();
    EXPECT_TRUE(harbour.contains(QStringLiteral(R"({"insert":"a) "},{"insert":"spare canvas"})"))) << harbour.toStdString();
    EXPECT_TRUE(harbour.contains(QStringLiteral(R"({"insert":"3. "},{"insert":"Lamp"})"))) << harbour.toStdString();
    EXPECT_FALSE(harbour.contains(QStringLiteral("Contents")));
}

// A Scrivener 2 project folder: its texts (one kept as a package with a picture) reach the
// scenes, each document's synopsis and notes the scene's notes, its research a board.
TEST_F(OutsideFileImport, ScrivenerTwoProjectFolderWithNotesAndAPicture)
{
    outcome = open(ScrivenerImportDialog::show(*container, &window));
    auto *shown = qobject_cast<ScrivenerImportDialog *>(dialog());
    ASSERT_NE(shown, nullptr);
    answers->folder = QStringLiteral(BREVADINE_IMPORT_FIXTURES "/Lighthouse.scriv");
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("pickScrivFolder")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; })) << shown->pickError().toStdString();
    EXPECT_EQ(shown->statsLine(), QStringLiteral("1 chapter · 2 scenes · ~20 words"));
    QPointer<ScrivenerImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !guard || guard->phase() != ImportPhase::importing; }));
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Lighthouse\" — 1 chapters, 2 scenes. Also imported a research board."));

    const std::optional<Book> book = serverBook(QStringLiteral("Lighthouse"));
    ASSERT_TRUE(book);
    EXPECT_EQ(outline(*book), (QStringList{"The Light: Keeper, The Map"}));
    EXPECT_EQ(sceneText(QStringLiteral("The Map")),
              QStringLiteral(R"([{"insert":"The map showed the reef."},{"insert":"\n"},{"insert":"\n"},)"
                             R"({"insert":"Nobody had charted it since."},{"insert":"\n"}])"));
    const std::optional<Project> tree = serverTree();
    const Scene *keeper = sceneTitled(*tree, QStringLiteral("Keeper"));
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->notes,
              std::optional<QString>(QStringLiteral("The keeper finds the lamp out.\n\nCount the steps: a hundred, or a hundred and twelve?")));
    const Scene *map = sceneTitled(*tree, QStringLiteral("The Map"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->notes, std::optional<QString>(QStringLiteral("Draw the reef before chapter two.\n\nThe sketch of the reef:")));
}

TEST_F(OutsideFileImport, CancelWhileReadingGoesBackToThePick)
{
    // Long enough that the worker is still reading when the author presses Cancel.
    QByteArray text;
    for (int chapter = 0; chapter < 400; ++chapter)
        text += "# Chapter " + QByteArray::number(chapter) + "\n\n" + QByteArray(20000, 'a').replace("aaaa", "wor ") + "\n\n";
    answers->files = {writeFile(QStringLiteral("long.md"), text)};
    auto *shown = openDialog<MarkdownImportDialog>(&MarkdownImportDialog::show);
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("singleFile")), Qt::Key_Space);
    ASSERT_EQ(shown->phase(), ImportPhase::reading);
    EXPECT_TRUE(shown->progressLine().startsWith(QStringLiteral("Reading \"long.md\"…"))) << shown->progressLine().toStdString();
    screenshot(QStringLiteral("import_markdown_reading"));
    DialogButton *cancel = button(QStringLiteral("Cancel"));
    ASSERT_NE(cancel, nullptr);
    QTest::keyClick(cancel, Qt::Key_Space);
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    ASSERT_TRUE(shown->isShown());
    // The worker's late answer is dropped: the pick page stays, without a message.
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    EXPECT_EQ(shown->pickError(), QString());

    // And the same file read to its end gives its chapters.
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("singleFile")), Qt::Key_Space);
    EXPECT_EQ(shown->phase(), ImportPhase::reading);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; })) << shown->pickError().toStdString();
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  400 chapters  0 scenes"));
    ASSERT_TRUE(spinUntil([&] { return shown->listBuilt(); })) << shown->rowsBuilt();   // the rows in view, in turns
    closeNow(shown);
}

TEST_F(OutsideFileImport, FilesPastTheLimitsAreRefusedBeforeTheyAreRead)
{
    // Sparse files: as large as they say, without the disk space.
    const auto sized = [&](const QString &name, qint64 size) {
        const QString path = writeFile(name, "x");
        QFile file(path);
        EXPECT_TRUE(file.resize(size));
        return path;
    };
    auto *docx = openDialog<DocxImportDialog>(&DocxImportDialog::show);
    answers->files = {sized(QStringLiteral("huge.docx"), importer::kMaxDocxFileBytes + 1)};
    QTest::keyClick(docx->findChild<QPushButton *>(QStringLiteral("chooseDocx")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return docx->phase() == ImportPhase::pick; }));
    EXPECT_EQ(docx->pickError(), QStringLiteral("Failed to read file: The file is too large to import (more than 200 MB)."));
    closeNow(docx);

    auto *markdown = openDialog<MarkdownImportDialog>(&MarkdownImportDialog::show);
    answers->files = {sized(QStringLiteral("huge.md"), importer::kMaxMarkdownBytes + 1)};
    QTest::keyClick(markdown->findChild<QPushButton *>(QStringLiteral("singleFile")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return markdown->phase() == ImportPhase::pick; }));
    EXPECT_EQ(markdown->pickError(), QStringLiteral("Failed to read file: The file is too large to import (more than 64 MB)."));
    screenshot(QStringLiteral("import_markdown_too_large"));

    // More sections than an import takes: told, not imported.
    QByteArray many;
    for (int i = 0; i <= importer::kMaxSections; ++i)
        many += "# H" + QByteArray::number(i) + "\n";
    answers->files = {writeFile(QStringLiteral("many.md"), many)};
    QTest::keyClick(markdown->findChild<QPushButton *>(QStringLiteral("singleFile")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return markdown->phase() == ImportPhase::pick; }));
    EXPECT_EQ(markdown->pickError(), QStringLiteral("Failed to read file: ") + importer::tooManySectionsMessage());
    closeNow(markdown);
}

} // namespace
} // namespace brevadine::app::testing
