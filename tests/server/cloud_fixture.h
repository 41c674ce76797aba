// tests/server/cloud_fixture.h: the server with the fake cloud-storage provider set up as its
// Google Drive (Dropbox and OneDrive left out), Ann and Bob registered, and the sign-in an
// application would make: PKCE values, the consent page followed by hand to its redirect, and
// the code sent back.
#pragma once

#include "tests/server/ai_fixture.h"
#include "tests/support/fake_cloud_provider.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace brevadine::server::testing {

using brevadine::testing::FakeCloudProvider;

inline const QString kRedirect = QStringLiteral("http://127.0.0.1:53682");

inline ServerOptions withFakeCloud(ServerOptions options, const FakeCloudProvider &fake)
{
    options.cloud.providers[CloudStorageProvider::googleDrive] =
        CloudProviderOptions{fake.authorizeUrl(), fake.tokenUrl(), fake.storageUrl(), QString::fromLatin1(FakeCloudProvider::kClientId)};
    options.cloud.requestLimit = std::chrono::seconds(10);
    options.logLevel = LogLevel::Debug;   // the tests search the log for tokens
    return options;
}

struct Pkce
{
    QString verifier;
    QString challenge;
    QString state;
};

inline QString urlToken(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    for (char &byte : random)
        byte = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

inline Pkce newPkce()
{
    Pkce pkce{.verifier = urlToken(64), .state = urlToken(24)};
    pkce.challenge = QString::fromLatin1(QCryptographicHash::hash(pkce.verifier.toLatin1(), QCryptographicHash::Sha256)
                                             .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    return pkce;
}

// Where the consent page sends the browser, as its query.
inline QUrlQuery followConsent(const QString &consentAddress)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(consentAddress)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    EXPECT_TRUE(spinUntil([reply] { return reply->isFinished(); }));
    const QUrl location(QString::fromUtf8(reply->rawHeader("Location")));
    reply->deleteLater();
    EXPECT_TRUE(location.toString().startsWith(kRedirect)) << location.toString().toStdString();
    return QUrlQuery(location);
}

// The author's Google Drive, connected as the application does it, the browser's step done by hand.
inline CloudStorageConnectionStatus connectAccount(Client &client)
{
    const Pkce pkce = newPkce();
    const QString consent = finish(client.cloudStorage.startOAuth(CloudStorageProvider::googleDrive, kRedirect, pkce.state, pkce.challenge));
    const QUrlQuery back = followConsent(consent);
    EXPECT_EQ(back.queryItemValue(QStringLiteral("state")), pkce.state);
    return finish(client.cloudStorage.completeOAuth(CloudStorageProvider::googleDrive, back.queryItemValue(QStringLiteral("code")),
                                                    pkce.verifier, kRedirect));
}

class CloudFixture : public AnnAndBobFixture
{
protected:
    void SetUp() override
    {
        if (!store.missing())
            restartOnTheSamePort(withFakeCloud(server->options(), fake));
        AnnAndBobFixture::SetUp();
    }

    CloudStorageConnectionStatus connect(SignedInAuthor &author) { return connectAccount(*author.client); }

    // A daily schedule of Ann's to the folder, with the formats given.
    BackupSchedule scheduleFor(const CloudStorageConnectionStatus &connection, const QString &folderId, bool zip, bool docx, bool pdf,
                               bool epub)
    {
        return BackupSchedule{.authorId = ann->profile.id, .connectionId = connection.id, .destinationFolderId = folderId,
                              .destinationFolderPath = QStringLiteral("Backups"), .frequency = BackupFrequency::daily,
                              .includeZip = zip, .includeDocx = docx, .includePdf = pdf, .includeEpub = epub,
                              .nextRunAt = clock.currentTime()};
    }

    [[nodiscard]] QByteArray everythingStored() const
    {
        QByteArray all;
        for (const QFileInfo &entry : QDir(dir.path()).entryInfoList(QDir::Files)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        QSqlQuery rows = server->database().run(QStringLiteral("SELECT body FROM records"));
        while (rows.next())
            all += rows.value(0).toString().toUtf8();
        return all;
    }

    FakeCloudProvider fake;
};

} // namespace brevadine::server::testing
