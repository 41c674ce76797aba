// tests/app/ai_routing_test.cpp: which platform a tool gets and where its request runs, as one
// table of status lists, tool choices and tool kinds; and the choices read from the server.
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::AiPlatform;
using protocol::UserApiKeyStatus;

// The baseline: configured, enabled and valid. The helpers below each depart from it, so that a
// table row can show what makes a platform inactive.
UserApiKeyStatus verified(AiPlatform platform)
{
    return UserApiKeyStatus{.platform = platform, .isConfigured = true, .isEnabled = true, .isValid = true};
}
// Leaves `isValid` at its default, unlike `invalid`, which sets it to false: a key not yet checked
// and a key that failed are separate cases, and neither may count as active.
UserApiKeyStatus neverVerified(AiPlatform platform)
{
    return UserApiKeyStatus{.platform = platform, .isConfigured = true, .isEnabled = true};
}
// Still valid, so the switch alone keeps it from being active.
UserApiKeyStatus switchedOff(AiPlatform platform)
{
    return UserApiKeyStatus{.platform = platform, .isConfigured = true, .isEnabled = false, .isValid = true};
}
UserApiKeyStatus invalid(AiPlatform platform)
{
    return UserApiKeyStatus{.platform = platform, .isConfigured = true, .isEnabled = true, .isValid = false};
}
// Marked valid although nothing is configured, so validity can't be the reason the platform is
// passed over.
UserApiKeyStatus notConfigured(AiPlatform platform)
{
    return UserApiKeyStatus{.platform = platform, .isValid = true};
}
// Wraps another helper's status, as in `reachedByServer(verified(AiPlatform::lmStudio))`, and
// changes only the reachability. Without it `serverReachable` keeps its default, which the rows
// for local platforms rely on.
UserApiKeyStatus reachedByServer(UserApiKeyStatus status)
{
    status.serverReachable = true;
    return status;
}

// Names the two outcomes of `isClientExecutedPlatform`, so the table reads as places rather than
// true and false.
enum class RunsOn { server, device };

