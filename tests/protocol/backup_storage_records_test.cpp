// tests/protocol/backup_storage_records_test.cpp: backup schedules and runs, cloud storage, connector consent.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::backup_storage_records {
namespace {

using namespace account_cases;

// The fixture holds no state. GoogleTest ties a table of cases to a test body through the
// fixture's name, so each of the three tables here needs a fixture of its own; sharing one would
// run every table through every body.
class BackupReadTest : public ::testing::TestWithParam<ReadCase> {};

// The case name becomes the last part of the test's full name, as in
// Backup/BackupReadTest.WritesBackTheExpectedKeys/RunMinimal. GoogleTest requires these names to
// be unique within a table and made of letters, digits and underscores.
TEST_P(BackupReadTest, WritesBackTheExpectedKeys)
{
    // The expected text has "*" as the id wherever the input gives none, because a drawn id
    // differs from run to run. A plain string comparison would fail on those cases.
    expectWritten(GetParam().read(GetParam().input), GetParam().expected);
}

// Left out or null, a schedule's settings fall back to 02:00 UTC, zip only, ten backups kept and
// active, while an explicit false for isActive stays false. A weekly schedule without dayOfWeek is
// accepted as it is, with no day filled in: reading does not check the day against the frequency.
// A connection defaults to valid, whereas a connection status has to say so itself. A consent
// without scopes still writes its empty list, since the list is a required field and not an unset
// one.
INSTANTIATE_TEST_SUITE_P(Backup, BackupReadTest, ::testing::Values(
    ReadCase{"ScheduleMinimalTakesDefaults", &roundTrip<BackupSchedule>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"daily","nextRunAt":"2024-05-02T02:00:00Z"})",
        R"({"__className__":"BackupSchedule","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"daily","hourUtc":2,"minuteUtc":0,"includeZip":true,"includeDocx":false,"includePdf":false,"includeEpub":false,"retentionCount":10,"isActive":true,"nextRunAt":"2024-05-02T02:00:00.000Z"})"},
    ReadCase{"WeeklyScheduleWithoutDayOfWeek", &roundTrip<BackupSchedule>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"weekly","hourUtc":null,"includeZip":null,"isActive":false,"nextRunAt":"2024-05-02T02:00:00Z","lastRunStatus":null})",
        R"({"__className__":"BackupSchedule","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"weekly","hourUtc":2,"minuteUtc":0,"includeZip":true,"includeDocx":false,"includePdf":false,"includeEpub":false,"retentionCount":10,"isActive":false,"nextRunAt":"2024-05-02T02:00:00.000Z"})"},
    ReadCase{"RunMinimal", &roundTrip<BackupRun>,
        R"({"scheduleId":"00000000-0000-4000-8000-000000000002","authorId":"00000000-0000-4000-8000-0000000000a1","startedAt":"2024-05-02T02:00:00Z","status":"running"})",
        R"({"__className__":"BackupRun","id":"*","scheduleId":"00000000-0000-4000-8000-000000000002","authorId":"00000000-0000-4000-8000-0000000000a1","startedAt":"2024-05-02T02:00:00.000Z","status":"running","triggeredManually":false})"},
    ReadCase{"ConnectionStatusMinimal", &roundTrip<CloudStorageConnectionStatus>,
        R"({"id":"00000000-0000-4000-8000-000000000001","provider":"oneDrive","isValid":false})",
        R"({"__className__":"CloudStorageConnectionStatus","id":"00000000-0000-4000-8000-000000000001","provider":"oneDrive","isValid":false})"},
    ReadCase{"FolderWithEmptyIdHasNoChildren", &roundTrip<CloudStorageFolder>,
        R"({"id":"","name":"Backups"})",
        R"({"__className__":"CloudStorageFolder","id":"","name":"Backups","hasChildren":false})"},
    ReadCase{"ConnectionMinimalIsValid", &roundTrip<CloudStorageConnection>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","provider":"dropbox","encryptedRefreshToken":"enc:r1"})",
        R"({"__className__":"CloudStorageConnection","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","provider":"dropbox","encryptedRefreshToken":"enc:r1","isValid":true})"},
    ReadCase{"ConsentWithNoScopes", &roundTrip<ConnectorOAuthConsent>,
        R"({"clientId":"writer-assistant","resource":"workspace","scopes":[]})",
        R"({"__className__":"ConnectorOAuthConsent","clientId":"writer-assistant","resource":"workspace","scopes":[]})"}),
    caseName<ReadCase>);

