// tests/workspace/plot_structure_test.cpp: the pure pieces of the plot editor: chapters grouped
// into acts by label or by the template's split, the status colours and labels, the compact
// counts, the stored template and view names, and the figures of the statistics strip.
#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/theme/brevadine_colors.h"
#include "app/plot/plot_outline.h"
#include "app/plot/plot_structure.h"
#include "app/plot/plotting_editor.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;
using protocol::PlotChapter;
using protocol::PlotScene;

// A nullopt entry makes a chapter with no actLabel, while an empty QString makes one whose label
// is present but blank; the grouping cases use both.
std::vector<PlotChapter> chapters(std::initializer_list<std::optional<QString>> labels)
{
    std::vector<PlotChapter> made;
    int n = 0;
    // Braced initialisers run left to right, so the ++n in the title is done before chapterNumber
    // and sortOrder read n: the first chapter is C1 with 1 and 1. Moving the increment to a later
    // field would put titles and numbers out of step.
    for (const std::optional<QString> &label : labels)
        made.push_back(PlotChapter{.title = QStringLiteral("C%1").arg(++n), .chapterNumber = n, .sortOrder = n, .actLabel = label});
    return made;
}

// Leaves actLabel unset on every chapter, so the grouping has only the template to go by.
std::vector<PlotChapter> unlabelled(int n)
{
    std::vector<PlotChapter> made;
    for (int i = 1; i <= n; ++i)
        made.push_back(PlotChapter{.title = QStringLiteral("C%1").arg(i), .chapterNumber = i, .sortOrder = i});
    return made;
}

// Each group as "label:title title".
QStringList shape(const std::vector<ActGroup> &groups)
{
    QStringList shown;
    for (const ActGroup &group : groups) {
        QStringList titles;
        for (const PlotChapter &chapter : group.chapters)
            titles << chapter.title;
        shown << group.label + u':' + titles.join(u' ');
    }
    return shown;
}

struct ActCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char *name;
    std::vector<PlotChapter> chapters;
    StructureTemplate structure;
    QStringList expected;
};

class ActGrouping : public ::testing::TestWithParam<ActCase> {};

TEST_P(ActGrouping, CutsOrGroupsAsTheTemplateAndLabelsSay)
{
    EXPECT_EQ(shape(groupIntoActs(GetParam().chapters, GetParam().structure)), GetParam().expected);
}

