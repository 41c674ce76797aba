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

// The configured image host and the local server's uploads, on two ports of one machine.
const CoverImageSources kSources{.base = kDefaultCoverImageBase, .serverUploads = QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/")};

struct CoverCase { const char *name; std::optional<QString> value; std::optional<QString> expected; };
class CoverImageUrl : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoverImageUrl, PutsPathsUnderTheBaseAndFetchesOnlyFromTheImageHostOrTheServersUploads)
{
    EXPECT_EQ(coverImageUrl(GetParam().value, kSources), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, CoverImageUrl, ::testing::Values(
    CoverCase{"none", std::nullopt, std::nullopt},
    CoverCase{"empty", QString(), std::nullopt},
    CoverCase{"path", QStringLiteral("a1/cover.jpg"), kDefaultCoverImageBase + QStringLiteral("a1/cover.jpg")},
    CoverCase{"upper_case_scheme_is_a_path", QStringLiteral("HTTP://x"), kDefaultCoverImageBase + QStringLiteral("HTTP://x")},
    CoverCase{"image_host", QStringLiteral("http://localhost:8082/images/other/c.png"), QStringLiteral("http://localhost:8082/images/other/c.png")},
    CoverCase{"server_upload", QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/c.png"),
              QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/c.png")},
    CoverCase{"elsewhere_on_the_server", QStringLiteral("http://127.0.0.1:8080/v1/author"), std::nullopt},
    CoverCase{"climbing_out_of_the_uploads", QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/../../../v1/x"), std::nullopt},
    CoverCase{"other_host", QStringLiteral("https://cdn.example.com/c.png"), std::nullopt},
    CoverCase{"other_port_of_the_image_host", QStringLiteral("http://localhost:9000/c.png"), std::nullopt},
    CoverCase{"other_scheme_of_the_image_host", QStringLiteral("https://localhost:8082/c.png"), std::nullopt},
    CoverCase{"image_host_as_user_name", QStringLiteral("http://localhost:8082@evil.example/c.png"), std::nullopt},
    CoverCase{"prefix_of_another_host", QStringLiteral("http://127.0.0.1:8080.evil.example/images/uploads/covers/c.png"), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ViewHelpers, WithoutAServerOnlyTheImageHostServesCovers)
{
    const CoverImageSources hostOnly{.base = kDefaultCoverImageBase};
    EXPECT_EQ(coverImageUrl(QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/c.png"), hostOnly), std::nullopt);
    EXPECT_EQ(coverImageUrl(QStringLiteral("c.png"), hostOnly), kDefaultCoverImageBase + QStringLiteral("c.png"));
}

TEST(ViewHelpers, CapitalizeUpperCasesTheFirstAndLowerCasesTheRest)
{
    EXPECT_EQ(capitalize(QString()), QString());
    EXPECT_EQ(capitalize(QStringLiteral("x")), QStringLiteral("X"));
    EXPECT_EQ(capitalize(QStringLiteral("iN_PROGRESS")), QStringLiteral("In_progress"));
}

} // namespace
} // namespace brevadine::app
