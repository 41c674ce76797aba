// server/local_server.cpp
#include "server/local_server.h"

#include "protocol/methods.h"
#include "protocol/pause.h"
#include "server/ai/ai_keys.h"
#include "server/ai/ai_methods.h"
#include "server/ai/model_client.h"
#include "common/asset_paths.h"
#include "server/auth/accounts.h"
#include "server/backup/backup_methods.h"
#include "server/backup/backup_runner.h"
#include "server/backup/cloud_connections.h"
#include "server/backup/cloud_http.h"
#include "server/auth/auth_methods.h"
#include "server/auth/password_worker.h"
#include "server/auth/server_key.h"
#include "server/auth/sign_in_throttle.h"
#include "server/auth/sessions.h"
#include "server/creative/creative_methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/formats/book_formats.h"
#include "server/http/http_front.h"
#include "server/account/account_methods.h"
#include "server/manuscript/manuscript_methods.h"
#include "server/operations/operations_methods.h"
#include "server/planning/planning_methods.h"
#include "server/planning/task_methods.h"
#include "server/releases/release_methods.h"
#include "server/screenplay/screenplay_methods.h"
#include "server/operations/connector_consents.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "server/streams/stream_hub.h"
#include "server/uploads/attachment_files.h"
#include "server/uploads/board_image_uploads.h"
#include "server/uploads/cover_uploads.h"
#include "server/uploads/upload_store.h"
#include "server/visual/visual_books.h"

#include <QDateTime>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>

