// protocol/client/method_stream_connection.cpp
#include "protocol/client/method_stream_connection.h"

#include "common/json_text.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/redaction.h"
#include "protocol/registry.h"

#include <QLoggingCategory>
#include <QWebSocket>

namespace brevadine::protocol {
namespace {

Q_LOGGING_CATEGORY(lcStreams, "brevadine.protocol.streams")

// The frame's keys or values are not what its kind needs.
struct BadFrame
{
    QString cause;
};

QString streamIdOf(const QString &cid, const QString &endpoint, const QString &method)
{
    // Frames carry the three parts separately, and this joins them into the key of m_inbound:
    // "c1", "chat" and "listen" give "c1:chat:listen". An input stream's key in m_outbound appends
    // its name, as in "c1:chat:listen:lines".
    return cid + u':' + endpoint + u':' + method;
}

const Json &member(const Json &data, const char *key)
{
    const auto it = data.find(key);
    // BadFrame is caught in handleFrame(), which refuses the frame and closes the whole
    // connection, not just one stream. The reference returned on success points into data.
    if (it == data.end())
        throw BadFrame{QStringLiteral("missing \"%1\"").arg(QLatin1String(key))};
    return *it;
}

QString textOf(const Json &data, const char *key)
{
    const Json &value = member(data, key);
    if (!value.is_string())
        throw BadFrame{QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key))};
    return toQString(value);
}

std::optional<QString> optionalTextOf(const Json &data, const char *key)
{
    const auto it = data.find(key);
    // A missing key and a null both mean "not given"; a value of another type still makes the
    // frame bad.
    if (it == data.end() || it->is_null())
        return std::nullopt;
    return textOf(data, key);
}

const Json &objectOf(const Json &data, const char *key)
{
    const Json &value = member(data, key);
    if (!value.is_object())
        throw BadFrame{QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key))};
    return value;
}

Json frame(const char *type, Json data)
{
    Json out = Json::object();
    out["type"] = type;
    out["data"] = std::move(data);
    return out;
}

Json bareFrame(const char *type)
{
    // Without "data": handleFrame() deals with ping and pong before it asks for that key.
    Json out = Json::object();
    out["type"] = type;
    return out;
}

Json streamKeys(const QString &endpoint, const QString &method, const QString &cid)
{
    Json data = Json::object();
    data["en"] = toJsonString(endpoint);
    data["m"] = toJsonString(method);
    data["cid"] = toJsonString(cid);
    return data;
}

Json closeCommand(const QString &endpoint, const QString &method, const QString &cid,
                  const std::optional<QString> &input, const char *reason)
{
    Json data = streamKeys(endpoint, method, cid);
    // With "p" the command ends one input stream of the call; without it, the whole method stream.
    if (input)
        data["p"] = toJsonString(*input);
    data["cr"] = reason;
    return frame("cmsc", std::move(data));
}

std::exception_ptr refusal(const QString &result)
{
    // Turns the server's word into the exception the stream fails with. "success" does not get
    // here, as settleAnswer() handles it. A word not listed fails this one stream and leaves the
    // connection open.
    if (result == u"endpointNotFound")
        return std::make_exception_ptr(ServerCallNotFound());
    if (result == u"authenticationFailed")
        return std::make_exception_ptr(ServerCallUnauthorized());
    if (result == u"authorizationDeclined")
        return std::make_exception_ptr(ServerCallForbidden());
    if (result == u"invalidArguments")
        return std::make_exception_ptr(ServerCallBadRequest());
    return std::make_exception_ptr(
        StreamError(StreamError::Kind::ListenError, QStringLiteral("unknown open response \"%1\"").arg(result)));
}

template<typename E>
std::exception_ptr streamError(E kind, const QString &cause = {})
{
    return std::make_exception_ptr(StreamError(kind, cause));
}

} // namespace