// Cases for this fixture leave the expected text out, because the input serves as both sides of
// the comparison.
class BackupFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BackupFullTest, WritesBackByteForByte)
{
    // Nothing is normalised here, so the input must already be in the writer's form: class name
    // first, keys in the record's order, timestamps with three fraction digits, and ids given
    // explicitly, since a drawn one could never match.
    EXPECT_EQ(GetParam().read(GetParam().input), GetParam().input);
}

// The schedule sets its defaulted fields to other values, such as hourUtc 23 instead of 2 and
// retentionCount 50 instead of 10, so a field that is not read cannot pass by luck. It also keeps
// dayOfWeek 7 beside a monthly frequency, so neither day field is dropped for not applying.
// totalBytes is 5368709120, more than 32 bits can hold. A folder id is free text and keeps its
// capitals. Scopes are one space-separated text in a connection but a list in a consent.
INSTANTIATE_TEST_SUITE_P(Backup, BackupFullTest, ::testing::Values(
    ReadCase{"BackupSchedule", &roundTrip<BackupSchedule>,
        R"({"__className__":"BackupSchedule","id":"00000000-0000-4000-8000-000000000002","authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","projectId":"00000000-0000-4000-8000-000000000003","destinationFolderId":"fld-1","destinationFolderPath":"/Backups/Novel","frequency":"monthly","hourUtc":23,"minuteUtc":45,"dayOfWeek":7,"dayOfMonth":28,"includeZip":false,"includeDocx":true,"includePdf":true,"includeEpub":true,"retentionCount":50,"isActive":false,"nextRunAt":"2024-05-28T23:45:00.000Z","lastRunAt":"2024-04-28T23:45:00.000Z","lastRunStatus":"failed","lastRunError":"Quota exceeded","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-04-28T23:50:00.000Z"})"},
    ReadCase{"BackupRun", &roundTrip<BackupRun>,
        R"({"__className__":"BackupRun","id":"00000000-0000-4000-8000-000000000004","scheduleId":"00000000-0000-4000-8000-000000000002","authorId":"00000000-0000-4000-8000-0000000000a1","startedAt":"2024-05-02T02:00:00.000Z","finishedAt":"2024-05-02T02:01:30.000Z","status":"success","triggeredManually":true,"fileCount":4,"totalBytes":5368709120,"errorMessage":"","createdAt":"2024-05-02T02:00:00.000Z"})"},
    ReadCase{"CloudStorageConnectionStatus", &roundTrip<CloudStorageConnectionStatus>,
        R"({"__className__":"CloudStorageConnectionStatus","id":"00000000-0000-4000-8000-000000000001","provider":"googleDrive","accountLabel":"ann@example.org","isValid":true,"lastError":"Token expired","connectedAt":"2024-01-01T00:00:00.000Z"})"},
    ReadCase{"CloudStorageFolder", &roundTrip<CloudStorageFolder>,
        R"({"__className__":"CloudStorageFolder","id":"0B7x_AbC","name":"Novel","path":"/Backups/Novel","hasChildren":true})"},
    ReadCase{"CloudStorageConnection", &roundTrip<CloudStorageConnection>,
        R"({"__className__":"CloudStorageConnection","id":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","provider":"dropbox","encryptedRefreshToken":"enc:r1","encryptedAccessToken":"enc:a1","accessTokenExpiresAt":"2024-05-02T03:00:00.000Z","accountLabel":"Ann","scopes":"files.content.write files.content.read","isValid":false,"lastError":"Revoked","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-05-02T02:00:00.000Z"})"},
    ReadCase{"ConnectorOAuthConsent", &roundTrip<ConnectorOAuthConsent>,
        R"({"__className__":"ConnectorOAuthConsent","clientId":"writer-assistant","resource":"https://example.org/mcp","scopes":["workspace:read","workspace:write","calendar:read"]})"}),
    caseName<ReadCase>);

// The template arguments of throws in each case name the record to read and the error that must
// come out of it.
class BackupFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BackupFailureTest, RefusesTheRecord)
{
    const std::string message = GetParam().read(GetParam().input);
    // The case gives a part of the message and not the whole of it, so wording around that part
    // may change. A case without a message leaves nothing to search for and rests on the error
    // type alone. The full message is printed when the part is not found.
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

// The error type depends on what is wrong. A missing required field or a value of the wrong JSON
// type gives TypeError, and nothing is converted to make it fit: hourUtc "2" is not read as 2,
// folder id 17 does not become text, and a single scope is not wrapped in a list. Enum text
// outside the known values gives ArgumentError, and case counts, so "Weekly" fails where "weekly"
// reads. This holds for the optional lastRunStatus too, although null is accepted there. A missing
// required flag gives TypeNotFoundError.
INSTANTIATE_TEST_SUITE_P(Backup, BackupFailureTest, ::testing::Values(
    FailureCase{"ScheduleWithoutNextRunAt", &throws<BackupSchedule, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"daily"})"},
    FailureCase{"ScheduleWithoutDestinationFolder", &throws<BackupSchedule, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","frequency":"daily","nextRunAt":"2024-05-02T02:00:00Z"})"},
    FailureCase{"ScheduleFrequencyInOtherCase", &throws<BackupSchedule, ArgumentError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"Weekly","nextRunAt":"2024-05-02T02:00:00Z"})",
        R"(Value "Weekly" cannot be converted to "BackupFrequency")"},
    FailureCase{"ScheduleUnknownLastRunStatus", &throws<BackupSchedule, ArgumentError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"daily","nextRunAt":"2024-05-02T02:00:00Z","lastRunStatus":"succeeded"})",
        R"(Value "succeeded" cannot be converted to "BackupRunStatus")"},
    FailureCase{"ScheduleHourAsText", &throws<BackupSchedule, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","connectionId":"00000000-0000-4000-8000-000000000001","destinationFolderId":"fld-1","frequency":"daily","hourUtc":"2","nextRunAt":"2024-05-02T02:00:00Z"})"},
    FailureCase{"RunWithoutStatus", &throws<BackupRun, TypeError>,
        R"({"scheduleId":"00000000-0000-4000-8000-000000000002","authorId":"00000000-0000-4000-8000-0000000000a1","startedAt":"2024-05-02T02:00:00Z"})"},
    FailureCase{"ConnectionStatusWithoutId", &throws<CloudStorageConnectionStatus, TypeError>,
        R"({"provider":"dropbox","isValid":true})"},
    FailureCase{"ConnectionStatusWithoutIsValid", &throws<CloudStorageConnectionStatus, TypeNotFoundError>,
        R"({"id":"00000000-0000-4000-8000-000000000001","provider":"dropbox"})", "No deserialization found for type"},
    FailureCase{"ConnectionStatusProviderInOtherCase", &throws<CloudStorageConnectionStatus, ArgumentError>,
        R"({"id":"00000000-0000-4000-8000-000000000001","provider":"OneDrive","isValid":true})",
        R"(Value "OneDrive" cannot be converted to "CloudStorageProvider")"},
    FailureCase{"FolderWithoutId", &throws<CloudStorageFolder, TypeError>,
        R"({"name":"Backups"})"},
    FailureCase{"FolderWithNumberId", &throws<CloudStorageFolder, TypeError>,
        R"({"id":17,"name":"Backups"})"},
    FailureCase{"ConnectionWithoutRefreshToken", &throws<CloudStorageConnection, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","provider":"dropbox"})"},
    FailureCase{"ConsentWithoutScopes", &throws<ConnectorOAuthConsent, TypeError>,
        R"({"clientId":"writer-assistant","resource":"workspace"})"},
    FailureCase{"ConsentScopesAsText", &throws<ConnectorOAuthConsent, TypeError>,
        R"({"clientId":"writer-assistant","resource":"workspace","scopes":"workspace:read"})"}),
    caseName<FailureCase>);

} // namespace
} // namespace brevadine::protocol::testing::backup_storage_records
