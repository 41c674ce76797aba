// server/ai/key_vault.cpp
#include "server/ai/key_vault.h"

#include "server/auth/secret_token.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <memory>
#include <stdexcept>

namespace brevadine::server {

namespace {

// Encrypts a secret into one self-contained text and turns such a text back into the secret. The
// constructor derives the working key once, and seal and open both use it. They have to agree on
// the layout, which is 1 version byte, 12 nonce bytes, the cipher text and 16 tag bytes, and on
// the binding, which is authenticated but not stored. Failures differ by direction: seal throws,
// while open returns nothing.
constexpr char kVersion = 1;
// This is GCM's default nonce length in OpenSSL, so neither direction sets a length; another value
// here would need that call in both.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kKeyBytes = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

auto bytes(const QByteArray &data) { return reinterpret_cast<const unsigned char *>(data.constData()); }
auto bytes(QByteArray &data) { return reinterpret_cast<unsigned char *>(data.data()); }

// A key of its own for this use, so that the verification codes' HMAC key never encrypts.
QByteArray deriveKey(const QByteArray &serverKey)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    // The derivation is deterministic: the same server key and this same text give the same key
    // after a restart. Changing the text would leave every stored key unreadable.
    static const QByteArray info("brevadine ai platform keys");
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    size_t length = size_t(key.size());
    if (!context || EVP_PKEY_derive_init(context.get()) != 1 || EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) != 1
        || EVP_PKEY_CTX_set1_hkdf_key(context.get(), bytes(serverKey), int(serverKey.size())) != 1
        || EVP_PKEY_CTX_add1_hkdf_info(context.get(), bytes(info), int(info.size())) != 1
        || EVP_PKEY_derive(context.get(), bytes(key), &length) != 1 || length != size_t(kKeyBytes))
        throw std::runtime_error("Cannot derive the key of the AI keys");
    return key;
}

} // namespace

KeyVault::KeyVault(const QByteArray &serverKey) : m_key(deriveKey(serverKey)) {}

QString KeyVault::seal(const QString &secret, const QString &binding) const
{
    const QByteArray plain = secret.toUtf8();
    const QByteArray aad = binding.toUtf8();
    // A fresh nonce for each call, since GCM breaks down when a nonce repeats under one key.
    // Sealing the same secret twice therefore gives different texts.
    const QByteArray nonce = randomBytes(kNonceBytes);
    QByteArray cipher(plain.size() + kTagBytes, Qt::Uninitialized);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int total = 0;
    // An update with no output buffer feeds in the binding as additional data, which GCM takes
    // before the plain text; open repeats the same order.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(m_key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &length, bytes(aad), int(aad.size())) != 1
        || EVP_EncryptUpdate(context.get(), bytes(cipher), &length, bytes(plain), int(plain.size())) != 1)
        throw std::runtime_error("Cannot encrypt an AI key");
    total = length;
    if (EVP_EncryptFinal_ex(context.get(), bytes(cipher) + total, &length) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes(cipher) + total + length) != 1)
        throw std::runtime_error("Cannot encrypt an AI key");
    total += length;
    // A secret of 40 bytes gives 40 bytes of cipher text and 16 of tag; with version and nonce
    // that is 69 bytes, or 92 characters of Base64.
    cipher.truncate(total + kTagBytes);
    return QString::fromLatin1((QByteArray(1, kVersion) + nonce + cipher).toBase64());
}

std::optional<QString> KeyVault::open(const QString &sealed, const QString &binding) const
{
    const QByteArray data = QByteArray::fromBase64(sealed.toLatin1());
    // The shortest valid text has 29 bytes, an empty secret. The size check comes first, so that
    // `data[0]` and the lengths below stay in range.
    if (data.size() < 1 + kNonceBytes + kTagBytes || data[0] != kVersion)
        return std::nullopt;
    const QByteArray nonce = data.mid(1, kNonceBytes);
    const QByteArray cipher = data.mid(1 + kNonceBytes, data.size() - 1 - kNonceBytes - kTagBytes);
    QByteArray tag = data.right(kTagBytes);
    const QByteArray aad = binding.toUtf8();
    // One spare byte keeps the buffer from being empty when the secret is.
    QByteArray plain(cipher.size() + 1, Qt::Uninitialized);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(m_key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(context.get(), nullptr, &length, bytes(aad), int(aad.size())) != 1
        || EVP_DecryptUpdate(context.get(), bytes(plain), &length, bytes(cipher), int(cipher.size())) != 1)
        return std::nullopt;
    int total = length;
    // The tag is set before the final call because that call compares it. The bytes decrypted so
    // far are not yet authenticated, so they leave this method only after it succeeds.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) != 1
        || EVP_DecryptFinal_ex(context.get(), bytes(plain) + total, &length) != 1)
        return std::nullopt;   // the tag does not match: changed, or sealed for another row
    total += length;
    return QString::fromUtf8(plain.constData(), total);
}

} // namespace brevadine::server
