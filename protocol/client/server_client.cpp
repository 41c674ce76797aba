// protocol/client/server_client.cpp
#include "protocol/client/server_client.h"

#include "common/json_text.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/one_shot.h"
#include "protocol/client/redaction.h"

#include <QHostAddress>
#include <QPointer>
#include <QStringDecoder>

namespace brevadine::protocol {
namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Credentials (the access token, API keys in arguments) go in the clear only to this machine.
std::optional<QString> transportRefusal(const QUrl &url)
{
    if (url.scheme() == u"https" && !url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() == u"http" && isLoopbackHost(url.host()))
        return std::nullopt;
    // User name and password are cut from the URL because this text ends up in an exception.
    return QStringLiteral("Refusing to contact the server at %1: the access token would travel unencrypted. "
                          "Use an https address (plain http is allowed only for this machine).")
        .arg(url.toString(QUrl::RemoveUserInfo));
}

// Lists the values to strike from error texts: "Bearer abcdef12" gives the whole header and then
// "abcdef12", so a text that echoes only the token is covered too. The longer value comes first
// because redactSecrets replaces in list order.
QStringList secretsOf(const std::optional<QString> &header)
{
    if (!header)
        return {};
    QString token = *header;
    if (token.startsWith(u"Bearer ", Qt::CaseInsensitive))
        token = token.mid(7);
    return {*header, token};
}

QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw FormatError(QStringLiteral("The server's answer is not valid UTF-8"));
    return text;
}

// The same check as decodeUtf8 with the same error, but without building a QString, for bodies
// that are passed on as bytes.
void requireUtf8(const QByteArray &bytes)
{
    if (!bytes.isValidUtf8())
        throw FormatError(QStringLiteral("The server's answer is not valid UTF-8"));
}

[[noreturn]] void throwClosed()
{
    throw ServerClientClosed();
}

} // namespace

ServerClient::ServerClient(const QString &baseUrl, QObject *parent)
    : ServerClient(baseUrl, std::make_unique<SystemClock>(), parent)
{
}

// The target constructor binds m_clock to the object behind ownClock; moving the pointer into
// m_ownClock afterwards leaves that object at its address, so the reference stays good.
ServerClient::ServerClient(const QString &baseUrl, std::unique_ptr<Clock> ownClock, QObject *parent)
    : ServerClient(baseUrl, *ownClock, parent)
{
    m_ownClock = std::move(ownClock);
}

ServerClient::ServerClient(const QString &baseUrl, Clock &clock, QObject *parent)
    : ServerClient(baseUrl, clock, Protocol::standard(), parent)
{
}

ServerClient::ServerClient(const QString &baseUrl, Clock &clock, const Protocol &protocol, QObject *parent)
    : QObject(parent), m_baseUrl(baseUrl.endsWith(u'/') ? baseUrl : baseUrl + u'/'), m_clock(clock), m_protocol(protocol)
{
    // The transport follows no redirect: one would carry the authorization header to wherever
    // the answer points.
    m_transportRefusal = transportRefusal(QUrl(m_baseUrl));
}

ServerClient::~ServerClient()
{
    if (m_callsOpen)   // the held calls end as closed, instead of waiting for ever
        m_callsOpen->fail(std::make_exception_ptr(ServerClientClosed()));
}

void ServerClient::setConnectivityMonitor(ConnectivityMonitor *monitor)
{
    m_connectivity = monitor;
    // Going offline changes nothing here: calls fail by themselves and a dead stream
    // connection is found by its idle limit.
    if (monitor)
        monitor->addListener([](bool) {});
}

