// protocol/auth/keychain_entry.h: one entry of the operating system's keychain (Secret Service,
// Keychain, Credential Manager) through qtkeychain, for what must never land in a readable file:
// the session, the keys of the author's own model servers. There is no plain-file fallback.
#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace brevadine::protocol {

// What the keychain said: the entry's text when read (none when it holds no such entry), and
// its own text of why it could not do what was asked.
struct KeychainAnswer
{
    std::optional<QString> text;
    std::optional<QString> failure;
};

class KeychainEntry
{
public:
    KeychainEntry(QString service, QString key) : m_service(std::move(service)), m_key(std::move(key)) {}

    QCoro::Task<KeychainAnswer> read() const;
    QCoro::Task<KeychainAnswer> write(QString text) const;
    QCoro::Task<KeychainAnswer> remove() const;   // an entry that was never there is removed too

private:
    QString m_service;
    QString m_key;
};

} // namespace brevadine::protocol
