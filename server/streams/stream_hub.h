// server/streams/stream_hub.h: the method streams of every WebSocket client: opening with the
// stream's own authentication, the five streaming endpoints, ping and pong, and closing.
// Project updates go to every subscriber of the project except the writer's own session;
// presence reports "offline" when a client's stream or socket goes away.
#pragma once

#include "protocol/clock.h"
#include "protocol/records.h"
#include "server/dispatch/call_context.h"
#include "server/streams/stream_frames.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <map>
#include <memory>
#include <optional>

namespace brevadine::server {

class Database;
class RecordStore;
class ServerLog;
class Sessions;

class StreamHub : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kIdleLimit{90};     // clients ping every 20 s
    static constexpr qsizetype kMaxFrameBytes = 1024 * 1024;
    static constexpr qsizetype kMaxChatMessage = 4000;

    StreamHub(Database &database, RecordStore &records, Sessions &sessions, ServerLog &log, protocol::Clock &clock,
              int maxJsonDepth, QObject *parent = nullptr);
    ~StreamHub() override;

    // Takes over an upgraded connection; anything but the stream path is closed.
    void accept(std::unique_ptr<QWebSocket> socket);

    void publishProjectUpdate(const protocol::ProjectEntityUpdate &update, const std::optional<Uuid> &writerSession);
    void publishNotification(const protocol::AppNotification &notification);
    void publishRelease(const protocol::ReleaseUpdate &release);
    // Closes every stream opened with this session ("done": the client may open it again).
    void endSession(const Uuid &sessionId);

    [[nodiscard]] int openStreams() const;
    [[nodiscard]] int connections() const { return int(m_connections.size()); }

    // Every 30 s: closes silent connections and the streams of sessions that ended meanwhile
    // (on a path that did not say so). Public so that tests can run it now.
    void sweep();

signals:
    void streamOpened(const QString &endpoint);

private:
    struct OpenStream
    {
        StreamAddress address;
        Identity identity;
        std::optional<Uuid> subject;        // the project, team or author profile it follows
        bool reportedPresence = false;
    };
    struct Connection
    {
        QPointer<QWebSocket> socket;
        std::map<QString, OpenStream> streams;   // by StreamAddress::key()
        std::chrono::milliseconds lastFrame{0};
    };

    void onText(QWebSocket *socket, const QString &text);
    void onDisconnected(QWebSocket *socket);
    void handleOpen(Connection &connection, const Json &data);
    void handleMessage(Connection &connection, const Json &data);
    void handleClose(Connection &connection, const Json &data);
    void handlePresence(Connection &connection, OpenStream &stream, const protocol::PresenceMessage &message);
    // A message without a clientId (an older client's text) is stored each time it comes.
    void handleChat(Connection &connection, OpenStream &stream, const QString &text, const std::optional<Uuid> &clientId);
    [[nodiscard]] std::optional<protocol::ChatMessage> storedChat(const Uuid &teamId, const Uuid &authorId,
                                                                  const Uuid &clientId) const;
    void streamEnded(const OpenStream &stream);
    // A stream lives as long as the access token it was opened with, as a call with that token
    // would be answered: at its expiry the stream is closed ("done"), and the client opens it
    // again with its renewed token.
    void endExpired();
    void scheduleExpiry();
    void reject(QWebSocket *socket, const QString &raw);
    // The envelope is made only when some stream wants it.
    void sendTo(const QString &endpoint, const std::function<bool(const OpenStream &)> &wanted,
                const std::function<Json()> &envelopeOf, const QWebSocket *except = nullptr);
    // The answer to an opening: "success" or the reason it is refused.
    QString admit(const QString &endpoint, const QString &method, const Json &arguments,
                  const std::optional<Identity> &identity, std::optional<Uuid> &subject) const;

    Database &m_db;
    RecordStore &m_records;
    Sessions &m_sessions;
    ServerLog &m_log;
    protocol::Clock &m_clock;
    int m_maxJsonDepth;
    std::map<QWebSocket *, Connection> m_connections;
    QTimer m_idleCheck;
    std::unique_ptr<protocol::ClockTimer> m_expiry;   // at the earliest token expiry of an open stream
};

} // namespace brevadine::server
