// app/ai/api_keys_state.cpp
#include "app/ai/api_keys_state.h"

#include "app/ai/local_model_keys.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using protocol::AiPlatform;
using protocol::UserApiKeyStatus;

namespace {

// Keeps the author's platform statuses and tool choices in two notifiers that mirror the server.
// Each build watches the profile, starts a load without waiting and lets the load publish data or
// an error later. Key operations call the server first and then fetch the list again, while a tool
// choice is merged into the map already held. Since a notifier may be gone or rebuilt by the time
// an await returns, each coroutine takes its lifetime token beforehand and tests it before
// touching the state.
protocol::EndpointUserApiKeys &keysEndpoint(ProviderContainer &container)
{
    return container.read(clientProvider)->userApiKeys;
}

} // namespace

const NotifierProvider<ApiKeysNotifier> apiKeysProvider(QStringLiteral("apiKeysProvider"));
const NotifierProvider<ToolPlatformPrefsNotifier> toolPlatformPrefsProvider(QStringLiteral("toolPlatformPrefsProvider"));

ApiKeysNotifier::State ApiKeysNotifier::build()
{
    // Watching, not just reading, makes a profile change run build() again; without a profile
    // there is nothing to ask the server for.
    if (!currentProfile(ref().watch(authorProfileProvider)))
        return State::data({});
    // Not awaited: build() returns its initial state at once, and the load replaces it when the
    // answer arrives.
    load(ref().alive());
    return {};
}

QCoro::Task<> ApiKeysNotifier::load(common::LifetimeToken alive)
{
    // Taken before the await, as is the token the caller passes in, so nothing is asked of ref()
    // once the coroutine resumes.
    ProviderContainer &container = ref().container();
    State outcome;
    try {
        protocol::RecordList<UserApiKeyStatus> statuses = co_await keysEndpoint(container).listKeys();
        outcome = State::data(ApiKeyStatuses(statuses.begin(), statuses.end()));
    } catch (...) {
        // The failure becomes the state, so it reaches the listeners and not whoever started the
        // load.
        outcome = State::error(std::current_exception());
    }
    // An answer that arrives after the token expired is dropped, so it cannot overwrite the state
    // of a newer build.
    if (!alive.expired())
        setState(std::move(outcome));
}

QCoro::Task<> ApiKeysNotifier::reload()
{
    co_await load(ref().alive());
}

QCoro::Task<UserApiKeyStatus> ApiKeysNotifier::save(AiPlatform platform, QString key)
{
    const common::LifetimeToken alive = ref().alive();
    UserApiKeyStatus status = co_await keysEndpoint(ref().container()).saveKey(platform, key);
    // If the token has expired the reload is skipped, but the caller still gets the status the
    // server returned.
    if (!alive.expired())
        co_await reload();
    co_return status;
}

QCoro::Task<UserApiKeyStatus> ApiKeysNotifier::verify(AiPlatform platform)
{
    const common::LifetimeToken alive = ref().alive();
    UserApiKeyStatus status = co_await keysEndpoint(ref().container()).verifyKey(platform);
    if (!alive.expired())
        co_await reload();
    co_return status;
}

QCoro::Task<> ApiKeysNotifier::setEnabled(AiPlatform platform, bool enabled)
{
    const common::LifetimeToken alive = ref().alive();
    co_await keysEndpoint(ref().container()).setEnabled(platform, enabled);
    if (!alive.expired())
        co_await reload();
}

QCoro::Task<> ApiKeysNotifier::remove(AiPlatform platform)
{
    const common::LifetimeToken alive = ref().alive();
    ProviderContainer &container = ref().container();
    // The server goes first: if it refuses, the exception leaves here and the key on this device
    // stays in place.
    co_await keysEndpoint(container).deleteKey(platform);
    if (alive.expired())
        co_return;
    // Only local model servers have a key on this device; passing none removes it.
    if (isLocalAiPlatform(platform))
        co_await keepLocalModelKey(container, platform, std::nullopt);
    // Tested again because the token may have expired during the second await.
    if (!alive.expired())
        co_await reload();
}

QCoro::Task<UserApiKeyStatus> ApiKeysNotifier::saveLocalConnection(AiPlatform platform, QString baseUrl, QString model,
                                                                   std::optional<QString> apiKey, bool serverReachable,
                                                                   bool clientVerified, std::optional<QString> clientError)
{
    const common::LifetimeToken alive = ref().alive();
    ProviderContainer &container = ref().container();
    // A failed save throws before the device's copy is changed, so the two do not drift apart over
    // a refused key.
    UserApiKeyStatus status = co_await keysEndpoint(container)
                                  .saveLocalConnection(platform, baseUrl, model, apiKey, serverReachable, clientVerified, clientError);
    if (alive.expired())
        co_return status;
    // The server keeps the key as given, none clearing it; so does this device, which sends it
    // itself to a server only it can reach.
    co_await keepLocalModelKey(container, platform, apiKey);
    if (!alive.expired())
        co_await reload();
    co_return status;
}

QCoro::Task<> ApiKeysNotifier::setLocalVerified(AiPlatform platform, bool ok, std::optional<QString> error)
{
    const common::LifetimeToken alive = ref().alive();
    co_await keysEndpoint(ref().container()).setLocalVerified(platform, ok, error);
    if (!alive.expired())
        co_await reload();
}

ToolPlatformPrefs prefsFromRecords(const protocol::RecordList<protocol::ToolPlatformPreference> &records)
{
    ToolPlatformPrefs prefs;
    for (const protocol::ToolPlatformPreference &record : records)
        prefs.insert(record.toolKey, record.platform);
    return prefs;
}

ToolPlatformPrefsNotifier::State ToolPlatformPrefsNotifier::build()
{
    if (!currentProfile(ref().watch(authorProfileProvider)))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> ToolPlatformPrefsNotifier::load(common::LifetimeToken alive)
{
    ProviderContainer &container = ref().container();
    State outcome;
    try {
        // The records become a map before they are published, inside the try, so either step's
        // failure ends up as the error state.
        outcome = State::data(prefsFromRecords(co_await keysEndpoint(container).getToolPreferences()));
    } catch (...) {
        outcome = State::error(std::current_exception());
    }
    if (!alive.expired())
        setState(std::move(outcome));
}

QCoro::Task<> ToolPlatformPrefsNotifier::setPreference(QString toolKey, AiPlatform platform)
{
    const common::LifetimeToken alive = ref().alive();
    co_await keysEndpoint(ref().container()).setToolPreference(toolKey, platform);
    if (alive.expired())
        co_return;
    // The new choice goes into a copy of the current map and is published as a whole, with no
    // second fetch. Choices of other tools are carried over from the value held at this moment,
    // after the await, so a pick stored meanwhile is not lost.
    ToolPlatformPrefs prefs = state().valueOrNull() ? *state().valueOrNull() : ToolPlatformPrefs();
    prefs.insert(toolKey, platform);
    setState(State::data(std::move(prefs)));
}

ApiKeyStatuses currentApiKeyStatuses(ProviderContainer &container)
{
    const AsyncValue<ApiKeyStatuses> value = container.read(apiKeysProvider);
    // Loading and failure both read as an empty list here, for which effectivePlatformForTool()
    // returns no platform.
    return value.valueOrNull() ? *value.valueOrNull() : ApiKeyStatuses();
}

ToolPlatformPrefs currentToolPlatformPrefs(ProviderContainer &container)
{
    const AsyncValue<ToolPlatformPrefs> value = container.read(toolPlatformPrefsProvider);
    return value.valueOrNull() ? *value.valueOrNull() : ToolPlatformPrefs();
}

} // namespace brevadine::app
