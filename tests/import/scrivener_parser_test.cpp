// tests/import/scrivener_parser_test.cpp
#include "import/scrivener/scrivener_parser.h"

#include "import/errors.h"
#include "import/import_limits.h"
#include "tests/import/zip_fixture.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::importer {
namespace {

using testing_zip_fixture::makeZip;

// Builds small Scrivener projects, as zip packages in memory or as folders on disk, and checks how
// ScrivenerParser sorts the binder into chapters, front matter and research and joins each scene
// with its files. Binder items nest by passing one call's result as the children of another, and
// the joined items are then wrapped as the project file. A document is found through its item's
// id, so an id such as "t1" must match the folder Files/Data/t1 in the package. The helpers paste
// their arguments in without escaping.
QByteArray item(const QByteArray &type, const QByteArray &id, const QByteArray &title, const QByteArray &children = {})
{
    QByteArray xml = "<BinderItem UUID=\"" + id + "\" Type=\"" + type + "\">";
    // Null and empty differ here: a null title writes no Title element, while "" writes an empty
    // one. WalksTheBinder relies on this, as the first is read as "Untitled" and the second stays
    // empty.
    if (!title.isNull())
        xml += "<Title>" + title + "</Title>";
    // An item without children gets no Children element at all.
    if (!children.isEmpty())
        xml += "<Children>" + children + "</Children>";
    return xml + "</BinderItem>";
}

// Takes top-level items already joined into one string, so a binder with several roots is made by
// adding the results of item together.
QByteArray project(const QByteArray &binder)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ScrivenerProject><Binder>" + binder + "</Binder></ScrivenerProject>";
}

// The argument is RTF source, not plain text, so it may hold control words. It follows a closing
// brace, which means that a leading space in it counts as text. The font table is there in each
// document and its "Helvetica" must never reach a scene.
QByteArray rtf(const QByteArray &text)
{
    return "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}" + text + "}";
}

// Keeps the order of the scenes, so one comparison checks which scenes there are, how many, and
// their sequence.
std::vector<QString> sceneTitles(const std::vector<ScrivenerScene> &scenes)
{
    std::vector<QString> titles;
    for (const ScrivenerScene &scene : scenes)
        titles.push_back(scene.title);
    return titles;
}

using Titles = std::vector<QString>;

