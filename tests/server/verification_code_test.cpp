// tests/server/verification_code_test.cpp: verification codes are eight characters, and what the
// database keeps of one is keyed with the server's own key, so trying every code against a copy
// of the database finds nothing without the key file.
#include "server/auth/secret_token.h"
#include "server/auth/server_key.h"
#include "server/storage/database.h"
#include "tests/server/server_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace brevadine::server::testing {
namespace {

class VerificationCode : public ServerFixture
{
protected:
    QString storedDigest(const QString &email)
    {
        QSqlQuery row = server->database().run(QStringLiteral("SELECT code_hash FROM auth_requests WHERE email = ?"), {email});
        return row.next() ? row.value(0).toString() : QString();
    }
    QString keyPath() const { return QDir(dir.path()).filePath(QStringLiteral("server.key")); }
};

TEST_F(VerificationCode, IsEightCharactersAndStoredOnlyUnderTheServersKey)
{
    const QString email = QStringLiteral("eve@example.com");
    std::unique_ptr<SignedInAuthor> device = newClient(email);
    EmailSignIn flow(*device->client, *device->sessions);
    finish(flow.startRegistration(email));
    const QString code = codeFromLog(email);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9]{8}$")).match(code).hasMatch()) << code.toStdString();

    const QString stored = storedDigest(email);
    EXPECT_EQ(stored.size(), 64);
    EXPECT_NE(stored, secretDigest(code)) << "an unsalted digest gives the code away to anyone who tries them all";
    EXPECT_FALSE(stored.contains(code));

    QFile key(keyPath());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
        << "the key is the owner's alone";

    // The form lower-cases what is typed, and the server does the same.
    finish(flow.verifyRegistrationCode(code.toUpper()));
    finish(flow.finishRegistration(QString::fromLatin1(kPassword)));
    EXPECT_TRUE(device->sessions->session());
}

TEST_F(VerificationCode, TheKeyOutlivesARestartAndADamagedKeyFileStopsTheStart)
{
    const QByteArray first = loadServerKey(dir.path());
    EXPECT_EQ(first.size(), kServerKeyBytes);
    EXPECT_EQ(loadServerKey(dir.path()), first) << "a restart keeps pending codes valid";

    QFile key(keyPath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    key.write("short");
    key.close();
    EXPECT_THROW((void)loadServerKey(dir.path()), ServerStartError);
    EXPECT_EQ(QFile(keyPath()).size(), 5) << "a damaged key is left for the operator, never replaced";
}

} // namespace
} // namespace brevadine::server::testing
