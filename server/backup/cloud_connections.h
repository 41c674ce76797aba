// server/backup/cloud_connections.h: the authors' cloud-storage accounts as the server keeps them:
// the provider's consent address, the code exchanged with the PKCE verifier at the provider's
// token address, the tokens sealed by the key vault (bound to the connection and its author)
// and refreshed when the access token runs out. The application sees only a status per account.
#pragma once

#include "protocol/clock.h"
#include "protocol/records.h"
#include "server/ai/key_vault.h"
#include "server/backup/cloud_http.h"
#include "server/backup/cloud_store.h"
#include "server/server_options.h"

#include <QPointer>
#include <QUrl>

#include <map>
#include <memory>
#include <vector>

namespace brevadine::server {

class Database;
class RecordStore;

using protocol::CloudStorageProvider;
using protocol::Uuid;

[[nodiscard]] QString cloudProviderName(CloudStorageProvider provider);   // as the application shows it

// The end of one connection's refresh, which the calls that need the same connection wait for.
class RefreshGate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

class CloudConnections
{
public:
    CloudConnections(Database &database, RecordStore &records, const QByteArray &serverKey, const CloudOptions &options,
                     CloudHttp &http, protocol::Clock &clock);
    ~CloudConnections();

    // A CallFailure (400) saying so when the server has no such provider set up.
    const CloudProviderOptions &configured(CloudStorageProvider provider) const;
    // The consent page with the client id, the redirect, the state and the S256 challenge. A
    // CallFailure (400) for a redirect that is not plain HTTP to 127.0.0.1 or for a state or
    // challenge that is not a URL-safe token.
    [[nodiscard]] QUrl authorizationAddress(CloudStorageProvider provider, const QString &redirectUri, const QString &state,
                                            const QString &codeChallenge) const;
    // Exchanges the code at the token address, names the account and stores the connection
    // (within a transaction of its own). CloudFailure when the provider refuses.
    QCoro::Task<protocol::CloudStorageConnectionStatus> complete(Uuid authorId, CloudStorageProvider provider, QString code,
                                                                 QString codeVerifier, QString redirectUri);

    [[nodiscard]] std::vector<protocol::CloudStorageConnectionStatus> statuses(const Uuid &authorId) const;
    [[nodiscard]] static protocol::CloudStorageConnectionStatus statusOf(const protocol::CloudStorageConnection &connection);
    // The author's own connection; a CallFailure (404) for any other.
    [[nodiscard]] protocol::CloudStorageConnection require(const Uuid &authorId, const Uuid &connectionId) const;
    // The connection and the schedules that write to it (in the caller's transaction).
    void remove(const Uuid &authorId, const Uuid &connectionId);

    CloudStore &storeFor(CloudStorageProvider provider);
    // A usable access token, refreshed first when it has run out. CloudFailure when the provider
    // refuses the stored sign-in: the connection is then marked as needing a reconnect.
    QCoro::Task<QString> accessToken(Uuid connectionId);

private:
    struct Tokens
    {
        QString access;
        QString refresh;
        std::optional<protocol::Timestamp> expiresAt;
    };
    QCoro::Task<Tokens> exchange(CloudStorageProvider provider, QList<std::pair<QString, QString>> form);
    void save(const protocol::CloudStorageConnection &connection);
    [[nodiscard]] QString seal(const protocol::CloudStorageConnection &connection, const char *kind, const QString &secret) const;
    [[nodiscard]] std::optional<QString> open(const protocol::CloudStorageConnection &connection, const char *kind,
                                              const std::optional<QString> &sealed) const;

    Database &m_database;
    RecordStore &m_records;
    KeyVault m_vault;
    const CloudOptions &m_options;
    CloudHttp &m_http;
    protocol::Clock &m_clock;
    std::map<CloudStorageProvider, std::unique_ptr<CloudStore>> m_stores;
    // The refreshes under way, by connection: a provider that rotates its refresh tokens refuses
    // the second of two refreshes with the same token, so others wait for the first (its object
    // opens when it ends).
    std::map<Uuid, QPointer<RefreshGate>> m_refreshing;
};

} // namespace brevadine::server