// Within the draft, a text's children follow it as scenes of the same chapter, and a folder inside
// a chapter folder is flattened into that chapter. The PDF item is dropped together with the text
// below it, and folders that hold no text anywhere make no chapter.
TEST(ScrivenerParser, WalksTheBinder)
{
    // Outside the first draft folder little is kept. A second draft, a loose text and the trash
    // are ignored. A front matter folder is recognised after trimming and without regard to case,
    // so "  Front MATTER " counts, but "Front-matter" with its hyphen does not.
    const QByteArray binder =
        item("DraftFolder", "D", "Draft",
             item("Text", "t1", "One") + item("Text", "t2", "Two", item("Text", "t2a", "Two A"))
                 + item("Folder", "f1", "Part",
                        item("Folder", "f2", "Sub", item("Text", "s1", "Deep")) + item("Text", "s2", "Shallow")
                            + item("PDF", "p", "Paper", item("Text", "hidden", "Hidden")))
                 + item("Folder", "empty", "Empty", item("Folder", "e2", "Nothing")) + item("Text", "t3", QByteArray())
                 + item("Text", "t4", ""))
        + item("DraftFolder", "D2", "Second", item("Text", "x", "Ignored"))
        + item("Folder", "fm", "  Front MATTER ", item("Folder", "a", "A", item("Text", "tp1", "Title Page")))
        + item("Folder", "fm2", "Front Matter", item("Text", "tp2", "title page") + item("Text", "ded", "Dedication"))
        + item("Folder", "no", "Front-matter", item("Text", "n", "No"))
        + item("ResearchFolder", "r", "Research", item("Text", "r1", "Notes") + item("Image", "i", "Pic"))
        + item("Text", "loose", "Outside") + item("TrashFolder", "tr", "Trash", item("Text", "old", "Old"));
    // The document s1 is listed twice, first empty and then with text, to settle which entry
    // counts. The document t2 has only a blank synopsis, and several items have no files at all.
    const QByteArray bytes = makeZip({{"Novel.scriv/", {}},
                                      {"Novel.scriv/Novel.scrivx", project(binder)},
                                      {"Novel.scriv/Files/Data/t1/content.rtf", rtf("{\\b Hello} world\\par")},
                                      {"Novel.scriv/Files/Data/t1/synopsis.txt", "  A start.\n"},
                                      {"Novel.scriv/Files/Data/t2/synopsis.txt", "   "},
                                      {"Novel.scriv/Files/Data/s1/content.rtf", ""},
                                      {"Novel.scriv/Files/Data/s1/content.rtf", rtf("Later wins")}});
    const std::optional<ScrivenerProject> parsed = ScrivenerParser::parse(bytes);
    ASSERT_TRUE(parsed);
    // With no title given, a package takes the path of its project file without the extension,
    // folder included.
    EXPECT_EQ(parsed->title, QStringLiteral("Novel.scriv/Novel"));
    ASSERT_EQ(parsed->chapters.size(), 2u);
    // Texts that lie directly in the draft are gathered under this made-up title and come first,
    // even t3 and t4, which stand after the folder "Part" in the binder.
    EXPECT_EQ(parsed->chapters[0].title, QStringLiteral("Chapter 1"));
    EXPECT_EQ(sceneTitles(parsed->chapters[0].scenes), (Titles{"One", "Two", "Two A", "Untitled", ""}));
    EXPECT_EQ(parsed->chapters[1].title, QStringLiteral("Part"));
    EXPECT_EQ(sceneTitles(parsed->chapters[1].scenes), (Titles{"Deep", "Shallow"}));
    // Both front matter folders feed one list. The second "title page" differs from the first only
    // in case and is left out as a repeat.
    EXPECT_EQ(sceneTitles(parsed->frontMatter), (Titles{"Title Page", "Dedication"}));
    // The image in the research folder is no text document, so only the notes remain.
    EXPECT_EQ(sceneTitles(parsed->research), (Titles{"Notes"}));

    const ScrivenerScene &first = parsed->chapters[0].scenes[0];
    EXPECT_EQ(first.content, QStringLiteral(R"([{"insert":"Hello","attributes":{"bold":true}},{"insert":" world"},{"insert":"\n"}])"));
    EXPECT_EQ(first.synopsis, std::optional<QString>(QStringLiteral("A start.")));
    // The delta's closing line break is not part of the plain text, which is why the count below
    // is 11: five letters, a space and five letters.
    EXPECT_EQ(first.plainText(), QStringLiteral("Hello world"));
    EXPECT_EQ(first.wordCount(), 2);
    EXPECT_EQ(first.charCount(), 11);
    // A synopsis of spaces alone counts as none, not as an empty string.
    EXPECT_FALSE(parsed->chapters[0].scenes[1].synopsis);
    // A document without a content file still becomes a scene, holding the same delta as an RTF
    // without text.
    EXPECT_EQ(parsed->chapters[0].scenes[1].content, QStringLiteral(R"([{"insert":"\n"}])"));
    // Of two entries with the same path, the later one is read.
    EXPECT_EQ(parsed->chapters[1].scenes[0].plainText(), QStringLiteral("Later wins"));
    // Five scenes in the first chapter and two in the second; the two front matter pages and the
    // research note are not counted.
    EXPECT_EQ(parsed->totalScenes(), 7);
    // Two words from "Hello world" and two from "Later wins"; the other scenes are empty.
    EXPECT_EQ(parsed->totalWords(), 4);
}

