// server/local_server.h: the local server as one object: database, accounts and sessions, the
// call table and the streams behind one loopback port. The application embeds it, tests start
// it on port 0, and brevadine-server runs it on its own.
#pragma once

#include "protocol/clock.h"
#include "protocol/records.h"
#include "server/server_options.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace brevadine::server {

class Accounts;
class AiKeys;
class BackupRunner;
class CloudConnections;
class CloudHttp;
struct ConnectorConsentRequest;
struct CallAnswer;
struct CallRequest;
class Database;
class Dispatcher;
class HttpFront;
class ModelClient;
class PasswordWorker;
class RecordStore;
class ServerLog;
class Sessions;
class SignInThrottle;
class StreamHub;
class UploadStore;

class ServerStartError : public std::runtime_error
{
public:
    explicit ServerStartError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct DeclaredMethod
{
    std::string_view endpoint;
    std::string_view method;
};

class LocalServer : public QObject
{
    Q_OBJECT
public:
    // Without a clock the server keeps a system clock of its own.
    explicit LocalServer(ServerOptions options, QObject *parent = nullptr);
    LocalServer(ServerOptions options, protocol::Clock &clock, QObject *parent = nullptr);
    ~LocalServer() override;

    // Takes the port and holds it: a connection made from now on waits, unaccepted, until
    // start() serves it. The port; ServerStartError when it cannot be had.
    quint16 listen();
    // Listens unless it does, opens the database and serves; the port. StorageError when the
    // database cannot be used, ServerStartError when the port cannot be had.
    quint16 start();
    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const;
    [[nodiscard]] QString logPath() const;
    // Where uploaded covers and illustrations are kept; served at baseUrl() + "/images/uploads/
    // covers/" and "illustrations/".
    [[nodiscard]] QString coverFolder() const;
    [[nodiscard]] QString illustrationFolder() const;
    [[nodiscard]] QString avatarFolder() const;   // served at baseUrl() + "/images/uploads/avatars/"
    [[nodiscard]] QString thumbnailFolder() const;
    [[nodiscard]] QString boardImageFolder() const;   // research boards' pictures, served at "/images/uploads/boards/"   // planning items' pictures, served at "/images/uploads/thumbnails/"

    // An outside connector's request for access, waiting for the author's decision; its id goes
    // into the application's launch address as "connector_oauth_request".
    protocol::Uuid requestConnectorConsent(const ConnectorConsentRequest &request);
    // The next call of the method fails as a server fault would, without running (tests).
    void failNextCall(const QString &endpoint, const QString &method);
    // Every call of the method fails so, until lifted (tests).
    void setFailing(const QString &endpoint, const QString &method, bool failing);
    [[nodiscard]] const ServerOptions &options() const { return m_options; }

    // What tests and operators push to the streams. A release becomes the one the update check
    // offers, with its download links, and is announced on the release stream.
    void publishRelease(const protocol::LatestReleaseInfo &release, const protocol::DownloadLinks &links);
    void publishNotification(const protocol::AppNotification &notification);

    [[nodiscard]] int openStreamCount() const;
    // Removes the uploads no record names once their grace period has passed; run every hour,
    // public so that tests run it now. How many went.
    int removeOrphanUploads();
    // Removes one chunk of a long text that no record names and that no save still writes
    // (storage/text_chunks.h); whether it found one.
    bool removeStrayChunk();

    // The declared methods that answer "not found" because nothing serves them yet.
    [[nodiscard]] std::vector<DeclaredMethod> unimplementedMethods() const;

    [[nodiscard]] RecordStore &records() { return *m_records; }
    [[nodiscard]] StreamHub &streams() { return *m_streams; }
    [[nodiscard]] Database &database() { return *m_database; }

private:
    void addMethods();
    QCoro::Task<CallAnswer> serveCall(CallRequest request);

    LocalServer(ServerOptions options, std::unique_ptr<protocol::Clock> ownClock, QObject *parent);

    ServerOptions m_options;
    std::unique_ptr<protocol::Clock> m_ownClock;   // none when the clock was given
    protocol::Clock &m_clock;
    std::unique_ptr<ServerLog> m_log;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<RecordStore> m_records;
    std::unique_ptr<UploadStore> m_uploads;
    std::unique_ptr<Sessions> m_sessions;
    std::unique_ptr<Accounts> m_accounts;
    std::unique_ptr<SignInThrottle> m_throttle;
    std::unique_ptr<PasswordWorker> m_passwords;
    std::unique_ptr<Dispatcher> m_dispatcher;
    std::unique_ptr<StreamHub> m_streams;
    std::unique_ptr<ModelClient> m_models;   // the requests to AI model providers
    std::unique_ptr<AiKeys> m_aiKeys;
    std::unique_ptr<CloudHttp> m_cloudHttp;   // the requests to cloud-storage providers
    std::unique_ptr<CloudConnections> m_cloudConnections;
    std::unique_ptr<BackupRunner> m_backups;
    std::unique_ptr<HttpFront> m_http;
    quint16 m_port = 0;
    bool m_started = false;
    QTimer m_orphanSweep;
    QTimer m_straySweep;   // one stray chunk a turn, others' calls between
};

} // namespace brevadine::server
