// tests/protocol/accounts_registry_records_test.cpp: the registry knows every team, community,
// notification, backup, support, release and administration record and enumeration by its name.
#include "tests/protocol/record_test_support.h"

#include <any>
#include <optional>
#include <string>

namespace brevadine::protocol::testing {
namespace {

struct ClassNameCase
{
    const char *name;                               // the class name, also the row's name
    std::optional<QString> (*classNameForType)();
    bool (*holds)(const std::any &);
    const char *data;                               // the smallest data the class reads
};

template<typename T>
ClassNameCase classCase(const char *name, const char *data)
{
    return {name, &Protocol::getClassNameForType<T>, [](const std::any &value) { return std::any_cast<T>(&value) != nullptr; },
            data};
}

std::string caseName(const ::testing::TestParamInfo<ClassNameCase> &info)
{
    return info.param.name;
}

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

class AccountsClassNameTest : public ::testing::TestWithParam<ClassNameCase> {};

TEST_P(AccountsClassNameTest, ResolvesBothWays)
{
    const ClassNameCase &c = GetParam();
    EXPECT_EQ(c.classNameForType(), QString::fromUtf8(c.name));

    Json envelope = Json::object();
    envelope["className"] = c.name;
    envelope["data"] = parse(fill(c.data));
    const std::any decoded = Protocol::instance().deserializeByClassName(envelope);
    EXPECT_TRUE(c.holds(decoded)) << (decoded.has_value() ? decoded.type().name() : "nothing");
}

constexpr const char *kQuest = R"({"name":"Q","cadence":"daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1})";

