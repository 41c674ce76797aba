// tests/protocol/author_profile_records_test.cpp: the author profile and the core
// authentication module's user record that it carries.
#include "tests/protocol/record_test_support.h"

#include <chrono>

namespace brevadine::protocol::testing {
namespace {

// These texts are macros because adjacent string literals join at compile time, which lets
// FULL_PROFILE_JSON splice them in; a constexpr pointer could not be joined that way. They are
// compared as text after a round trip, so key order, spacing and the three-digit fraction of the
// timestamp must stay exactly as the writer produces them.
#define AUTH_USER_JSON R"({"__className__":"auth_core.AuthUser","id":"13131313-1313-4313-9313-131313131313","createdAt":"2024-01-02T03:04:05.000Z","scopeNames":["write","admin"],"blocked":false})"
#define GOAL_JSON R"({"__className__":"AuthorWordGoal","id":"14141414-1414-4414-a414-141414141414","authorId":"33333333-3333-4333-a333-333333333333"})"
// The colours are whole numbers above 2147483647, for example 4278190080, so a field held in a
// signed 32-bit integer could not write them back. The id is the one that themePalette names in
// the full profile, and the copy test relies on the name "Dusk".
#define SCHEME_JSON R"({"__className__":"CustomColorScheme","id":"15151515-1515-4515-8515-151515151515","authorId":"33333333-3333-4333-a333-333333333333","name":"Dusk","isPublic":false,"inkBlack":4278190080,"deepInk":4279308561,"surface1":4294967295,"surface2":4294046193,"surface3":4293125091,"editorBackground":4294638330,"editorAlt":4293980400,"midnight":4279837036,"interfaceBlue":4284704497,"interfaceSecondary":4287137928,"storm":4285887861,"deepSlate":4281348144,"mist":4292927712,"ink":4280361249,"softInk":4284900966,"info":4282557941,"gunmetal":4283256141,"usageCount":0})"

// Every field set except blog, whose record belongs to another family and is still a
// placeholder; that family's lists stay empty for the same reason.
#define FULL_PROFILE_JSON R"({"__className__":"AuthorProfile","id":"33333333-3333-4333-a333-333333333333","authUserId":"13131313-1313-4313-9313-131313131313","authUser":)" AUTH_USER_JSON \
    R"(,"penName":"M. Reed","avatarUrl":"https://cdn.example/avatars/reed.png","isPublic":true,"isModerator":true,"isSupportStaff":true,"mustChangePassword":true,"bio":"Writes by the sea.","websiteUrl":"https://reed.example","publishedWorks":[],"discussionPosts":[],"discussionComments":[],"dailyWordGoal":1500,"projects":[)" PROJECT_JSON \
    R"(],"wordGoals":[)" GOAL_JSON R"(],"currentProjectId":"22222222-2222-4222-9222-222222222222","currentProject":)" PROJECT_JSON \
    R"(,"activities":[],"notifications":[],"collaborations":[],"ownedTeams":[],"teamMemberships":[],"colorSchemes":[)" SCHEME_JSON \
    R"(],"bookFormats":[],"questsEnabled":false,"questLevel":7,"questPoints":3250,"accentColor":4284704497,"themePalette":"15151515-1515-4515-8515-151515151515","autoSaveDelaySeconds":10,"aiEnabled":false,"setupStep":2,"lastSeen":"2024-02-03T04:05:06.123Z","marketingOptOut":true,"unsubscribeToken":"unsub-5f2a","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-03-04T05:06:07.123456Z"})"


// The first two cases expect the same text, so a null must end up exactly like a key that was left
// out: questLevel null gives the default 1, penName null gives no key at all. The unknown key
// nickname is dropped without an error. In the third case the nested user has no id and none is
// drawn for it, blocked becomes false, and "03:04:05Z" is written as "03:04:05.000Z".
INSTANTIATE_TEST_SUITE_P(AuthorProfileRoundTripTest, RecordWritesBack, ::testing::Values(
    // Twelve fields are never unset: the id, seven flags and four counters.
    RoundTripCase{"Minimal", &roundTrip<AuthorProfile>, R"({"authUserId":"13131313-1313-4313-9313-131313131313","id":"33333333-3333-4333-a333-333333333333"})",
        AUTHOR_JSON},
    RoundTripCase{"DefaultsNullAndUnknownKeys", &roundTrip<AuthorProfile>, R"({"id":"33333333-3333-4333-a333-333333333333","authUserId":"13131313-1313-4313-9313-131313131313","nickname":"M","penName":null,"isPublic":null,"questsEnabled":null,"questLevel":null,"accentColor":null,"themePalette":null,"aiEnabled":null,"setupStep":null,"marketingOptOut":null})",
        AUTHOR_JSON},
    // A core-module user given under its bare name reads all the same.
    RoundTripCase{"AuthUserUnderBareName", &roundTrip<AuthorProfile>, R"({"id":"33333333-3333-4333-a333-333333333333","authUserId":"13131313-1313-4313-9313-131313131313","authUser":{"__className__":"AuthUser","createdAt":"2024-01-02T03:04:05Z","scopeNames":[]}})",
        R"({"__className__":"AuthorProfile","id":"33333333-3333-4333-a333-333333333333","authUserId":"13131313-1313-4313-9313-131313131313","authUser":{"__className__":"auth_core.AuthUser","createdAt":"2024-01-02T03:04:05.000Z","scopeNames":[],"blocked":false},"isPublic":false,"isModerator":false,"isSupportStaff":false,"mustChangePassword":false,"questsEnabled":true,"questLevel":1,"questPoints":0,"autoSaveDelaySeconds":2,"aiEnabled":true,"setupStep":4,"marketingOptOut":false})"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each defaulted flag and counter in this text differs from its default (questLevel is 7, not 1;
// aiEnabled is false, not true), so a field that the reader skips shows up as a difference. The
// two fraction lengths matter too: lastSeen keeps three digits and updatedAt keeps six.
TEST(AuthorProfile, FullProfileRoundTrips)
{
    EXPECT_EQ(text(decode<AuthorProfile>(FULL_PROFILE_JSON).toJson()), FULL_PROFILE_JSON);
}

TEST(AuthorProfile, CopySharesNoNestedRecordOrList)
{
    const AuthorProfile profile = decode<AuthorProfile>(FULL_PROFILE_JSON);
    AuthorProfile copy = profile.copyWith();
    // Equality is checked before the copy is changed; otherwise a field lost in copying could pass
    // for one of the changes below.
    EXPECT_EQ(text(copy.toJson()), text(profile.toJson()));

    // Each change reaches a different kind of nesting: a list, an element of a list, a single
    // record, and a list inside a nested record. A copy that shared any of them with the source
    // would show the change in the checks on profile.
    copy.projects->push_back(copy.projects->front());
    copy.projects->front().name = QStringLiteral("Changed");
    copy.currentProject->name = QStringLiteral("Changed");
    copy.authUser->scopeNames.clear();
    copy.colorSchemes->front().name = QStringLiteral("Changed");
    // The copy now holds two projects while the source must still hold its one.
    EXPECT_EQ(profile.projects->size(), 1u);
    EXPECT_EQ(profile.projects->front().name, QStringLiteral("Saga"));
    EXPECT_EQ(profile.currentProject->name, QStringLiteral("Saga"));
    EXPECT_EQ(profile.authUser->scopeNames.size(), 2u);
    EXPECT_EQ(profile.colorSchemes->front().name, QStringLiteral("Dusk"));

    // An optional field given as unset disappears; a defaulted one cannot be unset.
    const AuthorProfile cleared = profile.copyWith({.penName = std::nullopt, .questLevel = std::nullopt});
    EXPECT_FALSE(cleared.penName);
    // The 7 comes from the full profile and is not the default, which is 1. An unset value for a
    // defaulted field therefore keeps what the source had and does not reset it.
    EXPECT_EQ(cleared.questLevel, 7);
}

// Apart from the first two cases, which test authUserId itself, the profile inputs carry a valid
// authUserId, so the refusal can come only from the field under test. A broken project or user
// inside the profile refuses the whole profile. Flags fail with a different error from the other
// fields: text or the number 2 in a flag gives TypeNotFound, while text in a counter gives Type.
INSTANTIATE_TEST_SUITE_P(AuthorProfileFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"WithoutAuthUserId", &decodeOnly<AuthorProfile>, R"({"penName":"M"})", Fails::Type},
    RefusalCase{"AuthUserIdNull", &decodeOnly<AuthorProfile>, R"({"authUserId":null})", Fails::Type},
    RefusalCase{"DailyGoalFractional", &decodeOnly<AuthorProfile>,
        R"({"authUserId":"13131313-1313-4313-9313-131313131313","dailyWordGoal":1500.5})", Fails::Type},
    RefusalCase{"AccentColorFractional", &decodeOnly<AuthorProfile>,
        R"({"authUserId":"13131313-1313-4313-9313-131313131313","accentColor":4.5})", Fails::Type},
    RefusalCase{"CounterAsText", &decodeOnly<AuthorProfile>,
        R"({"authUserId":"13131313-1313-4313-9313-131313131313","questPoints":"10"})", Fails::Type},
    RefusalCase{"FlagAsText", &decodeOnly<AuthorProfile>,
        R"({"authUserId":"13131313-1313-4313-9313-131313131313","isModerator":"true"})", Fails::TypeNotFound},
    RefusalCase{"ProjectsElementBroken", &decodeOnly<AuthorProfile>,
        R"({"authUserId":"13131313-1313-4313-9313-131313131313","projects":[{"name":"Saga"}]})", Fails::Type},
    RefusalCase{"AuthUserWithoutScopes", &decodeOnly<AuthorProfile>,
        R"({"authUserId":"13131313-1313-4313-9313-131313131313","authUser":{"__className__":"auth_core.AuthUser"}})",
        Fails::Type},
    RefusalCase{"AuthUserScopeNotText", &decodeOnly<AuthUser>, R"({"scopeNames":[1]})", Fails::Type},
    RefusalCase{"AuthUserBlockedFromTwo", &decodeOnly<AuthUser>, R"({"scopeNames":[],"blocked":2})", Fails::TypeNotFound}),
    [](const auto &info) { return std::string(info.param.name); });

// The shared keysOf ranges over items() of a temporary, which dangles before C++23.
std::vector<std::string> profileKeysIn(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(AuthUser, MinimalUserTakesItsDefaults)
{
    // The clock is read before decoding so that the default createdAt falls between two readings.
    // Taken afterwards, this lower bound could lie past the value it is meant to bound.
    const auto before = Timestamp::now();
    const AuthUser user = decode<AuthUser>(R"({"scopeNames":["write"]})");
    EXPECT_FALSE(user.id);
    EXPECT_FALSE(user.blocked);
    EXPECT_GE(user.createdAt, before);
    EXPECT_LE(user.createdAt, Timestamp::now());
    // An unset id is left out here, unlike the id of a profile or a favourite mark, which always
    // has a value. createdAt is present because decoding filled it in.
    EXPECT_EQ(profileKeysIn(user.toJson()), (std::vector<std::string>{"__className__", "createdAt", "scopeNames", "blocked"}));
}

// The prefix matters wherever the class name alone picks the type. Inside a profile the field
// already fixes the type, which is why the bare name is accepted there and refused here.
TEST(AuthUser, IsNamedByItsModule)
{
    EXPECT_EQ(AuthUser::kModulePrefix, "auth_core.");
    // The module's types have no class name of the protocol's own.
    EXPECT_FALSE(Protocol::getClassNameForType<AuthUser>().has_value());
    const AuthUser user = decode<AuthUser>(AUTH_USER_JSON);
    EXPECT_EQ(Protocol::standard().getClassNameForObject(user), QStringLiteral("auth_core.AuthUser"));

    const std::any decoded = Protocol::standard().deserializeByClassName(
        parse(R"({"className":"auth_core.AuthUser","data":)" AUTH_USER_JSON R"(})"));
    // The pointer form of any_cast gives null for another type. Asserting on it first stops the
    // test with a clear failure before the cast by value below, which would throw.
    ASSERT_NE(std::any_cast<AuthUser>(&decoded), nullptr);
    EXPECT_EQ(std::any_cast<AuthUser>(decoded).scopeNames, (std::vector<QString>{QStringLiteral("write"), QStringLiteral("admin")}));
    // Under the bare name the registry does not know it: only the module's prefix leads there.
    EXPECT_THROW(Protocol::standard().deserializeByClassName(parse(R"({"className":"AuthUser","data":{"scopeNames":[]}})")),
                 FormatError);
}

TEST(AuthUser, IsWrittenWithItsModulePrefix)
{
    const AuthUser user = decode<AuthUser>(AUTH_USER_JSON);
    EXPECT_EQ(text(user.toJson()), AUTH_USER_JSON);
}

} // namespace
} // namespace brevadine::protocol::testing