Json ServerClient::parseAnswer(const QByteArray &body)
{
    requireUtf8(body);
    try {
        return common::parseJson(body);
    } catch (const common::JsonTextError &error) {
        throw FormatError(QStringLiteral("The server's answer is not JSON: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<std::optional<QString>> ServerClient::headerFor(CallAuth auth)
{
    switch (auth.mode) {
    case CallAuth::Mode::None: co_return std::nullopt;
    case CallAuth::Mode::Fixed: co_return auth.header;
    case CallAuth::Mode::Session: break;
    }
    // A session call without a provider goes out with no authorization header instead of failing.
    if (!m_keyProvider)
        co_return std::nullopt;
    co_return co_await m_keyProvider->authHeaderValue();
}

QCoro::Task<Json> ServerClient::callForJson(QString endpoint, QString method, Arguments arguments, CallAuth auth)
{
    const QByteArray body = co_await exchange(std::move(endpoint), std::move(method), std::move(arguments), std::move(auth));
    co_return parseAnswer(body);
}

QByteArray ServerClient::callBody(const QString &method, Arguments arguments)
{
    // An argument that is itself named "method" is dropped in favour of the call's method name.
    Json object = argumentObject(std::move(arguments));
    object.erase("method");   // "method" is always the last key
    object["method"] = toJsonString(method);
    return QByteArray::fromStdString(common::writeJson(object));
}

QCoro::Task<QByteArray> ServerClient::exchange(QString endpoint, QString method, Arguments arguments, CallAuth auth)
{
    // Only the body's text is kept while the call is under way, not its JSON.
    const QByteArray body = callBody(method, std::move(arguments));
    co_return co_await callWithBody(std::move(endpoint), body, std::move(auth));
}

// Sends one call and returns the raw body of a 200 answer; every other outcome is thrown. The
// client may be destroyed during any co_await, so self is tested after each one before a member is
// touched.
QCoro::Task<QByteArray> ServerClient::callWithBody(QString endpoint, QByteArray body, CallAuth auth)
{
    if (m_transportRefusal)
        throw InsecureTransportError(*m_transportRefusal);
    QPointer self(this);
    const QUrl url(m_baseUrl + endpoint);
    if (m_callsOpen && !m_callsOpen->isSettled()) {
        // The local copy shares the outcome with m_callsOpen and outlives it, so the wait stays
        // valid when the destructor takes the member away.
        const OneShot<> opened = *m_callsOpen;
        co_await opened.wait();
        // Needed although the destructor fails the gate: if the gate was already opened, that
        // failure is ignored, and the client can still go before the queued resumption runs.
        if (!self)
            throwClosed();
    }

    // Fetched after the gate, so a held call uses the header current at release, not the one from
    // when it was made.
    std::optional<QString> header = co_await headerFor(auth);
    if (!self)
        throwClosed();
    Answer answer = co_await post(url, body, header);
    if (!self)
        throwClosed();

    // A 401 means the server refused the token, whatever its local expiry says and whatever
    // the body holds: renew it (forced) and try once more.
    KeyProvider *provider = m_keyProvider;
    if (answer.status == 401 && auth.mode == CallAuth::Mode::Session && provider && provider->canRefresh()) {
        const RefreshOutcome outcome = co_await provider->refresh(true);
        if (!self)
            throwClosed();
        // With any other outcome the first 401 is kept and reported below. After a renewal the
        // second answer is final, even if it is another 401, so a call is posted at most twice.
        if (outcome == RefreshOutcome::Success) {
            // Overwrites header, so the redaction at the end knows the token that was sent last.
            header = co_await headerFor(auth);
            if (!self)
                throwClosed();
            answer = co_await post(url, body, header);
            if (!self)
                throwClosed();
        }
    }

    // Only 200 counts as success; a 204, for example, goes down the failure path.
    if (answer.status == 200) {
        requireUtf8(answer.body);   // checked, not decoded: the caller reads it as JSON
        co_return answer.body;
    }
    const QString text = decodeUtf8(answer.body);
    if (!text.isEmpty()) {
        // Held here and thrown after the try block, since the catch-all would swallow it if it
        // were thrown inside.
        std::optional<ServerException> exception;
        try {
            const Json json = common::parseJson(answer.body);
            if (json.is_object())
                exception = ServerException::fromEnvelope(m_protocol, json, answer.status);
        } catch (...) {
            // Not JSON, a class the registry lacks: the status speaks instead.
        }
        if (exception)
            throw *exception;
    }
    throwServerCallFailure(answer.status, redactSecrets(text, secretsOf(header)));
}

QCoro::Task<ServerClient::Answer> ServerClient::post(QUrl url, QByteArray body, std::optional<QString> header)
{
    QList<std::pair<QByteArray, QByteArray>> headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    if (header)
        headers.append({QByteArrayLiteral("Authorization"), header->toUtf8()});

    QPointer self(this);
    // Tracked weakly because the reply can be destroyed while the exchange is awaited.
    QPointer<HttpReply> reply = m_http.post(url, headers, body);

    // The two limits: connecting and sending, then waiting for the answer's headers.
    struct Limit
    {
        QString phase = QStringLiteral("connecting");
        bool reached = false;
        std::unique_ptr<ClockTimer> timer;
    };
    auto limit = std::make_shared<Limit>();
    // The timer belongs to Limit and holds this callback, so a strong pointer here would form a
    // cycle that keeps both alive.
    auto onLimit = [reply, weak = std::weak_ptr<Limit>(limit)] {
        if (const auto current = weak.lock())
            current->reached = true;
        if (reply)
            reply->abort();
    };
    Clock *clock = &m_clock;
    limit->timer = clock->startTimer(kConnectLimit, onLimit);
    // Once the request is sent, the phase changes and the answer timer takes the place of the
    // connecting one. The phase names the stage in the time-out error.
    connect(reply, &HttpReply::requestSent, reply, [clock, limit, onLimit] {
        limit->phase = QStringLiteral("waiting for the answer");
        limit->timer = clock->startTimer(kAnswerLimit, onLimit);
    });
    // From the headers on neither limit applies, so a long body may take its time.
    connect(reply, &HttpReply::headersReceived, reply, [limit] { limit->timer.reset(); });
    const OneShot<> finished;
    connect(reply, &HttpReply::finished, reply, [finished] { finished.set(); });
    // Covers a reply destroyed before it finished, which would leave the wait below hanging. If
    // both signals come, the second set is ignored.
    connect(reply, &QObject::destroyed, [finished] { finished.set(); });   // the client went with its replies

    co_await finished.wait();
    limit->timer.reset();
    // The waiter resumes from the event loop, so client and reply may be gone even after a normal
    // finish.
    if (!self || !reply)
        throwClosed();
    // Drops the connections whose lambdas hold limit. The reply itself stays readable below,
    // because deleteLater acts only once control is back in the event loop.
    reply->disconnect();
    reply->deleteLater();

    // Comes before the socket check, so an exchange cut off by a timer is reported as a time-out
    // with its phase, not as whatever error the abort left behind.
    if (limit->reached)
        throw CallTimeoutError(limit->phase);
    if (reply->socketFailed())
        throw ServerCallException(redactSecrets(reply->errorString(), secretsOf(header)), ServerCallException::kSocketFailure);
    // Without a status there is no answer to hand back; past this test the dereference below is
    // valid.
    if (!reply->status())
        throw HttpProtocolError(QStringLiteral("HTTP error: ") + redactSecrets(reply->errorString(), secretsOf(header)));
    co_return Answer{*reply->status(), reply->body()};
}

void ServerClient::openStreamCore(QString endpoint, QString method, Arguments arguments,
                                  std::vector<MethodStreamConnection::InputStream> inputs, const std::type_info *itemType,
                                  std::shared_ptr<StreamCore> stream)
{
    if (m_transportRefusal) {
        // The refusal travels through the stream, like the failures of an opening, so the caller
        // has one place to look for errors.
        stream->fail(std::make_exception_ptr(InsecureTransportError(*m_transportRefusal)));
        return;
    }
    // The connection is made at the first stream and then shared by later ones; as a child of the
    // client it is destroyed with it.
    if (!m_streams) {
        m_streams = new MethodStreamConnection(MethodStreamConnection::socketUrlFor(QUrl(m_baseUrl)), m_clock, m_protocol,
                                               [self = QPointer(this)]() -> KeyProvider * {
                                                   // Read at each request, so a provider set after the
                                                   // connection was made is still used.
                                                   return self ? self->m_keyProvider : nullptr;
                                               },
                                               this);
    }
    m_streams->open({std::move(endpoint), std::move(method), argumentObject(std::move(arguments)), std::move(inputs), itemType},
                    std::move(stream));
}

} // namespace brevadine::protocol
