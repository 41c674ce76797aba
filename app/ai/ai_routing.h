// app/ai/ai_routing.h: which AI platform a tool uses and where its request runs, decided from the
// author's platform statuses and per-tool choices; and the platforms' names, colours and icons.
// Every AI tool and panel calls these before each request; nothing here keeps state.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

using ApiKeyStatuses = std::vector<protocol::UserApiKeyStatus>;
using ToolPlatformPrefs = QMap<QString, protocol::AiPlatform>;

// The tool keys of the AI features, as stored with their choices on the server.
namespace aiTools {
inline const QString kNameGenerator = QStringLiteral("name_generator");
inline const QString kAiEditor = QStringLiteral("ai_editor");   // also the manuscript analysis
inline const QString kCoverArt = QStringLiteral("cover_art");    // the one image tool
inline const QString kAiGenerate = QStringLiteral("ai_generate");
inline const QString kAiChat = QStringLiteral("ai_chat");
} // namespace aiTools

// Every platform, in the order of the keys card's rows.
[[nodiscard]] const std::vector<protocol::AiPlatform> &allAiPlatforms();
[[nodiscard]] QString aiPlatformDisplayName(protocol::AiPlatform platform);
[[nodiscard]] bool isLocalAiPlatform(protocol::AiPlatform platform);   // a model server the author runs

struct AiPlatformBrand
{
    QColor color;   // opaque
    QString icon;   // the icon font's name
};
[[nodiscard]] AiPlatformBrand aiPlatformBranding(protocol::AiPlatform platform);

// The first status of that platform, or none.
[[nodiscard]] std::optional<protocol::UserApiKeyStatus> statusForPlatform(const ApiKeyStatuses &statuses,
                                                                         protocol::AiPlatform platform);
// Configured, enabled and verified valid, in list order; an image tool keeps only the image-capable ones.
[[nodiscard]] std::vector<protocol::AiPlatform> activePlatformsFor(const ApiKeyStatuses &statuses, bool imageTool);
// The tool's choice while it is active, else the first active platform; none: the server's own keys.
[[nodiscard]] std::optional<protocol::AiPlatform> effectivePlatformForTool(const ApiKeyStatuses &statuses,
                                                                           const ToolPlatformPrefs &prefs,
                                                                           const QString &toolKey, bool imageTool);
// A local model server that the server cannot reach: the device itself sends the request.
[[nodiscard]] bool isClientExecutedPlatform(const ApiKeyStatuses &statuses, std::optional<protocol::AiPlatform> platform);

} // namespace brevadine::app
