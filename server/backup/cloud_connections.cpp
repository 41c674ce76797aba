// server/backup/cloud_connections.cpp
#include "server/backup/cloud_connections.h"

#include "common/json_text.h"
#include "server/backup/folder_api_store.h"
#include "server/dispatch/call_failure.h"
#include "server/storage/record_store.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>

namespace brevadine::server {

using namespace protocol;

namespace {

constexpr qsizetype kLongestToken = 256;
// A run asks for its token once and uses it for all its files, so one about to expire would fail
// partway.
constexpr auto kRefreshMargin = std::chrono::seconds(60);   // refreshed a little early: a run takes a while

bool isUrlToken(const QString &text, qsizetype shortest)
{
    // authorizationAddress puts the state and the challenge into the query without
    // percent-encoding, which this alphabet allows.
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return text.size() >= shortest && text.size() <= kLongestToken && alphabet.match(text).hasMatch();
}

// Only the loopback listener of the application may receive the code: plain HTTP to 127.0.0.1
// with a port and nothing after it.
bool isLoopbackRedirect(const QString &redirectUri)
{
    static const QRegularExpression form(QStringLiteral("^http://127\\.0\\.0\\.1:([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(redirectUri);
    // Five digits reach 99999, so the range is checked apart from the form: 70000 fits the pattern
    // and is refused here, as is 0.
    return match.hasMatch() && match.captured(1).toInt() > 0 && match.captured(1).toInt() <= 65535;
}

QString cloudConnectionsTextAt(const common::Json &object, const char *key)
{
    // A missing key and a value that is not a string both give an empty text, so a provider's odd
    // answer does not throw here.
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

QString cloudProviderName(CloudStorageProvider provider)
{
    switch (provider) {
    case CloudStorageProvider::googleDrive: return QStringLiteral("Google Drive");
    case CloudStorageProvider::dropbox: return QStringLiteral("Dropbox");
    case CloudStorageProvider::oneDrive: return QStringLiteral("OneDrive");
    }
    return QStringLiteral("this provider");
}

CloudConnections::CloudConnections(Database &database, RecordStore &records, const QByteArray &serverKey,
                                   const CloudOptions &options, CloudHttp &http, protocol::Clock &clock)
    : m_database(database), m_records(records), m_vault(serverKey), m_options(options), m_http(http), m_clock(clock)
{
}

CloudConnections::~CloudConnections() = default;

const CloudProviderOptions &CloudConnections::configured(CloudStorageProvider provider) const
{
    // A provider with any of the four values empty counts as not set up. The author gets a plain
    // answer before any request is sent.
    const auto it = m_options.providers.find(provider);
    if (it == m_options.providers.end() || it->second.authorizeUrl.isEmpty() || it->second.tokenUrl.isEmpty()
        || it->second.storageUrl.isEmpty() || it->second.clientId.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("%1 is not set up on this server, so no %1 account can be connected here.")
                                          .arg(cloudProviderName(provider)));
    return it->second;
}

QUrl CloudConnections::authorizationAddress(CloudStorageProvider provider, const QString &redirectUri, const QString &state,
                                            const QString &codeChallenge) const
{
    const CloudProviderOptions &options = configured(provider);
    if (!isLoopbackRedirect(redirectUri))
        throw CallFailure::badRequest(QStringLiteral("The redirect address must be http://127.0.0.1 with a port"));
    // A challenge is the SHA-256 of the verifier in base64url: 32 bytes make 43 characters without
    // padding.
    if (!isUrlToken(state, 16) || !isUrlToken(codeChallenge, 43))
        throw CallFailure::badRequest(QStringLiteral("The state and the code challenge must be URL-safe tokens"));
    QUrl url(options.authorizeUrl);
    // Begun from the configured address, so parameters already in it are kept; some providers need
    // one of their own to give a refresh token.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(options.clientId)));
    query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(redirectUri)));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    url.setQuery(query);
    return url;
}

QCoro::Task<CloudConnections::Tokens> CloudConnections::exchange(CloudStorageProvider provider, QList<std::pair<QString, QString>> form)
{
    const CloudProviderOptions &options = configured(provider);
    QUrlQuery body;
    // QUrlQuery expects text that is percent-encoded already and leaves a plus sign alone, which a
    // form reader takes for a space. Encoded first, "a+b" goes out as "a%2Bb" and arrives whole.
    for (const auto &[name, value] : form)
        body.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    // No client secret is sent; for a new sign-in, the code verifier in the form is what ties the
    // code to the application that asked for it.
    body.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(options.clientId)));
    const CloudRequest request{.verb = "POST", .url = QUrl(options.tokenUrl), .body = body.toString(QUrl::FullyEncoded).toUtf8(),
                               .contentType = "application/x-www-form-urlencoded"};
    const CloudReply reply = co_await m_http.send(request);
    // Stays null when the body is not JSON, for example an HTML error page. The status below then
    // decides, and the reads check is_object first.
    common::Json json;
    try {
        json = common::parseJson(reply.body, 8);
    } catch (const std::exception &) {
    }
    if (reply.status != 200) {
        QString reason = json.is_object() ? cloudConnectionsTextAt(json, "error_description") : QString();
        if (reason.isEmpty() && json.is_object())
            reason = cloudConnectionsTextAt(json, "error");
        // The reason is the provider's own text and may end up in a stored error, so its white
        // space is folded and it is cut at 200 characters.
        throw CloudFailure(QStringLiteral("%1 refused the sign-in (status %2)").arg(cloudProviderName(provider)).arg(reply.status)
                           + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason.simplified().left(200)));
    }
    // A missing refresh token is no failure here: complete() insists on one, while accessToken()
    // keeps the one it has.
    Tokens tokens{.access = json.is_object() ? cloudConnectionsTextAt(json, "access_token") : QString(),
                  .refresh = json.is_object() ? cloudConnectionsTextAt(json, "refresh_token") : QString()};
    if (tokens.access.isEmpty())
        throw CloudFailure(QStringLiteral("%1 answered the sign-in without an access token").arg(cloudProviderName(provider)));
    // The lifetime is given in seconds: 3600 becomes the current time plus 3,600,000 ms. Without
    // it expiresAt stays empty, which accessToken() takes as still fresh.
    if (json.contains("expires_in") && json.at("expires_in").is_number_integer())
        tokens.expiresAt = Timestamp::fromMillisecondsSinceEpoch(m_clock.currentTime().millisecondsSinceEpoch()
                                                                 + json.at("expires_in").get<qint64>() * 1000);
    co_return tokens;
}

