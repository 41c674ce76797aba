// tests/protocol/accounts_registry_records_test.cpp: the registry knows every team, community,
// notification, backup, support, release and administration record and enumeration by its name.
#include "tests/protocol/record_test_support.h"

#include <any>
#include <optional>
#include <string>

namespace brevadine::protocol::testing {
namespace {

constexpr const char *kUuid = "\"00000000-0000-4000-8000-000000000001\"";
constexpr const char *kTime = "\"2024-05-01T10:00:00Z\"";

std::string fill(std::string text)
{
    for (size_t at = text.find("@U"); at != std::string::npos; at = text.find("@U"))
        text.replace(at, 2, kUuid);
    for (size_t at = text.find("@T"); at != std::string::npos; at = text.find("@T"))
        text.replace(at, 2, kTime);
    return text;
}

constexpr const char *kQuest = R"({"name":"Q","cadence":"daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1})";

INSTANTIATE_TEST_SUITE_P(Accounts, RecordClassNames, ::testing::Values(
    classCase<Team>("Team", fill(R"({"ownerId":@U,"name":"T"})")),
    classCase<TeamMember>("TeamMember", fill(R"({"teamId":@U,"role":"member","invitedAt":@T})")),
    classCase<TeamProject>("TeamProject", fill(R"({"teamId":@U,"projectId":@U})")),
    classCase<BookCollaborator>("BookCollaborator", fill(R"({"bookId":@U,"role":"viewer","invitedAt":@T})")),
    classCase<ChatMessage>("ChatMessage", fill(R"({"teamId":@U,"content":"","sentAt":@T})")),
    classCase<TeamMemberRole>("TeamMemberRole", fill(R"("admin")")),
    classCase<BookCollaboratorRole>("BookCollaboratorRole", fill(R"("coAuthor")")),
    classCase<Blog>("Blog", fill(R"({"authorId":@U,"title":"B","slug":"b"})")),
    classCase<BlogPost>("BlogPost", fill(R"({"blogId":@U,"title":"P","body":"","tags":[]})")),
    classCase<PublishedWork>("PublishedWork", fill(R"({"authorId":@U,"title":"W"})")),
    classCase<PublicBlogPage>("PublicBlogPage", fill(R"({"slug":"b","title":"B","authorName":"A"})")),
    classCase<PublicBlogPost>("PublicBlogPost",
        fill(R"({"id":@U,"blogSlug":"b","slug":"p","title":"P","body":"","tags":[],"authorName":"A","publishedAt":@T})")),
    classCase<PublicBlogSitemapPage>("PublicBlogSitemapPage", fill(R"({"items":[]})")),
    classCase<PublicBlogSitemapEntry>("PublicBlogSitemapEntry", fill(R"({"blogSlug":"b","postSlug":"p","updatedAt":@T})")),
    classCase<MarketingAuthorProfile>("MarketingAuthorProfile", fill(R"({"isPublic":false,"questLevel":1,"questPoints":0})")),
    classCase<BlogPostStatus>("BlogPostStatus", fill(R"("published")")),
    classCase<DiscussionPost>("DiscussionPost", fill(R"({"authorId":@U,"title":"P","body":"","tags":[]})")),
    classCase<DiscussionComment>("DiscussionComment", fill(R"({"postId":@U,"authorId":@U,"body":""})")),
    classCase<DiscussionVote>("DiscussionVote", fill(R"({"authorId":@U,"targetId":@U,"targetType":"post","value":1})")),
    classCase<DiscussionStatus>("DiscussionStatus", fill(R"("rejected")")),
    classCase<Quest>("Quest", kQuest),
    classCase<QuestBoard>("QuestBoard", fill(R"({"questLevel":1,"questPoints":0,"nextLevelAt":100,"entries":[]})")),
    classCase<QuestBoardEntry>("QuestBoardEntry",
        fill(R"({"quest":{"name":"Q","cadence":"daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1},"currentAmount":0,"completionsThisPeriod":0})")),
    classCase<QuestCompletion>("QuestCompletion",
        fill(R"({"authorId":@U,"questName":"Q","pointsAwarded":1,"levelAfter":1,"completedAt":@T})")),
    classCase<QuestProgress>("QuestProgress", fill(R"({"authorId":@U,"questId":@U,"periodKey":"2024-05-01"})")),
    classCase<LeaderboardEntry>("LeaderboardEntry", fill(R"({"rank":1,"questPoints":0,"questLevel":1,"isCurrentUser":true})")),
    classCase<QuestCadence>("QuestCadence", fill(R"("monthly")")),
    classCase<QuestGoalType>("QuestGoalType", fill(R"("screenplayScenesCreated")")),
    classCase<AppNotification>("AppNotification", fill(R"({"authorId":@U,"component":"task","title":"N","createdAt":@T})")),
    classCase<ActivityLog>("ActivityLog", fill(R"({"component":"task","description":"A","authorId":@U})")),
    classCase<BackupSchedule>("BackupSchedule",
        fill(R"({"authorId":@U,"connectionId":@U,"destinationFolderId":"f","frequency":"daily","nextRunAt":@T})")),
    classCase<BackupRun>("BackupRun", fill(R"({"scheduleId":@U,"authorId":@U,"startedAt":@T,"status":"running"})")),
    classCase<CloudStorageConnectionStatus>("CloudStorageConnectionStatus",
        fill(R"({"id":@U,"provider":"dropbox","isValid":true})")),
    classCase<CloudStorageFolder>("CloudStorageFolder", fill(R"({"id":"f","name":"F"})")),
    classCase<CloudStorageConnection>("CloudStorageConnection",
        fill(R"({"authorId":@U,"provider":"googleDrive","encryptedRefreshToken":"r"})")),
    classCase<ConnectorOAuthConsent>("ConnectorOAuthConsent", fill(R"({"clientId":"c","resource":"r","scopes":[]})")),
    classCase<BackupFrequency>("BackupFrequency", fill(R"("weekly")")),
    classCase<BackupRunStatus>("BackupRunStatus", fill(R"("failed")")),
    classCase<CloudStorageProvider>("CloudStorageProvider", fill(R"("oneDrive")")),
    classCase<SupportTicket>("SupportTicket", fill(R"({"subject":"S","description":"","createdAt":@T})")),
    classCase<SupportTicketAttachment>("SupportTicketAttachment",
        fill(R"({"ticketId":@U,"fileName":"f","fileUrl":"u","mimeType":"m","uploadedAt":@T})")),
    classCase<SupportTicketComment>("SupportTicketComment", fill(R"({"ticketId":@U,"authorName":"A","body":"","createdAt":@T})")),
    classCase<BugReport>("BugReport", fill(R"({"title":"B","description":"","createdAt":@T})")),
    classCase<BugReportAttachment>("BugReportAttachment",
        fill(R"({"bugReportId":@U,"fileName":"f","fileUrl":"u","mimeType":"m","uploadedAt":@T})")),
    classCase<BugReportComment>("BugReportComment", fill(R"({"bugReportId":@U,"authorName":"A","body":"","createdAt":@T})")),
    classCase<LatestReleaseInfo>("LatestReleaseInfo",
        fill(R"({"version":"1","buildNumber":1,"releaseNotes":"","isRequired":false,"downloadUrl":"u"})")),
    classCase<DownloadLinks>("DownloadLinks", fill(R"({})")),
    classCase<ReleaseUpdate>("ReleaseUpdate", fill(R"({"version":"1"})")),
    classCase<AppRelease>("AppRelease",
        fill(R"({"version":"1","buildNumber":1,"releaseNotes":"","isRequired":false,"releasedAt":@T,"createdAt":@T})")),
    classCase<AppBuild>("AppBuild", fill(R"({"version":"1","buildNumber":1,"platform":"macos","status":"signing","createdAt":@T})")),
    classCase<AppBuildPlatform>("AppBuildPlatform", fill(R"("android")")),
    classCase<BuildStatus>("BuildStatus", fill(R"("uploading")")),
    classCase<GlobalSettings>("GlobalSettings", fill(R"({})")),
    classCase<DropletMetrics>("DropletMetrics",
        fill(R"({"id":1,"name":"n","region":"r","sizeSlug":"s","status":"active","memoryMb":1,"vcpus":1,"diskGb":1})")),
    classCase<EmailBroadcast>("EmailBroadcast",
        fill(R"({"subject":"S","bodyHtml":"","senderEmail":"e","filtersSummary":"","recipientCount":0,"successCount":0,"failureCount":0,"status":"s","sentAt":@T})")),
    classCase<BroadcastFilters>("BroadcastFilters", fill(R"({"aiEnabledOnly":false})")),
    classCase<LogQueryResult>("LogQueryResult", fill(R"({"columns":[],"rows":[],"totalCount":0})")),
    classCase<LogRowDto>("LogRowDto", fill(R"({"id":1,"values":{}})")),
    classCase<Plugin>("Plugin", fill(R"({"name":"p","description":"","createdAt":@T,"updatedAt":@T})")),
    classCase<PluginVersion>("PluginVersion",
        fill(R"({"pluginId":1,"version":"1","bytecodePath":"b","changelog":"","createdAt":@T})")),
    classCase<Greeting>("Greeting", fill(R"({"message":"m","author":"a","timestamp":@T})")),
    classCase<LogTableType>("LogTableType", fill(R"("log")"))),
    rowName<ClassNameCase>);

} // namespace
} // namespace brevadine::protocol::testing