// One row of the table: the first four fields after the name are inputs and expectations in the
// order the test uses them, and `name` also becomes the test's name.
struct RoutingCase
{
    const char *name;
    // The order is part of the input: without a usable choice, the first active status wins.
    ApiKeyStatuses statuses;
    ToolPlatformPrefs prefs;
    // Selects the tool key as well as the kind: cover art when true, text generation when false.
    bool imageTool;
    std::optional<AiPlatform> platform;   // none: the server's built-in keys
    RunsOn runsOn;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside `RoutingCase`. A
// failure then prints the row's name instead of its raw bytes.
void PrintTo(const RoutingCase &row, std::ostream *out)
{
    *out << row.name;
}

class AiRouting : public ::testing::TestWithParam<RoutingCase> {};

// Runs both decisions in sequence, as the second needs the first one's result. Both are EXPECTs,
// so a row that gets both wrong reports both.
TEST_P(AiRouting, PicksThePlatformAndWhereTheRequestRuns)
{
    const RoutingCase &row = GetParam();
    const QString tool = row.imageTool ? aiTools::kCoverArt : aiTools::kAiGenerate;
    const std::optional<AiPlatform> platform = effectivePlatformForTool(row.statuses, row.prefs, tool, row.imageTool);
    EXPECT_EQ(platform, row.platform);
    // Asks about the platform just computed, not the expected one, so a wrong pick can show up
    // here as well.
    EXPECT_EQ(isClientExecutedPlatform(row.statuses, platform) ? RunsOn::device : RunsOn::server, row.runsOn);
}

// Set for both tools the test uses, so the text rows and the image rows can share it.
const ToolPlatformPrefs kPrefersGemini{{aiTools::kAiGenerate, AiPlatform::googleGemini}, {aiTools::kCoverArt, AiPlatform::googleGemini}};
const ToolPlatformPrefs kPrefersOllama{{aiTools::kAiGenerate, AiPlatform::ollama}};
// A choice for a tool that no row asks about; it must have no effect on the result.
const ToolPlatformPrefs kPrefersOtherTool{{aiTools::kNameGenerator, AiPlatform::googleGemini}};

// Each row reads: name, statuses, choices, image tool, expected platform, expected place. In
// "a_choice_switched_off_falls_to_the_first_active", Gemini is chosen but disabled, so Anthropic,
// the first active one, is taken and runs on the server. In the last row both records are Ollama's
// and the first lacks `serverReachable`, so the device is expected. The closing lambda turns names
// into test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, AiRouting, ::testing::Values(
    RoutingCase{"no_statuses", {}, {}, false, std::nullopt, RunsOn::server},
    RoutingCase{"no_statuses_with_a_choice", {}, kPrefersGemini, false, std::nullopt, RunsOn::server},
    RoutingCase{"never_verified_is_not_active", {neverVerified(AiPlatform::anthropic)}, {}, false, std::nullopt, RunsOn::server},
    RoutingCase{"invalid_is_not_active", {invalid(AiPlatform::openAi)}, {}, false, std::nullopt, RunsOn::server},
    RoutingCase{"unconfigured_is_not_active", {notConfigured(AiPlatform::openAi)}, {}, false, std::nullopt, RunsOn::server},
    RoutingCase{"first_listed_wins_without_a_choice",
                {verified(AiPlatform::googleGemini), verified(AiPlatform::anthropic)}, {}, false, AiPlatform::googleGemini, RunsOn::server},
    RoutingCase{"the_choice_wins_when_active",
                {verified(AiPlatform::anthropic), verified(AiPlatform::googleGemini)}, kPrefersGemini, false, AiPlatform::googleGemini, RunsOn::server},
    RoutingCase{"another_tools_choice_does_not_count",
                {verified(AiPlatform::anthropic), verified(AiPlatform::googleGemini)}, kPrefersOtherTool, false, AiPlatform::anthropic, RunsOn::server},
    RoutingCase{"a_choice_switched_off_falls_to_the_first_active",
                {verified(AiPlatform::anthropic), switchedOff(AiPlatform::googleGemini)}, kPrefersGemini, false, AiPlatform::anthropic, RunsOn::server},
    RoutingCase{"a_choice_switched_on_again_counts_again",
                {verified(AiPlatform::anthropic), verified(AiPlatform::googleGemini)}, kPrefersGemini, false, AiPlatform::googleGemini, RunsOn::server},
    RoutingCase{"image_tool_without_image_platforms",
                {verified(AiPlatform::anthropic), verified(AiPlatform::lmStudio), verified(AiPlatform::ollama)}, {}, true, std::nullopt, RunsOn::server},
    RoutingCase{"image_tool_skips_text_platforms",
                {verified(AiPlatform::anthropic), verified(AiPlatform::openAi)}, {}, true, AiPlatform::openAi, RunsOn::server},
    RoutingCase{"image_tool_takes_its_choice",
                {verified(AiPlatform::openAi), verified(AiPlatform::googleGemini)}, kPrefersGemini, true, AiPlatform::googleGemini, RunsOn::server},
    RoutingCase{"local_platform_the_server_cannot_reach_runs_here",
                {verified(AiPlatform::ollama)}, {}, false, AiPlatform::ollama, RunsOn::device},
    RoutingCase{"local_platform_the_server_reaches_runs_there",
                {reachedByServer(verified(AiPlatform::lmStudio))}, {}, false, AiPlatform::lmStudio, RunsOn::server},
    RoutingCase{"chosen_local_platform_runs_here",
                {verified(AiPlatform::openAi), verified(AiPlatform::ollama)}, kPrefersOllama, false, AiPlatform::ollama, RunsOn::device},
    RoutingCase{"two_records_of_one_platform_the_first_decides_where",
                {verified(AiPlatform::ollama), reachedByServer(verified(AiPlatform::ollama))}, {}, false, AiPlatform::ollama, RunsOn::device}),
    [](const auto &info) { return std::string(info.param.name); });

