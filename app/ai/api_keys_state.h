// app/ai/api_keys_state.h: the signed-in author's AI platform statuses and per-tool platform
// choices, both kept by the server. Every key operation is the server's; afterwards the whole
// list is fetched again, with the old list shown meanwhile. A cloud key passes through here only
// on its way to the server; a local model server's key is also kept on this device, which sends
// it itself (app/ai/local_model_keys.h).
#pragma once

#include "app/ai/ai_routing.h"
#include "app/providers/providers.h"

#include <QCoroTask>

namespace brevadine::app {

class ApiKeysNotifier final : public Notifier<AsyncValue<ApiKeyStatuses>>
{
public:
    State build() override;   // empty without a profile; follows every profile change

    // Each awaits its call and then the reload; a failed call reaches the caller and reloads nothing.
    QCoro::Task<protocol::UserApiKeyStatus> save(protocol::AiPlatform platform, QString key);
    QCoro::Task<protocol::UserApiKeyStatus> verify(protocol::AiPlatform platform);
    QCoro::Task<> setEnabled(protocol::AiPlatform platform, bool enabled);
    QCoro::Task<> remove(protocol::AiPlatform platform);
    QCoro::Task<protocol::UserApiKeyStatus> saveLocalConnection(protocol::AiPlatform platform, QString baseUrl, QString model,
                                                                std::optional<QString> apiKey, bool serverReachable,
                                                                bool clientVerified, std::optional<QString> clientError);
    QCoro::Task<> setLocalVerified(protocol::AiPlatform platform, bool ok, std::optional<QString> error);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
    // No loading state: the list shown stays until the new one (or the failure) arrives.
    QCoro::Task<> reload();
};
extern const NotifierProvider<ApiKeysNotifier> apiKeysProvider;

class ToolPlatformPrefsNotifier final : public Notifier<AsyncValue<ToolPlatformPrefs>>
{
public:
    State build() override;
    // Stored on the server first; a failure leaves the map as it was.
    QCoro::Task<> setPreference(QString toolKey, protocol::AiPlatform platform);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
};
extern const NotifierProvider<ToolPlatformPrefsNotifier> toolPlatformPrefsProvider;

// A later record for the same tool replaces an earlier one.
[[nodiscard]] ToolPlatformPrefs prefsFromRecords(const protocol::RecordList<protocol::ToolPlatformPreference> &records);

// What the routing of one request reads: the current values, empty while there are none.
[[nodiscard]] ApiKeyStatuses currentApiKeyStatuses(ProviderContainer &container);
[[nodiscard]] ToolPlatformPrefs currentToolPlatformPrefs(ProviderContainer &container);

} // namespace brevadine::app
