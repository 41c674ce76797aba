// tests/protocol/accounts_registry_records_test.cpp: the registry knows every team, community,
// notification, backup, support, release and administration record and enumeration by its name.
#include "tests/protocol/record_registry_cases.h"

#include <any>
#include <optional>
#include <string>

namespace brevadine::protocol::testing::accounts_registry_records {
namespace {

using namespace registry_cases;

// Feeds the shared RecordRegistry tests one row for each record and enumeration listed here,
// pairing a C++ type with the name the registry should know it by and a short JSON text of that
// type. The texts are written with the markers @U and @T, which fill replaces with one fixed id
// and one fixed time before the row is built. Both constants carry their own JSON quotes, so a
// marker stands bare in a row: "ownerId":@U, never inside quotes.
constexpr const char *kUuid = "\"00000000-0000-4000-8000-000000000001\"";
// The quotes are part of the value, so {"message":"m","author":"a","timestamp":@T} turns into
// valid JSON with a quoted time. The same instant goes into every time field of a row, which means
// a row with two times, such as the one for Plugin, cannot show whether they were swapped.
constexpr const char *kTime = "\"2024-05-01T10:00:00Z\"";

// Works on its own copy of the text and replaces every marker, however many there are.
// {"teamId":@U,"projectId":@U} comes back with the same id in both places, which is enough for
// rows that only need a text of the right shape.
std::string fill(std::string text)
{
    // Each search starts again at the front of the text, so the loop ends only because the
    // replacement does not itself contain "@U". A value that held its own marker would be found
    // and replaced forever.
    for (size_t at = text.find("@U"); at != std::string::npos; at = text.find("@U"))
        text.replace(at, 2, kUuid);
    // Runs over the text with the ids already in it. The id contains no "@T" and the time no "@U",
    // so neither pass disturbs the other's result and their order does not matter.
    for (size_t at = text.find("@T"); at != std::string::npos; at = text.find("@T"))
        text.replace(at, 2, kTime);
    // A text without markers comes back unchanged, so rows such as {} or a lone enumeration name
    // can go through fill like the rest.
    return text;
}

// Has no markers and is therefore used without fill. The QuestBoardEntry row spells out the same
// quest inside its own raw string, where a constant cannot be inserted, so a key that quests come
// to need has to be added in both places.
constexpr const char *kQuest = R"({"name":"Q","cadence":"daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1})";

