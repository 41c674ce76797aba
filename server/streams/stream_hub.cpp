// server/streams/stream_hub.cpp
#include "server/streams/stream_hub.h"

#include "common/json_text.h"
#include "protocol/registry.h"
#include "server/account/people.h"
#include "server/auth/sessions.h"
#include "server/manuscript/access.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"

#include <set>
#include <vector>

namespace brevadine::server {

namespace {

using protocol::Protocol;

// Turns each client's text frames into open, message and close actions on streams, and fans
// updates out to the streams that follow them. onText parses a frame and passes it to a handler;
// handleOpen lets admit decide, then stores the stream in m_connections, the map the rest of the
// hub walks. Outgoing updates pass through sendTo, which filters by endpoint, token expiry and the
// caller's own test. A stream leaves the map before streamEnded runs, because that walks the map
// for the author's remaining presence. Streams also end by the token timer and the periodic sweep.
const QString kChat = QStringLiteral("chat");
const QString kNotifications = QStringLiteral("notificationUpdates");
const QString kPresence = QStringLiteral("presence");
const QString kProjectUpdates = QStringLiteral("projectUpdates");
const QString kReleases = QStringLiteral("releaseUpdates");
const QString kConnect = QStringLiteral("connect");
const QString kIncoming = QStringLiteral("incoming");

// The argument each stream follows, by its wire key; none for presence and release notices.
std::optional<const char *> subjectKey(const QString &endpoint)
{
    if (endpoint == kChat)
        return "teamId";
    if (endpoint == kNotifications)
        return "authorProfileId";
    if (endpoint == kProjectUpdates)
        return "projectId";
    return std::nullopt;
}

// Together with the method name this is admit's first test. A new endpoint that follows a subject
// needs its key in subjectKey too: otherwise admit leaves the subject empty, and code that
// dereferences it, as handleChat does, has nothing to read.
bool isStreamEndpoint(const QString &endpoint)
{
    return endpoint == kChat || endpoint == kNotifications || endpoint == kPresence || endpoint == kProjectUpdates
        || endpoint == kReleases;
}

// Throws when the key is absent as well as when its value has another type, so a number 7 is
// refused rather than turned into "7".
QString stringOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw protocol::TypeError(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key)));
    return protocol::toQString(*it);
}

// All three parts are required, since together they form the key a stream is stored under.
// Connection id "7" on the chat gives "7:chat:connect", and later messages and closes must repeat
// the same three to find it.
StreamAddress addressOf(const Json &data)
{
    return {stringOf(data, "cid"), stringOf(data, "en"), stringOf(data, "m")};
}

} // namespace

StreamHub::StreamHub(Database &database, RecordStore &records, Sessions &sessions, ServerLog &log,
                     protocol::Clock &clock, int maxJsonDepth, QObject *parent)
    : QObject(parent), m_db(database), m_records(records), m_sessions(sessions), m_log(log), m_clock(clock),
      m_maxJsonDepth(maxJsonDepth)
{
    m_idleCheck.setInterval(std::chrono::seconds(30));
    connect(&m_idleCheck, &QTimer::timeout, this, &StreamHub::sweep);
    m_idleCheck.start();
}

StreamHub::~StreamHub()
{
    // The signals are cut before abort(), which can emit disconnected at once: onDisconnected
    // would then erase the entry this loop stands on.
    for (auto &[socket, connection] : m_connections) {
        if (connection.socket) {
            connection.socket->disconnect(this);
            connection.socket->abort();
            connection.socket->deleteLater();
        }
    }
}

