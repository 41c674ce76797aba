// server/ai/ai_keys.cpp
#include "server/ai/ai_keys.h"

#include "server/dispatch/call_failure.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using namespace protocol;

namespace {

// A key of 12 characters shows its last 4; one of 11 shows nothing.
constexpr qsizetype kHintLength = 4;
constexpr qsizetype kShortestHinted = 12;   // a shorter key would give too much of itself away

// Builds the text "author id/platform name" that ties a sealed key to its record. seal and
// secretOf must pass the same text, so a change to this format, or to a platform's protocol name,
// would affect keys that are already stored.
QString bindingOf(const UserApiKey &key)
{
    const std::string_view platform = protocolEnumNames(key.platform)[size_t(key.platform)];
    return key.authorId.toString() + u'/' + QString::fromLatin1(platform.data(), qsizetype(platform.size()));
}

// routeImage tries these same platforms by name, so a new one has to be added in both places.
bool makesImages(AiPlatform platform)
{
    return platform == AiPlatform::openAi || platform == AiPlatform::googleGemini;
}

// Being noreturn, it lets callers use an optional right after the check that refuses, and lets
// routeImage end without a return.
[[noreturn]] void refuse(const QString &reason)
{
    throw CallFailure::badRequest(reason);
}

const QString kSettings = QStringLiteral("Settings → AI API Keys");

} // namespace

// The switch has no default, so a compiler can warn when a new platform lacks a name. The last
// return covers a value outside the enum.
QString platformName(AiPlatform platform)
{
    switch (platform) {
    case AiPlatform::anthropic: return QStringLiteral("Anthropic");
    case AiPlatform::openAi: return QStringLiteral("OpenAI");
    case AiPlatform::googleGemini: return QStringLiteral("Google Gemini");
    case AiPlatform::lmStudio: return QStringLiteral("LM Studio");
    case AiPlatform::ollama: return QStringLiteral("Ollama");
    }
    return QStringLiteral("this platform");
}

// An empty key gives none as well, which saveLocalConnection relies on when no key was entered.
std::optional<QString> keyHintOf(const QString &key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.size() < kShortestHinted)
        return std::nullopt;
    return trimmed.right(kHintLength);
}

// Goes through the author's records and takes the first one for the platform. Uniqueness rests on
// the callers that store: they start from the record found here and keep its id.
std::optional<UserApiKey> AiKeys::find(const Uuid &authorId, AiPlatform platform) const
{
    for (UserApiKey &key : m_records.ofOwner<UserApiKey>(authorId))
        if (key.platform == platform)
            return std::move(key);
    return std::nullopt;
}

UserApiKey AiKeys::require(const Uuid &authorId, AiPlatform platform) const
{
    std::optional<UserApiKey> key = find(authorId, platform);
    if (!key)
        throw CallFailure(404, QStringLiteral("Nothing is stored for %1").arg(platformName(platform)).toUtf8());
    return std::move(*key);
}

// Puts the whole record, so a caller loads it first and changes the fields it means to change.
void AiKeys::store(const UserApiKey &key)
{
    m_records.put(key, RecordPlace{.ownerId = key.authorId});   // no search text: nothing of it is searched
}

// Does nothing when there is no record, unlike require, which throws.
void AiKeys::remove(const Uuid &authorId, AiPlatform platform)
{
    if (const std::optional<UserApiKey> key = find(authorId, platform))
        m_records.removeTree(key->id);
}

std::vector<UserApiKeyStatus> AiKeys::statuses(const Uuid &authorId) const
{
    std::vector<UserApiKeyStatus> listed;
    // The index is cast to the enum, so kAiPlatformNames must list the names in the order of the
    // enum's values.
    for (size_t i = 0; i < kAiPlatformNames.size(); ++i)   // the order the application falls back on
        if (const std::optional<UserApiKey> key = find(authorId, AiPlatform(i)))
            listed.push_back(statusOf(*key));
    return listed;
}

// Copies field by field and leaves encryptedKey out. A new field reaches the application only when
// it is added here. isConfigured is simply true, because a status is made from an existing record.
UserApiKeyStatus AiKeys::statusOf(const UserApiKey &key)
{
    return UserApiKeyStatus{.platform = key.platform,
                            .isConfigured = true,
                            .isEnabled = key.isEnabled,
                            .isValid = key.isValid,
                            .keyHint = key.keyHint,
                            .baseUrl = key.baseUrl,
                            .model = key.model,
                            .serverReachable = key.serverReachable,
                            .lastVerifiedAt = key.lastVerifiedAt,
                            .lastError = key.lastError};
}

QString AiKeys::seal(const UserApiKey &key, const QString &secret) const
{
    return m_vault.seal(secret, bindingOf(key));
}

