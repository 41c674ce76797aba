// tests/protocol/notification_preference_records_test.cpp: the channel an author hears about
// each group of events on.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

// Checks that a notification preference survives reading and writing, that incomplete or unknown
// values are refused, and that its two enumerations are read from their bare names. Channel and
// event group are both required and strict.
TEST(UserNotificationPreference, MinimalAndFullPreferencesRoundTrip)
{
    // The input lists its keys in reverse, and the output has the record's own order. The given id
    // is kept, and the two dates, absent here, are not written.
    EXPECT_EQ(roundTrip<UserNotificationPreference>(
                  R"({"channel":"inApp","eventGroup":"backup","authorId":"33333333-3333-4333-a333-333333333333","id":"20202020-2020-4020-8020-202020202020"})"),
              R"({"__className__":"UserNotificationPreference","id":"20202020-2020-4020-8020-202020202020","authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"backup","channel":"inApp"})");
    // Already in written form, down to the .000 and .123 milliseconds, so it serves as input and
    // as expected output.
    constexpr const char *full =
        R"({"__className__":"UserNotificationPreference","id":"20202020-2020-4020-8020-202020202020","authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"taskAssignment","channel":"none","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z"})";
    EXPECT_EQ(roundTrip<UserNotificationPreference>(full), full);
}

// A null channel counts as missing and fails as Type, just like an absent key. Names outside the
// enumeration, "Off" and "quests", fail as Argument. This is stricter than the component of a
// notification, which reads as unset when its name is unknown.
INSTANTIATE_TEST_SUITE_P(NotificationPreferenceFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"ChannelFromLabel", &decodeOnly<UserNotificationPreference>, R"({"authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"backup","channel":"Off"})", Fails::Argument},
    RefusalCase{"EventGroupUnknown", &decodeOnly<UserNotificationPreference>, R"({"authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"quests","channel":"both"})", Fails::Argument},
    RefusalCase{"WithoutAuthorId", &decodeOnly<UserNotificationPreference>, R"({"eventGroup":"backup","channel":"both"})", Fails::Type},
    RefusalCase{"WithoutEventGroup", &decodeOnly<UserNotificationPreference>, R"({"authorId":"33333333-3333-4333-a333-333333333333","channel":"both"})",
        Fails::Type},
    RefusalCase{"ChannelNull", &decodeOnly<UserNotificationPreference>, R"({"authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"backup","channel":null})", Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NotificationEnums, TravelByName)
{
    // The quotes belong to the JSON, so the value decoded is the string "none".
    EXPECT_EQ(decode<NotificationChannel>(R"("none")"), NotificationChannel::none);
    EXPECT_EQ(decode<NotificationEventGroup>(R"("bookCollaboration")"), NotificationEventGroup::bookCollaboration);
    // toString puts the type's name in front, giving NotificationChannel.both, whereas the JSON
    // form is just "both". The two are not interchangeable.
    EXPECT_EQ(toString(NotificationChannel::both), QStringLiteral("NotificationChannel.both"));
    EXPECT_EQ(toString(NotificationEventGroup::teamMembership), QStringLiteral("NotificationEventGroup.teamMembership"));
}

} // namespace
} // namespace brevadine::protocol::testing