// Counts an opening until its stream is registered or it gives up; on the way out it closes
// the WebSocket if nothing else needs it.
class MethodStreamConnection::OpeningScope
{
public:
    explicit OpeningScope(MethodStreamConnection *connection) : m_connection(connection) { ++connection->m_openings; }
    // Covers each way out of the coroutine, exceptions included. After an explicit leave() it does
    // nothing, because m_left keeps one scope from being counted down twice.
    ~OpeningScope() { leave(); }
    OpeningScope(const OpeningScope &) = delete;
    OpeningScope &operator=(const OpeningScope &) = delete;
    void enter()
    {
        // Counts again only after a leave(), so enter() cannot count one opening twice.
        if (m_connection && m_left) {
            m_left = false;
            ++m_connection->m_openings;
        }
    }
    void leave()
    {
        if (!m_connection || m_left)
            return;
        m_left = true;
        // Counted down before closeIfUnused() looks, or this very opening would keep the WebSocket
        // open.
        --m_connection->m_openings;
        m_connection->closeIfUnused();
    }
private:
    // The coroutine holding the scope may outlive the connection; the pointer is then null and
    // both calls do nothing.
    QPointer<MethodStreamConnection> m_connection;
    bool m_left = false;
};

MethodStreamConnection::MethodStreamConnection(QUrl socketUrl, Clock &clock, const Protocol &protocol,
                                               std::function<KeyProvider *()> keyProvider, QObject *parent)
    : QObject(parent), m_url(std::move(socketUrl)), m_clock(clock), m_protocol(protocol), m_keyProvider(std::move(keyProvider))
{}

MethodStreamConnection::~MethodStreamConnection()
{
    // Streams, input subscriptions and waiting openings are settled here, while the members they
    // use still exist.
    closeAll(streamError(StreamError::Kind::SocketClosed));
}

