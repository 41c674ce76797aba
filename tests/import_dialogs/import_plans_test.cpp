// tests/import_dialogs/import_plans_test.cpp: what the sections of an import become, the notices
// that sum an import up, the Scrivener matter types and board, and the project export's name.
#include "app/export/project_export_dialog.h"
#include "app/import/import_report.h"
#include "app/import/scrivener_import.h"
#include "app/import/section_plans.h"
#include "common/json_text.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using importer::ParsedSection;
using importer::ScrivenerScene;
using importer::SectionKind;

// Reduces scenes to their titles, so that one comparison checks their number, order and naming
// together.
QStringList titlesOf(const std::vector<SceneToMake> &scenes)
{
    QStringList titles;
    for (const SceneToMake &scene : scenes)
        titles << scene.title;
    return titles;
}

TEST(SectionPlans, MarkdownSectionsSplitOnTheirRules)
{
    // Each plan stands at the index of its section, so plans[2] below belongs to "Halves". A plan
    // carries two readings of a section: ownScenes, split on the rules, and gathered, the whole
    // text as one scene.
    const std::vector<SectionPlan> plans = markdownPlans({
        ParsedSection{"0", "Three", "one\n\n---\n\ntwo\n\n---\n\nthree", SectionKind::scene},
        ParsedSection{"1", "Whole", "only text", SectionKind::chapter},
        ParsedSection{"2", "Halves", "first\n\n---\n\nsecond", SectionKind::chapter},
        ParsedSection{"3", "Empty", "", SectionKind::scene},
        ParsedSection{"4", "Heading only", "", SectionKind::chapter},
    });
    // Two rules give three parts. A split scene section numbers its own title, a section with a
    // single part keeps the plain title, and a split chapter calls its parts "Scene 1" and "Scene
    // 2".
    EXPECT_EQ(titlesOf(plans[0].ownScenes), (QStringList{"Three (1)", "Three (2)", "Three (3)"}));
    EXPECT_EQ(titlesOf(plans[1].ownScenes), QStringList{"Whole"});
    EXPECT_EQ(titlesOf(plans[2].ownScenes), (QStringList{"Scene 1", "Scene 2"}));
    // The entry names the part, not the section, and brings its own quotation marks.
    EXPECT_EQ(plans[2].ownScenes[1].failureEntry, QStringLiteral("\"Scene 2\""));
    // An empty scene section still makes one scene, with nothing saved; a chapter makes none.
    ASSERT_EQ(plans[3].ownScenes.size(), 1u);
    EXPECT_FALSE(plans[3].ownScenes[0].content);
    EXPECT_TRUE(plans[4].ownScenes.empty());
    // Gathered into "Chapter 1", a section is one scene of its whole text, rules and all.
    EXPECT_EQ(plans[0].gathered.title, QStringLiteral("Three"));
    EXPECT_EQ(plans[0].gathered.content->words, 3);   // "one two three": a rule is no word of the scene
}

