// server/auth/password_hash.cpp
#include "server/auth/password_hash.h"

#include "server/auth/secret_token.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace brevadine::server {

namespace {

constexpr int kKeyBytes = 32;

// OpenSSL's PBKDF2 rather than QPasswordDigestor: at 600 000 iterations Qt's takes about five
// times as long, and a sign-in holds the server's one event loop for all of it.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kKeyBytes,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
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
