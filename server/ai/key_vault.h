// server/ai/key_vault.h: the authors' AI keys at rest: AES-256-GCM under a key derived from the
// server's key file, so the database alone gives none of them away. Each sealed key is bound to
// its author and platform: copied into another row it no longer opens.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevadine::server {

class KeyVault
{
public:
    explicit KeyVault(const QByteArray &serverKey);

    // Base64 of a version byte, a random nonce, the cipher text and the tag.
    [[nodiscard]] QString seal(const QString &secret, const QString &binding) const;
    // None when the text was not sealed here for this binding, or was changed.
    [[nodiscard]] std::optional<QString> open(const QString &sealed, const QString &binding) const;

private:
    QByteArray m_key;
};

} // namespace brevadine::server
