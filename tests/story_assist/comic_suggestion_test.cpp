// tests/story_assist/comic_suggestion_test.cpp: comic pages cut at page changes, panels at panel
// changes, the six-panel limit and its warning, the template by panel count in either reading
// direction, and the balloon and caption slots in reading order.
#include "app/story_assist/layout_suggestion_engine.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// Parses short scripts into beats, has the engine lay them out as comic pages, and compares the
// proposal with worked results. Most tests go through comic(); shape() then reduces a proposal to
// its ids for the tests of where pages and panels are cut, while panelXs() and the frames serve
// the tests of templates and slots. In the ids the page counts from 1, and the panel and the
// element within it count from 0. Expected frames are normalized to the page, not given in kPage's
// units.
const PageSizeMetrics kPage{612, 792, 36};

// The direction goes to the engine as plain text, unchecked here, so a test can also pass a
// spelling the engine does not know.
LayoutProposal comic(const QString &script, const char *direction = "leftToRight")
{
    return LayoutSuggestionEngine::suggestForComic(StoryBeatParser::parseFreeformText(script), kPage, QString::fromLatin1(direction));
}

// "panel id: element ids" per panel, pages separated by " | ".
std::string shape(const LayoutProposal &proposal)
{
    std::string out;
    for (const ProposalPage &page : proposal.pages) {
        // The separator depends on text already written, so a leading page without panels would
        // leave no trace: it reads the same as no page at all.
        if (!out.empty())
            out += " | ";
        for (const ProposalPanel &panel : page.panels) {
            out += panel.id.toStdString() + ":";
            for (const ProposalElement &element : panel.elements)
                out += " " + element.id.toStdString();
            out += ";";
        }
    }
    return out;
}

// Keeps the panels' own order instead of sorting, because that order is what shows the reading
// direction.
QList<double> panelXs(const ProposalPage &page)
{
    QList<double> xs;
    for (const ProposalPanel &panel : page.panels)
        xs.append(panel.frame.x());
    return xs;
}

struct CutCase
{
    const char *name;
    const char *script;
    const char *shape;
};

class ComicCuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(ComicCuts, FollowTheScriptsMarkers)
{
    EXPECT_EQ(shape(comic(QString::fromUtf8(GetParam().script))), GetParam().shape);
}

