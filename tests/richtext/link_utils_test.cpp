// tests/richtext/link_utils_test.cpp: which links the validator takes, http schemes, Apple platforms.
#include "richtext_test_support.h"

#include "richtext/document/link_utils.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

// A row gives a link, the prefixes allowed beyond the built-in ones, and the verdict expected.
struct LinkCase
{
    const char *name;
    const char *link;
    QStringList additional;
    bool valid;
};

class LinkValidation : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkValidation, TakesKnownPrefixesOnly)
{
    EXPECT_EQ(LinkValidator::validate(QString::fromUtf8(GetParam().link), GetParam().additional), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkValidation, ::testing::Values(
    LinkCase{"web_address", "https://example.org", {}, true},
    LinkCase{"mail", "mailto:ann@example.org", {}, true},
    LinkCase{"empty", "", {}, false},
    LinkCase{"blank", "   ", {}, false},
    LinkCase{"leading_space", " https://example.org", {}, false},
    LinkCase{"capital_scheme", "HTTPS://example.org", {}, false},
    LinkCase{"unlisted_scheme", "ftp://example.org", {}, false},
    LinkCase{"unlisted_scheme_passed_in", "ftp://example.org", {QStringLiteral("ftp://")}, true},
    LinkCase{"no_scheme", "example.org", {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Here the input is a QUrl, which lower-cases the scheme when it parses. That is why "HTTPS"
// counts as http-based although the validator refuses the same text.
TEST(HttpBasedUrl, IgnoresLetterCase)
{
    EXPECT_TRUE(isHttpBasedUrl(QUrl(QStringLiteral("HTTPS://example.org"))));
    EXPECT_TRUE(isHttpBasedUrl(QUrl(QStringLiteral("http://example.org"))));
    EXPECT_FALSE(isHttpBasedUrl(QUrl(QStringLiteral("ftp://example.org"))));
    EXPECT_FALSE(isHttpBasedUrl(QUrl(QStringLiteral("mailto:ann@example.org"))));
}

// Both Apple targets are listed, so a check for macOS alone would fail.
TEST(Cupertino, OnlyApplePlatforms)
{
    EXPECT_FALSE(isCupertino(TargetPlatform::Windows));
    EXPECT_FALSE(isCupertino(TargetPlatform::Linux));
    EXPECT_TRUE(isCupertino(TargetPlatform::MacOS));
    EXPECT_TRUE(isCupertino(TargetPlatform::IOS));
}

} // namespace
} // namespace richtext_test
