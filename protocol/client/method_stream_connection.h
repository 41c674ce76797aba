// protocol/client/method_stream_connection.h: the one WebSocket that carries every method
// stream of a client: frames, the open handshake, keep-alive and idle limits, and the
// controllers of the streams handed to callers.
#pragma once

#include "protocol/clock.h"
#include "protocol/client/key_provider.h"
#include "protocol/client/one_shot.h"
#include "protocol/client/stream.h"
#include "protocol/codec.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>

#include <QCoroTask>

#include <chrono>
#include <map>
#include <typeinfo>
#include <vector>

namespace brevadine::protocol {

class Protocol;

class MethodStreamConnection : public QObject
{
    Q_OBJECT
public:
    // A stream the caller writes into and the server reads ("incoming").
    struct InputStream
    {
        QString name;
        std::shared_ptr<StreamCore> stream;
        std::function<Json(const std::any &item)> envelope;   // an item as {"className", "data"}
    };
    struct OpenRequest
    {
        QString endpoint;
        QString method;
        Json arguments = Json::object();
        std::vector<InputStream> inputs;
        const std::type_info *itemType = nullptr;            // items of another type fail the stream
    };

    static constexpr std::chrono::milliseconds kConnectAttemptLimit{5'000};
    static constexpr std::chrono::milliseconds kPingInterval{20'000};
    static constexpr std::chrono::milliseconds kIdleTimeout{40'000};
    // Ours: a server that never answers an opening must not hold the stream forever.
    static constexpr std::chrono::milliseconds kOpenResponseLimit{15'000};

    // Items and failures decode through `protocol`, which outlives the connection.
    MethodStreamConnection(QUrl socketUrl, Clock &clock, const Protocol &protocol, std::function<KeyProvider *()> keyProvider,
                           QObject *parent = nullptr);
    ~MethodStreamConnection() override;

    // Opens one method stream in the background; every failure reaches `stream` as its error.
    void open(OpenRequest request, std::shared_ptr<StreamCore> stream);

    [[nodiscard]] bool isOpen() const { return m_socket && m_ready; }
    [[nodiscard]] const QUrl &socketUrl() const { return m_url; }

    // The base URL with "ws" for "http", "wss" for "https" and the path "/v1/websocket".
    static QUrl socketUrlFor(const QUrl &baseUrl);

private:
    struct OpenAnswer
    {
        enum class Kind { Response, TimedOut, Cancelled, Closed } kind;
        QString result;
    };
    struct Inbound
    {
        std::shared_ptr<StreamCore> stream;
        QString endpoint;
        QString method;
        QString connectionId;
        std::vector<InputStream> inputs;
        const std::type_info *itemType = nullptr;
        std::optional<OneShot<OpenAnswer>> openAnswer;   // while the opening waits
        std::unique_ptr<ClockTimer> openLimit;
    };
    class OpeningScope;

    // The steps of an opening.
    QCoro::Task<> runOpening(OpenRequest request, std::shared_ptr<StreamCore> stream);
    void registerOpening(const QString &id, const QString &cid, const OpenRequest &request,
                         const std::shared_ptr<StreamCore> &stream, const OneShot<OpenAnswer> &answer);
    void sendOpenCommand(const QString &id, const QString &cid, const OpenRequest &request,
                         const std::optional<QString> &header);
    // Acts on the server's answer to the open command; true when the opening was refused.
    bool settleAnswer(const QString &id, const QString &cid, const OpenRequest &request,
                      const std::shared_ptr<StreamCore> &stream, const OpenAnswer &answer);
    void forgetOpening(const std::shared_ptr<StreamCore> &stream);
    QCoro::Task<> ensureConnected();
    void startConnecting();
    void failAttempt(std::exception_ptr error);
    void completeHandshake();

    void onSocketConnected();
    void onSocketError();
    void onSocketDisconnected();
    void onText(const QString &text);
    void handleFrame(const QString &text);
    void handleStreamMessage(const Json &data);
    void handleStreamException(const Json &data);
    void handleClose(const Json &data);
    void rejectFrame(const QString &raw, const QString &cause);

    void startOutbound(const QString &id);
    void cancelOpenStream(const QString &id);
    void settleOpening(const QString &id, OpenAnswer answer);
    std::optional<Inbound> takeInbound(const QString &id);
    void closeInbound(const QString &id, bool withError);
    void failInbound(const QString &id, std::exception_ptr error);
    void cancelOutboundOf(const Inbound &inbound);
    void closeIfUnused();
    void closeAll(std::exception_ptr error);
    void restartIdleCheck(std::chrono::milliseconds delay);
    void onIdleCheck();
    void onPingTimer();

    void send(const Json &frame);
    void sendQuietly(const Json &frame);   // for frames whose loss changes nothing
    [[nodiscard]] QString redacted(const QString &text) const;

    QUrl m_url;
    Clock &m_clock;
    const Protocol &m_protocol;
    std::function<KeyProvider *()> m_keyProvider;
    QPointer<QWebSocket> m_socket;
    bool m_connected = false;                   // the WebSocket is up, the handshake may still run
    bool m_ready = false;                       // the handshake is done
    std::optional<OneShot<>> m_attempt;         // the one connection attempt all openings share
    int m_openings = 0;                         // openings that have not registered their stream yet
    std::map<QString, Inbound> m_inbound;       // by stream id "cid:endpoint:method"
    std::map<QString, std::shared_ptr<StreamCore>> m_outbound;   // by input-stream id
    std::optional<std::chrono::milliseconds> m_lastFrame;
    std::unique_ptr<ClockTimer> m_attemptTimer;
    std::unique_ptr<ClockTimer> m_pingTimer;
    std::unique_ptr<ClockTimer> m_idleTimer;
    QStringList m_sentSecrets;                  // header values sent in open commands, kept out of error texts
};

} // namespace brevadine::protocol