TEST(SectionPlans, MarkdownCountsTheWordsTheSceneHolds)
{
    const std::optional<ImportContent> content = markdownContent(QStringLiteral("# **Bold** _move_\n\n> [link](x)  end"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->words, 4);    // "Bold move link end": the words the scene holds, the link's address not among them
    // Bold, move, link and end give 4 + 4 + 4 + 3 = 15, so the heading, emphasis and quote marks
    // are not counted either.
    EXPECT_EQ(content->chars, 15);   // no white space counted at all
    // Nothing but white space gives no content at all, rather than a content of zero words.
    EXPECT_FALSE(markdownContent(QStringLiteral("  \n ")));
    // A comment is no word of the book, though it stands in the file.
    EXPECT_EQ(markdownContent(QStringLiteral("Kept <!-- a note to self --> words"))->words, 2);
}

TEST(SectionPlans, WordChaptersHaveASceneOnlyWithWords)
{
    // Word text arrives as a JSON list of inserts. A lone line end is an insert but holds no
    // words, which is what sets bare apart from withText.
    importer::DocxSection withText{"0", "Told", R"([{"insert":"two words\n"}])", SectionKind::chapter};
    importer::DocxSection bare{"1", "Bare", R"([{"insert":"\n"}])", SectionKind::chapter};
    importer::DocxSection scene{"2", "Empty scene", R"([{"insert":"\n"}])", SectionKind::scene};
    const std::vector<SectionPlan> plans = docxPlans({withText, bare, scene});
    ASSERT_EQ(plans[0].ownScenes.size(), 1u);
    // The entry puts "(content)" after the quoted section title, where a Markdown entry is the
    // quoted title alone.
    EXPECT_EQ(plans[0].ownScenes[0].failureEntry, QStringLiteral("\"Told\" (content)"));
    EXPECT_TRUE(plans[1].ownScenes.empty());
    ASSERT_EQ(plans[2].ownScenes.size(), 1u);   // saved even when it is only a line end
    EXPECT_TRUE(plans[2].ownScenes[0].content);
}

TEST(SectionPlans, ShortCounts)
{
    // Below 1000 the number stands as it is; from 1000 it is shown in thousands with one decimal,
    // so 12345 is 12.345 thousand and reads 12.3k.
    EXPECT_EQ(shortCount(999), QStringLiteral("999"));
    EXPECT_EQ(shortCount(1000), QStringLiteral("1.0k"));
    EXPECT_EQ(shortCount(12345), QStringLiteral("12.3k"));
}

struct SummaryCase
{
    // Ends up in the test's name, so it must be unique among the cases and hold just letters,
    // digits and underscores.
    const char *name;
    int scenes;
    // The quotation marks belong to the entries; the summary joins them as they stand.
    QStringList failures;
    QString text;
    int seconds;
};

class SectionSummary : public ::testing::TestWithParam<SummaryCase> {};

// An entry in failures makes the notice a failure even when scenes were made: "one_and_one" has
// one scene and still reads "Import failed". Five failures are counted in full, but just A, B and
// C are named, with an ellipsis for the rest. A failure's duration is 8 seconds, a success's 4.
TEST_P(SectionSummary, NamesTheFirstThreeFailures)
{
    ImportReport report;
    report.bookTitle = QStringLiteral("Untitled");
    report.sceneCount = GetParam().scenes;
    report.failures = GetParam().failures;
    const Summary summary = sectionImportSummary(report);
    EXPECT_EQ(summary.text, GetParam().text);
    EXPECT_EQ(summary.duration, std::chrono::seconds(GetParam().seconds));
}

INSTANTIATE_TEST_SUITE_P(Imports, SectionSummary, ::testing::Values(
    SummaryCase{"one", 1, {}, "Imported \"Untitled\" — 1 scene.", 4},
    SummaryCase{"none", 0, {}, "Imported \"Untitled\" — 0 scenes.", 4},
    SummaryCase{"one_and_one", 1, {"\"A\""}, "Import failed — 1 section could not be saved: \"A\". Nothing was kept.", 8},
    SummaryCase{"five_failed", 2, {"\"A\"", "\"B\"", "\"C\"", "\"D\"", "\"E\""},
                "Import failed — 5 sections could not be saved: \"A\", \"B\", \"C\"…. Nothing was kept.", 8}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScrivenerSummary, CountsScenesAndExtras)
{
    // One report is changed step by step, so each expected text rests on the fields set up to that
    // point. The chapter count is not taken from the report but passed as the second argument.
    ImportReport report;
    report.bookTitle = QStringLiteral("Novel");
    report.sceneCount = 3;
    EXPECT_EQ(scrivenerImportSummary(report, 1).text, QStringLiteral("Imported \"Novel\" — 1 chapters, 3 scenes."));
    report.matterPageCount = 1;
    report.boardCreated = true;
    EXPECT_EQ(scrivenerImportSummary(report, 1).text,
              QStringLiteral("Imported \"Novel\" — 1 chapters, 3 scenes. Also imported 1 front matter page and a research board."));
    report.matterPageCount = 0;
    report.boardCreated = false;
    report.sceneCount = 6;
    // Four failures are one more than the notice names, so an ellipsis follows "c". The reason
    // below has no full stop of its own; the summary adds it.
    report.failures = {"\"a\"", "\"b\"", "\"c\"", "\"d\""};
    report.failureReason = QStringLiteral("The server is away");
    const Summary failed = scrivenerImportSummary(report, 2);
    EXPECT_EQ(failed.text, QStringLiteral("Import failed — 4 items could not be saved: \"a\", \"b\", \"c\"…. The server is away. "
                                          "Nothing was kept."));
    EXPECT_EQ(failed.duration, std::chrono::seconds(8));
    // With the reason cleared its sentence drops out, and an entry in leftBehind takes the place
    // of "Nothing was kept."
    report.failures = {"Research board"};
    report.failureReason.clear();
    report.leftBehind = {"book \"Novel\""};
    EXPECT_EQ(scrivenerImportSummary(report, 2).text,
              QStringLiteral("Import failed — 1 item could not be saved: Research board. Could not remove book \"Novel\"; delete it yourself."));
}

TEST(ImportReport, SaysWhetherWhatWasMadeWasRemoved)
{
    ImportReport report;
    EXPECT_EQ(stoppedNotice(report), QStringLiteral("Import stopped. Nothing was kept."));
    EXPECT_EQ(failedNotice(report, QStringLiteral("offline")), QStringLiteral("Import failed: offline"));   // nothing was made
    // A failure says that nothing was kept once undone is set; the stopped notice above says so
    // with undone still false.
    report.undone = true;
    EXPECT_EQ(failedNotice(report, QStringLiteral("offline")), QStringLiteral("Import failed: offline. Nothing was kept."));
    // A reason that already ends in a full stop gets no second one.
    EXPECT_EQ(failedNotice(report, QStringLiteral("Offline.")), QStringLiteral("Import failed: Offline. Nothing was kept."));
    // undone is still true here, so what was left behind outweighs it. Two entries are joined by a
    // comma and take "them".
    report.leftBehind = {"book \"B\"", "the research board \"B Research\""};
    EXPECT_EQ(stoppedNotice(report),
              QStringLiteral("Import stopped. Could not remove book \"B\", the research board \"B Research\"; delete them yourself."));
}

TEST(ScrivenerMatter, TheFirstWordATitleHoldsDecides)
{
    using T = protocol::FrontMatterPageType;
    // Case does not matter, a title with two telling words such as "Dedication and Epigraph" still
    // gets one type, and a title with no known word, such as "Map", becomes custom.
    const std::vector<std::pair<QString, T>> cases{
        {"Title Page", T::titlePage},          {"Subtitle", T::titlePage},        {"Table of Contents", T::tableOfContents},
        {"Dedication and Epigraph", T::dedication}, {"About the Author", T::aboutAuthor}, {"Map", T::custom},
        {"ACKNOWLEDGMENTS", T::acknowledgements},    {"Blank", T::blank}};
    for (const auto &[title, type] : cases)
        EXPECT_EQ(frontMatterTypeFor(title), type) << title.toStdString();
}

TEST(ScrivenerBoard, NotesFillThreeColumnsRowByRow)
{
    std::vector<ScrivenerScene> documents;
    for (int i = 0; i < 7; ++i)
        documents.push_back(ScrivenerScene{QStringLiteral("Doc %1").arg(i), R"([{"insert":"\n"}])", std::nullopt});
    // One character more than a note keeps. The \n stands in a raw string, so it reaches the JSON
    // as an escape, not as a real line break.
    documents[1].content = QString::fromStdString(R"([{"insert":")" + std::string(5001, 'x') + R"(\n"}])");
    const common::Json board = common::parseJson(researchBoardContent(documents).toStdString());
    EXPECT_TRUE(board["connections"].empty());
    // Index 6 in rows of three is row 6 / 3 = 2, column 6 % 3 = 0: the third row's first note. Its
    // document holds just a line end, so the note's content is the title alone.
    const common::Json &seventh = board["elements"][6];
    EXPECT_EQ(seventh["x"], 80);
    EXPECT_EQ(seventh["y"], 448);
    EXPECT_EQ(seventh["width"], 250);
    EXPECT_EQ(seventh["height"], 160);
    EXPECT_EQ(seventh["type"], 0);
    EXPECT_TRUE(seventh["groupId"].is_null());
    EXPECT_EQ(seventh["content"], "Doc 6");
    // The title and the blank line after it come on top of the 5000 characters kept.
    const std::string cut = board["elements"][1]["content"];
    EXPECT_EQ(QString::fromStdString(cut), QStringLiteral("Doc 1\n\n") + QString(5000, u'x') + QStringLiteral("…"));
}

TEST(ProjectExportName, KeepsAValidName)
{
    // Characters a file name may not hold are dropped, not replaced, and white space is trimmed at
    // the ends but kept inside. When nothing is left the name falls back to "Project".
    const std::vector<std::pair<QString, QString>> cases{{"Winter Book", "Winter Book.zip"},
                                                         {"A/B", "AB.zip"},
                                                         {"<>:\"/\\|?*", "Project.zip"},
                                                         {QStringLiteral("\t\u0001 "), "Project.zip"},
                                                         {"  Tidy  ", "Tidy.zip"}};
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(projectExportFileName(name), expected) << name.toStdString();
}

} // namespace
} // namespace brevadine::app