// Calls the function directly with combinations the table can't give, such as a platform that has
// no status at all.
TEST(AiRoutingEdges, OnlyALocalPlatformWithAStatusThatTheServerCannotReachRunsOnTheDevice)
{
    const ApiKeyStatuses statuses{verified(AiPlatform::anthropic), reachedByServer(verified(AiPlatform::lmStudio))};
    // No platform means the server's built-in keys, so there is nothing to run on the device.
    EXPECT_FALSE(isClientExecutedPlatform(statuses, std::nullopt));
    EXPECT_FALSE(isClientExecutedPlatform(statuses, AiPlatform::anthropic));
    // Ollama is a local platform, but the list holds no record of it, and without one the answer
    // is the server.
    EXPECT_FALSE(isClientExecutedPlatform(statuses, AiPlatform::ollama)) << "no status record";
    EXPECT_FALSE(isClientExecutedPlatform(statuses, AiPlatform::lmStudio));
    // The table reaches this function only with platforms already picked as active; here an
    // unconfigured record is still enough to send the request to the device.
    EXPECT_TRUE(isClientExecutedPlatform({notConfigured(AiPlatform::ollama)}, AiPlatform::ollama))
        << "the record decides, not whether it is active";
}

// Two records of one platform differ only in their key hint, which is how the test tells which one
// was returned.
TEST(AiRoutingEdges, StatusForPlatformIsTheFirstRecordOfIt)
{
    UserApiKeyStatus first = verified(AiPlatform::openAi);
    first.keyHint = QStringLiteral("1111");
    UserApiKeyStatus second = verified(AiPlatform::openAi);
    second.keyHint = QStringLiteral("2222");
    const ApiKeyStatuses statuses{verified(AiPlatform::anthropic), first, second};
    EXPECT_EQ(statusForPlatform(statuses, AiPlatform::openAi)->keyHint, QStringLiteral("1111"));
    // A platform without a record gives an empty optional, not a default status.
    EXPECT_FALSE(statusForPlatform(statuses, AiPlatform::ollama).has_value());
    // Three records give two platforms: OpenAI is listed once despite its two records, and the
    // order is that of first appearance.
    EXPECT_EQ(activePlatformsFor(statuses, false), (std::vector{AiPlatform::anthropic, AiPlatform::openAi}));
}

// The two editor records stand apart, with another tool's between them, so the test also covers
// repeats that aren't neighbours.
TEST(ToolPreferenceRecords, TheLaterRecordForAToolCounts)
{
    const protocol::RecordList<protocol::ToolPlatformPreference> records{
        {.toolKey = aiTools::kAiEditor, .platform = AiPlatform::anthropic},
        {.toolKey = aiTools::kCoverArt, .platform = AiPlatform::openAi},
        {.toolKey = aiTools::kAiEditor, .platform = AiPlatform::googleGemini},
    };
    const ToolPlatformPrefs prefs = prefsFromRecords(records);
    EXPECT_EQ(prefs.value(aiTools::kAiEditor), AiPlatform::googleGemini);
    EXPECT_EQ(prefs.value(aiTools::kCoverArt), AiPlatform::openAi);
    // Three records for two tools leave two entries: the later editor record replaced the earlier
    // one.
    EXPECT_EQ(prefs.size(), 2);
}

// Names and colours are gathered in one pass over `allAiPlatforms()`, so a change in its order
// breaks both lists even if each platform keeps its own values.
TEST(AiPlatformVocabulary, NamesAndColoursFollowTheRowOrderOfTheKeysCard)
{
    QStringList names;
    QStringList colours;
    for (AiPlatform platform : allAiPlatforms()) {
        names << aiPlatformDisplayName(platform);
        // `HexRgb` leaves the alpha channel out of the text, so opacity needs the separate check
        // below. Qt writes the digits in lower case, hence `toUpper`.
        colours << aiPlatformBranding(platform).color.name(QColor::HexRgb).toUpper();
        EXPECT_EQ(aiPlatformBranding(platform).color.alpha(), 255);
    }
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(names, (QStringList{"Anthropic", "OpenAI", "Google Gemini", "LM Studio", "Ollama"}));
    EXPECT_EQ(colours, (QStringList{"#C15F3C", "#10A37F", "#4285F4", "#6C5CE7", "#4B5563"}));
}

} // namespace
} // namespace brevadine::app