QUrl MethodStreamConnection::socketUrlFor(const QUrl &baseUrl)
{
    // Host and port stay; the base URL's path, query and fragment are replaced or removed. A
    // scheme other than http or https is kept, so a ws or wss URL passes through.
    QUrl url = baseUrl;
    if (url.scheme() == u"http")
        url.setScheme(QStringLiteral("ws"));
    else if (url.scheme() == u"https")
        url.setScheme(QStringLiteral("wss"));
    url.setPath(QStringLiteral("/v1/websocket"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void MethodStreamConnection::open(OpenRequest request, std::shared_ptr<StreamCore> stream)
{
    runOpening(std::move(request), std::move(stream));   // runs on by itself; it catches inside
}

// One opening: connect, register the stream, send the open command with the session's key, and
// act on the answer; a refused key is renewed (forced) and the opening tried once more.
QCoro::Task<> MethodStreamConnection::runOpening(OpenRequest request, std::shared_ptr<StreamCore> stream)
{
    // This object may be destroyed while the coroutine is suspended, so self is checked after each
    // co_await before a member is touched. The request and the stream are parameters by value and
    // live in the coroutine itself.
    QPointer self(this);
    OpeningScope scope(this);
    try {
        // Runs at most twice: the one continue below needs attempt to be 0.
        for (int attempt = 0;; ++attempt) {
            // Throws when the connection cannot be made; the handler at the end then fails the
            // stream.
            co_await ensureConnected();
            if (!self || stream->isClosed())
                co_return;   // the scope closes the WebSocket if the stream was cancelled meanwhile

            // A new id for each attempt, so a late frame for the refused first try cannot match
            // the second.
            const QString cid = Uuid::random().toString();
            const QString id = streamIdOf(cid, request.endpoint, request.method);
            const OneShot<OpenAnswer> answer;
            // Registered before leave(), since with neither an entry nor a counted opening
            // closeIfUnused() would close the WebSocket just made. It also comes before sending,
            // so the answer finds its entry.
            registerOpening(id, cid, request, stream, answer);
            scope.leave();   // registered: the stream itself keeps the WebSocket now

            std::optional<QString> header;
            // No provider, or a provider without a header, sends the command without "auth".
            if (KeyProvider *provider = m_keyProvider())
                header = co_await provider->authHeaderValue();
            if (!self || !m_inbound.contains(id))
                co_return;   // the connection closed meanwhile and told the stream
            if (stream->isClosed()) {
                takeInbound(id);   // cancelled before anything was sent
                closeIfUnused();
                co_return;
            }
            sendOpenCommand(id, cid, request, header);

            // Woken by the server's answer, a cancellation, the time limit, or the entry being
            // taken out; OpenAnswer::Kind tells which.
            const OpenAnswer result = co_await answer.wait();
            // True means refused and still registered. In the other cases settleAnswer() has
            // finished the work, success included.
            if (!self || !settleAnswer(id, cid, request, stream, result))
                co_return;

            // Refused. Only a refused key is worth a second try, and only once.
            KeyProvider *provider = m_keyProvider();
            const bool mayRetry =
                result.result == u"authenticationFailed" && attempt == 0 && provider && provider->canRefresh();
            if (mayRetry)
                scope.enter();   // the second try keeps the WebSocket
            // The refused entry goes in either case, as a second try registers under its own id.
            // Without enter() just above, closeIfUnused() could close the WebSocket here if this
            // was its last stream.
            takeInbound(id);
            closeIfUnused();
            if (mayRetry) {
                // Forced: the server has just said the token is no good, whatever its expiry says.
                const RefreshOutcome outcome = co_await provider->refresh(true);
                if (!self)
                    co_return;
                // A skipped or failed refresh ends with the server's original refusal, not with an
                // error about the refresh.
                if (outcome == RefreshOutcome::Success && !stream->isClosed())
                    continue;
                scope.leave();
            }
            stream->fail(refusal(result.result));
            co_return;
        }
    } catch (...) {
        // The stream is told first, which needs nothing of this object. Its listener may destroy
        // the connection, hence the check of self afterwards.
        stream->fail(std::current_exception());
        if (self)
            forgetOpening(stream);
    }
}

void MethodStreamConnection::registerOpening(const QString &id, const QString &cid, const OpenRequest &request,
                                             const std::shared_ptr<StreamCore> &stream, const OneShot<OpenAnswer> &answer)
{
    Inbound &inbound = m_inbound[id];
    inbound.stream = stream;
    inbound.endpoint = request.endpoint;
    inbound.method = request.method;
    inbound.connectionId = cid;
    inbound.inputs = request.inputs;
    inbound.itemType = request.itemType;
    // Copies of a OneShot share one result: setting this one wakes the coroutine that waits on its
    // own copy.
    inbound.openAnswer = answer;
    QPointer self(this);
    // While the opening runs, a cancellation only settles the answer, and the coroutine then does
    // the closing. settleAnswer() puts another action in place once the stream is open.
    stream->setCancelAction([self, id] {
        if (self)
            self->settleOpening(id, {OpenAnswer::Kind::Cancelled, {}});
    });
}

void MethodStreamConnection::sendOpenCommand(const QString &id, const QString &cid, const OpenRequest &request,
                                             const std::optional<QString> &header)
{
    Json data = streamKeys(request.endpoint, request.method, cid);
    // The arguments travel as JSON text inside a string, not as a nested object.
    data["args"] = common::writeJson(request.arguments);
    Json names = Json::array();
    for (const InputStream &input : request.inputs)
        names.push_back(toJsonString(input.name));
    data["is"] = std::move(names);
    if (header) {
        data["auth"] = toJsonString(*header);
        // Remembered before sending, because the error of a failed send() quotes the whole frame
        // and redacted() must already know the header. The last four are kept; a fifth pushes out
        // the oldest.
        m_sentSecrets.append(*header);
        if (m_sentSecrets.size() > 4)
            m_sentSecrets.removeFirst();
    }
    // Throws if the socket has gone. runOpening() catches that, and forgetOpening() removes the
    // entry.
    send(frame("omsc", std::move(data)));
    // The limit starts once the command is out, so time spent waiting for the header does not
    // count. The entry exists, as runOpening() has just checked it.
    m_inbound[id].openLimit = m_clock.startTimer(kOpenResponseLimit, [this, id] {
        settleOpening(id, {OpenAnswer::Kind::TimedOut, {}});
    });
}

bool MethodStreamConnection::settleAnswer(const QString &id, const QString &cid, const OpenRequest &request,
                                          const std::shared_ptr<StreamCore> &stream, const OpenAnswer &answer)
{
    const auto it = m_inbound.find(id);
    if (it == m_inbound.end() || answer.kind == OpenAnswer::Kind::Closed)
        return false;   // closed by the server or the connection; the stream has been told
    // From here settleOpening() ignores further answers for this id, and the time limit can no
    // longer fire.
    it->second.openAnswer.reset();
    it->second.openLimit.reset();

    switch (answer.kind) {
    case OpenAnswer::Kind::Response:
        if (answer.result != u"success")
            return true;
        if (stream->isClosed()) {
            cancelOpenStream(id);   // cancelled between the answer and now
            return false;
        }
        // Replaces the action set while opening: the server now holds the stream, so a
        // cancellation has to send a close. This comes before startOutbound(), whose listening may
        // already run the application's code.
        stream->setCancelAction([self = QPointer(this), id] {
            if (self)
                self->cancelOpenStream(id);
        });
        // Input streams are listened to only after "success", so no item goes out for a call the
        // server might refuse.
        startOutbound(id);
        stream->markLive();
        return false;
    case OpenAnswer::Kind::Cancelled:
        cancelOpenStream(id);
        return false;
    case OpenAnswer::Kind::TimedOut:
        // A late "success" would leave the server holding a stream nobody reads.
        sendQuietly(closeCommand(request.endpoint, request.method, cid, std::nullopt, "error"));
        // The close command above went first, because closeIfUnused() may take the socket away.
        failInbound(id, streamError(StreamError::Kind::OpenTimeout));
        closeIfUnused();
        return false;
    case OpenAnswer::Kind::Closed:
        break;
    }
    return false;
}

void MethodStreamConnection::forgetOpening(const std::shared_ptr<StreamCore> &stream)
{
    // A stream registered before the failure (a frame that could not be sent).
    QStringList registered;
    // The ids are collected first, as takeInbound() erases from the map this loop walks.
    for (const auto &[id, inbound] : m_inbound) {
        if (inbound.stream == stream)
            registered.append(id);
    }
    for (const QString &id : registered)
        takeInbound(id);
    closeIfUnused();
}

QCoro::Task<> MethodStreamConnection::ensureConnected()
{
    if (isOpen())
        co_return;
    // Openings that come while a connection is being made share its result: three at once start
    // one WebSocket, and all three wait on the same attempt.
    if (!m_attempt) {
        m_attempt = OneShot<>();
        startConnecting();
    }
    const OneShot<> attempt = *m_attempt;   // a copy: this object may be gone when it settles
    co_await attempt.wait();
}

void MethodStreamConnection::startConnecting()
{
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    // Two stages: m_connected once the WebSocket is up, which allows sending, and m_ready once the
    // first text frame has come, which lets openings go on.
    m_connected = false;
    m_ready = false;
    connect(socket, &QWebSocket::connected, this, &MethodStreamConnection::onSocketConnected);
    connect(socket, &QWebSocket::disconnected, this, &MethodStreamConnection::onSocketDisconnected);
    // QWebSocket has a getter and a signal both named error; qOverload picks the signal.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &MethodStreamConnection::onSocketError);
    connect(socket, &QWebSocket::textMessageReceived, this, &MethodStreamConnection::onText);
    socket->open(m_url);
}

void MethodStreamConnection::onSocketConnected()
{
    // Set before the ping, since send() throws while it is false. The server's first text frame,
    // normally the pong, completes the handshake in onText().
    m_connected = true;
    try {
        send(bareFrame("ping"));
    } catch (...) {
        failAttempt(std::current_exception());
        return;
    }
    // Limits the wait for that first frame; completeHandshake() stops it.
    m_attemptTimer = m_clock.startTimer(kConnectAttemptLimit, [this] {
        failAttempt(streamError(StreamError::Kind::ConnectTimeout));
    });
}

void MethodStreamConnection::completeHandshake()
{
    m_ready = true;
    m_attemptTimer.reset();
    m_lastFrame = m_clock.elapsed();
    m_pingTimer = m_clock.startTimer(kPingInterval, [this] { onPingTimer(); });
    restartIdleCheck(kIdleTimeout);
    if (m_attempt) {
        // Taken out before it is set, so that code woken by it does not find an attempt still
        // pending.
        const OneShot<> attempt = *std::exchange(m_attempt, std::nullopt);
        attempt.set();
    }
}

void MethodStreamConnection::failAttempt(std::exception_ptr error)
{
    // Nothing is registered before the handshake, so failing the attempt fails every opening.
    closeAll(std::move(error));
}

void MethodStreamConnection::onSocketError()
{
    // closeAll() has already taken the socket out and told the streams.
    if (!m_socket)
        return;
    // Read before closeAll(), which clears m_socket.
    const auto code = m_socket->error();
    const QString cause = redacted(m_socket->errorString());
    // Before the WebSocket was up this is a failure to connect. Afterwards, the peer closing is an
    // ordinary end, and anything else a fault while listening.
    if (!m_connected)
        closeAll(streamError(StreamError::Kind::ConnectError, cause));
    else if (code == QAbstractSocket::RemoteHostClosedError)
        closeAll(streamError(StreamError::Kind::SocketClosed));
    else
        closeAll(streamError(StreamError::Kind::ListenError, cause));
}

void MethodStreamConnection::onSocketDisconnected()
{
    if (!m_socket)
        return;
    if (!m_connected) {
        // A socket closed without an error has no text of its own, so the error gets a plain word.
        const QString cause = m_socket->errorString().isEmpty() ? QStringLiteral("closed") : m_socket->errorString();
        closeAll(streamError(StreamError::Kind::ConnectError, redacted(cause)));
    } else {
        closeAll(streamError(StreamError::Kind::SocketClosed));
    }
}

void MethodStreamConnection::onText(const QString &text)
{
    if (!m_socket || !m_connected)
        return;
    // Any text frame is a sign of life, a pong included, so a healthy but silent connection does
    // not run into the idle limit.
    m_lastFrame = m_clock.elapsed();
    // The first frame completes the handshake and is then handled like any other, so nothing in it
    // is lost.
    if (!m_ready)
        completeHandshake();
    else
        restartIdleCheck(kIdleTimeout);
    handleFrame(text);
}

void MethodStreamConnection::handleFrame(const QString &text)
{
    Json parsed;
    try {
        parsed = common::parseJson(text.toUtf8());
    } catch (const common::JsonTextError &) {
        rejectFrame(text, QStringLiteral("not JSON"));
        return;
    }
    try {
        if (!parsed.is_object())
            throw BadFrame{QStringLiteral("not an object")};
        const QString type = textOf(parsed, "type");
        if (type == u"ping") {
            sendQuietly(bareFrame("pong"));
            return;
        }
        if (type == u"pong")
            return;
        // Asked for only here, because ping and pong carry no "data".
        const Json &data = objectOf(parsed, "data");
        if (type == u"msm") {
            handleStreamMessage(data);
        } else if (type == u"msse") {
            handleStreamException(data);
        } else if (type == u"cmsc") {
            handleClose(data);
        } else if (type == u"omsr") {
            // The keys are read before anything is settled, so a malformed answer refuses the
            // frame and changes no stream by itself. A well-formed answer for an unknown id is
            // ignored in settleOpening().
            const QString id = streamIdOf(textOf(data, "cid"), textOf(data, "en"), textOf(data, "m"));
            settleOpening(id, {OpenAnswer::Kind::Response, textOf(data, "res")});
        } else if (type == u"brm") {
            textOf(data, "req");   // read only to refuse a malformed frame
            closeAll(streamError(StreamError::Kind::ListenError,
                                 QStringLiteral("Bad request message: ") + redacted(text) + QStringLiteral(", closing connection")));
        } else if (type == u"omsc") {
            // Only the server opens nothing: ignored.
        } else {
            throw BadFrame{QStringLiteral("unknown type \"%1\"").arg(type)};
        }
    } catch (const BadFrame &bad) {
        rejectFrame(text, bad.cause);
    }
}

void MethodStreamConnection::rejectFrame(const QString &raw, const QString &cause)
{
    Json data = Json::object();
    data["req"] = toJsonString(raw);
    // Sent before closeAll() takes the socket out. The peer gets its frame back whole; the text in
    // the streams' error is redacted.
    sendQuietly(frame("brm", std::move(data)));
    closeAll(streamError(StreamError::Kind::ListenError,
                         QStringLiteral("unreadable frame (%1): %2").arg(cause, redacted(raw))));
}

void MethodStreamConnection::handleStreamMessage(const Json &data)
{
    const QString endpoint = textOf(data, "en");
    const QString method = textOf(data, "m");
    const QString cid = textOf(data, "cid");
    const Json &item = objectOf(data, "o");
    const QString id = streamIdOf(cid, endpoint, method);
    const auto it = m_inbound.find(id);
    // The server still sends to a stream that is gone here, so it is told to stop. The other
    // streams go on.
    if (it == m_inbound.end() || it->second.stream->isClosed()) {
        sendQuietly(closeCommand(endpoint, method, cid, std::nullopt, "error"));
        return;
    }
    std::any decoded;
    try {
        decoded = m_protocol.deserializeByClassName(item);
        // The types must match exactly; a derived class does not pass. Without an itemType any
        // class the protocol can read is accepted.
        if (it->second.itemType && decoded.type() != *it->second.itemType) {
            throw StreamError(StreamError::Kind::ItemError,
                              QStringLiteral("unexpected item class %1")
                                  .arg(m_protocol.getClassNameForObject(decoded).value_or(QStringLiteral("?"))));
        }
    } catch (const StreamError &) {
        // Caught apart from the general case below, so the error keeps its own kind and text.
        sendQuietly(closeCommand(endpoint, method, cid, std::nullopt, "error"));
        failInbound(id, std::current_exception());
        closeIfUnused();
        return;
    } catch (const std::exception &error) {
        // One stream's unreadable item says nothing about the others: only this one fails.
        sendQuietly(closeCommand(endpoint, method, cid, std::nullopt, "error"));
        failInbound(id, streamError(StreamError::Kind::ItemError, QString::fromUtf8(error.what())));
        closeIfUnused();
        return;
    }
    const std::shared_ptr<StreamCore> stream = it->second.stream;   // its listener may close it
    stream->add(std::move(decoded));
}

void MethodStreamConnection::handleStreamException(const Json &data)
{
    const QString id = streamIdOf(textOf(data, "cid"), textOf(data, "en"), textOf(data, "m"));
    const Json &envelope = objectOf(data, "ex");
    optionalTextOf(data, "p");   // read only to refuse a malformed frame: the whole stream ends either way
    std::exception_ptr error;
    try {
        // Either the server's exception is rebuilt, or the envelope is not one, or reading it
        // throws. Each gives an error, and the stream ends with it.
        if (std::optional<ServerException> exception = ServerException::fromEnvelope(m_protocol, envelope))
            error = std::make_exception_ptr(*exception);
        else
            error = streamError(StreamError::Kind::ItemError, QStringLiteral("the stream exception is no server exception"));
    } catch (const std::exception &failure) {
        error = streamError(StreamError::Kind::ItemError, QString::fromUtf8(failure.what()));
    }
    failInbound(id, error);
    closeIfUnused();
}

void MethodStreamConnection::handleClose(const Json &data)
{
    const QString id = streamIdOf(textOf(data, "cid"), textOf(data, "en"), textOf(data, "m"));
    const std::optional<QString> input = optionalTextOf(data, "p");
    const QString reason = textOf(data, "cr");
    // Checked before anything is closed, so a frame with an unknown reason is refused as a whole.
    if (reason != u"done" && reason != u"error")
        throw BadFrame{QStringLiteral("unknown close reason \"%1\"").arg(reason)};
    if (input) {
        // The server wants no more of this one input; the method stream itself stays open. The
        // entry is erased before cancel(), because the handlers in startOutbound() take a missing
        // entry to mean that no close need be sent.
        if (const auto it = m_outbound.find(id + u':' + *input); it != m_outbound.end()) {
            const std::shared_ptr<StreamCore> subscription = it->second;
            m_outbound.erase(it);
            subscription->cancel();
        }
    } else {
        closeInbound(id, reason == u"error");
    }
    closeIfUnused();
}

void MethodStreamConnection::startOutbound(const QString &id)
{
    const Inbound &inbound = m_inbound.at(id);
    const QString endpoint = inbound.endpoint;
    const QString method = inbound.method;
    const QString cid = inbound.connectionId;
    const std::vector<InputStream> inputs = inbound.inputs;   // listening may already send frames
    for (const InputStream &input : inputs) {
        const QString outboundId = id + u':' + input.name;
        // Entered before listen(), since an input that has already ended may report so at once,
        // and its handler sends the close only if it finds the entry.
        m_outbound[outboundId] = input.stream;
        const QString name = input.name;
        auto envelope = input.envelope;
        input.stream->listen(
            this,
            [this, endpoint, method, cid, name, envelope](const std::any &item) {
                // An item that cannot be wrapped or sent is logged and lost; later items are still
                // tried.
                try {
                    Json data = streamKeys(endpoint, method, cid);
                    data["p"] = toJsonString(name);
                    data["o"] = envelope(item);
                    send(frame("msm", std::move(data)));
                } catch (const std::exception &error) {
                    qCWarning(lcStreams) << "Could not send a stream item:" << redacted(QString::fromUtf8(error.what()));
                }
            },
            [this, endpoint, method, cid, name, outboundId](const std::exception_ptr &error) {
                // No entry means the other side or closeAll() has already ended this input, so
                // there is nothing to announce.
                if (!m_outbound.erase(outboundId))
                    return;
                // A server exception goes out in full, ahead of the close. For any other error the
                // server learns only the reason "error".
                try {
                    std::rethrow_exception(error);
                } catch (const ServerException &exception) {
                    Json data = streamKeys(endpoint, method, cid);
                    data["p"] = toJsonString(name);
                    data["ex"] = exception.envelope();
                    sendQuietly(frame("msse", std::move(data)));
                } catch (...) {
                }
                sendQuietly(closeCommand(endpoint, method, cid, name, "error"));
            },
            [this, endpoint, method, cid, name, outboundId] {
                if (m_outbound.erase(outboundId))
                    sendQuietly(closeCommand(endpoint, method, cid, name, "done"));
            });
    }
}

void MethodStreamConnection::cancelOpenStream(const QString &id)
{
    const auto it = m_inbound.find(id);
    if (it == m_inbound.end())
        return;
    // Sent first: its keys come from the entry that closeInbound() removes, and closeIfUnused()
    // may close the socket.
    sendQuietly(closeCommand(it->second.endpoint, it->second.method, it->second.connectionId, std::nullopt, "done"));
    closeInbound(id, false);
    closeIfUnused();
}

void MethodStreamConnection::settleOpening(const QString &id, OpenAnswer answer)
{
    const auto it = m_inbound.find(id);
    if (it == m_inbound.end() || !it->second.openAnswer)
        return;   // an answer nobody waits for is ignored
    it->second.openLimit.reset();
    // Passes the answer on and nothing more; the coroutine in runOpening() acts on it through
    // settleAnswer().
    it->second.openAnswer->set(std::move(answer));
}

std::optional<MethodStreamConnection::Inbound> MethodStreamConnection::takeInbound(const QString &id)
{
    const auto it = m_inbound.find(id);
    if (it == m_inbound.end())
        return std::nullopt;
    // Moved out and erased before anyone is told, so a listener that calls back in finds no
    // half-closed entry.
    Inbound inbound = std::move(it->second);
    m_inbound.erase(it);
    // The stream is about to be ended from here, and ending it must not start a cancellation back
    // into this object.
    inbound.stream->setCancelAction({});
    inbound.openLimit.reset();
    // Wakes an opening still waiting for its answer. It finds its entry gone and leaves the stream
    // to whoever took it.
    if (inbound.openAnswer)
        inbound.openAnswer->set({OpenAnswer::Kind::Closed, {}});
    return inbound;
}

void MethodStreamConnection::cancelOutboundOf(const Inbound &inbound)
{
    // Built again from the entry's fields, as the entry itself is already out of the map.
    const QString id = streamIdOf(inbound.connectionId, inbound.endpoint, inbound.method);
    for (const InputStream &input : inbound.inputs) {
        if (const auto it = m_outbound.find(id + u':' + input.name); it != m_outbound.end()) {
            const std::shared_ptr<StreamCore> subscription = it->second;
            m_outbound.erase(it);
            subscription->cancel();
        }
    }
}

void MethodStreamConnection::closeInbound(const QString &id, bool withError)
{
    std::optional<Inbound> inbound = takeInbound(id);
    if (!inbound)
        return;
    if (withError && !inbound->stream->isClosed())
        inbound->stream->fail(streamError(StreamError::Kind::ClosedWithError));
    // The inputs stop before the stream reports its end, so no item is sent for a call that is
    // over.
    cancelOutboundOf(*inbound);
    inbound->stream->close();
}

void MethodStreamConnection::failInbound(const QString &id, std::exception_ptr error)
{
    std::optional<Inbound> inbound = takeInbound(id);
    if (!inbound)
        return;
    // Inputs first, then the error: the listener may open a new stream, and by then nothing of the
    // old one is left.
    cancelOutboundOf(*inbound);
    inbound->stream->fail(std::move(error));
}

void MethodStreamConnection::closeIfUnused()
{
    // An opening not yet registered shows only in m_openings, a registered one only in m_inbound,
    // so both must be empty. No error is passed: this is a plain end, not a failure.
    if (m_socket && m_inbound.empty() && m_openings == 0)
        closeAll(nullptr);
}

void MethodStreamConnection::closeAll(std::exception_ptr error)
{
    m_attemptTimer.reset();
    m_pingTimer.reset();
    m_idleTimer.reset();
    m_lastFrame.reset();
    // Everything is moved into locals before a listener runs, so a nested closeAll() finds nothing
    // to end a second time.
    QPointer<QWebSocket> socket = std::exchange(m_socket, nullptr);
    m_connected = false;
    m_ready = false;
    std::map<QString, Inbound> inbound = std::exchange(m_inbound, {});
    std::map<QString, std::shared_ptr<StreamCore>> outbound = std::exchange(m_outbound, {});
    std::optional<OneShot<>> attempt = std::exchange(m_attempt, std::nullopt);
    if (socket)
        socket->disconnect(this);   // nothing more is read from it

    // Listeners may open new streams from their handlers: those start on a fresh WebSocket,
    // since everything of this one has been taken out above.
    if (attempt)
        attempt->fail(error ? error : streamError(StreamError::Kind::SocketClosed));
    // A full pass before any stream is told: a listener that cancels a neighbouring stream then
    // cannot reach back into this object.
    for (auto &[id, stream] : inbound) {
        stream.stream->setCancelAction({});
        stream.openLimit.reset();
        if (stream.openAnswer)
            stream.openAnswer->set({OpenAnswer::Kind::Closed, {}});
    }
    // Without an error, as from closeIfUnused(), streams simply close below.
    if (error) {
        for (auto &[id, stream] : inbound) {
            if (!stream.stream->isClosed())
                stream.stream->fail(error);
        }
    }
    for (auto &[id, subscription] : outbound)
        subscription->cancel();
    for (auto &[id, stream] : inbound)
        stream.stream->close();
    // The QPointer is checked again, since the listeners above may have destroyed this object and
    // its child socket with it. deleteLater() is used because the call may come from one of the
    // socket's own signals.
    if (socket) {
        socket->close();
        socket->deleteLater();
    }
}

void MethodStreamConnection::restartIdleCheck(std::chrono::milliseconds delay)
{
    m_idleTimer = m_clock.startTimer(delay, [this] { onIdleCheck(); });
}

void MethodStreamConnection::onIdleCheck()
{
    if (!m_lastFrame)
        return;
    // Measured from the last frame and not assumed from the timer. With a limit of 60 s and a
    // frame 45 s ago, the next check would come in 15 s.
    const std::chrono::milliseconds quiet = m_clock.elapsed() - *m_lastFrame;
    if (quiet >= kIdleTimeout)
        closeAll(streamError(StreamError::Kind::IdleTimeout));
    else
        restartIdleCheck(kIdleTimeout - quiet);
}

void MethodStreamConnection::onPingTimer()
{
    sendQuietly(bareFrame("ping"));
    // Each ping arms the next while there is a socket; closeAll() ends the chain. The pongs that
    // come back move m_lastFrame on.
    if (m_socket)
        m_pingTimer = m_clock.startTimer(kPingInterval, [this] { onPingTimer(); });
}

void MethodStreamConnection::send(const Json &frame)
{
    // Written out before the check because the error quotes the frame, with the known headers
    // redacted.
    const QString text = QString::fromStdString(common::writeJson(frame));
    if (!m_socket || !m_connected)
        throw StreamError(StreamError::Kind::NotConnected, redacted(text));
    m_socket->sendTextMessage(text);
}

void MethodStreamConnection::sendQuietly(const Json &frame)
{
    // For frames whose loss needs no handling by the caller: pings, pongs, refusals and closes. A
    // failure only leaves a debug line.
    try {
        send(frame);
    } catch (const std::exception &error) {
        qCDebug(lcStreams) << redacted(QString::fromUtf8(error.what()));
    }
}

QString MethodStreamConnection::redacted(const QString &text) const
{
    // Hides the authorisation headers still held in m_sentSecrets, so text from the server or the
    // socket can go into errors and logs.
    return redactSecrets(text, m_sentSecrets);
}

} // namespace brevadine::protocol
