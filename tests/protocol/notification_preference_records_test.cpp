// tests/protocol/notification_preference_records_test.cpp: the channel an author hears about
// each group of events on.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

TEST(UserNotificationPreference, MinimalAndFullPreferencesRoundTrip)
{
    EXPECT_EQ(roundTrip<UserNotificationPreference>(
                  R"({"channel":"inApp","eventGroup":"backup","authorId":"33333333-3333-4333-a333-333333333333","id":"20202020-2020-4020-8020-202020202020"})"),
              R"({"__className__":"UserNotificationPreference","id":"20202020-2020-4020-8020-202020202020","authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"backup","channel":"inApp"})");
    constexpr const char *full =
        R"({"__className__":"UserNotificationPreference","id":"20202020-2020-4020-8020-202020202020","authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"taskAssignment","channel":"none","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-02-03T04:05:06.123Z"})";
    EXPECT_EQ(roundTrip<UserNotificationPreference>(full), full);
}

enum class Fails { Type, Argument };

struct FailureCase
{
    const char *name;
    const char *json;
    Fails kind;
};
void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

class NotificationPreferenceFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NotificationPreferenceFailureTest, RefusesTheObject)
{
    const FailureCase &c = GetParam();
    if (c.kind == Fails::Type)
        EXPECT_THROW(decode<UserNotificationPreference>(c.json), TypeError);
    else
        EXPECT_THROW(decode<UserNotificationPreference>(c.json), ArgumentError);
}

INSTANTIATE_TEST_SUITE_P(UserNotificationPreference, NotificationPreferenceFailureTest, ::testing::Values(
    FailureCase{"ChannelFromLabel",
        R"({"authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"backup","channel":"Off"})", Fails::Argument},
    FailureCase{"EventGroupUnknown",
        R"({"authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"quests","channel":"both"})", Fails::Argument},
    FailureCase{"WithoutAuthorId", R"({"eventGroup":"backup","channel":"both"})", Fails::Type},
    FailureCase{"WithoutEventGroup", R"({"authorId":"33333333-3333-4333-a333-333333333333","channel":"both"})",
        Fails::Type},
    FailureCase{"ChannelNull",
        R"({"authorId":"33333333-3333-4333-a333-333333333333","eventGroup":"backup","channel":null})", Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NotificationEnums, TravelByName)
{
    EXPECT_EQ(decode<NotificationChannel>(R"("none")"), NotificationChannel::none);
    EXPECT_EQ(decode<NotificationEventGroup>(R"("bookCollaboration")"), NotificationEventGroup::bookCollaboration);
    EXPECT_EQ(toString(NotificationChannel::both), QStringLiteral("NotificationChannel.both"));
    EXPECT_EQ(toString(NotificationEventGroup::teamMembership), QStringLiteral("NotificationEventGroup.teamMembership"));
}

} // namespace
} // namespace brevadine::protocol::testing
