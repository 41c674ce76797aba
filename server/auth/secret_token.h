// server/auth/secret_token.h: random secrets (tokens, codes) and how they are kept: only a digest
// is stored, so a copy of the database signs nobody in. Tokens are long enough for a plain
// SHA-256; codes are short, so theirs is keyed with the server's own key.
#pragma once

#include <QByteArray>
#include <QString>

namespace brevadine::server {

[[nodiscard]] QByteArray randomBytes(int count);          // from the system's secure source
[[nodiscard]] QString randomToken(int bytes = 32);        // base64url, no padding
[[nodiscard]] QString randomCode(int count);              // a verification code: a-z and 0-9
[[nodiscard]] QString secretDigest(const QString &secret);  // hex SHA-256
[[nodiscard]] QString keyedDigest(const QByteArray &key, const QString &secret);  // hex HMAC-SHA256
[[nodiscard]] bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace brevadine::server
