// server/auth/password_hash.h: passwords are kept as PBKDF2-HMAC-SHA256 with a random salt and
// the iteration count they were hashed with, so that raising the count later keeps old hashes valid.
#pragma once

#include <QByteArray>
#include <QString>

namespace brevadine::server {

struct PasswordHash
{
    QByteArray hash;        // base64
    QByteArray salt;        // base64, 16 random bytes
    int iterations = 0;
};

[[nodiscard]] PasswordHash hashPassword(const QString &password, int iterations);
// Compares in constant time.
[[nodiscard]] bool verifyPassword(const QString &password, const PasswordHash &stored);

} // namespace brevadine::server