// A document's notes join its synopsis in the scene's notes; a Scrivener 2 project names its
// documents by number and keeps them side by side in Files/Docs, which once gave titles only.
TEST(ScrivenerParser, ReadsNotesAndTheOlderLayout)
{
    // Document a has text, synopsis and notes, while b has notes alone, so joining the parts is
    // tried both with and without a synopsis.
    const QByteArray current = makeZip({{"N.scriv/N.scrivx", project(item("DraftFolder", "D", "Draft", item("Text", "a", "Dock") + item("Text", "b", "Inn")))},
                                        {"N.scriv/Files/Data/a/content.rtf", rtf("Boat.\\par")},
                                        {"N.scriv/Files/Data/a/synopsis.txt", "Arrival."},
                                        {"N.scriv/Files/Data/a/notes.rtf", rtf("Check the {\\i tide} tables.\\par")},
                                        {"N.scriv/Files/Data/b/notes.rtf", rtf("Only notes.\\par")}});
    const std::optional<ScrivenerProject> parsed = ScrivenerParser::parse(current);
    ASSERT_TRUE(parsed);
    const std::vector<ScrivenerScene> &scenes = parsed->chapters.at(0).scenes;
    ASSERT_EQ(scenes.size(), 2u);
    // The synopsis comes first, then a blank line, then the notes as plain text: the italics and
    // the final line break are gone.
    EXPECT_EQ(scenes[0].sceneNotes(), std::optional<QString>(QStringLiteral("Arrival.\n\nCheck the tide tables.")));
    // With no synopsis there is no blank line in front of the notes.
    EXPECT_EQ(scenes[1].sceneNotes(), std::optional<QString>(QStringLiteral("Only notes.")));
    EXPECT_EQ(scenes[1].plainText(), QString());   // notes are no text of the book

    // Differs from item in naming the document by an "ID" attribute where the current layout has
    // "UUID".
    const auto older = [](const QByteArray &type, const QByteArray &id, const QByteArray &title, const QByteArray &children = {}) {
        return "<BinderItem ID=\"" + id + "\" Type=\"" + type + "\"><Title>" + title + "</Title>"
               + (children.isEmpty() ? QByteArray() : "<Children>" + children + "</Children>") + "</BinderItem>";
    };
    // From Files/Docs the id "../7" would lead to Files/7.rtf, a file that the package below
    // really holds, so text in that scene would show that the id had been followed.
    const QByteArray binder = older("DraftFolder", "0", "Draft",
                                    older("Folder", "4", "Harbour", older("Text", "5", "Dock") + older("Text", "6", "Inn"))
                                        + older("Text", "../7", "Escape"))
                              + older("ResearchFolder", "1", "Research", older("Text", "8", "Places"));
    // The older layout tells a document's files apart by suffix: 5.rtf, 5_synopsis.txt and
    // 5_notes.rtf. Document 6 is instead a folder, 6.rtfd, with its text in TXT.rtf.
    const QByteArray two = makeZip({{"Old.scriv/Old.scrivx", project(binder)},
                                    {"Old.scriv/Files/Docs/5.rtf", rtf("{\\b Boat} came.\\par")},
                                    {"Old.scriv/Files/Docs/5_synopsis.txt", "Arrival."},
                                    {"Old.scriv/Files/Docs/5_notes.rtf", rtf("Tide.\\par")},
                                    {"Old.scriv/Files/Docs/6.rtfd/TXT.rtf", rtf("Fire, and a picture.\\par")},
                                    {"Old.scriv/Files/Docs/8.rtf", rtf("Stone town.\\par")},
                                    {"Old.scriv/Files/7.rtf", rtf("outside.\\par")}});
    const std::optional<ScrivenerProject> old = ScrivenerParser::parse(two);
    ASSERT_TRUE(old);
    // The item "Escape" lies directly in the draft, so it makes a "Chapter 1" ahead of "Harbour",
    // although it follows that folder in the binder.
    ASSERT_EQ(old->chapters.size(), 2u);
    EXPECT_EQ(old->chapters[0].title, QStringLiteral("Chapter 1"));
    EXPECT_EQ(old->chapters[0].scenes.at(0).plainText(), QString());   // an unsafe ID reads nothing
    EXPECT_EQ(old->chapters[1].title, QStringLiteral("Harbour"));
    const std::vector<ScrivenerScene> &harbour = old->chapters[1].scenes;
    ASSERT_EQ(harbour.size(), 2u);
    EXPECT_EQ(harbour[0].content, QStringLiteral(R"([{"insert":"Boat","attributes":{"bold":true}},{"insert":" came."},{"insert":"\n"}])"));
    EXPECT_EQ(harbour[0].sceneNotes(), std::optional<QString>(QStringLiteral("Arrival.\n\nTide.")));
    // There is no 6.rtf, so this text can only have come from the TXT.rtf inside the document's
    // folder.
    EXPECT_EQ(harbour[1].plainText(), QStringLiteral("Fire, and a picture."));
    EXPECT_EQ(old->research.at(0).plainText(), QStringLiteral("Stone town."));
}

