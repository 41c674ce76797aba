// tests/protocol/notification_activity_records_test.cpp: in-app notifications and the activity log.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::notification_activity_records {
namespace {

using namespace account_cases;

// Reads notifications and activity entries from JSON and checks what they write back, what they
// refuse and which unknown values they tolerate. Three parameterised fixtures share the case types
// of the included header: one compares against a separate expected text, one demands the input
// back unchanged and one expects an error. A plain test at the end covers the component field,
// where an unknown name is dropped rather than refused.
class NotificationReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NotificationReadTest, WritesBackTheExpectedKeys)
{
    // Both texts pass through withAuthor, so input and expectation get the same treatment before
    // they are compared.
    expectWritten(GetParam().read(withAuthor(GetParam().input)), withAuthor(GetParam().expected));
}

// The inputs have no id, so the expected texts hold "*" there instead of a fixed value. An isRead
// that is absent or null is written as false, and 1 as true. An empty body is kept as "", while a
// null body loses its key. Times are written in UTC with milliseconds: 12:00:00+02:00 becomes
// 10:00:00.000Z. An activity without a timestamp gets none on writing.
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

// A separate fixture with the same case type, because here the comparison is exact and the case's
// expected text is not used.
class NotificationFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NotificationFullTest, WritesBackByteForByte)
{
    // Kept in a variable so that the very same expanded text is both the input and the expected
    // result.
    const std::string full = withAuthor(GetParam().input);
    EXPECT_EQ(GetParam().read(full), full);
}

// These texts must already be in written form: class name first, keys in the record's order, times
// with three decimals. The .250 shows that milliseconds survive, and the \" around Harbour, a JSON
// escape inside a raw string, has to come back escaped.
INSTANTIATE_TEST_SUITE_P(Notification, NotificationFullTest, ::testing::Values(
    ReadCase{"AppNotification", &roundTrip<AppNotification>,
        R"({"__className__":"AppNotification","id":"00000000-0000-4000-8000-000000000001","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@,"component":"collaboration","title":"Kim joined Night Owls","body":"Say hello in the team chat","isRead":true,"createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"ActivityLog", &roundTrip<ActivityLog>,
        R"({"__className__":"ActivityLog","id":"00000000-0000-4000-8000-000000000002","component":"scene","timestamp":"2024-05-01T10:00:00.250Z","description":"Scene \"Harbour\" created","subDescription":"Chapter 3","authorId":"00000000-0000-4000-8000-0000000000a1","author":@AUTHOR@})"}),
    caseName<ReadCase>);

class NotificationFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NotificationFailureTest, RefusesTheRecord)
{
    // The reader of a failure case returns the error's message as text, and the error type it
    // expects is fixed in the template argument of each row.
    const std::string message = GetParam().read(GetParam().input);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

// A missing required key is a TypeError, the text "false" in place of a flag a TypeNotFoundError,
// and a date that cannot be parsed a FormatError. Note the difference between the records: a
// notification needs createdAt, while an activity is read without its timestamp.
INSTANTIATE_TEST_SUITE_P(Notification, NotificationFailureTest, ::testing::Values(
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

// A component this build does not know, from a newer server, costs the field and not the entry:
// absent, a number, a name in another letter case or a new name all read as unset, and the
// record is written back without it.
TEST(NotificationComponent, ANameThisBuildLacksReadsAsUnsetAndIsLeftOutOnWriting)
{
    // The component column holds raw JSON, so "3" is the number 3 and "\"Backup\"" a string with
    // its quotes. A null pointer means that the key is left out altogether.
    const struct { const char *name; const char *component; } rows[] = {
        {"absent", nullptr}, {"number", "3"}, {"other_case", "\"Backup\""}, {"upper_case", "\"TASK\""}, {"new_name", "\"satellite\""}};
    for (const auto &row : rows) {
        // The piece brings its own trailing comma, as in "component":3, so it can be pasted before
        // another key. For the absent row it is empty and the object stays valid JSON.
        const std::string field = row.component ? std::string(R"("component":)") + row.component + "," : std::string();
        const ActivityLog activity = decode<ActivityLog>(
            "{" + field + R"("description":"x","authorId":"00000000-0000-4000-8000-0000000000a1"})");
        EXPECT_FALSE(activity.component.has_value()) << row.name;
        // Looks for the key itself, since a component written as null would also be wrong.
        EXPECT_FALSE(activity.toJson().contains("component")) << row.name;
        // The same piece now sits between two other keys. The createdAt of 0 shows that a number
        // is read as a time too.
        const AppNotification notification = decode<AppNotification>(
            R"({"authorId":"00000000-0000-4000-8000-0000000000a1",)" + field + R"("title":"x","createdAt":0})");
        EXPECT_FALSE(notification.component.has_value()) << row.name;
        // The title comes after the component, so this proves that the rest of the record is still
        // read.
        EXPECT_EQ(notification.title, u"x") << row.name;
    }
    // The counterpart to the rows above: a known name does arrive, so the unset results are due to
    // the values and not to a reader that ignores the key.
    EXPECT_EQ(decode<ActivityLog>(R"({"component":"backup","description":"x","authorId":"00000000-0000-4000-8000-0000000000a1"})").component,
              std::optional(EventComponent::backup));
}

} // namespace
} // namespace brevadine::protocol::testing::notification_activity_records
