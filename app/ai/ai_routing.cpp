// app/ai/ai_routing.cpp
#include "app/ai/ai_routing.h"

#include <algorithm>
#include <array>

namespace brevadine::app {

using protocol::AiPlatform;
using protocol::UserApiKeyStatus;

namespace {

// Holds the fixed facts about each platform in one table and decides from them, and from the
// statuses and choices passed in, which platform serves a tool. Routing narrows in steps: the
// statuses are filtered to the active platforms, the tool's choice is looked up among those, and
// the result can then be tested for whether this device must send the request itself. The
// functions work on their arguments and constant data alone.
struct PlatformRow
{
    AiPlatform platform;
    const char *name;
    // Written as 0xAARRGGBB; the leading FF makes the colour opaque.
    QRgb color;
    const char *icon;
    bool local;
    bool imageCapable;
};

// One row per platform; the keys card, the chooser and the routing read the same rows.
constexpr std::array kPlatforms{
    PlatformRow{AiPlatform::anthropic, "Anthropic", 0xFFC15F3C, "psychology", false, false},
    PlatformRow{AiPlatform::openAi, "OpenAI", 0xFF10A37F, "hub", false, true},
    PlatformRow{AiPlatform::googleGemini, "Google Gemini", 0xFF4285F4, "auto_awesome", false, true},
    PlatformRow{AiPlatform::lmStudio, "LM Studio", 0xFF6C5CE7, "developer_board", true, false},
    PlatformRow{AiPlatform::ollama, "Ollama", 0xFF4B5563, "computer", true, false},
};

// The search result is dereferenced unchecked, so a platform added to the enum needs a row in
// kPlatforms before it reaches this function.
const PlatformRow &rowOf(AiPlatform platform)
{
    return *std::ranges::find(kPlatforms, platform, &PlatformRow::platform);
}

bool isActive(const UserApiKeyStatus &status)
{
    // A key whose validity is not known yet counts as not valid.
    return status.isConfigured && status.isEnabled && status.isValid.value_or(false);
}

} // namespace

const std::vector<AiPlatform> &allAiPlatforms()
{
    // Built once on first use, so the returned reference stays good until the program ends.
    static const std::vector<AiPlatform> platforms = [] {
        std::vector<AiPlatform> all;
        for (const PlatformRow &row : kPlatforms)
            all.push_back(row.platform);
        return all;
    }();
    return platforms;
}

QString aiPlatformDisplayName(AiPlatform platform)
{
    return QString::fromLatin1(rowOf(platform).name);
}

bool isLocalAiPlatform(AiPlatform platform)
{
    return rowOf(platform).local;
}

AiPlatformBrand aiPlatformBranding(AiPlatform platform)
{
    const PlatformRow &row = rowOf(platform);
    return {QColor::fromRgba(row.color), QString::fromLatin1(row.icon)};
}

std::optional<UserApiKeyStatus> statusForPlatform(const ApiKeyStatuses &statuses, AiPlatform platform)
{
    const auto found = std::ranges::find(statuses, platform, &UserApiKeyStatus::platform);
    if (found == statuses.end())
        return std::nullopt;
    return *found;
}

std::vector<AiPlatform> activePlatformsFor(const ApiKeyStatuses &statuses, bool imageTool)
{
    std::vector<AiPlatform> active;
    for (const UserApiKeyStatus &status : statuses) {
        // For example, with Anthropic, OpenAI and Ollama all active, an image tool is left with
        // OpenAI alone.
        if (!isActive(status) || (imageTool && !rowOf(status.platform).imageCapable))
            continue;
        if (std::ranges::find(active, status.platform) == active.end())   // two records of one platform count once
            active.push_back(status.platform);
    }
    return active;
}

std::optional<AiPlatform> effectivePlatformForTool(const ApiKeyStatuses &statuses, const ToolPlatformPrefs &prefs,
                                                   const QString &toolKey, bool imageTool)
{
    const std::vector<AiPlatform> active = activePlatformsFor(statuses, imageTool);
    if (active.empty())
        return std::nullopt;
    // The choice is kept while its platform is off: it counts again once the platform is back.
    if (const auto chosen = prefs.constFind(toolKey); chosen != prefs.constEnd() && std::ranges::find(active, *chosen) != active.end())
        return *chosen;
    // With Anthropic and OpenAI active in that order, a tool set to a disabled Ollama gets
    // Anthropic; so does a tool without a choice.
    return active.front();
}

bool isClientExecutedPlatform(const ApiKeyStatuses &statuses, std::optional<AiPlatform> platform)
{
    if (!platform || !isLocalAiPlatform(*platform))
        return false;
    const std::optional<UserApiKeyStatus> status = statusForPlatform(statuses, *platform);
    // Without a status for the platform nothing says the server cannot reach it, so the answer is
    // false.
    return status && !status->serverReachable;
}

} // namespace brevadine::app