// Ownership passes from the unique_ptr to the Qt parent, so from here the socket is freed by
// deleteLater() or with the hub. A socket with another path is never entered in m_connections and
// has no handlers connected.
void StreamHub::accept(std::unique_ptr<QWebSocket> owned)
{
    QWebSocket *socket = owned.release();
    socket->setParent(this);
    if (socket->requestUrl().path() != u"/v1/websocket") {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Unknown path"));
        socket->deleteLater();
        return;
    }
    // lastFrame starts at the present time, not at zero: on a server up for 500 s a zero would
    // read as 500 s of silence, and the next sweep would close the new client.
    m_connections[socket] = Connection{socket, {}, m_clock.elapsed()};
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) { onText(socket, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
}

int StreamHub::openStreams() const
{
    int count = 0;
    for (const auto &[socket, connection] : m_connections)
        count += int(connection.streams.size());
    return count;
}

// Does nothing for a socket that is no longer in the map, so a repeated signal is harmless.
void StreamHub::onDisconnected(QWebSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // The streams are moved out and the connection erased before streamEnded is called. Were the
    // entry still there, its own presence stream would count as another device of the author and
    // "offline" would not be sent.
    const std::map<QString, OpenStream> streams = std::move(it->second.streams);
    m_connections.erase(it);
    for (const auto &[key, stream] : streams)
        streamEnded(stream);
    // Deferred because this runs inside a signal of the same socket, which must outlive the slot.
    socket->deleteLater();
}

void StreamHub::reject(QWebSocket *socket, const QString &raw)
{
    // The client ends all its streams on a bad-request message; so does the server.
    socket->sendTextMessage(frames::badRequest(raw));
    // The connection's streams are not touched here; they end in onDisconnected once the socket
    // reports that it is closed.
    socket->close(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("Unreadable frame"));
}

void StreamHub::onText(QWebSocket *socket, const QString &text)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &connection = it->second;
    // Set before parsing, so whatever text arrives counts as a sign of life, not just "ping".
    connection.lastFrame = m_clock.elapsed();
    Json frame;
    try {
        frame = common::parseJson(text.toUtf8(), m_maxJsonDepth);
    } catch (const common::JsonTextError &) {
        reject(socket, text);
        return;
    }
    // The order matters: the value is known to be an object with a "type" before it is
    // subscripted, and that type is known to be a string before it is read as one.
    if (!frame.is_object() || !frame.contains("type") || !frame["type"].is_string()) {
        reject(socket, text);
        return;
    }
    const std::string type = frame["type"].get<std::string>();
    try {
        if (type == "ping") {
            socket->sendTextMessage(frames::pong());
        } else if (type == "pong") {
            // nothing further: the frame itself kept the connection alive
        } else if (type == "omsc" || type == "msm" || type == "cmsc" || type == "msse") {
            const auto data = frame.find("data");
            if (data == frame.end() || !data->is_object())
                throw protocol::TypeError(QStringLiteral("\"data\" must be an object"));
            if (type == "omsc")
                handleOpen(connection, *data);
            else if (type == "msm")
                handleMessage(connection, *data);
            else
                handleClose(connection, *data);   // an exception from the client ends its stream as well
        } else if (type == "brm") {
            m_log.warning(QStringLiteral("A stream client could not read a frame; closing its connection"));
            socket->close();
        } else {
            reject(socket, text);
        }
    } catch (const protocol::DecodeError &) {
        reject(socket, text);
    } catch (const StorageError &error) {
        // A storage failure is the server's trouble, not the client's, so the connection and its
        // other streams stay open, unlike after an unreadable frame.
        m_log.error(QStringLiteral("A stream frame failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

// The tests run from the general to the particular and the first failure names the answer: an
// unknown endpoint is reported even without a token, and arguments are looked at only for an
// identified author. On the way `subject` is filled for endpoints that follow one and left empty
// for presence and releases.
QString StreamHub::admit(const QString &endpoint, const QString &method, const Json &arguments,
                         const std::optional<Identity> &identity, std::optional<Uuid> &subject) const
{
    if (!isStreamEndpoint(endpoint) || method != kConnect)
        return QStringLiteral("endpointNotFound");
    if (!identity)
        return QStringLiteral("authenticationFailed");
    // While the password must be changed nothing is followed, as no call is answered.
    if (identity->mustChangePassword)
        return QStringLiteral("authorizationDeclined");
    // A chat opened with {"teamId": "abc"} ends here as "invalidArguments", so the text is known
    // to be well formed before it is parsed into a Uuid.
    if (const std::optional<const char *> key = subjectKey(endpoint)) {
        const auto it = arguments.find(*key);
        if (it == arguments.end() || !it->is_string() || !protocol::Uuid::isValidText(protocol::toQString(*it)))
            return QStringLiteral("invalidArguments");
        subject = Uuid::parse(protocol::toQString(*it));
    }
    bool allowed = true;
    if (endpoint == kProjectUpdates) {
        // A project without a place gets the same refusal as one the author may not read, so the
        // answer does not tell the two apart. `place` is tested first because the last condition
        // dereferences it.
        const std::optional<RecordPlace> place = m_records.placeOf(*subject);
        allowed = place && m_records.classOf(*subject) == u"Project"
                  && allows(roleAt(m_records, *identity, *subject, *place), Act::Read);
    } else if (endpoint == kNotifications) {
        // An author follows their own notifications; an admin may follow another author's.
        allowed = *subject == identity->profileId || identity->isAdmin();
    } else if (endpoint == kChat) {
        allowed = isTeamMember(m_records, *identity, *subject);
    }
    return allowed ? QStringLiteral("success") : QStringLiteral("authorizationDeclined");
}

void StreamHub::handleOpen(Connection &connection, const Json &data)
{
    const StreamAddress address = addressOf(data);
    std::optional<Identity> identity;
    // A missing or non-string "auth" is not an error in the frame: identity stays empty and admit
    // answers "authenticationFailed", provided the endpoint exists.
    if (const auto auth = data.find("auth"); auth != data.end() && auth->is_string())
        identity = m_sessions.identify(protocol::toQString(*auth), m_clock.currentTime());
    Json arguments;
    QString result;
    std::optional<Uuid> subject;
    try {
        // "args" is JSON carried inside a string, so it is parsed a second time, with the same
        // depth limit as the frame. A text that fails to parse refuses this one stream, while a
        // frame that fails to parse costs the whole connection.
        arguments = common::parseJson(stringOf(data, "args").toUtf8(), m_maxJsonDepth);
        result = arguments.is_object() ? admit(address.endpoint, address.method, arguments, identity, subject)
                                       : QStringLiteral("invalidArguments");
    } catch (const common::JsonTextError &) {
        result = QStringLiteral("invalidArguments");
    }
    // Tested only after a success, so that a refusal keeps its own reason. Without it the
    // assignment below would overwrite the stream already open under that key.
    if (result == u"success" && connection.streams.contains(address.key()))
        result = QStringLiteral("invalidArguments");   // the same connection id twice
    connection.socket->sendTextMessage(frames::openResponse(address, result));
    if (result != u"success")
        return;
    // Dereferencing identity is sound here because admit answers "success" only when there is one.
    // The identity is kept as it was at opening; later checks of expiry, session and membership
    // work from this copy.
    connection.streams[address.key()] = OpenStream{address, *identity, subject, false};
    // The new stream may expire before those already open, so the timer is set afresh.
    scheduleExpiry();
    // Emitted once the stream is in the map, so a directly connected slot that publishes something
    // will reach it.
    emit streamOpened(address.endpoint);
}

void StreamHub::handleMessage(Connection &connection, const Json &data)
{
    const StreamAddress address = addressOf(data);
    const auto it = connection.streams.find(address.key());
    // The server may have ended the stream, for instance at token expiry, while the client was
    // still writing. The close frame tells it so, and the connection goes on.
    if (it == connection.streams.end()) {
        connection.socket->sendTextMessage(frames::close(address, QStringLiteral("error")));
        return;
    }
    const auto envelope = data.find("o");
    if (envelope == data.end() || !envelope->is_object())
        throw protocol::TypeError(QStringLiteral("\"o\" must be an envelope"));
    // The class named in the envelope decides what the std::any holds. The pointer form of
    // any_cast below gives null on another type instead of throwing, so a readable message of the
    // wrong class for its endpoint is passed over.
    const std::any item = Protocol::standard().deserializeByClassName(*envelope);
    OpenStream &stream = it->second;
    if (address.endpoint == kPresence) {
        if (const auto *message = std::any_cast<protocol::PresenceMessage>(&item))
            handlePresence(connection, stream, *message);
    } else if (address.endpoint == kChat) {
        // Of a message as written only its text and its clientId are taken; the author, the
        // team and the time are the server's.
        if (const auto *text = std::any_cast<QString>(&item))
            handleChat(connection, stream, *text, std::nullopt);
        else if (const auto *written = std::any_cast<protocol::ChatMessage>(&item))
            handleChat(connection, stream, written->content, written->clientId);
    }
    // The other streams' input is their keep-alive ("ping"): the frame itself was enough.
}

void StreamHub::handleClose(Connection &connection, const Json &data)
{
    const StreamAddress address = addressOf(data);
    if (data.contains("p"))
        return;   // only the client's input ended; the stream itself goes on
    // An unknown stream gets no reply here, unlike in handleMessage: it is already closed, which
    // is what the client asked for.
    const auto it = connection.streams.find(address.key());
    if (it == connection.streams.end())
        return;
    // Copied because erase destroys the map's element, and erased first because streamEnded must
    // not find this stream among the open ones.
    const OpenStream stream = it->second;
    connection.streams.erase(it);
    streamEnded(stream);
}

// Precondition: the stream is already out of m_connections. With a phone and a laptop both
// reporting presence, the end of the phone's stream finds the laptop's and stays quiet; the end of
// the laptop's finds none and sends "offline". A stream that reported nothing ends without a word.
void StreamHub::streamEnded(const OpenStream &stream)
{
    if (stream.address.endpoint != kPresence || !stream.reportedPresence)
        return;
    // The author is still present on another device: that one reports, or drops, in its turn.
    for (const auto &[socket, connection] : m_connections) {
        for (const auto &[key, open] : connection.streams) {
            if (open.address.endpoint == kPresence && open.reportedPresence
                && open.identity.profileId == stream.identity.profileId)
                return;
        }
    }
    const protocol::AuthorPresence offline{.authorId = stream.identity.profileId, .status = QStringLiteral("offline"),
                                           .updatedAt = m_clock.currentTime()};
    sendTo(kPresence, [](const OpenStream &) { return true; }, [&] { return Protocol::standard().wrapInEnvelope(offline); });
}

void StreamHub::handlePresence(Connection &connection, OpenStream &stream, const protocol::PresenceMessage &message)
{
    if (message.status == u"ping")
        return;   // the keep-alive
    // Set after the keep-alive test, so a stream that only pinged never causes an "offline" for a
    // presence nobody was told about.
    stream.reportedPresence = true;
    const std::optional<protocol::AuthorProfile> profile = m_records.find<protocol::AuthorProfile>(stream.identity.profileId);
    const protocol::AuthorPresence presence{.authorId = stream.identity.profileId, .status = message.status,
                                            .penName = profile ? profile->penName : std::nullopt,
                                            .platform = message.platform, .updatedAt = m_clock.currentTime()};
    // The exception is the whole socket, so other presence streams on the sender's connection are
    // skipped too, while the author's other devices are told.
    sendTo(kPresence, [](const OpenStream &) { return true; }, [&] { return Protocol::standard().wrapInEnvelope(presence); },
           connection.socket);
}

// Gives nothing in two cases: no row for this team, author and client id, or a row whose message
// is no longer among the records. handleChat then stores the message as new in both.
std::optional<protocol::ChatMessage> StreamHub::storedChat(const Uuid &teamId, const Uuid &authorId,
                                                          const Uuid &clientId) const
{
    Database::Rows row = m_db.run(QStringLiteral("SELECT message_id FROM chat_client_ids "
                                                 "WHERE team_id = ? AND author_id = ? AND client_id = ?"),
                                  {teamId.toString(), authorId.toString(), clientId.toString()});
    if (!row.next())
        return std::nullopt;
    const QString messageId = row.value(0).toString();
    row.finish();
    return m_records.find<protocol::ChatMessage>(Uuid::parse(messageId));
}

void StreamHub::handleChat(Connection &connection, OpenStream &stream, const QString &text,
                           const std::optional<Uuid> &clientId)
{
    const QString content = text.trimmed();
    if (content.isEmpty())
        return;   // the 30-second keep-alive: never a message
    // QString counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two: 2000 of them just fit in the 4000.
    if (content.size() > kMaxChatMessage)
        return;
    // A chat stream has a subject because admit refuses to open one without a valid teamId.
    const Uuid teamId = *stream.subject;
    const Uuid authorId = stream.identity.profileId;
    if (!isTeamMember(m_records, stream.identity, teamId))
        return;   // left the team since the stream opened
    if (clientId) {
        if (std::optional<protocol::ChatMessage> stored = storedChat(teamId, authorId, *clientId)) {
            // Sent again after a reconnect: the others have it already, and the sender is told
            // it arrived by the message as it was stored.
            putPublicProfile(stored->author, m_records, authorId);
            connection.socket->sendTextMessage(frames::message(stream.address, Protocol::standard().wrapInEnvelope(*stored)));
            return;
        }
    }
    const protocol::ChatMessage message{.teamId = teamId, .authorId = authorId, .content = content,
                                        .sentAt = m_clock.currentTime(), .clientId = clientId};
    // The message and its client id row belong in one transaction: a message kept without its row
    // would be stored a second time when the client sends it again. The broadcast waits until
    // afterwards, so readers are not shown a message before it is stored.
    m_db.transaction([&] {
        m_records.put(message, RecordPlace{.ownerId = authorId, .parentId = teamId,
                                           .sortOrder = message.sentAt.millisecondsSinceEpoch()});
        // Leaves the lambda only; the message is stored and still goes out to the chat.
        if (!clientId)
            return;
        const QVariantList key{teamId.toString(), authorId.toString(), clientId->toString()};
        // A row left by a message that is gone gives way to this one.
        m_db.run(QStringLiteral("DELETE FROM chat_client_ids WHERE team_id = ? AND author_id = ? AND client_id = ?"), key);
        m_db.run(QStringLiteral("INSERT INTO chat_client_ids (team_id, author_id, client_id, message_id) VALUES (?, ?, ?, ?)"),
                 key + QVariantList{message.id.toString()});
    });
    // Sent with its author's public profile, so that every chat names who wrote it.
    protocol::ChatMessage shown = message;
    putPublicProfile(shown.author, m_records, authorId);
    // Everyone in the chat gets it, the sender too: the chat drops ids it has seen.
    sendTo(kChat, [teamId](const OpenStream &open) { return open.subject == teamId; },
           [&] { return Protocol::standard().wrapInEnvelope(shown); });
}

// The one path for updates to subscribers. `wanted` chooses the streams, and one envelope is
// shared by them all, each frame adding its own stream's address, so the envelope must not depend
// on the reader.
void StreamHub::sendTo(const QString &endpoint, const std::function<bool(const OpenStream &)> &wanted,
                       const std::function<Json()> &envelopeOf, const QWebSocket *except)
{
    const Timestamp now = m_clock.currentTime();
    std::optional<Json> envelope;   // made for the first stream that wants it: most writes have none
    for (auto &[socket, connection] : m_connections) {
        if (socket == except || !connection.socket)
            continue;
        for (const auto &[key, stream] : connection.streams) {
            // Nothing after its token's end, should the timer that closes it be late.
            if (stream.address.endpoint != endpoint || stream.identity.accessExpiresAt <= now || !wanted(stream))
                continue;
            if (!envelope)
                envelope = envelopeOf();
            connection.socket->sendTextMessage(frames::message(stream.address, *envelope));
        }
    }
}

void StreamHub::publishProjectUpdate(const protocol::ProjectEntityUpdate &update,
                                     const std::optional<Uuid> &writerSession)
{
    const Uuid projectId = update.projectId;
    // Read again for each update, once some stream follows the project: one who left the team
    // the project is shared with hears no more. A deleted project has no place left; its
    // deletion reaches everyone who followed it.
    std::optional<std::optional<RecordPlace>> place;
    const auto mayRead = [&](const Identity &identity) {
        if (!place)
            place = m_records.placeOf(projectId);
        return !*place || allows(roleAt(m_records, identity, projectId, **place), Act::Read);
    };
    sendTo(kProjectUpdates,
           [&](const OpenStream &stream) {
               // The subject is compared first, so mayRead touches the records only for streams
               // that follow this project. Without a writerSession nobody is left out.
               return stream.subject == projectId && (!writerSession || stream.identity.sessionId != *writerSession)
                      && mayRead(stream.identity);
           },
           [&] { return Protocol::standard().wrapInEnvelope(update); });
}

void StreamHub::publishNotification(const protocol::AppNotification &notification)
{
    const Uuid authorId = notification.authorId;
    // A pushed notification carries its reader's profile as it now stands: the application learns
    // from it what changed in the account meanwhile, such as being made a moderator.
    protocol::AppNotification pushed = notification;
    // When no profile is found, the notification goes out with the author it came with.
    if (std::optional<protocol::AuthorProfile> profile = m_records.find<protocol::AuthorProfile>(authorId))
        pushed.author = std::move(*profile);
    sendTo(kNotifications, [&](const OpenStream &stream) { return stream.subject == authorId; },
           [&] { return Protocol::standard().wrapInEnvelope(pushed); });
}

void StreamHub::publishRelease(const protocol::ReleaseUpdate &release)
{
    sendTo(kReleases, [](const OpenStream &) { return true; }, [&] { return Protocol::standard().wrapInEnvelope(release); });
}

void StreamHub::endSession(const Uuid &sessionId)
{
    for (auto &[socket, connection] : m_connections) {
        for (auto it = connection.streams.begin(); it != connection.streams.end();) {
            if (it->second.identity.sessionId != sessionId) {
                ++it;
                continue;
            }
            // The copy outlives the erase, which hands back the next iterator. When a session has
            // several presence streams, those not yet erased keep streamEnded quiet, and the last
            // one to go may send "offline".
            const OpenStream stream = it->second;
            it = connection.streams.erase(it);
            if (connection.socket)
                connection.socket->sendTextMessage(frames::close(stream.address, QStringLiteral("done")));
            streamEnded(stream);
        }
    }
}

void StreamHub::endExpired()
{
    const Timestamp now = m_clock.currentTime();
    // The ends are reported after the walk: streamEnded does not look at expiry, so an expired
    // stream still in the map would pass for a device that is present.
    std::vector<OpenStream> ended;
    for (auto &[socket, connection] : m_connections) {
        for (auto it = connection.streams.begin(); it != connection.streams.end();) {
            if (it->second.identity.accessExpiresAt > now) {
                ++it;
                continue;
            }
            ended.push_back(it->second);
            if (connection.socket)
                connection.socket->sendTextMessage(frames::close(it->second.address, QStringLiteral("done")));
            it = connection.streams.erase(it);
        }
    }
    for (const OpenStream &stream : ended)
        streamEnded(stream);
}

// Finds the earliest expiry by walking all streams and replaces the timer. A stream that closes
// early needs no call here: the timer then fires with perhaps nothing to end, and its callback
// sets the next one.
void StreamHub::scheduleExpiry()
{
    std::optional<Timestamp> first;
    for (const auto &[socket, connection] : m_connections)
        for (const auto &[key, stream] : connection.streams)
            if (!first || stream.identity.accessExpiresAt < *first)
                first = stream.identity.accessExpiresAt;
    m_expiry.reset();
    if (!first)
        return;
    // With expiry at 10,000 ms and the clock at 9,400 the wait is 600 ms; at 10,200 it is 0 rather
    // than -200, so an expiry already past is handled at once.
    const qint64 wait = std::max<qint64>(0, first->millisecondsSinceEpoch() - m_clock.currentTime().millisecondsSinceEpoch());
    m_expiry = m_clock.startTimer(std::chrono::milliseconds(wait), [this] {
        endExpired();
        scheduleExpiry();
    });
}

void StreamHub::sweep()
{
    const std::chrono::milliseconds now = m_clock.elapsed();
    // Sessions are gathered first because endSession erases streams, which would upset the walk
    // below. The set also ends a session once, however many streams it has.
    std::set<Uuid> ended;
    // Closed after the walk: closing emits the disconnect at once, which erases the connection.
    std::vector<QPointer<QWebSocket>> idle;
    for (auto &[socket, connection] : m_connections) {
        // Silence is measured at each sweep, so the close comes somewhat after the limit: with a
        // last frame at 5 s, the sweep at 90 s sees 85 s and waits, and the one at 120 s sees 115
        // s and closes.
        if (connection.socket && now - connection.lastFrame > kIdleLimit)
            idle.emplace_back(connection.socket);
        try {
            for (const auto &[key, stream] : connection.streams) {
                if (!m_sessions.isLive(stream.identity.sessionId))
                    ended.insert(stream.identity.sessionId);
            }
        } catch (const StorageError &) {
            // The database is away: the sessions are asked again at the next sweep.
        }
    }
    // Tested again through the QPointer, as closing one socket may have led to the deletion of
    // another.
    for (const QPointer<QWebSocket> &socket : idle)
        if (socket)
            socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("Idle"));
    for (const Uuid &session : ended)
        endSession(session);
    // Catches what the expiry timer has not closed yet.
    endExpired();
}

} // namespace brevadine::server