// Template splits fit rounded cuts: five chapters in three acts cut at 1.25 and 3.75, rounded to 1
// and 4, giving C1, C2 to C4 and C5. Two chapters in quarters cut at 0.5, 1 and 1.5, rounded to 1,
// 1 and 2, so the second and fourth acts stay empty but are listed. No chapters at all gives no
// groups. A single non-empty label is enough to set the template aside: groups then follow first
// appearance, and chapters without a label go under "Unassigned".
INSTANTIATE_TEST_SUITE_P(
    Cases, ActGrouping,
    ::testing::Values(
        ActCase{"no_chapters", {}, StructureTemplate::threeAct, {}},
        ActCase{"three_act_five", unlabelled(5), StructureTemplate::threeAct, {"Act I:C1", "Act II:C2 C3 C4", "Act III:C5"}},
        ActCase{"three_act_one_keeps_empty_acts", unlabelled(1), StructureTemplate::threeAct, {"Act I:", "Act II:C1", "Act III:"}},
        ActCase{"save_the_cat_four", unlabelled(4), StructureTemplate::saveTheCat, {"Act I:C1", "Act IIA:C2", "Act IIB:C3", "Act III:C4"}},
        ActCase{"save_the_cat_two_rounds_halves_up", unlabelled(2), StructureTemplate::saveTheCat,
                {"Act I:C1", "Act IIA:", "Act IIB:C2", "Act III:"}},
        ActCase{"heros_journey_six", unlabelled(6), StructureTemplate::herosJourney,
                {"Departure:C1 C2", "Initiation:C3 C4", "Return:C5 C6"}},
        ActCase{"heros_journey_three_is_not_thirds", unlabelled(3), StructureTemplate::herosJourney,
                {"Departure:C1", "Initiation:C2", "Return:C3"}},
        ActCase{"custom_one_group", unlabelled(3), StructureTemplate::custom, {"All Chapters:C1 C2 C3"}},
        ActCase{"labels_in_first_appearance_order", chapters({QStringLiteral("Act II"), std::nullopt, QStringLiteral("Act I")}),
                StructureTemplate::herosJourney, {"Act II:C1", "Unassigned:C2", "Act I:C3"}},
        ActCase{"labels_gather_wherever_they_stand",
                chapters({QStringLiteral("Act I"), QStringLiteral("Act II"), QStringLiteral("Act I")}), StructureTemplate::custom,
                {"Act I:C1 C3", "Act II:C2"}},
        ActCase{"empty_labels_count_as_none", chapters({QString(), QString()}), StructureTemplate::threeAct,
                {"Act I:C1", "Act II:C2", "Act III:"}},
        ActCase{"labels_differing_in_case_are_two", chapters({QStringLiteral("act i"), QStringLiteral("Act I")}), StructureTemplate::threeAct,
                {"act i:C1", "Act I:C2"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ActGroups, TemplateSplitsCarryTheirDescriptionsAndLabelGroupsNone)
{
    const std::vector<ActGroup> split = groupIntoActs(unlabelled(4), StructureTemplate::threeAct);
    EXPECT_EQ(split.front().description, QStringLiteral("Setup — the world before the change"));
    // The label equals the template's own first act name on purpose: the description must still be
    // empty, because the group came from a label and not from the split.
    const std::vector<ActGroup> labelled = groupIntoActs(chapters({QStringLiteral("Act I")}), StructureTemplate::threeAct);
    EXPECT_TRUE(labelled.front().description.isEmpty());
}

struct StatusCase
{
    const char *name;
    QString status;
    // Compared as a full QRgb, alpha included, so the literal values in the cases start with FF
    // for opaque.
    QRgb color;
    QString label;
};

class SceneStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SceneStatus, HasItsColourAndLabel)
{
    // The lookup gets a default-constructed BrevadineColors, the same values kColors holds, so
    // cases can name a theme colour instead of repeating its number.
    EXPECT_EQ(plotSceneStatusColor(GetParam().status, BrevadineColors{}).rgba(), GetParam().color);
    EXPECT_EQ(plotStatusLabel(GetParam().status), GetParam().label);
}

const BrevadineColors kColors;
// Colours are matched without regard to case, and a status that is not recognised shares one
// fallback colour. The label raises only the first letter and leaves the rest alone: "in review"
// becomes "In review", while "REVISED" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneStatus,
    ::testing::Values(StatusCase{"outlined", "outlined", kColors.mist, "Outlined"},
                      StatusCase{"planned", "planned", kColors.mist, "Planned"},
                      StatusCase{"draft_lower", "draft", kColors.info, "Draft"},
                      StatusCase{"drafted", "drafted", kColors.info, "Drafted"},
                      StatusCase{"revised_any_case", "REVISED", 0xFFB88A3B, "REVISED"},
                      StatusCase{"revising", "Revising", 0xFFB88A3B, "Revising"},
                      StatusCase{"completed", "completed", 0xFF5C8A64, "Completed"},
                      StatusCase{"unknown", "Done", 0xFF9698B4, "Done"},
                      StatusCase{"keeps_the_rest", "in review", 0xFF9698B4, "In review"},
                      StatusCase{"empty", "", 0xFF9698B4, "—"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlotTexts, CompactCountsStoredTemplatesAndViews)
{
    // The boundaries matter: from 1000 one decimal is shown, from 10000 none. 9999 is still below
    // the second limit, so 9.999 rounds to "10.0k", while 10000 gives "10k".
    const std::vector<std::pair<qint64, QString>> counts{{0, "0"}, {999, "999"}, {1000, "1.0k"}, {1500, "1.5k"},
                                                          {9999, "10.0k"}, {10000, "10k"}, {12345, "12k"}};
    for (const auto &[n, text] : counts)
        EXPECT_EQ(compactCount(n), text) << n;
    // Every template must survive being written as a name and read back, or a saved choice would
    // change on loading.
    for (const StructureTemplate value : kStructureTemplates)
        EXPECT_EQ(templateFromString(templateName(value)), value);
    // A name that matches no template reads as threeAct, just as an absent one does, rather than
    // failing.
    EXPECT_EQ(templateFromString(QStringLiteral("HerosJourney")), StructureTemplate::threeAct);
    EXPECT_EQ(templateFromString(std::nullopt), StructureTemplate::threeAct);
    EXPECT_EQ(actLabels(StructureTemplate::saveTheCat), QStringList({"Act I", "Act IIA", "Act IIB", "Act III"}));
    // A custom structure offers no act labels, although grouping by it still yields the single
    // "All Chapters" group.
    EXPECT_TRUE(actLabels(StructureTemplate::custom).isEmpty());
    EXPECT_EQ(PlottingEditor::viewFromName(QStringLiteral("grid")), PlottingView::grid);
    // An unknown view name falls back to the corkboard.
    EXPECT_EQ(PlottingEditor::viewFromName(QStringLiteral("timeline")), PlottingView::corkboard);
    EXPECT_EQ(PlottingEditor::viewName(PlottingView::canvas), QStringLiteral("canvas"));
}

TEST(PlotOutlines, ListsSortAndFiguresCountEveryChapterAndExactStatus)
{
    protocol::Plot plot{.name = QStringLiteral("Arc")};
    EXPECT_TRUE(PlotOutline(plot).isEmpty());   // every list absent
    const protocol::Uuid bookId = protocol::Uuid::random();
    PlotChapter late{.title = QStringLiteral("Late"), .chapterNumber = 2, .sortOrder = 2};
    PlotChapter early{.title = QStringLiteral("Early"), .chapterNumber = 1, .sortOrder = 1};
    // Scenes are listed against their sortOrder, and their statuses differ only in case, so both
    // the sorting and the exact status count are put to the test.
    early.scenes = protocol::RecordList<PlotScene>({PlotScene{.title = QStringLiteral("b"), .sortOrder = 2, .status = QStringLiteral("Draft"), .targetWordCount = 9000},
                                                    PlotScene{.title = QStringLiteral("a"), .sortOrder = 1, .status = QStringLiteral("draft"), .targetWordCount = 999}});
    PlotChapter inBook{.plotBookId = bookId, .title = QStringLiteral("Inside"), .chapterNumber = 1, .sortOrder = 1};
    // Filled from the inside out: each braced list copies its elements, so the scenes must be in
    // the chapter before it goes into the book, and the chapter in the book before that goes into
    // the plot.
    inBook.scenes = protocol::RecordList<PlotScene>({PlotScene{.title = QStringLiteral("c"), .sortOrder = 1, .status = QStringLiteral("Draft")}});
    protocol::PlotBook book{.id = bookId, .title = QStringLiteral("One"), .bookNumber = 1, .sortOrder = 1};
    book.chapters = protocol::RecordList<PlotChapter>({inBook});
    // Late goes in first, so Early can lead the outline only if the outline sorts.
    plot.chapters = protocol::RecordList<PlotChapter>({late, early});
    plot.books = protocol::RecordList<protocol::PlotBook>({book});
    const PlotOutline outline(plot);
    EXPECT_EQ(outline.chapters().front().title, QStringLiteral("Early"));
    // An assertion that stops the test, since back() on an empty list would be undefined.
    ASSERT_EQ(outline.allChapters().size(), 3u);
    // Inside has sortOrder 1 like Early, yet comes after Late with 2: loose chapters come first,
    // then those in books, with no sorting across the two.
    EXPECT_EQ(outline.allChapters().back().title, QStringLiteral("Inside"));
    // An id that belongs to no book gives an empty list, not an error.
    EXPECT_TRUE(outline.chaptersForBook(protocol::Uuid::random()).empty());
    EXPECT_EQ(scenesInOrder(outline.chapters().front()).front().title, QStringLiteral("a"));

    const PlotFigures figures = plotFigures(outline.allChapters());
    EXPECT_EQ(figures.chapters, 3);
    EXPECT_EQ(figures.scenes, 3);
    // 9000 and 999 add up to 9999, shown as "10.0k"; the scene in the book has no target and adds
    // nothing.
    EXPECT_EQ(compactCount(figures.target), QStringLiteral("10.0k"));
    // "Draft" counts scenes b and c, one loose and one inside the book; "draft" counts a alone.
    // The order of the pairs is checked too.
    const std::vector<std::pair<QString, int>> statuses{{"Draft", 2}, {"draft", 1}};
    EXPECT_EQ(figures.statuses, statuses);

    // A plot of one book and no loose chapters is not empty: the views show it.
    protocol::Plot onlyBook = plot;
    // Only the copy loses its loose chapters; its book, with one chapter, remains.
    onlyBook.chapters.reset();
    EXPECT_FALSE(PlotOutline(onlyBook).isEmpty());
}

} // namespace
} // namespace brevadine::app::testing
