// app/state/team_chat.cpp
#include "app/state/team_chat.h"

#include "app/local/clock_provider.h"
#include "app/local/live_stream_endpoints.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace brevadine::app {

using protocol::ChatMessage;

// Keeps one team's chat in step with a live stream. build prepares the connection and its
// callbacks, then initAsync, started from the event loop, learns the author's profile and the
// server's unread count before it opens the stream. Every later change copies the current
// ChatState, alters the copy and hands it to setState. A message being sent goes into the unsent
// list first and into the stream only if that is open; opened writes the whole list again, and
// received removes an entry when its echo comes in.
const Family<ChatProvider, protocol::Uuid> chatProvider(
    QStringLiteral("chatProvider"),
    [](const QString &name, const protocol::Uuid &teamId) {
        return std::make_unique<ChatProvider>(name, [teamId] { return std::make_unique<ChatNotifier>(teamId); }, true);
    },
    true);

QStringList ChatState::unsentTexts() const
{
    QStringList texts;
    for (const ChatMessage &message : unsent)
        texts << message.content;
    return texts;
}

ChatState ChatNotifier::build()
{
    ProviderContainer &container = ref().container();
    protocol::Clock &clock = *ref().read(clockProvider);
    // Set once per build and not moved by a reconnect, so a message sent during a break and
    // delivered afterwards still counts as unread.
    m_liveThreshold = clock.currentTime();
    // The keep-alive of the chat is a message without content, which the server neither stores
    // nor relays.
    ChatMessage keepAlive{.teamId = m_teamId, .content = QString(), .sentAt = m_liveThreshold};
    m_connection = std::make_unique<StreamConnection<ChatMessage, ChatMessage>>(clock, QStringLiteral("ChatNotifier error"),
                                                                               std::move(keepAlive));
    m_connection->setConnect([this, &container](protocol::Stream<ChatMessage> out) -> protocol::Stream<ChatMessage> {
        try {
            return container.read(liveStreamEndpointsProvider).chat(std::move(out), m_teamId);
        } catch (...) {
            protocol::StreamController<ChatMessage> refused;   // a failure like any other: reconnect
            refused.fail(std::current_exception());
            return refused.stream();
        }
    });
    m_connection->setOnItem([this](const ChatMessage &message) { received(message); });
    m_connection->setOnEnded([this](const std::exception_ptr &error) { streamEnded(error); });
    m_connection->setOnOpened([this] { opened(); });
    ref().onDispose([this] { m_connection->dispose(); });
    // Started from the event loop: the state it changes exists only once build has returned.
    QTimer::singleShot(0, [this, alive = m_alive.token()] {
        // The timer has no context object that would cancel it along with the notifier, so the
        // token is tested before this is touched.
        if (!alive.expired())
            initAsync(alive);
    });
    return {};
}

QCoro::Task<> ChatNotifier::initAsync(common::LifetimeToken alive)
{
    ProviderContainer &container = ref().container();
    const protocol::Uuid teamId = m_teamId;
    try {
        const std::optional<protocol::AuthorProfile> profile = co_await futureOf(container, authorProfileProvider);
        // The notifier may have been destroyed during any co_await, so the token is tested after
        // each one, before a member or the state is used.
        if (alive.expired())
            co_return;
        if (profile)
            m_ownProfileId = profile->id;
        protocol::Client *server = container.read(clientProvider);
        const qint64 unread = co_await server->chat.getUnreadCount(teamId);
        if (alive.expired())
            co_return;
        // If the server answers 5 but markRead ran during the wait, the badge stays at 0 instead
        // of jumping back to 5.
        if (!m_readMeanwhile) {
            ChatState seeded = state();
            seeded.unreadCount = unread;
            setState(std::move(seeded));
        }
    } catch (const std::exception &error) {
        if (alive.expired())
            co_return;
        qDebug().noquote() << QStringLiteral("ChatNotifier: failed to seed unread count: ") + QString::fromUtf8(error.what());
    }
    // Reached after a caught failure as well: a missing unread count does not keep the chat from
    // opening.
    m_connection->resetAttempts();
    m_connection->open();
}

void ChatNotifier::received(const ChatMessage &message)
{
    ChatState next = state();
    next.connected = true;
    next.error.reset();
    // A message delivered a second time, for example after a reconnect, is already in m_seen: it
    // is neither listed nor counted again, and only the connection flags change.
    if (m_seen.insert(message.id.toString()).second) {
        const bool live = m_liveThreshold < message.sentAt;
        const bool own = m_ownProfileId && message.authorId == *m_ownProfileId;
        next.messages.push_back(message);
        if (live && !own)
            ++next.unreadCount;
        // The echo of one of the author's own messages: it has arrived. A server that keeps no
        // clientId is matched by the text.
        if (own) {
            // The first match goes, and only that one. With two drafts reading "ok" and echoes
            // without clientId, the first echo removes the older draft and the second echo the
            // other.
            const auto sent = std::ranges::find_if(next.unsent, [&](const ChatMessage &draft) {
                return message.clientId ? draft.clientId == message.clientId : draft.content == message.content;
            });
            if (sent != next.unsent.end())
                next.unsent.erase(sent);
        }
    }
    setState(std::move(next));
}

void ChatNotifier::opened()
{
    // An open stream is a connected chat, whether or not anyone has written yet.
    ChatState next = state();
    next.connected = true;
    setState(std::move(next));
    sendUnsent();
}

void ChatNotifier::streamEnded(const std::exception_ptr &error)
{
    ChatState next = state();
    next.connected = false;
    // A null pointer means the stream ended without a failure, and an earlier error text is then
    // cleared.
    next.error = error ? std::optional(streamErrorText(error)) : std::nullopt;
    setState(std::move(next));
}

void ChatNotifier::send(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Kept until its echo arrives: written into a stream that is gone, or dies on the way, it
    // would be lost without a word. The panel shows it as not sent yet.
    ProviderContainer &container = ref().container();
    ChatMessage draft{.teamId = m_teamId, .authorId = m_ownProfileId, .content = trimmed,
                      .sentAt = container.read(clockProvider)->currentTime(), .clientId = protocol::Uuid::random()};
    ChatState next = state();
    // Listed before it is written to the stream, so received finds the draft however soon the echo
    // comes.
    next.unsent.push_back(draft);
    setState(std::move(next));
    if (streamOpen())
        m_connection->send(draft);
}

void ChatNotifier::sendUnsent()
{
    if (!streamOpen())
        return;
    for (const ChatMessage &draft : state().unsent)
        m_connection->send(draft);
}

void ChatNotifier::markRead()
{
    m_readMeanwhile = true;
    ChatState next = state();
    next.unreadCount = 0;
    setState(std::move(next));
    protocol::Client *server = ref().read(clientProvider);
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine frame, while captures would die with the lambda object at the end of this
    // statement. It uses no member of the notifier, so it can finish after the notifier is gone.
    [](protocol::Client *server, protocol::Uuid teamId) -> QCoro::Task<> {
        try {
            co_await server->chat.markRead(teamId);
        } catch (const std::exception &error) {
            qDebug().noquote() << QStringLiteral("ChatNotifier: markRead failed: ") + QString::fromUtf8(error.what());
        }
    }(server, m_teamId);
}

} // namespace brevadine::app
