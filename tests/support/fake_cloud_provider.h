// tests/support/fake_cloud_provider.h: a cloud-storage provider on a loopback port for the tests
// of the backups. Its consent page redirects to the address it was given with a code and the
// state (or, as a test chooses, a denial, another state or no code); its token address checks
// the PKCE verifier against the challenge, the redirect address and the client id before it
// gives tokens, and rotates the refresh token at every refresh; its storage keeps folders and uploaded files on disk, where tests read them.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <set>

namespace brevadine::testing {

class FakeCloudProvider : public QObject
{
    Q_OBJECT
public:
    enum class Consent { Grant, Deny, ForgeState, NoCode, EmptyCode };

    explicit FakeCloudProvider(QObject *parent = nullptr);

    [[nodiscard]] QString authorizeUrl() const { return baseUrl() + QStringLiteral("/authorize"); }
    [[nodiscard]] QString tokenUrl() const { return baseUrl() + QStringLiteral("/token"); }
    [[nodiscard]] QString storageUrl() const { return baseUrl() + QStringLiteral("/storage"); }
    static constexpr const char *kClientId = "brevadine-test-client";
    static constexpr const char *kAccountLabel = "writer@fake-cloud.test";

    void setConsent(Consent consent) { m_consent = consent; }
    // Uploads whose names end so answer 500.
    void failUploadsEndingWith(const QString &suffix) { m_failingSuffix = suffix; }
    // Every issued access token stops working: the server must refresh.
    void expireAccessTokens() { m_access.clear(); }
    // Every refresh token stops working too: the account has to be connected again.
    void forgetRefreshTokens() { m_refresh.clear(); }

    // The folder's place on disk; "root" is the account's root.
    [[nodiscard]] QString folderPath(const QString &folderId) const;
    [[nodiscard]] std::optional<QString> folderNamed(const QString &name) const;   // its id
    [[nodiscard]] QStringList fileNames(const QString &folderId) const;            // sorted
    [[nodiscard]] const QStringList &tokenErrors() const { return m_tokenErrors; }   // why exchanges were refused
    [[nodiscard]] int refreshes() const { return m_refreshes; }
    // Every token the provider ever issued, for tests that look for them where they must not be.
    [[nodiscard]] QStringList issuedTokens() const;

private:
    struct Request
    {
        QByteArray method;
        QString path;
        QMap<QString, QString> query;
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
    };
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QByteArray location;
    };
    struct Grant
    {
        QString challenge;
        QString redirectUri;
    };
    struct Folder
    {
        QString name;
        QString parent;
    };

    [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void onConnection();
    Answer answer(const Request &request);
    Answer authorize(const Request &request);
    Answer token(const Request &request);
    Answer storage(const Request &request);
    [[nodiscard]] QString pathOf(const QString &folderId) const;   // "Backups / Drafts"

    QTcpServer m_server;
    QTemporaryDir m_disk;
    Consent m_consent = Consent::Grant;
    QString m_failingSuffix;
    std::map<QString, Grant> m_codes;
    std::set<QString> m_access;
    std::set<QString> m_refresh;
    QStringList m_everIssued;
    std::map<QString, Folder> m_folders;    // by id; the root is not among them
    std::map<QString, QString> m_files;     // id to the path on disk
    QStringList m_tokenErrors;
    int m_refreshes = 0;
    int m_serial = 0;
};

} // namespace brevadine::testing
