// app/state/team_chat.h: one team's chat kept live: its stream open (with keep-alive and
// reconnect), the messages that arrived, the unread count, sending and marking read. A family
// keyed by team id whose members go once nothing watches them.
#pragma once

#include "app/local/stream_connection.h"
#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <set>

namespace brevadine::app {

struct ChatState
{
    protocol::RecordList<protocol::ChatMessage> messages;   // each once, in arrival order
    bool connected = false;                                // the current stream is open
    std::optional<QString> error;                          // the last stream failure
    qint64 unreadCount = 0;
    // The author's messages the server has not sent back yet, in order: written while the stream
    // was away, or sent into one that may have died on the way. Each goes out again, with the
    // same clientId, whenever the stream opens, and leaves the list only when its echo arrives:
    // the server stores a clientId once, so one whose echo was lost is not stored twice.
    protocol::RecordList<protocol::ChatMessage> unsent;

    [[nodiscard]] QStringList unsentTexts() const;
};

class ChatNotifier final : public Notifier<ChatState>
{
public:
    explicit ChatNotifier(protocol::Uuid teamId) : m_teamId(teamId) {}
    ChatState build() override;
    // The text, trimmed; nothing for an empty one. Kept among the unsent until the server sends
    // it back, so that a stream lost on the way loses no words.
    void send(const QString &text);
    // The badge goes to 0 at once; the server is told without waiting.
    void markRead();

    [[nodiscard]] const StreamConnection<protocol::ChatMessage, protocol::ChatMessage> &connection() const { return *m_connection; }

private:
    QCoro::Task<> initAsync(common::LifetimeToken alive);
    void received(const protocol::ChatMessage &message);
    void streamEnded(const std::exception_ptr &error);
    void opened();
    void sendUnsent();
    [[nodiscard]] bool streamOpen() const { return m_connection->subscribed() && m_connection->channelOpen(); }

    protocol::Uuid m_teamId;
    protocol::Timestamp m_liveThreshold;   // only messages sent after it count as unread
    std::set<QString> m_seen;
    std::optional<protocol::Uuid> m_ownProfileId;
    bool m_readMeanwhile = false;   // marked read before the server's count came: that count is old
    std::unique_ptr<StreamConnection<protocol::ChatMessage, protocol::ChatMessage>> m_connection;
    common::LifetimeGuard m_alive;
};

using ChatProvider = NotifierProvider<ChatNotifier>;
extern const Family<ChatProvider, protocol::Uuid> chatProvider;

} // namespace brevadine::app
