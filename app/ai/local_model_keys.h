// app/ai/local_model_keys.h: the keys of the author's own model servers, kept on this device.
// The server stores the key of a local connection but never hands it back, and a request that
// the device sends to such a server itself must carry it: so the device keeps its own copy, in
// the system keychain, one entry per profile and platform. And the run on the device that uses it.
#pragma once

#include "app/ai/ai_routing.h"
#include "app/providers/providers.h"
#include "protocol/client/call_errors.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace brevadine::app {

class LocalModelKeyError : public protocol::ClientError
{
public:
    using ClientError::ClientError;
};

class LocalModelKeys
{
public:
    virtual ~LocalModelKeys() = default;
    // None when this device keeps no key under that name; LocalModelKeyError when the store fails.
    virtual QCoro::Task<std::optional<QString>> read(QString slot) = 0;
    // A key without text forgets the one kept, if any.
    virtual QCoro::Task<> write(QString slot, std::optional<QString> key) = 0;

    [[nodiscard]] static QString slotOf(const protocol::Uuid &profileId, protocol::AiPlatform platform);
    [[nodiscard]] static std::shared_ptr<LocalModelKeys> keychain();
};

// Kept in memory only: for a device that has no keychain, and for the tests.
class MemoryLocalModelKeys final : public LocalModelKeys
{
public:
    QCoro::Task<std::optional<QString>> read(QString slot) override;
    QCoro::Task<> write(QString slot, std::optional<QString> key) override;

private:
    QMap<QString, QString> m_keys;
};

extern const Provider<std::shared_ptr<LocalModelKeys>> localModelKeysProvider;   // the keychain

// Kept for the signed-in author (forgotten when key is none or blank); nothing without a profile.
QCoro::Task<> keepLocalModelKey(ProviderContainer &container, protocol::AiPlatform platform, std::optional<QString> key);
// What this device keeps for the signed-in author's connection to that platform.
QCoro::Task<std::optional<QString>> keptLocalModelKey(ProviderContainer &container, protocol::AiPlatform platform);

// One completion from the author's model server of that platform, sent by this device with the
// connection's address and model from the statuses and the key this device keeps for it.
QCoro::Task<QString> generateOnDevice(ProviderContainer &container, ApiKeyStatuses statuses, protocol::AiPlatform platform,
                                      qint64 maxTokens, QString prompt);

} // namespace brevadine::app
