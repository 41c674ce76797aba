// protocol/auth/keychain_session_store.cpp
#include "protocol/auth/keychain_session_store.h"

#include "protocol/auth/keychain_entry.h"

namespace brevadine::protocol {

KeychainSessionStore::KeychainSessionStore(QString service, QString key)
    : m_service(std::move(service)), m_key(std::move(key))
{}

QCoro::Task<std::optional<QString>> KeychainSessionStore::read()
{
    const KeychainEntry entry(m_service, m_key);
    const KeychainAnswer answer = co_await entry.read();
    if (answer.failure)
        throw SessionStoreError(QStringLiteral("Could not read the session from the keychain: ") + *answer.failure);
    co_return answer.text;
}

QCoro::Task<> KeychainSessionStore::write(QString text)
{
    const KeychainEntry entry(m_service, m_key);
    const KeychainAnswer answer = co_await entry.write(std::move(text));
    if (answer.failure)
        throw SessionStoreError(QStringLiteral("Could not keep the session in the keychain: ") + *answer.failure);
}

QCoro::Task<> KeychainSessionStore::remove()
{
    const KeychainEntry entry(m_service, m_key);
    const KeychainAnswer answer = co_await entry.remove();
    if (answer.failure)
        throw SessionStoreError(QStringLiteral("Could not remove the session from the keychain: ") + *answer.failure);
}

} // namespace brevadine::protocol
