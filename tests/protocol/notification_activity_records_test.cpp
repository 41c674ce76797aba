// tests/protocol/notification_activity_records_test.cpp: in-app notifications and the activity log.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing {
namespace {

using namespace account_cases;

class NotificationReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NotificationReadTest, WritesBackTheExpectedKeys)
{
    expectWritten(GetParam().read(withAuthor(GetParam().input)), withAuthor(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Notification, NotificationReadTest, ::testing::Values(
    ReadCase{"NotificationMinimalIsUnread", &roundTrip<AppNotification>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":"task","title":"Task due","createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"AppNotification","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","component":"task","title":"Task due","isRead":false,"createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"NotificationEmptyBodyStays", &roundTrip<AppNotification>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":"collaboration","title":"Invited","body":"","isRead":null,"createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"AppNotification","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","component":"collaboration","title":"Invited","body":"","isRead":false,"createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"NotificationNullBodyIsLeftOut", &roundTrip<AppNotification>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":"task","title":"Task due","body":null,"isRead":1,"createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"AppNotification","id":"*","authorId":"00000000-0000-4000-8000-0000000000a1","component":"task","title":"Task due","isRead":true,"createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"ActivityWithoutTimestamp", &roundTrip<ActivityLog>,
        R"({"component":"backup","description":"Backup finished","authorId":"00000000-0000-4000-8000-0000000000a1"})",
        R"({"__className__":"ActivityLog","id":"*","component":"backup","description":"Backup finished","authorId":"00000000-0000-4000-8000-0000000000a1"})"},
    ReadCase{"ActivityFromTheServer", &roundTrip<ActivityLog>,
        R"({"component":"server","timestamp":"2024-05-01T12:00:00+02:00","description":"Maintenance","authorId":"00000000-0000-4000-8000-0000000000a1"})",
        R"({"__className__":"ActivityLog","id":"*","component":"server","timestamp":"2024-05-01T10:00:00.000Z","description":"Maintenance","authorId":"00000000-0000-4000-8000-0000000000a1"})"}),
    caseName<ReadCase>);

class NotificationFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NotificationFullTest, WritesBackByteForByte)
{
    const std::string full = withAuthor(GetParam().input);
    EXPECT_EQ(GetParam().read(full), full);
}

INSTANTIATE_TEST_SUITE_P(Notification, NotificationFullTest, ::testing::Values(
    ReadCase{"AppNotification", &roundTrip<AppNotification>,
        R"({"__className__":"AppNotification","id":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"component":"collaboration","title":"Kim joined Night Owls","body":"Say hello in the team chat","isRead":true,"createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"ActivityLog", &roundTrip<ActivityLog>,
        R"({"__className__":"ActivityLog","id":"00000000-0000-4000-8000-000000000002","component":"scene","timestamp":"2024-05-01T10:00:00.250Z","description":"Scene \"Harbour\" created","subDescription":"Chapter 3","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@})"}),
    caseName<ReadCase>);

class NotificationFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NotificationFailureTest, RefusesTheRecord)
{
    const std::string message = GetParam().read(GetParam().input);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Notification, NotificationFailureTest, ::testing::Values(
    FailureCase{"NotificationWithoutComponent", &throws<AppNotification, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","title":"Task due","createdAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"NotificationComponentAsNumber", &throws<AppNotification, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":3,"title":"Task due","createdAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"NotificationWithoutCreatedAt", &throws<AppNotification, TypeError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":"task","title":"Task due"})"},
    FailureCase{"NotificationIsReadAsText", &throws<AppNotification, TypeNotFoundError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":"task","title":"Task due","isRead":"false","createdAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"NotificationMalformedCreatedAt", &throws<AppNotification, FormatError>,
        R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":"task","title":"Task due","createdAt":"yesterday"})"},
    FailureCase{"ActivityWithoutDescription", &throws<ActivityLog, TypeError>,
        R"({"component":"task","authorId":"00000000-0000-4000-8000-0000000000a1"})"},
    FailureCase{"ActivityWithoutAuthorId", &throws<ActivityLog, TypeError>,
        R"({"component":"task","description":"Task done"})"}),
    caseName<FailureCase>);

TEST(NotificationComponent, RefusesANameInAnotherLetterCase)
{
    EXPECT_THROW(decode<ActivityLog>(
                     R"({"component":"Backup","description":"x","authorId":"00000000-0000-4000-8000-0000000000a1"})"),
                 ArgumentError);
    EXPECT_THROW(decode<AppNotification>(
                     R"({"authorId":"00000000-0000-4000-8000-0000000000a1","component":"TASK","title":"x","createdAt":0})"),
                 ArgumentError);
}

} // namespace
} // namespace brevadine::protocol::testing
