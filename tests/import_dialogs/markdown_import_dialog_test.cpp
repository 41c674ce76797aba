// tests/import_dialogs/markdown_import_dialog_test.cpp: Markdown files and folders picked,
// reviewed and imported into the current project on the local server.
#include "app/events/import_export_events.h"
#include "app/import/markdown_import_dialog.h"
#include "app/state/project_state.h"
#include "tests/import_dialogs/import_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

namespace brevadine::app::testing {
namespace {

using importer::SectionKind;

class MarkdownImport : public ImportFixture
{
protected:
    MarkdownImportDialog *openDialog()
    {
        outcome = open(MarkdownImportDialog::show(*container, &window));
        return qobject_cast<MarkdownImportDialog *>(dialog());
    }
    void press(MarkdownImportDialog *shown, const char *button)
    {
        QTest::keyClick(shown->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return shown->phase() != ImportPhase::reading; })) << "still reading after " << button;
    }
    QStringList titles(MarkdownImportDialog *shown)
    {
        QStringList found;
        for (QLabel *label : shown->findChildren<QLabel *>(QStringLiteral("sectionTitle")))
            found << label->toolTip();
        return found;
    }

    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_F(MarkdownImport, AFolderBecomesTheTreeWithSectionsSplitOnRules)
{
    std::vector<QString> events;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        if (dynamic_cast<const MarkdownImportedEvent *>(event.get()))
            events.push_back(event->toString());
    });
    writeFile(QStringLiteral("book/b.md"), "one\n\n---\n\ntwo\n\n***\n\nthree");
    writeFile(QStringLiteral("book/A.md"), "Alpha *text*.");
    writeFile(QStringLiteral("book/Chapter One.md"), "Intro line.\n\n---\n\nSecond part.");
    writeFile(QStringLiteral("book/notes.MD"), "");
    writeFile(QStringLiteral("book/skip.txt"), "not read");
    writeFile(QStringLiteral("book/sub/c.md"), "not read either");
    answers->folder = files.filePath(QStringLiteral("book"));

    MarkdownImportDialog *shown = openDialog();
    ASSERT_NE(shown, nullptr);
    screenshot(QStringLiteral("import_markdown_pick"));
    press(shown, "pickFolder");
    EXPECT_EQ(answers->titles, QStringList{"Select Folder with Markdown Files"});
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    // Capitals sort before lower case; a sub-folder's files are not read.
    EXPECT_EQ(titles(shown), (QStringList{"A", "Chapter One", "b", "notes"}));
    EXPECT_EQ(shown->bookTitleField()->text(), QStringLiteral("My Book"));
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  1 chapter  3 scenes"));
    screenshot(QStringLiteral("import_markdown_review"));

    QPointer<MarkdownImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !guard; }));
    const std::optional<Book> book = serverBook(QStringLiteral("My Book"));
    ASSERT_TRUE(book);
    EXPECT_EQ(outline(*book),
              (QStringList{"Chapter 1: A", "Chapter One: Scene 1, Scene 2, b (1), b (2), b (3), notes"}));
    EXPECT_EQ(sceneText(QStringLiteral("b (2)")), QStringLiteral(R"([{"insert":"two"},{"insert":"\n"}])"));
    EXPECT_TRUE(sceneText(QStringLiteral("A")).contains(u"\"italic\":true"));   // the gathered file is read whole
    EXPECT_EQ(notice(), QStringLiteral("Imported \"My Book\" — 7 scenes."));
    EXPECT_EQ(events, (std::vector<QString>{"Imported \"My Book\" from Markdown (7 scenes)"}));
}

