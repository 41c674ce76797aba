// tests/app/app_config_test.cpp: the start-up configuration and what is refused, and the number
// format.
#include "app/platform/app_config.h"
#include "server/uploads/cover_uploads.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace brevadine::app {
namespace {

// Feeds JSON text to parseAppConfig and file paths to loadAppConfig, and checks which settings
// come back filled, which come back as nullopt and which input ends in AppConfigError. The two
// kinds of setting differ: apiUrl must be a string or the whole file is refused, while webUrl and
// coverImageBase of another type merely count as absent. The last test hands groupedNumberFormat a
// locale that leaves separators out.
TEST(AppConfig, TakesTheServerAddressAndTheOptionalWebSite)
{
    const AppConfig both = parseAppConfig(R"({"apiUrl": "https://api.example.com/", "webUrl": "https://example.com"})");
    EXPECT_EQ(both.apiUrl, QStringLiteral("https://api.example.com/"));
    EXPECT_EQ(both.webUrl, QStringLiteral("https://example.com"));
    EXPECT_EQ(both.coverImageBase, std::nullopt);
    const AppConfig wrongTypes = parseAppConfig(R"({"apiUrl": "http://127.0.0.1:8080/", "webUrl": 7, "coverImageBase": false})");
    EXPECT_EQ(wrongTypes.webUrl, std::nullopt);
    EXPECT_EQ(wrongTypes.coverImageBase, std::nullopt);
    EXPECT_EQ(parseAppConfig(R"({"apiUrl": "x", "coverImageBase": "http://img.example.com/c/"})").coverImageBase,
              QStringLiteral("http://img.example.com/c/"));
}

TEST(AppConfig, RefusesAFileWithoutATextApiUrl)
{
    for (const char *text : {"", "[]", R"({"webUrl": "x"})", R"({"apiUrl": 8080})", "{not json"})
        EXPECT_THROW(parseAppConfig(text), AppConfigError) << text;
    EXPECT_THROW(loadAppConfig(QStringLiteral("/nonexistent/config.json")), AppConfigError);
}

TEST(AppConfig, TheShippedFilePointsAtThisMachine)
{
    const AppConfig shipped = loadAppConfig(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/config.json"));
    EXPECT_TRUE(shipped.apiUrl.startsWith(QLatin1String("http://127.0.0.1:")));
    // Covers the embedded server stores are shown from where it serves them.
    EXPECT_EQ(shipped.coverImageBase, QUrl(shipped.apiUrl).resolved(QUrl(QString::fromLatin1(server::kCoverUrlPath))).toString());
}

TEST(NumberFormat, GroupsThousandsEvenWhereTheLocaleLeavesThemOut)
{
    // Pins down that this locale writes no separator by itself, so the comma below can only come
    // from groupedNumberFormat.
    EXPECT_EQ(QLocale::c().toString(12345), QStringLiteral("12345"));
    EXPECT_EQ(groupedNumberFormat(QLocale::c()).toString(12345), QStringLiteral("12,345"));
}

} // namespace
} // namespace brevadine::app
