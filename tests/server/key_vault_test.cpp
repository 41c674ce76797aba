// tests/server/key_vault_test.cpp: the authors' AI keys at rest.
#include "server/ai/key_vault.h"
#include "server/auth/secret_token.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::server {
namespace {

// Seals one key for one row, then changes the binding, the vault's key and the sealed bytes in
// turn, each of which must keep it from opening.
const QString kKey = QStringLiteral("sk-live-2f9c41d0e7b8a6c5");
const QString kBinding = QStringLiteral("2c1f7a4e-0000-4000-8000-000000000001/openAi");

TEST(KeyVault, OpensWhatItSealedForTheSameRowOnly)
{
    const KeyVault vault(randomBytes(32));
    const QString sealed = vault.seal(kKey, kBinding);
    EXPECT_FALSE(sealed.contains(kKey));
    // The sealed text is Base64, which would hide a key left readable inside, so the decoded bytes
    // are searched too.
    EXPECT_FALSE(QByteArray::fromBase64(sealed.toLatin1()).contains(kKey.toUtf8()));
    EXPECT_NE(vault.seal(kKey, kBinding), sealed);   // a fresh nonce each time
    EXPECT_EQ(vault.open(sealed, kBinding), kKey);

    EXPECT_FALSE(vault.open(sealed, QStringLiteral("2c1f7a4e-0000-4000-8000-000000000002/openAi")));   // another author's row
    EXPECT_FALSE(KeyVault(randomBytes(32)).open(sealed, kBinding));                                    // another key file
    QByteArray changed = QByteArray::fromBase64(sealed.toLatin1());
    // Flips one bit and encodes again: the Base64 stays valid, so the refusal must come from the
    // content.
    changed[20] = char(changed[20] ^ 1);
    EXPECT_FALSE(vault.open(QString::fromLatin1(changed.toBase64()), kBinding));
    EXPECT_FALSE(vault.open(QStringLiteral("not sealed at all"), kBinding));
}

} // namespace
} // namespace brevadine::server