// A folder's own text is kept as a scene titled as the folder, before what the folder holds, at
// any depth; a folder whose text is blank adds none, and a chapter folder with text alone is a
// chapter.
TEST(ScrivenerParser, AFoldersOwnTextIsAScene)
{
    // "Interlude" has no children. Without its own text it would vanish, as the empty folders do
    // in WalksTheBinder.
    const QByteArray binder = item("DraftFolder", "D", "Draft",
                                   item("Folder", "part", "Part One",
                                        item("Text", "a", "Dock") + item("Folder", "sub", "Night", item("Text", "b", "Watch"))
                                            + item("Folder", "blank", "Blank", item("Text", "c", "Dawn")))
                                       + item("Folder", "alone", "Interlude"));
    const std::optional<ScrivenerProject> parsed =
        ScrivenerParser::parse(makeZip({{"P.scriv/P.scrivx", project(binder)},
                                        {"P.scriv/Files/Data/part/content.rtf", rtf("Epigraph.\\par")},
                                        {"P.scriv/Files/Data/sub/content.rtf", rtf("Darkness fell.\\par")},
                                        {"P.scriv/Files/Data/blank/content.rtf", rtf(" \\par ")},
                                        {"P.scriv/Files/Data/alone/content.rtf", rtf("Between the parts.\\par")}}));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->chapters.size(), 2u);
    EXPECT_EQ(parsed->chapters[0].title, QStringLiteral("Part One"));
    // "Night" stands after "Dock" because a folder's text takes the folder's place in the binder,
    // just before its child "Watch". The text of "Blank" is only a space and a line break, so that
    // folder adds "Dawn" and no scene of its own.
    EXPECT_EQ(sceneTitles(parsed->chapters[0].scenes), (Titles{"Part One", "Dock", "Night", "Watch", "Dawn"}));
    EXPECT_EQ(parsed->chapters[0].scenes[0].plainText(), QStringLiteral("Epigraph."));
    EXPECT_EQ(parsed->chapters[0].scenes[2].plainText(), QStringLiteral("Darkness fell."));
    EXPECT_EQ(parsed->chapters[1].title, QStringLiteral("Interlude"));
    EXPECT_EQ(sceneTitles(parsed->chapters[1].scenes), (Titles{"Interlude"}));
}