// Ids follow position, not the marker's number: [PAGE 2] coming first becomes page 1, and the
// [PAGE 1] after it becomes page 2. Beats without a panel number get a panel each, so "Stray"
// takes index 0 and [PANEL 1] moves to index 1. Groups are cut where the number changes, so panel
// numbers 1, 2, 1 make three panels. Note lines add no caption; a panel with only notes still has
// its artwork.
INSTANTIATE_TEST_SUITE_P(Scripts, ComicCuts, ::testing::Values(
    CutCase{"no_markers_every_beat_a_panel", "One.\nTwo.", "panel-1-0: art-1-0 caption-1-0-0;panel-1-1: art-1-1 caption-1-1-0;"},
    CutCase{"same_page_number_again_stays", "[PAGE 1]\nA\nB\n[PAGE 1]\nC", "panel-1-0: art-1-0 caption-1-0-0;panel-1-1: art-1-1 caption-1-1-0;"
                                                                          "panel-1-2: art-1-2 caption-1-2-0;"},
    CutCase{"pages_in_script_order", "[PAGE 2]\nA\n[PAGE 1]\nB", "panel-1-0: art-1-0 caption-1-0-0; | panel-2-0: art-2-0 caption-2-0-0;"},
    CutCase{"beats_before_the_first_marker_join_it", "Intro\n[PAGE 4]\nA", "panel-1-0: art-1-0 caption-1-0-0;panel-1-1: art-1-1 caption-1-1-0;"},
    CutCase{"stray_narration_before_panel_one", "[PAGE 1]\nStray\n[PANEL 1]\nHero: A\n[PANEL 2]\nB",
            "panel-1-0: art-1-0 caption-1-0-0;panel-1-1: art-1-1 balloon-1-1-0;panel-1-2: art-1-2 caption-1-2-0;"},
    CutCase{"a_panel_number_coming_back_starts_a_group", "[PANEL 1]\nA\n[PANEL 2]\nB\n[PANEL 1]\nC",
            "panel-1-0: art-1-0 caption-1-0-0;panel-1-1: art-1-1 caption-1-1-0;panel-1-2: art-1-2 caption-1-2-0;"},
    CutCase{"notes_only_give_the_artwork", "[PANEL 1]\n// rain\n#  thunder ", "panel-1-0: art-1-0;"},
    CutCase{"nothing", "\n\n", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComicSuggestion, EightBeatsAreMergedIntoSixPanelsWithTheWarning)
{
    const LayoutProposal proposal = comic(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    ASSERT_EQ(proposal.pages.size(), 1);
    EXPECT_EQ(proposal.warnings,
              QList<QString>{QStringLiteral("Page 1 has 8 panels; only 6 fit on a comic page. Extra panels were merged into the last panel.")});
    const ProposalPage &page = proposal.pages.front();
    ASSERT_EQ(page.panels.size(), 6);
    // The merge warning belongs to the proposal; the page's own list stays empty.
    EXPECT_TRUE(page.warnings.isEmpty());
    QStringList last;
    // Artwork has no text, so the fallback word marks its place, and shows that the merged panel
    // has one artwork and not three.
    for (const ProposalElement &element : page.panels[5].elements)
        last << element.text.value_or(QStringLiteral("art"));
    EXPECT_EQ(last, (QStringList{QStringLiteral("art"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));
    // The six-panel grid, left column first.
    EXPECT_EQ(panelXs(page), (QList<double>{0.03, 0.515, 0.03, 0.515, 0.03, 0.515}));
    // The grid has margins and gaps of 0.03. Two columns leave (1 - 3 * 0.03) / 2 = 0.455 each, so
    // the second starts at 0.03 + 0.455 + 0.03 = 0.515. Three rows leave (1 - 4 * 0.03) / 3, about
    // 0.293, and the third starts at about 0.677.
    EXPECT_EQ(page.panels[5].frame, NormalizedRect(0.515, 0.677, 0.455, 0.293));
    // Page elements: one artwork per panel, on the panel's frame.
    ASSERT_EQ(page.elements.size(), 6);
    EXPECT_EQ(page.elements[5].id, QStringLiteral("panel-1-5-art"));
    EXPECT_EQ(page.elements[5].frame, page.panels[5].frame);
    EXPECT_TRUE(page.elements[5].placeholder);
    EXPECT_EQ(page.elements[5].assetId, QString());
}

// xs and ys are the panels' left and top edges in panel order; the same index in both lists is the
// same panel.
struct TemplateCase
{
    const char *name;
    int panels;
    const char *direction;
    QList<double> xs;
    QList<double> ys;
};

class ComicTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(ComicTemplates, AreChosenByPanelCountAndOrderedForTheDirection)
{
    QString script;
    for (int i = 1; i <= GetParam().panels; ++i)
        script += QStringLiteral("[PANEL %1]\nline\n").arg(i);
    // The page is copied out because the proposal is a temporary that ends with this statement; a
    // reference into it would dangle.
    const ProposalPage page = comic(script, GetParam().direction).pages.front();
    QList<double> ys;
    for (const ProposalPanel &panel : page.panels)
        ys.append(panel.frame.y());
    EXPECT_EQ(panelXs(page), GetParam().xs);
    EXPECT_EQ(ys, GetParam().ys);
}

// Right to left swaps the columns within each row and leaves the rows running downwards: four
// panels go 0.515, 0.03 on the top row, then the same below. Three panels are full rows, so the
// direction changes nothing. Five use the six-panel grid and leave its last cell, at 0.515 and
// 0.677, empty. "RightToLeft" with a capital is not recognised and is laid out left to right.
INSTANTIATE_TEST_SUITE_P(Counts, ComicTemplates, ::testing::Values(
    TemplateCase{"single", 1, "leftToRight", {0.03}, {0.03}},
    TemplateCase{"columns", 2, "leftToRight", {0.03, 0.515}, {0.03, 0.03}},
    TemplateCase{"columns_right_to_left", 2, "rightToLeft", {0.515, 0.03}, {0.03, 0.03}},
    TemplateCase{"rows", 3, "rightToLeft", {0.03, 0.03, 0.03}, {0.03, 0.353, 0.677}},
    TemplateCase{"four_grid_right_to_left", 4, "rightToLeft", {0.515, 0.03, 0.515, 0.03}, {0.03, 0.03, 0.515, 0.515}},
    TemplateCase{"five_on_the_six_grid", 5, "leftToRight", {0.03, 0.515, 0.03, 0.515, 0.03}, {0.03, 0.03, 0.353, 0.353, 0.677}},
    TemplateCase{"only_exact_text_reads_right_to_left", 2, "RightToLeft", {0.03, 0.515}, {0.03, 0.03}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComicSuggestion, SlotsStackThreeFromThePanelTopAndTheFourthTakesTheFirstAgain)
{
    // The lines follow one marker, so they share a panel and count from 0 to 3. The slot is the
    // count modulo 3, which puts the fourth line, count 3, back in slot 0.
    const ProposalPanel panel =
        comic(QStringLiteral("[PANEL 1]\nA: one\nA: two\nA: three\nA: four\n// storm")).pages.front().panels.front();
    QStringList order;
    for (const ProposalElement &element : panel.elements)
        order << element.id;
    // The first and fourth share the top slot (ordered by id), then the second and third.
    EXPECT_EQ(order, (QStringList{QStringLiteral("art-1-0"), QStringLiteral("balloon-1-0-0"), QStringLiteral("balloon-1-0-3"),
                                  QStringLiteral("balloon-1-0-1"), QStringLiteral("balloon-1-0-2")}));
    const ProposalElement &first = panel.elements[1];
    // The slots lie in the panel inset by 6% on each side: 0.03 + 0.06 * 0.94 = 0.0864 for the
    // edge and 0.88 * 0.94 = 0.8272 for the width. A third of the same height goes to each slot,
    // so the tops are about 0.0864, 0.3621 and 0.6379.
    EXPECT_NEAR(first.frame.x(), 0.0864, 1e-9);
    EXPECT_NEAR(first.frame.width(), 0.8272, 1e-9);
    EXPECT_NEAR(first.frame.height(), 0.94 * 0.88 / 3, 1e-9);
    EXPECT_NEAR(first.frame.y(), 0.0864, 1e-9);
    EXPECT_NEAR(panel.elements[3].frame.y(), 0.0864 + 0.94 * 0.88 / 3, 1e-9);
    EXPECT_NEAR(panel.elements[4].frame.y(), 0.0864 + 2 * 0.94 * 0.88 / 3, 1e-9);
    EXPECT_EQ(first.properties.value(QStringLiteral("speaker")).toString(), QStringLiteral("A"));
    EXPECT_EQ(first.text, QStringLiteral("one"));
    EXPECT_EQ(first.sourceRef, (ProposalSourceRef{QStringLiteral("dialogue"), QStringLiteral("one"), std::nullopt, 1}));
    // The note becomes a property of the artwork, not an element of its own, and gives the artwork
    // no source reference.
    EXPECT_EQ(panel.elements[0].properties.value(QStringLiteral("note")).toString(), QStringLiteral("storm"));
    EXPECT_EQ(panel.elements[0].sourceRef, std::nullopt);
}

TEST(ComicSuggestion, CaptionsAndBalloonsShareTheSlotsAndAWideIdCountComparesAsText)
{
    // Twelve elements: slot 0 holds counts 0, 3, 6, 9 and slot 1 counts 1, 4, 7, 10; within a
    // slot the ids compare as text, so "balloon-1-0-10" reads before "balloon-1-0-4".
    QString script = QStringLiteral("[PANEL 1]\n");
    // Even lines are dialogue and odd ones narration, yet one count runs through both, so balloons
    // get the even numbers and captions the odd ones.
    for (int i = 0; i < 12; ++i)
        script += i % 2 ? QStringLiteral("Narration %1\n").arg(i) : QStringLiteral("Kid: line %1\n").arg(i);
    const ProposalPanel panel = comic(script, "rightToLeft").pages.front().panels.front();
    QStringList order;
    // Index 0 is the artwork; 1 to 4 are slot 0 and 5 to 8 are slot 1. Within a slot the kind
    // sorts before the number, so "balloon-1-0-6" comes ahead of "caption-1-0-3".
    for (qsizetype i = 1; i <= 8; ++i)
        order << panel.elements[i].id;
    EXPECT_EQ(order, (QStringList{QStringLiteral("balloon-1-0-0"), QStringLiteral("balloon-1-0-6"), QStringLiteral("caption-1-0-3"),
                                  QStringLiteral("caption-1-0-9"), QStringLiteral("balloon-1-0-10"), QStringLiteral("balloon-1-0-4"),
                                  QStringLiteral("caption-1-0-1"), QStringLiteral("caption-1-0-7")}));
    // Twelve lines and the artwork: sharing slots drops no element.
    EXPECT_EQ(panel.elements.size(), 13);
}

TEST(ComicSuggestion, NoBeatsGiveNoPages)
{
    // Calls the engine without the parser, so the empty list of beats itself is tested.
    const LayoutProposal proposal = LayoutSuggestionEngine::suggestForComic({}, kPage, QStringLiteral("leftToRight"));
    EXPECT_TRUE(proposal.pages.isEmpty());
    EXPECT_TRUE(proposal.warnings.isEmpty());
    // An empty proposal still carries revision 1.
    EXPECT_EQ(proposal.revision, 1);
}

} // namespace
} // namespace brevadine::app