namespace brevadine::server {

// The public constructor without a clock makes a system clock and hands it to the private one
// below; both end in the constructor that takes a reference. Constructing only stores the options
// and the clock: folder, port and database wait for listen() and start().
LocalServer::LocalServer(ServerOptions options, QObject *parent)
    : LocalServer(std::move(options), std::make_unique<protocol::SystemClock>(), parent)
{
}

LocalServer::LocalServer(ServerOptions options, std::unique_ptr<protocol::Clock> ownClock, QObject *parent)
    : LocalServer(std::move(options), *ownClock, parent)
{
    // m_clock already refers to this clock. Moving the pointer changes its owner and not the
    // object's address, so the reference stays valid.
    m_ownClock = std::move(ownClock);
}

LocalServer::LocalServer(ServerOptions options, protocol::Clock &clock, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_clock(clock)
{
}

// Takes the server down from the outside in: first what brings in work, then what carries it out,
// then the database. Resetting an empty pointer does nothing, so a server that only listened, or
// never started, passes through here as well. The log goes last because the other objects were
// given a reference to it.
LocalServer::~LocalServer()
{
    m_http.reset();      // no new calls or sockets while the rest goes
    m_streams.reset();
    m_models.reset();      // a provider request still waiting is dropped with its call
    m_backups.reset();     // a run still waiting for its provider records nothing more
    m_cloudConnections.reset();
    m_cloudHttp.reset();
    m_passwords.reset();   // waits for derivations that still run
    m_dispatcher.reset();  // its reader threads close their connections
    m_database.reset();    // closed: SQLite folds its write-ahead log into the file
    if (m_log)
        m_log->info(QStringLiteral("Stopped"));
}

QString LocalServer::baseUrl() const
{
    const QString host = m_options.host.contains(u':') ? u'[' + m_options.host + u']' : m_options.host;
    return QStringLiteral("http://%1:%2/").arg(host).arg(m_port);
}

QString LocalServer::logPath() const
{
    return QDir(m_options.dataDir).filePath(QStringLiteral("server.log"));
}

QString LocalServer::coverFolder() const
{
    return UploadStore::folderIn(m_options.dataDir, UploadFolder::Covers);
}

QString LocalServer::avatarFolder() const
{
    return UploadStore::folderIn(m_options.dataDir, UploadFolder::Avatars);
}

// Needs start() to have run, since the database is opened there. The id is set inside the
// transaction and returned only after that has ended; an exception from it reaches the caller and
// no id is given out.
protocol::Uuid LocalServer::requestConnectorConsent(const ConnectorConsentRequest &request)
{
    protocol::Uuid id;
    m_database->transaction([&] { id = storeConnectorConsent(*m_database, request, m_clock.currentTime()); });
    return id;
}

void LocalServer::failNextCall(const QString &endpoint, const QString &method)
{
    m_dispatcher->failNextCall(endpoint, method);
}

void LocalServer::setFailing(const QString &endpoint, const QString &method, bool failing)
{
    m_dispatcher->setFailing(endpoint, method, failing);
}

QString LocalServer::thumbnailFolder() const
{
    return UploadStore::folderIn(m_options.dataDir, UploadFolder::Thumbnails);
}

QString LocalServer::boardImageFolder() const
{
    return UploadStore::folderIn(m_options.dataDir, UploadFolder::BoardImages);
}

QString LocalServer::illustrationFolder() const
{
    return UploadStore::folderIn(m_options.dataDir, UploadFolder::Illustrations);
}

// Builds the HTTP front, sets its gate, limits and folders, and binds the port. Every failure
// after the front is created drops it again, so m_http being set means that the port is held: a
// second call returns the same port, and a call after a failure tries afresh.
quint16 LocalServer::listen()
{
    if (m_http)
        return m_port;
    if (!QDir().mkpath(m_options.dataDir))
        throw ServerStartError(QStringLiteral("Cannot create the data folder %1").arg(m_options.dataDir));
    // This callback and the ones below use the dispatcher, the sessions and the streams, which are
    // still null here. They may run only after start() has created those and released the held
    // connections.
    m_http = std::make_unique<HttpFront>(m_options.maxBodyBytes, m_options.maxJsonDepth,
                                         [this](CallRequest request) { return serveCall(std::move(request)); });
    m_http->setCallGate(HttpFront::CallGate{
        [this](const QString &endpoint) {
            const Dispatcher::EndpointMethods methods = m_dispatcher->methodsOf(endpoint);
            // One public method makes the whole endpoint Public at this gate: with one public
            // method and nine that need a session, the answer is Public. Session is given only
            // when none of the methods is public.
            return !methods.served      ? HttpFront::EndpointAccess::Unknown
                   : methods.somePublic ? HttpFront::EndpointAccess::Public
                                        : HttpFront::EndpointAccess::Session;
        },
        [this](const QString &authorization) {
            try {
                return m_sessions->identify(authorization, m_clock.currentTime()).has_value();
            } catch (const StorageError &) {
                return true;   // the database is away: the call's own transaction answers 503
            }
        }});
    // The larger value wins, so a target's own limit can raise the general one and never lower it.
    // If the target allowed 20 MB and the options 50 MB, the target would take 50 MB.
    m_http->limitBody(kProseCoverTarget, std::max(kMaxProseCoverRequestBytes, m_options.maxBodyBytes));
    m_http->limitBody(kFileUploadTarget, std::max(kMaxFileUploadRequestBytes, m_options.maxBodyBytes));
    m_http->serveUploads(kCoverUrlPath, coverFolder());
    m_http->serveUploads(kAvatarUrlPath, avatarFolder());
    m_http->serveUploads(kPlanningThumbnailUrlPath, thumbnailFolder());
    m_http->serveUploads(kIllustrationUrlPath, illustrationFolder());
    m_http->serveUploads(kBoardImageUrlPath, boardImageFolder());
    m_http->serveFiles([folder = attachmentFolderIn(m_options.dataDir)](const QByteArray &path) {
        return storedAttachmentAnswer(folder, path);
    });
    connect(m_http.get(), &HttpFront::newWebSocketConnection, this, [this] {
        // Takes every connection that is waiting, so none is left behind when several have queued
        // up by the time the signal is handled.
        while (m_http->hasPendingWebSocketConnections())
            m_streams->accept(m_http->nextPendingWebSocketConnection());
    });
    // QHostAddress reads numeric addresses and looks up no names. "localhost" is therefore
    // translated here, and another host name gives a null address and ends in the error below.
    const QHostAddress address(m_options.host == u"localhost" ? QStringLiteral("127.0.0.1") : m_options.host);
    if (address.isNull()) {
        m_http.reset();
        throw ServerStartError(QStringLiteral("%1 is not an address to listen on").arg(m_options.host));
    }
    m_port = m_http->listen(address, m_options.port);
    if (m_port == 0) {
        m_http.reset();
        throw ServerStartError(QStringLiteral("Cannot listen on %1 port %2").arg(m_options.host).arg(m_options.port));
    }
    m_http->holdConnections(true);   // nothing below the front exists before start()
    return m_port;
}

// Builds the services in the order of their dependencies, registers the methods, clears leftovers
// and only then lets the held connections in. Each constructor below dereferences objects made
// above it, so a line can't move up past what it uses. m_started is set near the end, so a start
// that throws does not count as started.
quint16 LocalServer::start()
{
    if (m_started)
        return m_port;
    listen();
    m_log = std::make_unique<ServerLog>(logPath(), m_options.logLevel, m_options.logToStderr);
    m_database = std::make_unique<Database>(m_options.dataDir, m_options.databaseUrl, m_options.databasePassword);
    m_records = std::make_unique<RecordStore>(*m_database);
    m_uploads = std::make_unique<UploadStore>(*m_database, m_options.dataDir, m_options.uploadQuotaBytes,
                                              m_options.orphanUploadGrace);
    m_sessions = std::make_unique<Sessions>(*m_database, *m_log, m_options);
    // The same key goes to the accounts, the AI keys and the cloud connections, so it is loaded
    // once before the first of them.
    const QByteArray serverKey = loadServerKey(m_options.dataDir);
    m_accounts = std::make_unique<Accounts>(*m_database, *m_records, *m_sessions, *m_log, m_options, serverKey);
    m_models = std::make_unique<ModelClient>(m_options.ai);
    m_aiKeys = std::make_unique<AiKeys>(*m_records, serverKey, m_options.ai);
    m_cloudHttp = std::make_unique<CloudHttp>(m_options.cloud);
    m_cloudConnections = std::make_unique<CloudConnections>(*m_database, *m_records, serverKey, m_options.cloud, *m_cloudHttp, m_clock);
    m_backups = std::make_unique<BackupRunner>(*m_database, *m_records, *m_cloudConnections, m_clock, *m_log,
                                               common::assetPath(QStringLiteral("fonts")), m_options.dataDir);
    m_throttle = std::make_unique<SignInThrottle>(*m_database, m_options.signInDelayUnit);
    m_passwords = std::make_unique<PasswordWorker>();
    m_dispatcher = std::make_unique<Dispatcher>(*m_database, *m_log, 0, m_options.writeLanes);
    m_streams = std::make_unique<StreamHub>(*m_database, *m_records, *m_sessions, *m_log, m_clock,
                                            m_options.maxJsonDepth);
    m_dispatcher->setIdentifier([this](const QString &authorization, protocol::Timestamp now) {
        return m_sessions->identify(authorization, now);
    });
    m_dispatcher->setAuthorNamer(&Sessions::accountNamedBy);
    addMethods();
    // Passes what a call has gathered on to the streams. Project updates carry the session that
    // wrote them, or none for a call without an identity. Sessions are ended last, so the updates
    // and notifications of the same call are published before their streams close.
    m_dispatcher->setCommittedListener([this](const CallContext &call) {
        const std::optional<Uuid> writer = call.optionalIdentity() ? std::optional(call.optionalIdentity()->sessionId)
                                                                   : std::nullopt;
        for (const protocol::ProjectEntityUpdate &update : call.projectUpdates())
            m_streams->publishProjectUpdate(update, writer);
        for (const protocol::AppNotification &notification : call.createdNotifications())
            m_streams->publishNotification(notification);
        for (const Uuid &session : call.streamsToEnd())
            m_streams->endSession(session);
    });

    const WriteLanes *lanes = m_dispatcher->writeLanes();
    m_log->info(QStringLiteral("Listening on %1 with %2%3")
                    .arg(baseUrl(), m_database->describe(),
                         lanes ? QStringLiteral(", writing on %1 connections").arg(lanes->size()) : QString()));
    m_orphanSweep.setInterval(std::chrono::hours(1));
    connect(&m_orphanSweep, &QTimer::timeout, this, &LocalServer::removeOrphanUploads);
    m_orphanSweep.start();
    // What a crash left of saves cut off goes before anyone calls; later ones with each sweep.
    while (removeStrayChunk()) {
    }
    m_records->setTextLetGoListener([this] {
        // Queued, so the timer is touched from this object's own thread and not from inside the
        // record store's call. A sweep that is already pending is left as it is.
        QMetaObject::invokeMethod(this, [this] {
            if (!m_straySweep.isActive())
                m_straySweep.start();
        }, Qt::QueuedConnection);
    });
    // No interval is set, so the timer fires on the next turn of the event loop. It starts itself
    // again as long as removeStrayChunk() returns true: a long backlog goes chunk by chunk, with
    // other events handled in between.
    m_straySweep.setSingleShot(true);
    connect(&m_straySweep, &QTimer::timeout, this, [this] {
        if (removeStrayChunk())
            m_straySweep.start();
    });
    // QTimer::start is overloaded; qOverload<>() picks the one without arguments. The hourly timer
    // thus wakes this sweep too, which is how strays are found when no text was let go.
    connect(&m_orphanSweep, &QTimer::timeout, &m_straySweep, qOverload<>(&QTimer::start));
    m_backups->reschedule();   // the schedules that came due while the server was down run now
    m_started = true;
    // Last, because from here on the callbacks set in listen() can run and need everything built
    // above.
    m_http->holdConnections(false);
    return m_port;
}

// Runs one call through the dispatcher and holds its answer back for as long as the answer asks.
// The request is taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<CallAnswer> LocalServer::serveCall(CallRequest request)
{
    const protocol::Timestamp now = m_clock.currentTime();
    // The clock is the server's: taken before the wait, which this object may not outlive.
    protocol::Clock &clock = m_clock;
    // The dispatcher guards itself across its waits; nothing of this object is touched after.
    CallAnswer answer = co_await m_dispatcher->run(std::move(request.endpoint), std::move(request.method),
                                                   std::move(request.arguments), std::move(request.authorization), now,
                                                   std::move(request.peer));
    // The delay is taken out of the answer as it is waited for. An answer with a delay of 3
    // seconds leaves here 3 seconds later with a delay of zero, so it isn't waited for twice.
    if (answer.delay.count() > 0)
        co_await protocol::pause(clock, std::exchange(answer.delay, {}));
    co_return answer;
}

// Hands each group of methods the services it works with. Every argument is a dereferenced
// pointer, so start() calls this only after all of them have been created.
void LocalServer::addMethods()
{
    addAuthMethods(*m_dispatcher, *m_accounts, *m_sessions, *m_records, *m_throttle, *m_passwords,
                   m_options.passwordIterations);
    addManuscriptMethods(*m_dispatcher, *m_records);
    addPlanningMethods(*m_dispatcher, *m_records);
    addAccountMethods(*m_dispatcher, *m_records, *m_accounts);
    addSupportMethods(*m_dispatcher, *m_records, attachmentFolderIn(m_options.dataDir));
    addOperationsMethods(*m_dispatcher, *m_records, *m_database, *m_log);
    addConnectorOAuthMethods(*m_dispatcher, *m_database);
    addTaskMethods(*m_dispatcher, *m_records);
    addScreenplayMethods(*m_dispatcher, *m_records);
    addBookFormatMethods(*m_dispatcher, *m_records);
    addCoverUploadMethods(*m_dispatcher, *m_uploads);
    addAvatarUploadMethods(*m_dispatcher, *m_uploads);
    addPlanningThumbnailUploadMethods(*m_dispatcher, *m_uploads);
    addVisualBookMethods(*m_dispatcher, *m_records);
    addIllustrationMethods(*m_dispatcher, *m_records, *m_uploads);
    addProseCoverMethods(*m_dispatcher, *m_records, *m_uploads);
    addBoardImageUploadMethods(*m_dispatcher, *m_records, *m_uploads);
    addCreativeReviewMethods(*m_dispatcher, *m_records);
    addCreativeProgressMethods(*m_dispatcher, *m_records);
    addReleaseMethods(*m_dispatcher, *m_records);
    addAiMethods(*m_dispatcher, *m_records, *m_aiKeys, *m_models);
    addIllustrationGenerationMethods(*m_dispatcher, *m_records, *m_uploads, *m_aiKeys, *m_models);
    addCloudStorageMethods(*m_dispatcher, *m_cloudConnections, *m_backups);
    addBackupMethods(*m_dispatcher, *m_records, *m_cloudConnections, *m_backups);
}

// Stores first and announces second: if the transaction throws, no stream hears of a release that
// was not stored. The announcement carries the version alone; the links are only stored.
void LocalServer::publishRelease(const protocol::LatestReleaseInfo &release, const protocol::DownloadLinks &links)
{
    m_database->transaction([&] { storeRelease(*m_records, release, links); });
    m_streams->publishRelease(protocol::ReleaseUpdate{.version = release.version});
}

void LocalServer::publishNotification(const protocol::AppNotification &notification)
{
    m_streams->publishNotification(notification);
}

// Runs from the hourly timer, so a storage error is logged and not thrown into the event loop. The
// answer is then 0, whatever was counted before the transaction failed. The log is written only
// when something went, which keeps idle sweeps out of it.
int LocalServer::removeOrphanUploads()
{
    int removed = 0;
    try {
        m_database->transaction([&] { removed = m_uploads->removeOrphans(m_clock.currentTime()); });
    } catch (const StorageError &error) {
        m_log->warning(QStringLiteral("Uploads no record names were not removed: %1").arg(QString::fromUtf8(error.what())));
        return 0;
    }
    if (removed > 0)
        m_log->info(QStringLiteral("Removed %1 uploads that no record names").arg(removed));
    return removed;
}

// Works on two sources in turn: first the texts the record store has let go, then chunks old
// enough to count as strays. True means "call again", not always "one was removed". For a let-go
// text of 3 chunks, three calls remove one each, the fourth finds none and forgets the text, and
// all four return true.
bool LocalServer::removeStrayChunk()
{
    if (const std::optional<QString> letGo = m_records->textLetGo()) {
        // No save writes it any more. Should the machine go down before the next synced commit,
        // the sweep of strays removes it again.
        bool removed = false;
        try {
            m_database->group([&] { removed = removeFirstChunk(*m_database, *letGo); }, Database::Durability::Later);
        } catch (const StorageError &error) {
            m_log->warning(QStringLiteral("A long text's chunks were not removed: %1").arg(QString::fromUtf8(error.what())));
            // Forgetting the text lets the next call move on; otherwise a lasting fault would
            // bring the same text back for ever. Its remaining chunks are left to the search by
            // age below.
            m_records->forgetTextLetGo(*letGo);
            return true;
        }
        if (!removed)
            m_records->forgetTextLetGo(*letGo);
        return true;
    }
    // The cut-off in milliseconds: with a current time of 1,000,000 and an age limit of 60,000 it
    // would be 940,000. It comes from the system time and not from m_clock, so a clock passed in
    // by the caller does not move it.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() - std::chrono::milliseconds(kStrayChunksAfter).count();
    bool found = false;
    try {
        m_database->transaction([&] {
            const std::vector<ChunkKey> strays = strayChunks(*m_database, before, 1);
            // The assignment inside the condition is meant: it keeps the result for the return
            // value. The qualified name below is needed because the plain one would find this
            // member function, which hides the free function of the same name.
            if ((found = !strays.empty()))
                server::removeStrayChunk(*m_database, strays.front());
        });
    } catch (const StorageError &error) {
        m_log->warning(QStringLiteral("Chunks of texts no record names were not removed: %1").arg(QString::fromUtf8(error.what())));
        // False stops the caller's loop or timer instead of retrying at once; the next hourly
        // sweep tries again.
        return false;
    }
    return found;
}

int LocalServer::openStreamCount() const
{
    // Before start() there is no stream hub, and the count is 0.
    return m_streams ? m_streams->openStreams() : 0;
}

std::vector<DeclaredMethod> LocalServer::unimplementedMethods() const
{
    std::vector<DeclaredMethod> missing;
    for (const protocol::methods::MethodInfo &info : protocol::methods::all()) {
        // Methods marked as streams are passed over, so they are not reported as missing from the
        // dispatcher. This needs start() to have run, as the dispatcher is made there.
        if (!info.stream && !m_dispatcher->implements(info.endpoint, info.method))
            missing.push_back({info.endpoint, info.method});
    }
    return missing;
}

} // namespace brevadine::server