// A file that lands in the gathering "Chapter 1" is saved whole: its scene breaks stay breaks
// and its table stays rows, where both once ran together or vanished.
TEST_F(MarkdownImport, AGatheredFileKeepsItsSceneBreaksAndItsTableRows)
{
    writeFile(QStringLiteral("book/A opening.md"),
              "Dawn came.\n\n* * *\n\nNoon came.\n\n| Ship | Crew |\n|------|------|\n| Wren | 12 |\n| Osprey | 9 |");
    writeFile(QStringLiteral("book/Chapter Two.md"), "Night.");
    answers->folder = files.filePath(QStringLiteral("book"));
    MarkdownImportDialog *shown = openDialog();
    ASSERT_NE(shown, nullptr);
    press(shown, "pickFolder");
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    QPointer<MarkdownImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !guard; }));
    const std::optional<Book> book = serverBook(QStringLiteral("My Book"));
    ASSERT_TRUE(book);
    EXPECT_EQ(outline(*book), (QStringList{"Chapter 1: A opening", "Chapter Two: Chapter Two"}));
    EXPECT_EQ(sceneText(QStringLiteral("A opening")),
              QStringLiteral(R"([{"insert":"Dawn came."},{"insert":"\n"},{"insert":"* * *"},{"insert":"\n"},{"insert":"Noon came."},)"
                             R"({"insert":"\n"},{"insert":"Ship","attributes":{"bold":true}},{"insert":" | "},)"
                             R"({"insert":"Crew","attributes":{"bold":true}},{"insert":"\n"},{"insert":"Wren | 12"},{"insert":"\n"},)"
                             R"({"insert":"Osprey | 9"},{"insert":"\n"}])"));
}

// A long file's review builds only the rows in view and those Tab or the scroll bar reach; the
// import takes every section all the same, a kind chosen on a row built late included.
TEST_F(MarkdownImport, ALongListBuildsTheRowsReachedAndImportsEverySection)
{
    QByteArray text;
    QStringList expected;
    for (int chapter = 0; chapter < 80; ++chapter) {
        text += "# Chapter " + QByteArray::number(chapter) + "\n\nThe tide " + QByteArray::number(chapter) + ".\n\n";
        if (chapter != 77)
            expected << QStringLiteral("Chapter %1: Chapter %1").arg(chapter);
    }
    answers->files = {writeFile(QStringLiteral("long.md"), text)};
    MarkdownImportDialog *shown = openDialog();
    ASSERT_NE(shown, nullptr);
    press(shown, "singleFile");
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    ASSERT_TRUE(spinUntil([&] { return shown->listBuilt(); }));
    QApplication::processEvents();
    EXPECT_LT(shown->rowsBuilt(), 40);
    screenshot(QStringLiteral("import_markdown_long_list"));

    // Tab goes from row to row past the rows first built.
    ASSERT_EQ(QApplication::focusWidget(), shown->kindBox(0));
    for (int row = 1; row <= 30; ++row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(spinUntil([&] { return shown->listBuilt(); }));
        ASSERT_EQ(QApplication::focusWidget(), shown->kindBox(row)) << "row " << row;
    }
    // The end of the list, reached by its scroll bar, is built and can be changed.
    auto *list = shown->findChild<QScrollArea *>(QStringLiteral("sectionList"));
    ASSERT_NE(list, nullptr);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_TRUE(spinUntil([&] { return shown->kindBox(79) != nullptr; })) << shown->rowsBuilt();
    chooseWithKeys(shown->kindBox(77), int(SectionKind::ignore));
    screenshot(QStringLiteral("import_markdown_long_list_end"));
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  79 chapters  0 scenes  1 ignored"));

    QPointer<MarkdownImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !guard; }));
    const std::optional<Book> book = serverBook(QStringLiteral("My Book"));
    ASSERT_TRUE(book);
    EXPECT_EQ(outline(*book), expected);

    // The tree the window shows, read anew once the import ended, holds the same book.
    const auto shownBook = [&]() -> std::optional<Book> {
        const AsyncValue<std::optional<Project>> tree = container->read(initialLoadProvider);
        if (!tree.valueOrNull() || !*tree.valueOrNull())
            return std::nullopt;
        for (const Book &held : listOf((*tree.valueOrNull())->books))
            if (held.id == book->id)
                return held;
        return std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return shownBook().has_value(); }));
    EXPECT_EQ(outline(*shownBook()), expected);
}