// An empty result is valid: a local server may need no key. A sealed text that does not open is
// refused instead of being treated as empty.
QString AiKeys::secretOf(const UserApiKey &key) const
{
    if (!key.encryptedKey || key.encryptedKey->isEmpty())
        return {};
    const std::optional<QString> secret = m_vault.open(*key.encryptedKey, bindingOf(key));
    if (!secret)   // another key file, or a changed row: the author must enter the key again
        refuse(QStringLiteral("The stored key for %1 cannot be read: enter it again in %2").arg(platformName(key.platform), kSettings));
    return *secret;
}

// Does not look at isEnabled, so a platform that is switched off can still be verified. For a
// cloud platform the model stays unset, since a verification just lists models.
ModelEndpoint AiKeys::verificationEndpoint(const UserApiKey &key) const
{
    ModelEndpoint endpoint{.platform = key.platform, .key = secretOf(key)};
    if (isLocalPlatform(key.platform)) {
        endpoint.baseUrl = key.baseUrl.value_or(QString());
        endpoint.model = key.model.value_or(QString());
    } else if (const auto provider = m_options.providers.find(key.platform); provider != m_options.providers.end()) {
        endpoint.baseUrl = provider->second;
    } else {
        // One arg call fills both %1 markers with the platform's name.
        throw ModelFailure(QStringLiteral("This server cannot use %1: it has no %1 provider set up").arg(platformName(key.platform)));
    }
    return endpoint;
}

// The first enabled platform decides: if route refuses it, that refusal goes to the caller and the
// next platform is not tried. With both keys enabled, OpenAI is taken.
ModelEndpoint AiKeys::routeImage(const Uuid &authorId) const
{
    for (const AiPlatform platform : {AiPlatform::openAi, AiPlatform::googleGemini})
        if (const std::optional<UserApiKey> key = find(authorId, platform); key && key->isEnabled)
            return route(authorId, platform, AiNeed::Image);
    // Passing no platform makes route use the server's default key, not one of the author's.
    if (m_options.defaultPlatform && makesImages(*m_options.defaultPlatform))
        return route(authorId, std::nullopt, AiNeed::Image);
    refuse(QStringLiteral("No image provider is set up: add an OpenAI or Google Gemini key in %1").arg(kSettings));
}

// The key comes from one of two places: the server's default when no platform is named, else the
// author's record. A named platform without a usable record is refused and does not fall back on
// the default.
ModelEndpoint AiKeys::route(const Uuid &authorId, std::optional<AiPlatform> platform, AiNeed need) const
{
    ModelEndpoint endpoint;
    if (!platform) {
        if (!m_options.defaultPlatform)
            refuse(QStringLiteral("No AI platform is set up: add an API key in %1").arg(kSettings));
        endpoint.platform = *m_options.defaultPlatform;
        endpoint.key = m_options.defaultKey;
    } else {
        const std::optional<UserApiKey> key = find(authorId, *platform);
        if (!key)
            refuse(QStringLiteral("No key for %1 is stored: add one in %2").arg(platformName(*platform), kSettings));
        if (!key->isEnabled)
            refuse(QStringLiteral("%1 is switched off in %2").arg(platformName(*platform), kSettings));
        endpoint.platform = *platform;
        endpoint.key = secretOf(*key);
        if (isLocalPlatform(*platform)) {
            if (!key->serverReachable)   // the application runs such requests itself
                refuse(QStringLiteral("%1 runs on your device: the server cannot reach it").arg(platformName(*platform)));
            endpoint.baseUrl = key->baseUrl.value_or(QString());
            endpoint.model = key->model.value_or(QString());
        }
    }
    // Stands after both branches, so it also covers the default platform, and before the local
    // return, so that an image call naming Ollama is refused here.
    if (need == AiNeed::Image && !makesImages(endpoint.platform))
        refuse(QStringLiteral("%1 does not make images: choose OpenAI or Google Gemini").arg(platformName(endpoint.platform)));
    // A named local platform already has its address and model from the author's record; the
    // options below are for cloud platforms.
    if (isLocalPlatform(endpoint.platform))
        return endpoint;
    const auto provider = m_options.providers.find(endpoint.platform);
    // A stored key is not enough: the server must also have an address for the platform.
    if (provider == m_options.providers.end())
        refuse(QStringLiteral("This server has no provider for %1: choose another platform in %2")
                   .arg(platformName(endpoint.platform), kSettings));
    endpoint.baseUrl = provider->second;
    // Text and image models are set separately, so a platform may serve one need and be refused
    // for the other.
    const auto &models = need == AiNeed::Image ? m_options.imageModels : m_options.models;
    const auto model = models.find(endpoint.platform);
    if (model == models.end())
        refuse(QStringLiteral("This server has no %1 model set for %2")
                   .arg(need == AiNeed::Image ? QStringLiteral("image") : QStringLiteral("text"), platformName(endpoint.platform)));
    endpoint.model = model->second;
    return endpoint;
}

} // namespace brevadine::server
