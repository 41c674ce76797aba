// app/ai/local_model_keys.cpp
#include "app/ai/local_model_keys.h"

#include "app/ai/local_llm_service.h"
#include "app/state/session_state.h"
#include "protocol/auth/keychain_entry.h"
#include "protocol/codec.h"

namespace brevadine::app {

using protocol::AiPlatform;

namespace {

// Keeps one key per slot name, either in the system keychain or in a map, and runs a completion
// with the kept key. The free functions take the signed-in profile from the session, build the
// slot name from its id and the platform, and then go through the store that the provider hands
// out. generateOnDevice joins that key to the address and model from the statuses and passes them
// to LocalLlmService. Both stores forget a slot when the key is blank and trim any other key
// before keeping it.
const QString kKeychainService = QStringLiteral("Brevadine Studio");

// None, empty text and white space alone all count as no key.
bool isBlank(const std::optional<QString> &key)
{
    return !key || key->trimmed().isEmpty();
}

class KeychainLocalModelKeys final : public LocalModelKeys
{
public:
    QCoro::Task<std::optional<QString>> read(QString slot) override
    {
        const protocol::KeychainEntry entry(kKeychainService, slot);
        // Only a reported failure throws; the answer's text is otherwise passed on as it came.
        const protocol::KeychainAnswer answer = co_await entry.read();
        if (answer.failure)
            throw LocalModelKeyError(QStringLiteral("Could not read the key of your model server from this device's keychain: ")
                                     + *answer.failure);
        co_return answer.text;
    }

    QCoro::Task<> write(QString slot, std::optional<QString> key) override
    {
        const protocol::KeychainEntry entry(kKeychainService, slot);
        if (isBlank(key)) {
            // Nothing kept, or a keychain this device does not have: either way no key is sent.
            (void)co_await entry.remove();
            // Leaving here keeps blank text from ever being written as an entry.
            co_return;
        }
        const protocol::KeychainAnswer answer = co_await entry.write(key->trimmed());
        if (answer.failure)
            throw LocalModelKeyError(QStringLiteral("Could not keep the key of your model server in this device's keychain: ")
                                     + *answer.failure);
    }
};

std::optional<protocol::Uuid> signedInProfile(ProviderContainer &container)
{
    const std::optional<protocol::AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    return profile ? std::optional(profile->id) : std::nullopt;
}

} // namespace

QString LocalModelKeys::slotOf(const protocol::Uuid &profileId, AiPlatform platform)
{
    // The store finds a key by this exact text, "local-model-key/", the id, "/" and the platform's
    // name. Keys kept under another form of it would no longer be found.
    return QStringLiteral("local-model-key/") + profileId.toString() + u'/' + protocol::enumName(platform);
}

std::shared_ptr<LocalModelKeys> LocalModelKeys::keychain()
{
    return std::make_shared<KeychainLocalModelKeys>();
}

QCoro::Task<std::optional<QString>> MemoryLocalModelKeys::read(QString slot)
{
    // An absent slot must give none: value() alone would return an empty string for it.
    co_return m_keys.contains(slot) ? std::optional(m_keys.value(slot)) : std::nullopt;
}

QCoro::Task<> MemoryLocalModelKeys::write(QString slot, std::optional<QString> key)
{
    if (isBlank(key))
        m_keys.remove(slot);
    else
        m_keys.insert(slot, key->trimmed());
    co_return;
}

const Provider<std::shared_ptr<LocalModelKeys>> localModelKeysProvider(QStringLiteral("localModelKeysProvider"),
                                                                       [](Ref &) { return LocalModelKeys::keychain(); });

QCoro::Task<> keepLocalModelKey(ProviderContainer &container, AiPlatform platform, std::optional<QString> key)
{
    // The profile is settled before the first suspension, so signing out during the write does not
    // change the slot.
    const std::optional<protocol::Uuid> profile = signedInProfile(container);
    if (!profile)
        co_return;
    // This shared pointer holds the store until the write has finished.
    const std::shared_ptr<LocalModelKeys> keys = container.read(localModelKeysProvider);
    const QString slot = LocalModelKeys::slotOf(*profile, platform);
    co_await keys->write(slot, std::move(key));
}

QCoro::Task<std::optional<QString>> keptLocalModelKey(ProviderContainer &container, AiPlatform platform)
{
    const std::optional<protocol::Uuid> profile = signedInProfile(container);
    if (!profile)
        co_return std::nullopt;
    const std::shared_ptr<LocalModelKeys> keys = container.read(localModelKeysProvider);   // held across the read
    const QString slot = LocalModelKeys::slotOf(*profile, platform);
    co_return co_await keys->read(slot);
}

QCoro::Task<QString> generateOnDevice(ProviderContainer &container, ApiKeyStatuses statuses, AiPlatform platform, qint64 maxTokens,
                                      QString prompt)
{
    const std::optional<protocol::UserApiKeyStatus> status = statusForPlatform(statuses, platform);
    // A missing status, address or model becomes empty text, and the call below is still made with
    // it.
    const QString baseUrl = status ? status->baseUrl.value_or(QString()) : QString();
    const QString model = status ? status->model.value_or(QString()) : QString();
    // A store that fails throws here, before any request is made; no kept key simply goes on as
    // none.
    const std::optional<QString> key = co_await keptLocalModelKey(container, platform);
    co_return co_await LocalLlmService::generateText(baseUrl, maxTokens, model, prompt, key);
}

} // namespace brevadine::app