// A section whose scene the server would refuse to save is refused at the review, with the
// server's limit, and nothing is made; one just inside the limit passes.
TEST_F(MarkdownImport, ASectionTooLargeForOneSaveIsRefusedBeforeAnythingIsMade)
{
    QByteArray words;
    while (words.size() < (qint64(9) << 20))
        words += "The harbour froze in one night. ";
    answers->files = {writeFile(QStringLiteral("big.md"), "# Small\nA line.\n# Big\n" + words)};
    MarkdownImportDialog *shown = openDialog();
    ASSERT_NE(shown, nullptr);
    press(shown, "singleFile");
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    EXPECT_EQ(shown->pickError(), QStringLiteral("Failed to read file: The section \u201CBig\u201D is too large to save as one scene "
                                                 "(more than 8 MB); split it and import the parts."));
    screenshot(QStringLiteral("import_markdown_section_too_large"));

    words.truncate((qint64(7) << 20));
    answers->files = {writeFile(QStringLiteral("fits.md"), "# Big\n" + words)};
    press(shown, "singleFile");
    ASSERT_EQ(shown->phase(), ImportPhase::review) << shown->pickError().left(200).toStdString();
    EXPECT_FALSE(serverBook(QStringLiteral("My Book")));
}

TEST_F(MarkdownImport, EachPickReadsWhatItNames)
{
    const QString one = writeFile(QStringLiteral("one.md"), "# Start\nFirst words.\n## Later\nMore words.");
    const QString two = writeFile(QStringLiteral("two.md"), "# Heading kept\nText.");
    MarkdownImportDialog *shown = openDialog();

    // Nothing in the folder: told on the pick step.
    writeFile(QStringLiteral("empty/readme.txt"), "x");
    answers->folder = files.filePath(QStringLiteral("empty"));
    press(shown, "pickFolder");
    EXPECT_EQ(shown->pickError(), QStringLiteral("No .md files found in the selected folder."));
    answers->files = {files.filePath(QStringLiteral("gone.md"))};
    press(shown, "singleFile");
    EXPECT_TRUE(shown->pickError().startsWith(u"Failed to read file: "));
    answers->files = {one, files.filePath(QStringLiteral("gone.md"))};
    press(shown, "multipleFiles");
    EXPECT_TRUE(shown->pickError().startsWith(u"Failed to read files: "));
    answers->files = {writeFile(QStringLiteral("blank.md"), "   \n")};
    press(shown, "singleFile");
    EXPECT_EQ(shown->pickError(), QStringLiteral("No content found in the selected file(s)."));
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    screenshot(QStringLiteral("import_markdown_error"));

    // One file through "Multiple Files" is parsed with its headings.
    answers->files = {one};
    press(shown, "multipleFiles");
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    EXPECT_EQ(titles(shown), (QStringList{"Start", "Later"}));
    EXPECT_EQ(answers->opened.back().title, QStringLiteral("Select Markdown Files"));
    EXPECT_TRUE(answers->opened.back().several);
    shown->closeWith(std::nullopt);

    // Two files give one section each, titled by name.
    shown = openDialog();
    answers->files = {two, one};
    press(shown, "multipleFiles");
    EXPECT_EQ(titles(shown), (QStringList{"two", "one"}));
    shown->closeWith(std::nullopt);

    // A file from an older editor in Latin-1 keeps its accented letters.
    shown = openDialog();
    answers->files = {writeFile(QStringLiteral("latin.md"), "# Caf\xe9 \xe0 minuit\nD\xe9j\xe0 vu.")};
    press(shown, "singleFile");
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    EXPECT_EQ(titles(shown), (QStringList{u"Café à minuit"_qs}));
}

} // namespace
} // namespace brevadine::app::testing