// To cover a new type, add a row with its registered name and the fields its reader cannot do
// without; most rows leave out the record's own id for that reason. Enumerations are rows too, and
// their text is a JSON string, so the quotes inside the raw literal belong to it: R"("admin")" is
// "admin" with quotes. Ids are not all UUIDs: DropletMetrics, LogRowDto and PluginVersion's
// pluginId take numbers, where @U would be the wrong kind of value. rowName supplies the test
// names, which GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Accounts, RecordRegistry, ::testing::Values(
    registryCase<Team>("Team", fill(R"({"ownerId":@U,"name":"T"})")),
    registryCase<TeamMember>("TeamMember", fill(R"({"teamId":@U,"role":"member","invitedAt":@T})")),
    registryCase<TeamProject>("TeamProject", fill(R"({"teamId":@U,"projectId":@U})")),
    registryCase<BookCollaborator>("BookCollaborator", fill(R"({"bookId":@U,"role":"viewer","invitedAt":@T})")),
    registryCase<ChatMessage>("ChatMessage", fill(R"({"teamId":@U,"content":"","sentAt":@T})")),
    registryCase<TeamMemberRole>("TeamMemberRole", fill(R"("admin")")),
    registryCase<BookCollaboratorRole>("BookCollaboratorRole", fill(R"("coAuthor")")),
    registryCase<Blog>("Blog", fill(R"({"authorId":@U,"title":"B","slug":"b"})")),
    registryCase<BlogPost>("BlogPost", fill(R"({"blogId":@U,"title":"P","body":"","tags":[]})")),
    registryCase<PublishedWork>("PublishedWork", fill(R"({"authorId":@U,"title":"W"})")),
    registryCase<PublicBlogPage>("PublicBlogPage", fill(R"({"slug":"b","title":"B","authorName":"A"})")),
    registryCase<PublicBlogPost>("PublicBlogPost",
        fill(R"({"id":@U,"blogSlug":"b","slug":"p","title":"P","body":"","tags":[],"authorName":"A","publishedAt":@T})")),
    registryCase<PublicBlogSitemapPage>("PublicBlogSitemapPage", fill(R"({"items":[]})")),
    registryCase<PublicBlogSitemapEntry>("PublicBlogSitemapEntry", fill(R"({"blogSlug":"b","postSlug":"p","updatedAt":@T})")),
    registryCase<MarketingAuthorProfile>("MarketingAuthorProfile", fill(R"({"isPublic":false,"questLevel":1,"questPoints":0})")),
    registryCase<BlogPostStatus>("BlogPostStatus", fill(R"("published")")),
    registryCase<DiscussionPost>("DiscussionPost", fill(R"({"authorId":@U,"title":"P","body":"","tags":[]})")),
    registryCase<DiscussionComment>("DiscussionComment", fill(R"({"postId":@U,"authorId":@U,"body":""})")),
    registryCase<DiscussionVote>("DiscussionVote", fill(R"({"authorId":@U,"targetId":@U,"targetType":"post","value":1})")),
    registryCase<DiscussionStatus>("DiscussionStatus", fill(R"("rejected")")),
    registryCase<Quest>("Quest", kQuest),
    registryCase<QuestBoard>("QuestBoard", fill(R"({"questLevel":1,"questPoints":0,"nextLevelAt":100,"entries":[]})")),
    registryCase<QuestBoardEntry>("QuestBoardEntry",
        fill(R"({"quest":{"name":"Q","cadence":"daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1},"currentAmount":0,"completionsThisPeriod":0})")),
    registryCase<QuestCompletion>("QuestCompletion",
        fill(R"({"authorId":@U,"questName":"Q","pointsAwarded":1,"levelAfter":1,"completedAt":@T})")),
    registryCase<QuestProgress>("QuestProgress", fill(R"({"authorId":@U,"questId":@U,"periodKey":"2024-05-01"})")),
    registryCase<LeaderboardEntry>("LeaderboardEntry", fill(R"({"rank":1,"questPoints":0,"questLevel":1,"isCurrentUser":true})")),
    registryCase<QuestCadence>("QuestCadence", fill(R"("monthly")")),
    registryCase<QuestGoalType>("QuestGoalType", fill(R"("screenplayScenesCreated")")),
    registryCase<AppNotification>("AppNotification", fill(R"({"authorId":@U,"component":"task","title":"N","createdAt":@T})")),
    registryCase<ActivityLog>("ActivityLog", fill(R"({"component":"task","description":"A","authorId":@U})")),
    registryCase<BackupSchedule>("BackupSchedule",
        fill(R"({"authorId":@U,"connectionId":@U,"destinationFolderId":"f","frequency":"daily","nextRunAt":@T})")),
    registryCase<BackupRun>("BackupRun", fill(R"({"scheduleId":@U,"authorId":@U,"startedAt":@T,"status":"running"})")),
    registryCase<CloudStorageConnectionStatus>("CloudStorageConnectionStatus",
        fill(R"({"id":@U,"provider":"dropbox","isValid":true})")),
    registryCase<CloudStorageFolder>("CloudStorageFolder", fill(R"({"id":"f","name":"F"})")),
    registryCase<CloudStorageConnection>("CloudStorageConnection",
        fill(R"({"authorId":@U,"provider":"googleDrive","encryptedRefreshToken":"r"})")),
    registryCase<ConnectorOAuthConsent>("ConnectorOAuthConsent", fill(R"({"clientId":"c","resource":"r","scopes":[]})")),
    registryCase<BackupFrequency>("BackupFrequency", fill(R"("weekly")")),
    registryCase<BackupRunStatus>("BackupRunStatus", fill(R"("failed")")),
    registryCase<CloudStorageProvider>("CloudStorageProvider", fill(R"("oneDrive")")),
    registryCase<SupportTicket>("SupportTicket", fill(R"({"subject":"S","description":"","createdAt":@T})")),
    registryCase<SupportTicketAttachment>("SupportTicketAttachment",
        fill(R"({"ticketId":@U,"fileName":"f","fileUrl":"u","mimeType":"m","uploadedAt":@T})")),
    registryCase<SupportTicketComment>("SupportTicketComment", fill(R"({"ticketId":@U,"authorName":"A","body":"","createdAt":@T})")),
    registryCase<BugReport>("BugReport", fill(R"({"title":"B","description":"","createdAt":@T})")),
    registryCase<BugReportAttachment>("BugReportAttachment",
        fill(R"({"bugReportId":@U,"fileName":"f","fileUrl":"u","mimeType":"m","uploadedAt":@T})")),
    registryCase<BugReportComment>("BugReportComment", fill(R"({"bugReportId":@U,"authorName":"A","body":"","createdAt":@T})")),
    registryCase<LatestReleaseInfo>("LatestReleaseInfo",
        fill(R"({"version":"1","buildNumber":1,"releaseNotes":"","isRequired":false,"downloadUrl":"u"})")),
    registryCase<DownloadLinks>("DownloadLinks", fill(R"({})")),
    registryCase<ReleaseUpdate>("ReleaseUpdate", fill(R"({"version":"1"})")),
    registryCase<AppRelease>("AppRelease",
        fill(R"({"version":"1","buildNumber":1,"releaseNotes":"","isRequired":false,"releasedAt":@T,"createdAt":@T})")),
    registryCase<AppBuild>("AppBuild", fill(R"({"version":"1","buildNumber":1,"platform":"macos","status":"signing","createdAt":@T})")),
    registryCase<AppBuildPlatform>("AppBuildPlatform", fill(R"("android")")),
    registryCase<BuildStatus>("BuildStatus", fill(R"("uploading")")),
    registryCase<GlobalSettings>("GlobalSettings", fill(R"({})")),
    registryCase<DropletMetrics>("DropletMetrics",
        fill(R"({"id":1,"name":"n","region":"r","sizeSlug":"s","status":"active","memoryMb":1,"vcpus":1,"diskGb":1})")),
    registryCase<EmailBroadcast>("EmailBroadcast",
        fill(R"({"subject":"S","bodyHtml":"","senderEmail":"e","filtersSummary":"","recipientCount":0,"successCount":0,"failureCount":0,"status":"s","sentAt":@T})")),
    registryCase<BroadcastFilters>("BroadcastFilters", fill(R"({"aiEnabledOnly":false})")),
    registryCase<LogQueryResult>("LogQueryResult", fill(R"({"columns":[],"rows":[],"totalCount":0})")),
    registryCase<LogRowDto>("LogRowDto", fill(R"({"id":1,"values":{}})")),
    registryCase<Plugin>("Plugin", fill(R"({"name":"p","description":"","createdAt":@T,"updatedAt":@T})")),
    registryCase<PluginVersion>("PluginVersion",
        fill(R"({"pluginId":1,"version":"1","bytecodePath":"b","changelog":"","createdAt":@T})")),
    registryCase<Greeting>("Greeting", fill(R"({"message":"m","author":"a","timestamp":@T})")),
    registryCase<LogTableType>("LogTableType", fill(R"("log")"))),
    rowName<RegistryCase>);

} // namespace
} // namespace brevadine::protocol::testing::accounts_registry_records
