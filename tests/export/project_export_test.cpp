// tests/export/project_export_test.cpp: a whole project as one ZIP of Markdown and Mermaid files.
#include "export/project/project_export.h"

#include "tests/export/zip_reading.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::exporter {
namespace {

using protocol::Uuid;
using testing_zip::readZip;

// Pads n with zeros to twelve decimal digits, so id(10) ends in 000000000010. The same number
// gives the same id on every call, which lets parents, folders and scene contents refer to a
// record by number alone.
Uuid id(int n)
{
    return Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Sets no text: a scene's content is looked up in sceneContents by id, so a test that wants text
// must insert it there under the same number.
protocol::Scene scene(int n, const char *title, qint64 sortOrder)
{
    protocol::Scene s;
    s.id = id(n);
    s.title = QString::fromUtf8(title);
    s.sortOrder = sortOrder;
    return s;
}

// An empty scene list is not assigned, which leaves the field in its default state and so covers a
// chapter that was given no scenes.
protocol::Chapter chapter(const char *title, qint64 sortOrder, std::vector<protocol::Scene> scenes = {})
{
    protocol::Chapter c;
    c.title = QString::fromUtf8(title);
    c.sortOrder = sortOrder;
    if (!scenes.empty())
        c.scenes = protocol::RecordList<protocol::Scene>(std::move(scenes));
    return c;
}

// Unlike chapters and books, a draft gets its list even when it is empty, so "draft 1" in the
// fixture has a chapter list with nothing in it.
protocol::Draft draft(const char *name, std::vector<protocol::Chapter> chapters)
{
    protocol::Draft d;
    d.name = QString::fromUtf8(name);
    d.chapters = protocol::RecordList<protocol::Chapter>(std::move(chapters));
    return d;
}

protocol::Book book(const char *title, qint64 sortOrder, std::vector<protocol::Draft> drafts)
{
    protocol::Book b;
    b.title = QString::fromUtf8(title);
    b.sortOrder = sortOrder;
    if (!drafts.empty())
        b.drafts = protocol::RecordList<protocol::Draft>(std::move(drafts));
    return b;
}

// The parent is taken as given and need not exist; std::nullopt puts the node at the top level of
// World.
protocol::WorldNode node(int n, const char *name, protocol::WorldNodeType type, std::optional<Uuid> parent, qint64 sortOrder)
{
    protocol::WorldNode w;
    w.id = id(n);
    w.name = QString::fromUtf8(name);
    w.type = type;
    w.parentId = parent;
    w.sortOrder = sortOrder;
    return w;
}

// The category decides under which planning directory the folder can appear. The parent refers to
// another folder by id and is not checked here.
protocol::PlanningFolder folder(int n, const char *name, protocol::PlanningCategory category, std::optional<Uuid> parent = std::nullopt)
{
    protocol::PlanningFolder f;
    f.id = id(n);
    f.name = QString::fromUtf8(name);
    f.category = category;
    f.parentId = parent;
    return f;
}

// Works for any record with a name and a folderId, which the planning kinds below share. Without a
// folder the item goes directly into the directory of its kind.
template<typename Item>
Item item(const char *name, std::optional<Uuid> folderId = std::nullopt)
{
    Item i;
    i.name = QString::fromUtf8(name);
    i.folderId = folderId;
    return i;
}

// One of every kind, with the names that collide, escape or lead nowhere.
ProjectExportInput fixtureProject()
{
    using protocol::PlanningCategory;
    using protocol::WorldNodeType;
    ProjectExportInput input;
    // The colon cannot stay in a Windows file name and is removed for the root directory, while
    // the ampersand stays: "Sea & Sky Saga".
    input.project.name = QStringLiteral("Sea & Sky: Saga");
    // Books and chapters are listed against their sortOrder to prove the sorting. The slash in
    // "First/Part" would open another directory if it were kept, and the dots at the end of "The
    // End..." are cut from the file name. "draft 1" differs from "Draft 1" only in case but has no
    // chapters, so it adds no entry, and neither does "Shelved", which has no drafts.
    input.project.books = protocol::RecordList<protocol::Book>({
        book("Second", 2, {draft("Main", {chapter("Only", 1)})}),
        book("First/Part", 1, {draft("Draft 1", {chapter("Arrival", 2, {scene(1, "Dock", 1), scene(2, "Inn", 2)}),
                                                 chapter("Chapter 1: The End...", 1, {scene(3, "Start", 1)})}),
                               draft("draft 1", {})}),
        book("Shelved", 3, {}),
    });
    // Scene 1 is stored as a Delta list and scene 3 as plain text that merely starts with a
    // bracket. Scene 2 has no entry at all, which must still give its heading.
    input.sceneContents.insert(id(1), QStringLiteral(R"([{"insert":"Rain.\n"}])"));
    input.sceneContents.insert(id(3), QStringLiteral("  [Draft] plain text\nkept  "));

    // Ann is a character with a child, so she needs both a file and a directory of the same name.
    // Folder nodes give no file, and "Empty" leaves no trace. Node 15 names parent 99, which does
    // not exist, so neither it nor node 16 below it is reached from the top. CON is a reserved
    // device name on Windows and gets an underscore in front.
    input.worldNodes = {
        node(10, "People", WorldNodeType::folder, std::nullopt, 0),
        node(11, "Ann", WorldNodeType::character, id(10), 0),
        node(12, "Ann's Cat", WorldNodeType::species, id(11), 0),
        node(13, "Harbor", WorldNodeType::location, std::nullopt, 1),
        node(14, "Empty", WorldNodeType::folder, std::nullopt, 2),
        node(15, "Orphan", WorldNodeType::location, id(99), 0),
        node(16, "Below orphan", WorldNodeType::location, id(15), 0),
        node(17, "CON", WorldNodeType::location, std::nullopt, 3),
    };

    // The folder "plan" collides with the mind map "Plan" once case is ignored, as it is on many
    // file systems. The item keeps its name and the folder becomes "plan (2)". "Unused" holds
    // nothing and is not written.
    input.planningFolders = {
        folder(20, "plan", PlanningCategory::mindMap),
        folder(21, "Sub", PlanningCategory::mindMap, id(20)),
        folder(22, "Eras", PlanningCategory::timeline),
        folder(23, "Ideas", PlanningCategory::note),
        folder(24, "Unused", PlanningCategory::plot),
    };
    // "Lost" points at a timeline folder and "Ghost" at folder 98, which does not exist. Neither
    // is found while walking the mind map folders, so neither is in the expected list.
    input.mindMaps = {item<protocol::MindMap>("Zeta", id(20)), item<protocol::MindMap>("Plan"),
                      item<protocol::MindMap>("Other", id(21)), item<protocol::MindMap>("Lost", id(22)),
                      item<protocol::MindMap>("Ghost", id(98))};
    input.timelines = {item<protocol::Timeline>("Ages", id(22))};
    input.researchBoards = {item<protocol::ResearchBoard>("Board")};
    input.plots = {item<protocol::Plot>("Main Plot")};
    // The two loose notes are given in reverse, so their expected order proves sorting by name.
    input.notes = {item<protocol::Note>("b note"), item<protocol::Note>("A note"), item<protocol::Note>("Inside", id(23))};
    return input;
}

// Keeps the order of the archive, so comparing against a list checks the sequence of entries as
// well as their names.
QStringList names(const std::vector<testing_zip::ReadEntry> &entries)
{
    QStringList list;
    for (const testing_zip::ReadEntry &entry : entries)
        list << entry.name;
    return list;
}

// A missing entry is reported as a failure but does not stop the test. ASSERT macros cannot be
// used here because the function returns a value.
QString contentOf(const std::vector<testing_zip::ReadEntry> &entries, const QString &name)
{
    for (const testing_zip::ReadEntry &entry : entries) {
        if (entry.name == name)
            return QString::fromUtf8(entry.content);
    }
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {};
}

TEST(ProjectExport, EveryKindInItsPlaceAndOrder)
{
    const std::vector<testing_zip::ReadEntry> entries = readZip(ProjectExportGenerator::generate(fixtureProject()));
    const QString root = QStringLiteral("Sea & Sky Saga/");
    // Expected order: books by sortOrder, then world nodes by sortOrder with a node's file before
    // its children, then the planning kinds. Within a planning directory loose items come before
    // folders, so Plan.mmd precedes "plan (2)", and Zeta precedes the subfolder Sub.
    QStringList expected{
        "Books/01 - First Part/Draft 1/01 - Chapter 1 The End.md",
        "Books/01 - First Part/Draft 1/02 - Arrival.md",
        "Books/02 - Second/Main/01 - Only.md",
        "World/People/Ann.md",
        "World/People/Ann/Ann's Cat.md",
        "World/Harbor.md",
        "World/_CON.md",
        "Planning/Mind Maps/Plan.mmd",
        "Planning/Mind Maps/plan (2)/Zeta.mmd",
        "Planning/Mind Maps/plan (2)/Sub/Other.mmd",
        "Planning/Timelines/Eras/Ages.mmd",
        "Planning/Research Boards/Board.mmd",
        "Planning/Plots/Main Plot.md",
        "Planning/Notes/A note.md",
        "Planning/Notes/b note.md",
        "Planning/Notes/Ideas/Inside.md",
    };
    for (QString &name : expected)
        name.prepend(root);
    EXPECT_EQ(names(entries), expected);
}

TEST(ProjectExport, ChaptersCarryTheirScenesAndPlainTextPassesThrough)
{
    const std::vector<testing_zip::ReadEntry> entries = readZip(ProjectExportGenerator::generate(fixtureProject()));
    // Scenes are parted by a rule, and there is none after the last. Inn has no stored content, so
    // the file ends right after its heading.
    EXPECT_EQ(contentOf(entries, QStringLiteral("Sea & Sky Saga/Books/01 - First Part/Draft 1/02 - Arrival.md")),
              QStringLiteral("# Arrival\n\n## Dock\n\nRain.\n\n---\n\n## Inn\n"));
    // The heading keeps the colon and the dots that the file name lost, since only paths are
    // cleaned. The plain text loses its outer spaces but keeps the line break inside.
    EXPECT_EQ(contentOf(entries, QStringLiteral("Sea & Sky Saga/Books/01 - First Part/Draft 1/01 - Chapter 1 The End.md")),
              QStringLiteral("# Chapter 1: The End...\n\n## Start\n\n[Draft] plain text\nkept\n"));
    EXPECT_EQ(contentOf(entries, QStringLiteral("Sea & Sky Saga/Books/02 - Second/Main/01 - Only.md")), QStringLiteral("# Only\n"));
    EXPECT_EQ(contentOf(entries, QStringLiteral("Sea & Sky Saga/Planning/Mind Maps/Plan.mmd")),
              QStringLiteral("%% Plan\nflowchart TD\n  n0[\"Plan\"]\n"));
}

TEST(ProjectExport, PhasesAreToldInOrder)
{
    QStringList phases;
    (void)ProjectExportGenerator::generate(fixtureProject(), [&phases](const QString &phase) { phases << phase; });
    // Comparing the whole list also catches a phase that is reported twice or left out. The texts
    // end in the single ellipsis character, not in three dots.
    EXPECT_EQ(phases, (QStringList{QStringLiteral("Writing books…"), QStringLiteral("Writing world building…"),
                                   QStringLiteral("Writing planning…")}));
}

TEST(ProjectExport, EmptyProjectGivesOnlyTheReadme)
{
    ProjectExportInput input;
    // No character of this name can stay in a path, so the root directory falls back to "Project";
    // the heading inside the README still shows the name as stored.
    input.project.name = QStringLiteral("?*:");
    // A planning folder and a world folder exist, but neither leads to a file, so the project
    // counts as empty and the README is written in their place.
    input.planningFolders = {folder(1, "Folder without items", protocol::PlanningCategory::note)};
    input.worldNodes = {node(2, "Lonely folder", protocol::WorldNodeType::folder, std::nullopt, 0)};
    const std::vector<testing_zip::ReadEntry> entries = readZip(ProjectExportGenerator::generate(input));
    ASSERT_EQ(names(entries), QStringList{QStringLiteral("Project/README.md")});
    EXPECT_EQ(QString::fromUtf8(entries[0].content), QStringLiteral("# ?*:\n\nThis project has no content to export yet.\n"));
}

TEST(ProjectExport, RepeatedIdsIntoACycleAreWrittenOnce)
{
    ProjectExportInput input;
    input.project.name = QStringLiteral("Loop");
    protocol::WorldNode top = node(1, "Top", protocol::WorldNodeType::character, std::nullopt, 0);
    // Looking up the children of id 1 finds this node, whose own id is 1 again, so a walk without
    // a record of what it has visited would not end.
    protocol::WorldNode again = node(1, "Again", protocol::WorldNodeType::character, id(1), 0);   // its own parent's id
    input.worldNodes = {top, again};
    // The same trap with folders: G has id 5 and names 5 as its parent.
    input.planningFolders = {folder(5, "F", protocol::PlanningCategory::note), folder(5, "G", protocol::PlanningCategory::note, id(5))};
    input.notes = {item<protocol::Note>("N", id(5))};
    const std::vector<testing_zip::ReadEntry> entries = readZip(ProjectExportGenerator::generate(input));
    // The walk stops after Again and after G. The note belongs to id 5, which both folders carry,
    // so it is written under each of them; writing once applies to the nodes and folders, not to
    // the items inside.
    EXPECT_EQ(names(entries), (QStringList{QStringLiteral("Loop/World/Top.md"), QStringLiteral("Loop/World/Top/Again.md"),
                                           QStringLiteral("Loop/Planning/Notes/F/N.md"), QStringLiteral("Loop/Planning/Notes/F/G/N.md")}));
}

TEST(ProjectExport, ArchiveTestsCleanWithUnzip)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // A missing tool fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    ASSERT_FALSE(unzip.isEmpty()) << "unzip is installed by scripts/setup";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ProjectExportGenerator::generate(fixtureProject()));
    // Closing flushes buffered bytes to disk; otherwise unzip could read a truncated archive.
    file.close();
    QProcess process;
    // With -t unzip reads the entries and checks their checksums without extracting anything,
    // which gives a second opinion besides the readZip helper.
    process.start(unzip, {QStringLiteral("-t"), path});
    // Also false if the process could not start. The limit of ten seconds keeps a hanging unzip
    // from blocking the run.
    ASSERT_TRUE(process.waitForFinished(10000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("No errors detected"))) << output.toStdString();
}

} // namespace
} // namespace brevadine::exporter
