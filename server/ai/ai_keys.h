// server/ai/ai_keys.h: the author's AI platforms as the server keeps them: one `UserApiKey` per
// author and platform, its key sealed by the key vault, and the status the application sees,
// which carries a short hint of the key and never the key. Also where a call goes: the platform
// it names with the author's own key or connection, or the server's default provider.
#pragma once

#include "protocol/records.h"
#include "server/ai/key_vault.h"
#include "server/ai/model_client.h"
#include "server/server_options.h"

#include <optional>
#include <vector>

namespace brevadine::server {

class RecordStore;

using protocol::AiPlatform;
using protocol::Uuid;

enum class AiNeed { Text, Image };

[[nodiscard]] QString platformName(AiPlatform platform);   // as the application shows it

class AiKeys
{
public:
    AiKeys(RecordStore &records, const QByteArray &serverKey, const AiOptions &options)
        : m_records(records), m_vault(serverKey), m_options(options)
    {
    }

    [[nodiscard]] std::optional<protocol::UserApiKey> find(const Uuid &authorId, AiPlatform platform) const;
    // A missing one answers 404.
    [[nodiscard]] protocol::UserApiKey require(const Uuid &authorId, AiPlatform platform) const;
    void store(const protocol::UserApiKey &key);
    void remove(const Uuid &authorId, AiPlatform platform);

    // The author's statuses in the platforms' order, configured ones only.
    [[nodiscard]] std::vector<protocol::UserApiKeyStatus> statuses(const Uuid &authorId) const;
    [[nodiscard]] static protocol::UserApiKeyStatus statusOf(const protocol::UserApiKey &key);

    [[nodiscard]] QString seal(const protocol::UserApiKey &key, const QString &secret) const;
    // The stored record's key (empty when it has none); a 500 when it no longer opens.
    [[nodiscard]] QString secretOf(const protocol::UserApiKey &key) const;

    // What a verification asks: the platform's provider (cloud) or the stored address (local),
    // with the stored key. ModelFailure when there is no address to ask.
    [[nodiscard]] ModelEndpoint verificationEndpoint(const protocol::UserApiKey &key) const;
    // Where a call of the author goes; a CallFailure (400) that says why it cannot go anywhere.
    [[nodiscard]] ModelEndpoint route(const Uuid &authorId, std::optional<AiPlatform> platform, AiNeed need) const;
    // For a call that names no platform and wants a picture: the author's first enabled platform
    // that makes images, else the server's default when it makes them; a refusal that points to
    // Settings otherwise.
    [[nodiscard]] ModelEndpoint routeImage(const Uuid &authorId) const;

private:
    RecordStore &m_records;
    KeyVault m_vault;
    const AiOptions &m_options;
};

// A short tail of the key for the status, or none for a key too short to show any of it.
[[nodiscard]] std::optional<QString> keyHintOf(const QString &key);

} // namespace brevadine::server