QCoro::Task<CloudStorageConnectionStatus> CloudConnections::complete(Uuid authorId, CloudStorageProvider provider, QString code,
                                                                     QString codeVerifier, QString redirectUri)
{
    // Checked here as well, because this call brings its own copy of the address, apart from the
    // one given to authorizationAddress.
    if (!isLoopbackRedirect(redirectUri))
        throw CallFailure::badRequest(QStringLiteral("The redirect address must be http://127.0.0.1 with a port"));
    if (!isUrlToken(codeVerifier, 43) || code.isEmpty() || code.size() > 4096)
        throw CallFailure::badRequest(QStringLiteral("The code or the code verifier is not usable"));
    const QList<std::pair<QString, QString>> form{{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                                  {QStringLiteral("code"), code},
                                                  {QStringLiteral("code_verifier"), codeVerifier},
                                                  {QStringLiteral("redirect_uri"), redirectUri}};
    const Tokens tokens = co_await exchange(provider, form);
    if (tokens.refresh.isEmpty())   // without one the backups would stop within the hour
        throw CloudFailure(QStringLiteral("%1 gave no lasting sign-in (no refresh token)").arg(cloudProviderName(provider)));
    // The last wait. From here to save() nothing is awaited, so the search for an older connection
    // and the write are not split by another call on this event loop.
    const QString label = co_await storeFor(provider).accountLabel(tokens.access);
    const Timestamp now = m_clock.currentTime();
    CloudStorageConnection connection{.authorId = authorId, .provider = provider, .encryptedRefreshToken = QString(),
                                      .accessTokenExpiresAt = tokens.expiresAt, .isValid = true, .createdAt = now, .updatedAt = now};
    // An account whose label is empty cannot be recognised later, so connecting it again adds a
    // second connection.
    if (!label.trimmed().isEmpty())
        connection.accountLabel = label.trimmed().left(200);
    // The same account connected again replaces its old connection, keeping its id and schedules.
    for (const CloudStorageConnection &stored : m_records.ofOwner<CloudStorageConnection>(authorId))
        if (stored.provider == provider && connection.accountLabel && stored.accountLabel == connection.accountLabel) {
            // The id is what the schedules refer to, so taking it over lets them go on with the
            // new sign-in.
            connection.id = stored.id;
            connection.createdAt = stored.createdAt;
        }
    // The connection's id is part of what seal() binds a token to, so it must be settled by the
    // loop above before either token is sealed.
    connection.encryptedRefreshToken = seal(connection, "refresh", tokens.refresh);
    connection.encryptedAccessToken = seal(connection, "access", tokens.access);
    save(connection);
    co_return statusOf(connection);
}

std::vector<CloudStorageConnectionStatus> CloudConnections::statuses(const Uuid &authorId) const
{
    std::vector<CloudStorageConnectionStatus> listed;
    for (const CloudStorageConnection &connection : m_records.ofOwner<CloudStorageConnection>(authorId))
        listed.push_back(statusOf(connection));
    return listed;
}

CloudStorageConnectionStatus CloudConnections::statusOf(const CloudStorageConnection &connection)
{
    // The tokens are left out, even in their sealed form, because this is what goes to the
    // application.
    return CloudStorageConnectionStatus{.id = connection.id, .provider = connection.provider, .accountLabel = connection.accountLabel,
                                        .isValid = connection.isValid, .lastError = connection.lastError,
                                        .connectedAt = connection.createdAt};
}

CloudStorageConnection CloudConnections::require(const Uuid &authorId, const Uuid &connectionId) const
{
    // Another author's connection is answered like a missing one.
    std::optional<CloudStorageConnection> connection = m_records.find<CloudStorageConnection>(connectionId);
    if (!connection || connection->authorId != authorId)
        throw CallFailure::notFound();
    return std::move(*connection);
}

void CloudConnections::remove(const Uuid &authorId, const Uuid &connectionId)
{
    const CloudStorageConnection connection = require(authorId, connectionId);
    // Schedules that write to this account could not run without it, so they go first, each with
    // its runs.
    for (const BackupSchedule &schedule : m_records.ofOwner<BackupSchedule>(authorId))
        if (schedule.connectionId == connection.id)
            m_records.removeTree(schedule.id);
    m_records.removeTree(connection.id);
}

CloudStore &CloudConnections::storeFor(CloudStorageProvider provider)
{
    // The slot is made empty on first use. If configured() then throws, it stays empty and the
    // next call tries again; once filled, the same store serves all later calls for this provider.
    std::unique_ptr<CloudStore> &store = m_stores[provider];
    if (!store)
        store = std::make_unique<FolderApiStore>(m_http, configured(provider).storageUrl);
    return *store;
}

// Gives the stored access token while it is good and otherwise refreshes it, one refresh at a time
// for each connection. Two at once could each spend the same refresh token, and a provider that
// replaces it on use would refuse the second.
QCoro::Task<QString> CloudConnections::accessToken(Uuid connectionId)
{
    std::optional<CloudStorageConnection> connection;
    for (bool waited = false;; waited = true) {
        // Read again on each pass, since the refresh waited for has changed the record, or the
        // author has removed it.
        connection = m_records.find<CloudStorageConnection>(connectionId);
        if (!connection)
            throw CloudFailure(QStringLiteral("The storage account is no longer connected"));
        // Asked only after a wait. On the first pass a connection marked invalid still gets a
        // refresh, and one that succeeds makes it valid again.
        if (waited && !connection->isValid)   // the refresh waited for was refused
            throw CloudFailure(connection->lastError.value_or(QStringLiteral("The account must be connected again")));
        const qint64 now = m_clock.currentTime().millisecondsSinceEpoch();
        // With 45 seconds left the token counts as stale, with 61 as fresh; one without a known
        // expiry is used as it is.
        const bool fresh = !connection->accessTokenExpiresAt
                           || connection->accessTokenExpiresAt->millisecondsSinceEpoch() - now
                                  > std::chrono::milliseconds(kRefreshMargin).count();
        // A token that is absent or cannot be opened falls through to the refresh, as if it had
        // expired.
        if (fresh)
            if (const std::optional<QString> access = open(*connection, "access", connection->encryptedAccessToken))
                co_return *access;
        // Null when no refresh is under way, and also once the gate has been deleted.
        const QPointer<RefreshGate> running = m_refreshing[connectionId];
        if (!running)
            break;
        // The loop then starts over and normally finds the fresh token in the record.
        co_await qCoro(running.data(), &RefreshGate::opened);
    }
    // Nothing is awaited between the look into m_refreshing and the entry made here, so two
    // callers cannot both take the refresh on themselves.
    auto gate = std::make_unique<RefreshGate>();
    m_refreshing[connectionId] = gate.get();
    // Runs on every way out, thrown failures included, or the waiting callers would stay stuck.
    // The entry goes before the signal, so a woken caller does not find the old gate; deleteLater
    // keeps the gate alive until its signal has been delivered.
    const auto release = qScopeGuard([this, connectionId, &gate] {
        m_refreshing.erase(connectionId);
        Q_EMIT gate->opened();   // the waiting ones go on
        gate.release()->deleteLater();
    });
    const std::optional<QString> refresh = open(*connection, "refresh", connection->encryptedRefreshToken);
    const CloudStorageProvider provider = connection->provider;
    Tokens tokens;
    try {
        // Thrown inside the try, so an unreadable sign-in marks the account invalid just as a
        // refused one does.
        if (!refresh)
            throw CloudFailure(QStringLiteral("The stored sign-in cannot be read: connect the account again"));
        const QList<std::pair<QString, QString>> form{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                                      {QStringLiteral("refresh_token"), *refresh}};
        tokens = co_await exchange(provider, form);
    } catch (const CloudFailure &failure) {
        // If the account was removed during the exchange there is nothing to mark. Otherwise the
        // reason is kept for the author's list of accounts and for the callers waiting at the
        // gate.
        if (std::optional<CloudStorageConnection> stored = m_records.find<CloudStorageConnection>(connectionId)) {
            stored->isValid = false;
            stored->lastError = failure.text();
            stored->updatedAt = m_clock.currentTime();
            save(*stored);
        }
        // The caller still gets the failure; a backup run adds its text to its problems.
        throw;
    }
    // Read again after the wait: saving the copy from before it would bring back an account
    // removed meanwhile.
    std::optional<CloudStorageConnection> stored = m_records.find<CloudStorageConnection>(connectionId);
    if (!stored)
        throw CloudFailure(QStringLiteral("The storage account is no longer connected"));
    stored->encryptedAccessToken = seal(*stored, "access", tokens.access);
    if (!tokens.refresh.isEmpty())   // providers that rotate it send a new one
        stored->encryptedRefreshToken = seal(*stored, "refresh", tokens.refresh);
    // Replaced even when empty, so the old token's expiry is not applied to the new one.
    stored->accessTokenExpiresAt = tokens.expiresAt;
    stored->isValid = true;
    stored->lastError = std::nullopt;
    stored->updatedAt = m_clock.currentTime();
    // Saved before the guard opens the gate, so the callers it wakes read the new token.
    save(*stored);
    co_return tokens.access;
}

void CloudConnections::save(const CloudStorageConnection &connection)
{
    m_database.transaction([&] { m_records.put(connection, RecordPlace{.ownerId = connection.authorId}); });
}

QString CloudConnections::seal(const CloudStorageConnection &connection, const char *kind, const QString &secret) const
{
    // The id, the author and the kind form the context of the seal. open() must build the very
    // same text, so a change to its form here or there would leave the stored tokens unreadable.
    return m_vault.seal(secret, connection.id.toString() + u'/' + connection.authorId.toString() + u'/' + QLatin1String(kind));
}

std::optional<QString> CloudConnections::open(const CloudStorageConnection &connection, const char *kind,
                                              const std::optional<QString> &sealed) const
{
    // Nothing stored is told apart from the vault's work here; callers treat both an absent and an
    // unreadable token as none.
    if (!sealed || sealed->isEmpty())
        return std::nullopt;
    return m_vault.open(*sealed, connection.id.toString() + u'/' + connection.authorId.toString() + u'/' + QLatin1String(kind));
}

} // namespace brevadine::server
