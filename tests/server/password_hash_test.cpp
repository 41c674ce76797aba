// tests/server/password_hash_test.cpp: stored passwords are salted, slow and checked exactly.
#include "server/auth/password_hash.h"

#include <gtest/gtest.h>

namespace brevadine::server {
namespace {

// Hashes one password twice and checks that salt and hash differ, then that verifyPassword takes
// the exact text and rejects a near miss, an empty string and a changed iteration count.
TEST(PasswordHash, AcceptsOnlyThePasswordAndNeverRepeatsAHash)
{
    const PasswordHash first = hashPassword(QStringLiteral("correct horse"), 1000);
    const PasswordHash second = hashPassword(QStringLiteral("correct horse"), 1000);
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.hash, second.hash);   // the same password, another salt
    EXPECT_TRUE(verifyPassword(QStringLiteral("correct horse"), first));
    EXPECT_FALSE(verifyPassword(QStringLiteral("correct horsf"), first));
    EXPECT_FALSE(verifyPassword(QString(), first));
}

TEST(PasswordHash, IsCheckedWithTheIterationsItWasMadeWith)
{
    PasswordHash stored = hashPassword(QStringLiteral("correct horse"), 1000);
    EXPECT_EQ(stored.iterations, 1000);
    // Salt and hash stay as stored; one more round than the 1000 used must already derive another
    // value.
    stored.iterations = 1001;
    EXPECT_FALSE(verifyPassword(QStringLiteral("correct horse"), stored));
    stored.iterations = 0;
    EXPECT_FALSE(verifyPassword(QStringLiteral("correct horse"), stored));
}

} // namespace
} // namespace brevadine::server
