// protocol/client/server_client.h: the call and stream machinery that every endpoint object
// goes through: one HTTP POST per server call, one shared WebSocket for all method streams.
#pragma once

#include "protocol/arguments.h"
#include "protocol/clock.h"
#include "protocol/client/endpoint.h"
#include "protocol/client/http_transport.h"
#include "protocol/client/key_provider.h"
#include "protocol/client/method_stream_connection.h"
#include "protocol/client/one_shot.h"
#include "protocol/client/stream.h"
#include "protocol/registry.h"

#include <QObject>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <type_traits>

namespace brevadine::protocol {

class ServerClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConnectLimit{120'000};   // until the request is sent
    static constexpr std::chrono::milliseconds kAnswerLimit{120'000};    // from then until the answer's headers

    // The base URL gets a trailing "/" when it has none. Plain http is refused for every host
    // but this machine: calls and streams then fail with InsecureTransportError.
    // Without a clock the client keeps a system clock of its own.
    explicit ServerClient(const QString &baseUrl, QObject *parent = nullptr);
    ServerClient(const QString &baseUrl, Clock &clock, QObject *parent = nullptr);
    // Answers, failures and stream items decode through `protocol`, which outlives the client;
    // else through the standard registry.
    ServerClient(const QString &baseUrl, Clock &clock, const Protocol &protocol, QObject *parent = nullptr);
    ~ServerClient() override;

    [[nodiscard]] const Protocol &protocol() const { return m_protocol; }

    [[nodiscard]] const QString &baseUrl() const { return m_baseUrl; }
    // Not owned; it must outlive the client or be detached (nullptr) first.
    void setKeyProvider(KeyProvider *provider) { m_keyProvider = provider; }
    [[nodiscard]] KeyProvider *keyProvider() const { return m_keyProvider; }
    void setConnectivityMonitor(ConnectivityMonitor *monitor);
    // Calls made before `opened` settles wait for it, and then go, or fail with its error: the
    // launch shows the sign-in form before its server takes the address and before the stored
    // session is read, and a step the author takes meanwhile must not be refused. Streams do
    // not wait; none opens before a session. The client fails it when it goes first.
    void holdCallsUntil(OneShot<> opened) { m_callsOpen = std::move(opened); }

    // One server call: the decoded result, or the failure (ServerCallException and its kinds,
    // ServerException, CallTimeoutError, HttpProtocolError, InsecureTransportError, DecodeError).
    template<typename T>
    QCoro::Task<T> call(QString endpoint, QString method, Arguments arguments, CallAuth auth = CallAuth::session());
    // The same call with the answer left as JSON, for a reader that decodes it item by item so
    // that one item it cannot read does not cost the others.
    QCoro::Task<Json> callForJson(QString endpoint, QString method, Arguments arguments, CallAuth auth = CallAuth::session());
    // The body a call sends, for a caller that makes a long one on a worker thread; any thread.
    static QByteArray callBody(const QString &method, Arguments arguments);
    // A call whose body callBody made; the answer's JSON text, checked as UTF-8, for the caller
    // to decode where it likes (decodeAnswer). Fails as call does.
    QCoro::Task<QByteArray> callWithBody(QString endpoint, QByteArray body, CallAuth auth = CallAuth::session());
    // The answer of callWithBody as T, through `protocol`; any thread.
    template<typename T>
    static T decodeAnswer(const Protocol &protocol, const QByteArray &answer)
    {
        return protocol.deserialize<T>(parseAnswer(answer));
    }

    // One method stream, returned at once; opening runs in the background and a failure to
    // open is the stream's only error.
    template<typename T>
    Stream<T> openStream(QString endpoint, QString method, Arguments arguments,
                         std::vector<MethodStreamConnection::InputStream> inputs);

    // None until the first stream opens.
    [[nodiscard]] MethodStreamConnection *streamConnection() const { return m_streams; }

private:
    struct Answer
    {
        int status = 0;
        QByteArray body;
    };
    // The body of a 200 answer, after the one refresh and retry; throws for everything else.
    QCoro::Task<QByteArray> exchange(QString endpoint, QString method, Arguments arguments, CallAuth auth);
    QCoro::Task<Answer> post(QUrl url, QByteArray body, std::optional<QString> header);
    QCoro::Task<std::optional<QString>> headerFor(CallAuth auth);
    void openStreamCore(QString endpoint, QString method, Arguments arguments,
                        std::vector<MethodStreamConnection::InputStream> inputs, const std::type_info *itemType,
                        std::shared_ptr<StreamCore> stream);
    static Json parseAnswer(const QByteArray &body);
    ServerClient(const QString &baseUrl, std::unique_ptr<Clock> ownClock, QObject *parent);

    QString m_baseUrl;
    std::unique_ptr<Clock> m_ownClock;   // none when the clock was given
    Clock &m_clock;
    const Protocol &m_protocol;
    std::optional<QString> m_transportRefusal;
    HttpTransport m_http;
    KeyProvider *m_keyProvider = nullptr;
    ConnectivityMonitor *m_connectivity = nullptr;
    std::optional<OneShot<>> m_callsOpen;
    MethodStreamConnection *m_streams = nullptr;   // a child, made with the first stream
};

// "incoming" and the caller's stream of T, for openStream.
template<typename T>
MethodStreamConnection::InputStream inputStream(QString name, const Stream<T> &stream)
{
    return {std::move(name), stream.core(),
            [](const std::any &item) { return Protocol::standard().wrapInEnvelope(std::any_cast<const T &>(item)); }};
}

// ---- templates ----

template<typename T>
QCoro::Task<T> ServerClient::call(QString endpoint, QString method, Arguments arguments, CallAuth auth)
{
    const QByteArray body = co_await exchange(std::move(endpoint), std::move(method), std::move(arguments), std::move(auth));
    if constexpr (!std::is_void_v<T>)
        co_return m_protocol.deserialize<T>(parseAnswer(body));
}

template<typename T>
Stream<T> ServerClient::openStream(QString endpoint, QString method, Arguments arguments,
                                   std::vector<MethodStreamConnection::InputStream> inputs)
{
    auto stream = std::make_shared<StreamCore>();
    openStreamCore(std::move(endpoint), std::move(method), std::move(arguments), std::move(inputs), &typeid(T), stream);
    return Stream<T>(std::move(stream));
}

template<typename T>
QCoro::Task<T> EndpointBase::call(QString method, Arguments arguments, CallAuth auth) const
{
    return m_client.call<T>(m_name, std::move(method), std::move(arguments), std::move(auth));
}

template<typename T>
Stream<T> EndpointBase::openStream(QString method, Arguments arguments,
                                   std::vector<MethodStreamConnection::InputStream> inputs) const
{
    return m_client.openStream<T>(m_name, std::move(method), std::move(arguments), std::move(inputs));
}

} // namespace brevadine::protocol
