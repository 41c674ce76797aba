// tests/board/board_rules_test.cpp: what the corkboard and the plot grid compute from their
// lists: status labels and colours, manuscript order, chapter counts, the cell index and the
// threads' colours.
#include "app/plot_grid/board_rules.h"
#include "app/plot_grid/scene_status.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace protocol;

// One status text as a scene stores it, with the label and the colour the board must derive from
// it. The colour is a QRgb, 0xAARRGGBB, so the leading FF in the cases below also asserts full
// opacity.
struct StatusCase
{
    const char *name;
    QString stored;
    QString label;
    QRgb color;
};

class SceneStatusShown : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SceneStatusShown, ReadsAsTheBoardOffersIt)
{
    // Label and colour are checked apart because they fall back differently: an unknown status
    // keeps its own text as the label but takes the colour of "outline".
    EXPECT_EQ(sceneStatusLabel(GetParam().stored), GetParam().label);
    EXPECT_EQ(sceneStatusColor(GetParam().stored).rgba(), GetParam().color);
}

// An empty status reads as "Outline". An unknown one only has its first letter raised, so
// "in_progress" becomes "In_progress". "Final" shows the same label as "final" yet gets 0xFF9698B4
// instead of 0xFF5C8A64, because the lookup is case-sensitive. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statuses, SceneStatusShown, ::testing::Values(
    StatusCase{"outline", "outline", "Outline", 0xFF9698B4},
    StatusCase{"draft", "draft", "Draft", 0xFFB88A3B},
    StatusCase{"revised", "revised", "Revised", 0xFF3B82F6},
    StatusCase{"final", "final", "Final", 0xFF5C8A64},
    StatusCase{"empty", "", "Outline", 0xFF9698B4},
    StatusCase{"in_progress", "in_progress", "In_progress", 0xFF9698B4},
    StatusCase{"rest_kept_as_stored", "reVISED", "ReVISED", 0xFF9698B4},   // not "Revised": the table matches exactly
    StatusCase{"already_capital", "Final", "Final", 0xFF9698B4}),
    [](const auto &info) { return std::string(info.param.name); });

// Sets no id, so the tests tell these scenes apart by title alone.
Scene sceneOf(const char *title, qint64 sortOrder, qint64 words = 0)
{
    return Scene{.title = QString::fromLatin1(title), .sortOrder = sortOrder, .wordCount = words};
}

// Passing std::nullopt makes a chapter that carries no scene list at all, which is distinct from
// one with an empty list; the tests below cover both.
Chapter chapterOf(const char *title, qint64 sortOrder, std::optional<RecordList<Scene>> scenes)
{
    return Chapter{.title = QString::fromLatin1(title), .sortOrder = sortOrder, .scenes = std::move(scenes)};
}

TEST(BoardOrder, ChaptersThenScenesGoBySortOrder)
{
    // Chapters and scenes are both listed out of order, so a result that kept the list order would
    // fail. By sortOrder the chapters go Z, Y, X: Z adds no column, Y gives D (0) then C (1), and
    // X gives B (1) then A (2).
    const RecordList<Chapter> chapters{chapterOf("X", 2, RecordList<Scene>{sceneOf("A", 2), sceneOf("B", 1)}),
                                       chapterOf("Y", 1, RecordList<Scene>{sceneOf("C", 1), sceneOf("D", 0)}),
                                       chapterOf("Z", 0, std::nullopt)};
    std::vector<QString> titles;
    std::vector<QString> chapterTitles;
    for (const PlotGridColumn &column : orderedSceneColumns(chapters)) {
        titles.push_back(column.scene.title);
        chapterTitles.push_back(column.chapterTitle);
    }
    EXPECT_EQ(titles, (std::vector<QString>{"D", "C", "B", "A"}));
    EXPECT_EQ(chapterTitles, (std::vector<QString>{"Y", "Y", "X", "X"}));

    std::vector<QString> onBoard;
    for (const Scene &scene : scenesInOrder(chapterOf("W", 0, RecordList<Scene>{sceneOf("3", 3), sceneOf("1", 1), sceneOf("2", 2)})))
        onBoard.push_back(scene.title);
    EXPECT_EQ(onBoard, (std::vector<QString>{"1", "2", "3"}));
    EXPECT_TRUE(scenesInOrder(chapterOf("Z", 0, std::nullopt)).empty());
}

