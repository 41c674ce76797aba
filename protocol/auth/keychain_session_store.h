// protocol/auth/keychain_session_store.h: the session record in the operating system's keychain
// (Secret Service, Keychain, Credential Manager) through qtkeychain. Never falls back to a
// plain file: without a keychain the session lasts one run. A keychain service that is there but
// never answers leaves a job pending until the bus gives up; the session manager does not wait
// for it that long (SessionManager::kStoreLimit).
#pragma once

#include "protocol/auth/session_store.h"

namespace brevadine::protocol {

class KeychainSessionStore final : public SessionStore
{
public:
    explicit KeychainSessionStore(QString service = QStringLiteral("Brevadine Studio"),
                                  QString key = QStringLiteral("session"));
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString text) override;
    QCoro::Task<> remove() override;
private:
    QString m_service;
    QString m_key;
};

} // namespace brevadine::protocol
