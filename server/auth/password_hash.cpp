// server/auth/password_hash.cpp
#include "server/auth/password_hash.h"

#include "server/auth/secret_token.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

namespace brevadine::server {

namespace {

constexpr int kKeyBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyBytes);
}

} // namespace

PasswordHash hashPassword(const QString &password, int iterations)
{
    const QByteArray salt = randomBytes(16);
    return {derive(password, salt, iterations).toBase64(), salt.toBase64(), iterations};
}

bool verifyPassword(const QString &password, const PasswordHash &stored)
{
    if (stored.iterations <= 0)
        return false;
    const QByteArray derived = derive(password, QByteArray::fromBase64(stored.salt), stored.iterations);
    return constantTimeEquals(derived, QByteArray::fromBase64(stored.hash));
}

} // namespace brevadine::server
