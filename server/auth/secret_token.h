// server/auth/secret_token.h: random secrets (tokens, codes) and how they are kept: only their
// SHA-256 is stored, so a copy of the database signs nobody in.
#pragma once

#include <QByteArray>
#include <QString>

namespace brevadine::server {

[[nodiscard]] QByteArray randomBytes(int count);          // from the system's secure source
[[nodiscard]] QString randomToken(int bytes = 32);        // base64url, no padding
[[nodiscard]] QString randomDigits(int count);            // a verification code
[[nodiscard]] QString secretDigest(const QString &secret);  // hex SHA-256
[[nodiscard]] bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace brevadine::server