TEST(BoardOrder, AChaptersSummaryCountsItsScenesAndWords)
{
    EXPECT_EQ(chapterSummaryText(chapterOf("Z", 0, std::nullopt)), QStringLiteral("0 scenes · 0 words"));
    EXPECT_EQ(chapterSummaryText(chapterOf("Z", 0, RecordList<Scene>{})), QStringLiteral("0 scenes · 0 words"));
    EXPECT_EQ(chapterSummaryText(chapterOf("One", 0, RecordList<Scene>{sceneOf("A", 0, 1200)})), QStringLiteral("1 scene · 1200 words"));
    // Word counts are summed, 1500 + 20000 = 21500, and written without a thousands separator.
    EXPECT_EQ(chapterSummaryText(chapterOf("Two", 0, RecordList<Scene>{sceneOf("A", 0, 1500), sceneOf("B", 1, 20000)})),
              QStringLiteral("2 scenes · 21500 words"));
}

TEST(PlotCells, TheLaterOfTwoCellsAtOnePlaceWins)
{
    const Uuid thread = Uuid::random();
    const Uuid scene = Uuid::random();
    const Uuid other = Uuid::random();
    // The first and third cells share thread and scene, so three cells leave two entries and the
    // later note replaces the earlier. The middle one differs only in its scene, which shows that
    // the thread alone does not identify a cell.
    const PlotCellIndex index = indexPlotCells(RecordList<PlotThreadCell>{
        PlotThreadCell{.threadId = thread, .sceneId = scene, .note = QStringLiteral("first")},
        PlotThreadCell{.threadId = thread, .sceneId = other, .note = QStringLiteral("elsewhere")},
        PlotThreadCell{.threadId = thread, .sceneId = scene, .note = QStringLiteral("second")}});
    EXPECT_EQ(index.size(), 2);
    EXPECT_EQ(index.value(plotCellKey(thread, scene)).note, QStringLiteral("second"));
    EXPECT_EQ(plotCellKey(thread, scene), thread.toString() + u'|' + scene.toString());
}

// There are eight colours and the index wraps round: 8 gives the colour of 0 again, and 13 gives
// that of 5.
TEST(PlotThreadColours, NewThreadsTakeTheColoursInTurn)
{
    EXPECT_EQ(newThreadColor(0), QStringLiteral("#8E6DAD"));
    EXPECT_EQ(newThreadColor(3), QStringLiteral("#C6893F"));
    EXPECT_EQ(newThreadColor(7), QStringLiteral("#7E8A3C"));
    EXPECT_EQ(newThreadColor(8), QStringLiteral("#8E6DAD"));
    EXPECT_EQ(newThreadColor(13), QStringLiteral("#5BA6A6"));
}

struct ColourCase
{
    const char *name;
    std::optional<QString> text;
    std::optional<QRgb> expected;
};

class ThreadColourText : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ThreadColourText, ReadsOnlyTheTwoHexadecimalForms)
{
    const std::optional<QColor> color = parseThreadColor(GetParam().text);
    // Ends the case on a mismatch, so the expected value below is dereferenced only when it
    // exists.
    ASSERT_EQ(color.has_value(), GetParam().expected.has_value());
    if (color)
        EXPECT_EQ(color->rgba(), *GetParam().expected);
}

// Six digits are read as opaque, eight as alpha first: "#804E86C6" has alpha 0x80. The hash is
// optional and outer spaces are dropped. "#abc" and "red" are refused although QColor itself can
// read them. "+FFFFFFF" and "0x123456" are eight characters long, so a length check would let them
// through, and Qt's base-16 number parsing accepts a sign or a 0x prefix; each character has to be
// a hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(Texts, ThreadColourText, ::testing::Values(
    ColourCase{"lower_case", QStringLiteral("#c25b5b"), 0xFFC25B5B},
    ColourCase{"no_hash_and_spaces", QStringLiteral("  4E86C6 "), 0xFF4E86C6},
    ColourCase{"half_opaque", QStringLiteral("#804E86C6"), 0x804E86C6},
    ColourCase{"three_digits", QStringLiteral("#abc"), std::nullopt},
    ColourCase{"a_name", QStringLiteral("red"), std::nullopt},
    ColourCase{"not_hexadecimal", QStringLiteral("#GG0000"), std::nullopt},
    ColourCase{"a_sign", QStringLiteral("+FFFFFFF"), std::nullopt},
    ColourCase{"a_prefix", QStringLiteral("0x123456"), std::nullopt},
    ColourCase{"absent", std::nullopt, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
