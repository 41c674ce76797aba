// tests/protocol/release_records_test.cpp: release information, download links, release and build records.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::release_records {
namespace {

using namespace account_cases;

// Runs JSON texts of the release, download link and build records through a read and a write, then
// checks the text that comes out or the error that stops the read. One fixture compares input with
// a separate expected text, one demands the input back unchanged, and one expects a refusal. Each
// case carries a function pointer made from a template for its record type, so one test body
// serves them all.
class ReleaseReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReleaseReadTest, WritesBackTheExpectedKeys)
{
    expectWritten(GetParam().read(GetParam().input), GetParam().expected);
}

// These inputs differ from what is written. An isRequired of 0 comes out as false, and 10:00:00Z
// gains milliseconds as 10:00:00.000Z. A null or missing optional key leaves no key behind, so
// DownloadLinks read from {} writes only its class name. ReleaseUpdate does not hold buildNumber
// and drops it instead of failing.
INSTANTIATE_TEST_SUITE_P(Release, ReleaseReadTest, ::testing::Values(
    ReadCase{"LatestReleaseWithoutPackageFormat", &roundTrip<LatestReleaseInfo>,
        R"({"version":"2.3.0","buildNumber":310,"releaseNotes":"","isRequired":0,"downloadUrl":"https://example.org/setup.exe"})",
        R"({"__className__":"LatestReleaseInfo","version":"2.3.0","buildNumber":310,"releaseNotes":"","isRequired":false,"downloadUrl":"https://example.org/setup.exe"})"},
    ReadCase{"DownloadLinksWindowsOnly", &roundTrip<DownloadLinks>,
        R"({"windowsUrl":"https://example.org/setup.exe","macosUrl":null})",
        R"({"__className__":"DownloadLinks","windowsUrl":"https://example.org/setup.exe"})"},
    ReadCase{"DownloadLinksEmpty", &roundTrip<DownloadLinks>, R"({})", R"({"__className__":"DownloadLinks"})"},
    ReadCase{"ReleaseUpdateHasOnlyItsVersion", &roundTrip<ReleaseUpdate>,
        R"({"__className__":"ReleaseUpdate","version":"2.3.0","buildNumber":310})",
        R"({"__className__":"ReleaseUpdate","version":"2.3.0"})"},
    ReadCase{"AppReleaseWithoutId", &roundTrip<AppRelease>,
        R"({"version":"2.3.0","buildNumber":310,"releaseNotes":"","isRequired":true,"releasedAt":"2024-05-01T10:00:00Z","createdAt":"2024-05-01T09:00:00Z"})",
        R"({"__className__":"AppRelease","version":"2.3.0","buildNumber":310,"releaseNotes":"","isRequired":true,"releasedAt":"2024-05-01T10:00:00.000Z","createdAt":"2024-05-01T09:00:00.000Z"})"},
    ReadCase{"AppBuildForTheServer", &roundTrip<AppBuild>,
        R"({"version":"2.3.0","buildNumber":310,"platform":"server","status":"pending","createdAt":"2024-05-01T09:00:00Z"})",
        R"({"__className__":"AppBuild","version":"2.3.0","buildNumber":310,"platform":"server","status":"pending","createdAt":"2024-05-01T09:00:00.000Z"})"}),
    caseName<ReadCase>);

// Its cases leave out the expected text because the input is the expectation. The class has to be
// separate: a TEST_P runs with every case instantiated for its fixture, and the looser inputs
// above would fail an exact comparison.
class ReleaseFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReleaseFullTest, WritesBackByteForByte)
{
    EXPECT_EQ(GetParam().read(GetParam().input), GetParam().input);
}

// Inputs must already be in the written form: class name first, keys in the writer's order, no
// spaces, times with milliseconds. In logOutput the raw string holds a backslash and an n, which
// JSON reads as a line break, so the writer has to escape it back to the same two characters.
INSTANTIATE_TEST_SUITE_P(Release, ReleaseFullTest, ::testing::Values(
    ReadCase{"LatestReleaseInfo", &roundTrip<LatestReleaseInfo>,
        R"({"__className__":"LatestReleaseInfo","version":"2.3.0-beta.1","buildNumber":310,"releaseNotes":"Faster export","isRequired":true,"downloadUrl":"https://example.org/setup.exe","packageFormat":"msix"})"},
    ReadCase{"DownloadLinks", &roundTrip<DownloadLinks>,
        R"({"__className__":"DownloadLinks","version":"2.3.0","windowsUrl":"https://example.org/setup.exe","macosUrl":"https://example.org/app.dmg","linuxDebUrl":"https://example.org/app.deb","linuxRpmUrl":"https://example.org/app.rpm"})"},
    ReadCase{"ReleaseUpdate", &roundTrip<ReleaseUpdate>, R"({"__className__":"ReleaseUpdate","version":"2.3.0"})"},
    ReadCase{"AppRelease", &roundTrip<AppRelease>,
        R"({"__className__":"AppRelease","id":12,"version":"2.3.0","buildNumber":310,"releaseNotes":"Faster export","isRequired":false,"releasedAt":"2024-05-01T10:00:00.000Z","createdAt":"2024-05-01T09:00:00.000Z"})"},
    ReadCase{"AppBuild", &roundTrip<AppBuild>,
        R"({"__className__":"AppBuild","id":40,"version":"2.3.0","buildNumber":310,"platform":"web","status":"failed","gcsPath":"builds/2.3.0/web.zip","downloadUrl":"https://example.org/web.zip","logOutput":"step 1\nstep 2","errorMessage":"signing failed","releaseId":12,"createdAt":"2024-05-01T09:00:00.000Z","completedAt":"2024-05-01T09:20:00.000Z"})"}),
    caseName<ReadCase>);

class ReleaseFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReleaseFailureTest, RefusesTheRecord)
{
    const std::string message = GetParam().read(GetParam().input);
    // Looks for a part of the message, so the wording around it may change. The full message is
    // printed on failure, as the comparison alone would show only positions.
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

// The error type depends on what is wrong. A missing isRequired raises TypeNotFoundError, while a
// missing version or releasedAt raises TypeError. Numbers are not converted: a build number of
// "310" is refused as text, and an id of 12.0 is refused although it equals 12. An unknown enum
// name, such as Windows with a capital letter, raises ArgumentError.
INSTANTIATE_TEST_SUITE_P(Release, ReleaseFailureTest, ::testing::Values(
    FailureCase{"LatestReleaseWithoutIsRequired", &throws<LatestReleaseInfo, TypeNotFoundError>,
        R"({"version":"2.3.0","buildNumber":310,"releaseNotes":"","downloadUrl":"u"})", "No deserialization found for type"},
    FailureCase{"LatestReleaseBuildNumberAsText", &throws<LatestReleaseInfo, TypeError>,
        R"({"version":"2.3.0","buildNumber":"310","releaseNotes":"","isRequired":false,"downloadUrl":"u"})"},
    FailureCase{"ReleaseUpdateWithoutVersion", &throws<ReleaseUpdate, TypeError>, R"({})"},
    FailureCase{"AppReleaseIdAsText", &throws<AppRelease, TypeError>,
        R"({"id":"12","version":"2.3.0","buildNumber":310,"releaseNotes":"","isRequired":true,"releasedAt":"2024-05-01T10:00:00Z","createdAt":"2024-05-01T09:00:00Z"})"},
    FailureCase{"AppReleaseIdAsReal", &throws<AppRelease, TypeError>,
        R"({"id":12.0,"version":"2.3.0","buildNumber":310,"releaseNotes":"","isRequired":true,"releasedAt":"2024-05-01T10:00:00Z","createdAt":"2024-05-01T09:00:00Z"})"},
    FailureCase{"AppReleaseWithoutReleasedAt", &throws<AppRelease, TypeError>,
        R"({"version":"2.3.0","buildNumber":310,"releaseNotes":"","isRequired":true,"createdAt":"2024-05-01T09:00:00Z"})"},
    FailureCase{"AppBuildPlatformInOtherCase", &throws<AppBuild, ArgumentError>,
        R"({"version":"2.3.0","buildNumber":310,"platform":"Windows","status":"pending","createdAt":"2024-05-01T09:00:00Z"})",
        R"(Value "Windows" cannot be converted to "AppBuildPlatform")"},
    FailureCase{"AppBuildUnknownStatus", &throws<AppBuild, ArgumentError>,
        R"({"version":"2.3.0","buildNumber":310,"platform":"linux","status":"done","createdAt":"2024-05-01T09:00:00Z"})",
        R"(Value "done" cannot be converted to "BuildStatus")"}),
    caseName<FailureCase>);

} // namespace
} // namespace brevadine::protocol::testing::release_records
