// tests/app/view_helpers_test.cpp: the mobile switch, cover addresses and label capitals.
#include "app/components/view_helpers.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brevadine::app {
namespace {

TEST(ViewHelpers, MobileBelowSixHundredAndNeverForAWidthThatIsNoNumber)
{
    EXPECT_TRUE(isMobileScreen(599.9));
    EXPECT_FALSE(isMobileScreen(600));
    EXPECT_FALSE(isMobileScreen(std::nan("")));
}

struct CoverCase { const char *name; std::optional<QString> value; std::optional<QString> expected; };
class CoverImageUrl : public testing::TestWithParam<CoverCase> {};

TEST_P(CoverImageUrl, KeepsWebAddressesAndPutsPathsUnderTheBase)
{
    EXPECT_EQ(coverImageUrl(GetParam().value, kDefaultCoverImageBase), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, CoverImageUrl, testing::Values(
    CoverCase{"none", std::nullopt, std::nullopt},
    CoverCase{"empty", QString(), std::nullopt},
    CoverCase{"secure_address", QStringLiteral("https://cdn.example.com/c.png"), QStringLiteral("https://cdn.example.com/c.png")},
    CoverCase{"plain_address", QStringLiteral("http://host/c.png"), QStringLiteral("http://host/c.png")},
    CoverCase{"path", QStringLiteral("a1/cover.jpg"), kDefaultCoverImageBase + QStringLiteral("a1/cover.jpg")},
    CoverCase{"upper_case_scheme_is_a_path", QStringLiteral("HTTP://x"), kDefaultCoverImageBase + QStringLiteral("HTTP://x")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ViewHelpers, CapitalizeUpperCasesTheFirstAndLowerCasesTheRest)
{
    EXPECT_EQ(capitalize(QString()), QString());
    EXPECT_EQ(capitalize(QStringLiteral("x")), QStringLiteral("X"));
    EXPECT_EQ(capitalize(QStringLiteral("iN_PROGRESS")), QStringLiteral("In_progress"));
}

} // namespace
} // namespace brevadine::app