INSTANTIATE_TEST_SUITE_P(Accounts, AccountsClassNameTest, ::testing::Values(
    classCase<Team>("Team", R"({"ownerId":@U,"name":"T"})"),
    classCase<TeamMember>("TeamMember", R"({"teamId":@U,"role":"member","invitedAt":@T})"),
    classCase<TeamProject>("TeamProject", R"({"teamId":@U,"projectId":@U})"),
    classCase<BookCollaborator>("BookCollaborator", R"({"bookId":@U,"role":"viewer","invitedAt":@T})"),
    classCase<ChatMessage>("ChatMessage", R"({"teamId":@U,"content":"","sentAt":@T})"),
    classCase<TeamMemberRole>("TeamMemberRole", R"("admin")"),
    classCase<BookCollaboratorRole>("BookCollaboratorRole", R"("coAuthor")"),
    classCase<Blog>("Blog", R"({"authorId":@U,"title":"B","slug":"b"})"),
    classCase<BlogPost>("BlogPost", R"({"blogId":@U,"title":"P","body":"","tags":[]})"),
    classCase<PublishedWork>("PublishedWork", R"({"authorId":@U,"title":"W"})"),
    classCase<PublicBlogPage>("PublicBlogPage", R"({"slug":"b","title":"B","authorName":"A"})"),
    classCase<PublicBlogPost>("PublicBlogPost",
        R"({"id":@U,"blogSlug":"b","slug":"p","title":"P","body":"","tags":[],"authorName":"A","publishedAt":@T})"),
    classCase<PublicBlogSitemapPage>("PublicBlogSitemapPage", R"({"items":[]})"),
    classCase<PublicBlogSitemapEntry>("PublicBlogSitemapEntry", R"({"blogSlug":"b","postSlug":"p","updatedAt":@T})"),
    classCase<MarketingAuthorProfile>("MarketingAuthorProfile", R"({"isPublic":false,"questLevel":1,"questPoints":0})"),
    classCase<BlogPostStatus>("BlogPostStatus", R"("published")"),
    classCase<DiscussionPost>("DiscussionPost", R"({"authorId":@U,"title":"P","body":"","tags":[]})"),
    classCase<DiscussionComment>("DiscussionComment", R"({"postId":@U,"authorId":@U,"body":""})"),
    classCase<DiscussionVote>("DiscussionVote", R"({"authorId":@U,"targetId":@U,"targetType":"post","value":1})"),
    classCase<DiscussionStatus>("DiscussionStatus", R"("rejected")"),
    classCase<Quest>("Quest", kQuest),
    classCase<QuestBoard>("QuestBoard", R"({"questLevel":1,"questPoints":0,"nextLevelAt":100,"entries":[]})"),
    classCase<QuestBoardEntry>("QuestBoardEntry",
        R"({"quest":{"name":"Q","cadence":"daily","goalType":"wordsWritten","goalAmount":1,"pointsReward":1},"currentAmount":0,"completionsThisPeriod":0})"),
    classCase<QuestCompletion>("QuestCompletion",
        R"({"authorId":@U,"questName":"Q","pointsAwarded":1,"levelAfter":1,"completedAt":@T})"),
    classCase<QuestProgress>("QuestProgress", R"({"authorId":@U,"questId":@U,"periodKey":"2024-05-01"})"),
    classCase<LeaderboardEntry>("LeaderboardEntry", R"({"rank":1,"questPoints":0,"questLevel":1,"isCurrentUser":true})"),
    classCase<QuestCadence>("QuestCadence", R"("monthly")"),
    classCase<QuestGoalType>("QuestGoalType", R"("screenplayScenesCreated")"),
    classCase<AppNotification>("AppNotification", R"({"authorId":@U,"component":"task","title":"N","createdAt":@T})"),
    classCase<ActivityLog>("ActivityLog", R"({"component":"task","description":"A","authorId":@U})"),
    classCase<BackupSchedule>("BackupSchedule",
        R"({"authorId":@U,"connectionId":@U,"destinationFolderId":"f","frequency":"daily","nextRunAt":@T})"),
    classCase<BackupRun>("BackupRun", R"({"scheduleId":@U,"authorId":@U,"startedAt":@T,"status":"running"})"),
    classCase<CloudStorageConnectionStatus>("CloudStorageConnectionStatus",
        R"({"id":@U,"provider":"dropbox","isValid":true})"),
    classCase<CloudStorageFolder>("CloudStorageFolder", R"({"id":"f","name":"F"})"),
    classCase<CloudStorageConnection>("CloudStorageConnection",
        R"({"authorId":@U,"provider":"googleDrive","encryptedRefreshToken":"r"})"),
    classCase<ConnectorOAuthConsent>("ConnectorOAuthConsent", R"({"clientId":"c","resource":"r","scopes":[]})"),
    classCase<BackupFrequency>("BackupFrequency", R"("weekly")"),
    classCase<BackupRunStatus>("BackupRunStatus", R"("failed")"),
    classCase<CloudStorageProvider>("CloudStorageProvider", R"("oneDrive")"),
    classCase<SupportTicket>("SupportTicket", R"({"subject":"S","description":"","createdAt":@T})"),
    classCase<SupportTicketAttachment>("SupportTicketAttachment",
        R"({"ticketId":@U,"fileName":"f","fileUrl":"u","mimeType":"m","uploadedAt":@T})"),
    classCase<SupportTicketComment>("SupportTicketComment", R"({"ticketId":@U,"authorName":"A","body":"","createdAt":@T})"),
    classCase<BugReport>("BugReport", R"({"title":"B","description":"","createdAt":@T})"),
    classCase<BugReportAttachment>("BugReportAttachment",
        R"({"bugReportId":@U,"fileName":"f","fileUrl":"u","mimeType":"m","uploadedAt":@T})"),
    classCase<BugReportComment>("BugReportComment", R"({"bugReportId":@U,"authorName":"A","body":"","createdAt":@T})"),
    classCase<LatestReleaseInfo>("LatestReleaseInfo",
        R"({"version":"1","buildNumber":1,"releaseNotes":"","isRequired":false,"downloadUrl":"u"})"),
    classCase<DownloadLinks>("DownloadLinks", R"({})"),
    classCase<ReleaseUpdate>("ReleaseUpdate", R"({"version":"1"})"),
    classCase<AppRelease>("AppRelease",
        R"({"version":"1","buildNumber":1,"releaseNotes":"","isRequired":false,"releasedAt":@T,"createdAt":@T})"),
    classCase<AppBuild>("AppBuild", R"({"version":"1","buildNumber":1,"platform":"macos","status":"signing","createdAt":@T})"),
    classCase<AppBuildPlatform>("AppBuildPlatform", R"("android")"),
    classCase<BuildStatus>("BuildStatus", R"("uploading")"),
    classCase<GlobalSettings>("GlobalSettings", R"({})"),
    classCase<DropletMetrics>("DropletMetrics",
        R"({"id":1,"name":"n","region":"r","sizeSlug":"s","status":"active","memoryMb":1,"vcpus":1,"diskGb":1})"),
    classCase<EmailBroadcast>("EmailBroadcast",
        R"({"subject":"S","bodyHtml":"","senderEmail":"e","filtersSummary":"","recipientCount":0,"successCount":0,"failureCount":0,"status":"s","sentAt":@T})"),
    classCase<BroadcastFilters>("BroadcastFilters", R"({"aiEnabledOnly":false})"),
    classCase<LogQueryResult>("LogQueryResult", R"({"columns":[],"rows":[],"totalCount":0})"),
    classCase<LogRowDto>("LogRowDto", R"({"id":1,"values":{}})"),
    classCase<Plugin>("Plugin", R"({"name":"p","description":"","createdAt":@T,"updatedAt":@T})"),
    classCase<PluginVersion>("PluginVersion",
        R"({"pluginId":1,"version":"1","bytecodePath":"b","changelog":"","createdAt":@T})"),
    classCase<Greeting>("Greeting", R"({"message":"m","author":"a","timestamp":@T})"),
    classCase<LogTableType>("LogTableType", R"("log")")),
    caseName);

} // namespace
} // namespace brevadine::protocol::testing