// The backup comes first in the zip but lies three folders deep, against one for the real project,
// so depth must decide and not the order of entries. The extension in capitals must be recognised
// too.
TEST(ScrivenerParser, TheShallowestProjectFileWins)
{
    // Both projects share this binder and the id "a", so only the text read, "new" or "old", tells
    // which project was chosen and that its documents were looked up beside it.
    const QByteArray binder = item("DraftFolder", "D", "Draft", item("Text", "a", "Scene"));
    const QByteArray bytes = makeZip({{"Book.scriv/Backups/Old.scriv/Old.scrivx", project(binder)},
                                      {"Book.scriv/Backups/Old.scriv/Files/Data/a/content.rtf", rtf("old")},
                                      {"Book.scriv/Book.SCRIVX", project(binder)},
                                      {"Book.scriv/Files/Data/a/content.rtf", rtf("new")}});
    // A title passed in replaces the one that would be taken from the project file's path.
    const std::optional<ScrivenerProject> parsed = ScrivenerParser::parse(bytes, QStringLiteral("Given"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->title, QStringLiteral("Given"));
    EXPECT_EQ(parsed->chapters.at(0).scenes.at(0).plainText(), QStringLiteral("new"));
}

// A package that can be opened but offers no scenes for the draft gives an empty optional, not an
// exception; the caller has to handle both outcomes.
TEST(ScrivenerParser, NothingImportableGivesNone)
{
    // Research alone does not make a project importable, even when it holds a document.
    const QByteArray noDraft = project(item("ResearchFolder", "r", "Research", item("Text", "a", "Notes")));
    const QByteArray emptyDraft = project(item("DraftFolder", "d", "Draft", item("Folder", "f", "Empty")));
    // The other packages hold no project file, a binder that is never closed, a project without a
    // binder, and a folder entry whose name merely ends like a project file.
    for (const QByteArray &bytes : {makeZip({{"a.txt", "x"}}), makeZip({{"p.scrivx", "<Binder>"}}),
                                    makeZip({{"p.scrivx", "<Project/>"}}), makeZip({{"p.scrivx", noDraft}}),
                                    makeZip({{"p.scrivx", emptyDraft}}), makeZip({{"p.scrivx/", {}}})})
        EXPECT_FALSE(ScrivenerParser::parse(bytes));
}

TEST(ScrivenerParser, DamagedInputIsAnError)
{
    // Bytes that are no archive throw, unlike a readable archive with nothing in it to import.
    EXPECT_THROW((void)ScrivenerParser::parse("not a zip"), ImportError);
    const QByteArray binder = project(item("DraftFolder", "d", "Draft", item("Text", "a", "A")));
    // The code 99999999 is beyond Unicode's last code point. The converter's error must reach the
    // caller and end the import, not leave a scene silently empty. The project file is at the top
    // of the archive, so the document's path has no folder before Files.
    const QByteArray badRtf = makeZip({{"p.scrivx", binder}, {"Files/Data/a/content.rtf", "{\\u99999999?}"}});
    EXPECT_THROW((void)ScrivenerParser::parse(badRtf), RangeError);
}

// A small package whose binder names thousands of documents, or one large document thousands of
// times, is refused while it is read, as the other readers refuse too many sections.
TEST(ScrivenerParser, APackageNamingTooMuchIsRefusedWhileItIsRead)
{
    // Returns the message of the refusal so that the tests can tell one limit from another. Only
    // ImportError is caught; an exception unrelated to it would leave the lambda and fail the
    // test.
    const auto messageOf = [](const QByteArray &zip) {
        try {
            (void)ScrivenerParser::parse(zip);
        } catch (const ImportError &error) {
            return error.message();
        }
        // Reached only when the package was accepted, in which case the empty result matches
        // neither expected message.
        return QString();
    };
    QByteArray many;
    // The ids all differ and the package holds no documents, so the number of items alone must
    // cause the refusal.
    for (int i = 0; i < 5001; ++i)
        many += item("Text", "s" + QByteArray::number(i), "Scene");
    EXPECT_EQ(messageOf(makeZip({{"p.scrivx", project(item("DraftFolder", "d", "Draft", many))}})), tooManySectionsMessage());

    // All 700 items name the same document. At 200 KiB a reading that is 140000 KiB, above the
    // 131072 KiB in 128 MB; the limit is passed at the 656th reading.
    QByteArray again;
    for (int i = 0; i < 700; ++i)
        again += item("Text", "a", "Scene");
    const QByteArray large = rtf(QByteArray(200 * 1024, 'w'));
    const QByteArray bomb = makeZip({{"p.scrivx", project(item("DraftFolder", "d", "Draft", again))}, {"Files/Data/a/content.rtf", large}});
    // The document is stored once, so the package stays under 1 MiB. Its own size therefore gives
    // no warning, and the total has to be counted for each item that reads the document.
    EXPECT_LT(bomb.size(), 1 << 20);
    EXPECT_EQ(messageOf(bomb), QStringLiteral("The project's documents are too large to import together (more than 128 MB)."));
}

TEST(ScrivenerParser, ReadsAFolderAndNeverLeavesIt)
{
    // The folder and all that the test writes in it are removed when this object goes out of
    // scope.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir root(temp.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("My Book.scriv/Files/Data/a")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Files/Data/secret")));
    // The file is closed, and so flushed, when the lambda returns, before the parser looks at it.
    // Opening does not create folders, so mkpath has to come first. An existing file is truncated,
    // which lets the project file be replaced further down. A failed ASSERT_TRUE in here leaves
    // only the lambda, not the test.
    const auto write = [&](const QString &path, const QByteArray &bytes) {
        QFile file(root.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray binder = project(item("DraftFolder", "d", "Draft",
                                           item("Text", "a", "A") + item("Text", "../../Files/Data/secret", "Escape")));
    write(QStringLiteral("My Book.scriv/p.scrivx"), binder);
    write(QStringLiteral("My Book.scriv/Files/Data/a/content.rtf"), rtf("text"));
    write(QStringLiteral("Files/Data/secret/content.rtf"), rtf("secret"));

    const std::optional<ScrivenerProject> parsed = ScrivenerParser::parseDirectory(root.filePath(QStringLiteral("My Book.scriv")));
    ASSERT_TRUE(parsed);
    // A folder's title comes from the folder's name without its extension, not from the project
    // file, which is called p.scrivx here.
    EXPECT_EQ(parsed->title, QStringLiteral("My Book"));
    ASSERT_EQ(parsed->chapters.at(0).scenes.size(), 2u);
    EXPECT_EQ(parsed->chapters[0].scenes[0].plainText(), QStringLiteral("text"));
    // The item whose id is a path is still listed as a scene, but with no text.
    EXPECT_EQ(parsed->chapters[0].scenes[1].plainText(), QString());

    // The folder that holds the package: the package inside is found and read whole.
    const std::optional<ScrivenerProject> outer = ScrivenerParser::parseDirectory(temp.path());
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->title, QStringLiteral("My Book"));
    EXPECT_EQ(outer->chapters.at(0).scenes.at(0).plainText(), QStringLiteral("text"));
    const QDir empty(root.filePath(QStringLiteral("empty")));
    // Creates the folder that the QDir above already names; a QDir is only a path and need not
    // exist when it is made. With no project file in it or below it, the result is none.
    ASSERT_TRUE(root.mkpath(QStringLiteral("empty/sub")));
    EXPECT_FALSE(ScrivenerParser::parseDirectory(empty.path()));

    // A document that is a link to a file outside the project is not read.
    ASSERT_TRUE(root.mkpath(QStringLiteral("My Book.scriv/Files/Data/b")));
    // The link bears the very name under which document b's text is looked for, so the only thing
    // that sets it apart is that its target lies outside the project.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Files/Data/secret/content.rtf")),
                            root.filePath(QStringLiteral("My Book.scriv/Files/Data/b/content.rtf"))));
    // Replaces the first binder, so the linked document is now the only scene.
    write(QStringLiteral("My Book.scriv/p.scrivx"), project(item("DraftFolder", "d", "Draft", item("Text", "b", "Linked"))));
    const std::optional<ScrivenerProject> linked = ScrivenerParser::parseDirectory(root.filePath(QStringLiteral("My Book.scriv")));
    ASSERT_TRUE(linked);
    // The scene remains with empty text, and the import itself does not fail.
    EXPECT_EQ(linked->chapters.at(0).scenes.at(0).plainText(), QString());

    // A folder that does not exist gives none, like a folder without a project.
    EXPECT_FALSE(ScrivenerParser::parseDirectory(root.filePath(QStringLiteral("missing"))));
    // The bytes 0xFF and 0xFE never occur in UTF-8, so the project file cannot be decoded. That is
    // an error, whereas the unclosed binder in NothingImportableGivesNone merely gives none.
    write(QStringLiteral("My Book.scriv/p.scrivx"), "<Binder>\xff\xfe</Binder>");
    EXPECT_THROW((void)ScrivenerParser::parseDirectory(root.filePath(QStringLiteral("My Book.scriv"))), ImportError);
}

} // namespace
} // namespace brevadine::importer
