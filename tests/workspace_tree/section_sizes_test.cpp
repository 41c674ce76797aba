// tests/workspace_tree/section_sizes_test.cpp: how stored pane shares become weights, which
// shares are worth storing, and the sections' titles and colours.
#include "app/workspace/tree/section_look.h"
#include "app/workspace/tree/workspace_section_sizes.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;

// The two results are independent: a share list can load into usable weights and still be refused
// for storing, as the zero row shows. An empty `weights` means the shares give no weights at all.
struct SharesCase
{
    const char *name;
    std::vector<double> shares;
    std::optional<SectionWeights> weights;
    bool storable;
};

class SectionShares : public ::testing::TestWithParam<SharesCase> {};

TEST_P(SectionShares, BecomeWeightsAndAreStoredOnlyWhenSound)
{
    EXPECT_EQ(weightsFromShares(GetParam().shares), GetParam().weights);
    EXPECT_EQ(areStorableShares(GetParam().shares), GetParam().storable);
}

// A weight is the share times 1000, rounded and held between 1 and 100000. 0.0004 gives 0.4, which
// rounds to 0 and is raised to 1, while 0.4996 gives 499.6 and becomes 500, so the weights may add
// up to 1001. NaN also loads as 1.
const SharesCase kSectionSharesCases[] = {
    SharesCase{"half_and_two_quarters", {0.5, 0.25, 0.25}, SectionWeights{500, 250, 250}, true},
    SharesCase{"a_tiny_share_loads_as_weight_one", {0.0004, 0.5, 0.4996}, SectionWeights{1, 500, 500}, true},
    SharesCase{"a_share_of_zero_is_not_stored", {0, 0.5, 0.5}, SectionWeights{1, 500, 500}, false},
    SharesCase{"more_than_the_whole_is_not_stored", {1.5, 0.5, 0.5}, SectionWeights{1500, 500, 500}, false},
    SharesCase{"not_a_number_is_not_stored", {std::numeric_limits<double>::quiet_NaN(), 0.5, 0.5}, SectionWeights{1, 500, 500}, false},
    SharesCase{"huge_weights_are_held_to_the_upper_bound", {1000, 0.5, 0.5}, SectionWeights{100000, 500, 500}, false},
    SharesCase{"two_shares_leave_the_weights_alone", {0.5, 0.5}, std::nullopt, false}};

// The row name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shares, SectionShares, ::testing::ValuesIn(kSectionSharesCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The project type changes the title of the books section alone here; the world title stays the
// same for a screenplay, and planning needs no type.
TEST(SectionLook, ScreenplayProjectsCallTheFirstSectionScripts)
{
    EXPECT_EQ(sectionTitle(WSSection::books, protocol::ProjectType::screenplay), QStringLiteral("Scripts"));
    EXPECT_EQ(sectionTitle(WSSection::books, protocol::ProjectType::fiction), QStringLiteral("Books"));
    EXPECT_EQ(sectionTitle(WSSection::world, protocol::ProjectType::screenplay), QStringLiteral("World Building"));
    EXPECT_EQ(sectionTitle(WSSection::planning, std::nullopt), QStringLiteral("Planning"));
}

TEST(SectionLook, ColoursKeepTheInfoHueWithTheirOwnLightness)
{
    BrevadineColors colors;
    // This colour has a saturation of about 0.91 and a lightness of about 0.60, so both the cap
    // and the replaced lightness show in the results.
    colors.info = 0xFF3B82F6;        // a saturated blue: its saturation is held to 0.72
    const QColor info = QColor::fromRgba(colors.info).toHsl();
    const QColor books = sectionColor(WSSection::books, colors);
    const QColor planning = sectionColor(WSSection::planning, colors);
    EXPECT_NEAR(books.hslHueF(), info.hslHueF(), 0.01);
    EXPECT_NEAR(books.hslSaturationF(), 0.72, 0.01);
    EXPECT_NEAR(books.lightnessF(), 0.70, 0.01);
    EXPECT_NEAR(planning.lightnessF(), 0.52, 0.01);
    // Backgrounds start from interfaceBlue, not info: planning is 0.05 lighter, books keeps its
    // lightness.
    EXPECT_NEAR(sectionBackground(WSSection::planning, colors).lightnessF(),
                QColor::fromRgba(colors.interfaceBlue).lightnessF() + 0.05, 0.01);
    EXPECT_NEAR(sectionBackground(WSSection::books, colors).lightnessF(), QColor::fromRgba(colors.interfaceBlue).lightnessF(), 0.01);
}

} // namespace
} // namespace brevadine::app::testing
