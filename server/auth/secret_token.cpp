// server/auth/secret_token.cpp
#include "server/auth/secret_token.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <iterator>

namespace brevadine::server {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// The length follows from the bytes, not the characters: 32 bytes give 43 characters, all usable
// in a URL unescaped.
QString randomToken(int bytes)
{
    return QString::fromLatin1(
        randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomCode(int count)
{
    // The array counts its terminating zero, 37 elements in all, so one is taken off; bounded(36)
    // then yields indexes 0 to 35.
    static constexpr char16_t kAlphabet[] = u"abcdefghijklmnopqrstuvwxyz0123456789";   // what the form lower-cases to
    QString code;
    for (int i = 0; i < count; ++i)
        code.append(QChar(kAlphabet[QRandomGenerator::system()->bounded(int(std::size(kAlphabet)) - 1)]));
    return code;
}

QString secretDigest(const QString &secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Unlike the plain digest, this suits short codes: without the key nobody can hash every possible
// code and compare. Qt takes the message before the key.
QString keyedDigest(const QByteArray &key, const QString &secret)
{
    return QString::fromLatin1(QMessageAuthenticationCode::hash(secret.toUtf8(), key, QCryptographicHash::Sha256).toHex());
}

// Differences are gathered over the full length, so the time taken doesn't show where the first
// one lies. Unequal sizes return early: an empty stored hash never matches a 32-byte key.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace brevadine::server
