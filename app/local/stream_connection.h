// app/local/stream_connection.h: one server stream kept open for a notifier: the outgoing
// channel handed to the endpoint, the 30-second keep-alive, the listening, the reconnect with
// back-off (1, 2, 4, 8, 16, then 30 s) and the end for good. Each stream notifier owns one.
// UI thread only; timers run on the given clock, so tests drive them by hand.
#pragma once

#include "protocol/client/keep_alive.h"
#include "protocol/client/stream.h"
#include "protocol/clock.h"

#include <QDebug>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace brevadine::app {

// The wait before the reopen that follows the given number of failures in a row.
[[nodiscard]] std::chrono::seconds reconnectDelay(int attempts);
// The text of a stream's error, for the owner's diagnostic line.
[[nodiscard]] QString streamErrorText(const std::exception_ptr &error);

template<typename Out, typename In>
class StreamConnection
{
public:
    using Connect = std::function<protocol::Stream<In>(protocol::Stream<Out>)>;

    // `owner` names the notifier in its diagnostic line; `keepAlive` is the item pinged.
    StreamConnection(protocol::Clock &clock, QString owner, Out keepAlive)
        : m_clock(clock), m_owner(std::move(owner)), m_keepAlive(std::move(keepAlive)) {}
    ~StreamConnection() { dispose(); }
    StreamConnection(const StreamConnection &) = delete;
    StreamConnection &operator=(const StreamConnection &) = delete;

    // How to open the stream, what to do with each item, and, for the owner's own state, when
    // a reconnect is refused and what happens as one is armed.
    void setConnect(Connect connect) { m_connect = std::move(connect); }
    void setOnItem(std::function<void(const In &)> onItem) { m_onItem = std::move(onItem); }
    void setRefuseReconnect(std::function<bool()> refuse) { m_refuseReconnect = std::move(refuse); }
    void setOnReconnectPending(std::function<void()> pending) { m_onReconnectPending = std::move(pending); }
    // Runs at the end of every open, once the subscription is kept (presence says hello).
    void setOnOpened(std::function<void()> opened) { m_onOpened = std::move(opened); }
    // Runs each time the server has taken the stream, the first open included: nothing that
    // changed before then came on it.
    void setOnLive(std::function<void()> live) { m_onLive = std::move(live); }
    // Runs when the stream fails (with its error) or the server ends it (with none), before the
    // reconnect is armed.
    void setOnEnded(std::function<void(const std::exception_ptr &)> onEnded) { m_onEnded = std::move(onEnded); }

    // Tears down what is there, then opens anew; nothing once disposed.
    void open()
    {
        if (m_disposed)
            return;
        tearDown();
        protocol::StreamController<Out> channel;
        m_channel = channel;
        m_ping = std::make_unique<protocol::StreamKeepAlive>(channel, m_keepAlive, m_clock);
        const quint64 generation = ++m_generation;
        // A copy of its own: a stream that failed at once ends the subscription while listening.
        const protocol::Stream<In> stream = m_connect(channel.stream());
        m_subscription = stream;
        stream.whenLive([this, generation] {
            if (generation != m_generation)
                return;
            m_live = true;
            if (m_onLive)
                m_onLive();
        });
        // The subscription ends at the first error: one failure arms exactly one reconnect.
        stream.listen(
            nullptr,
            [this, generation](const In &item) {
                if (generation != m_generation)
                    return;
                m_attempts = 0;
                if (m_onItem)
                    m_onItem(item);
            },
            [this, generation](const std::exception_ptr &error) {
                if (generation != m_generation)
                    return;
                qDebug().noquote() << m_owner + QStringLiteral(": ") + streamErrorText(error);
                ended(error);
            },
            [this, generation] {
                if (generation == m_generation)
                    ended(nullptr);
            });
        if (m_onOpened && generation == m_generation)
            m_onOpened();
    }

    void scheduleReconnect()
    {
        if (m_disposed || (m_refuseReconnect && m_refuseReconnect()))
            return;
        if (m_onReconnectPending)
            m_onReconnectPending();
        m_ping.reset();
        m_reconnect.reset();
        const std::chrono::seconds delay = reconnectDelay(m_attempts);
        ++m_attempts;
        m_reconnect = m_clock.startTimer(delay, [this] { open(); });
    }

    // The end for good: nothing is opened or scheduled again, also not by a running timer.
    void dispose()
    {
        m_disposed = true;
        tearDown();
    }

    void resetAttempts() { m_attempts = 0; }
    // Writes into the current outgoing channel; nothing once it is closed.
    void send(Out item) const
    {
        if (m_channel)
            m_channel->add(std::move(item));
    }
    [[nodiscard]] bool channelOpen() const { return m_channel && !m_channel->isClosed(); }
    [[nodiscard]] bool subscribed() const { return m_subscription.has_value(); }
    // The server has taken the current subscription.
    [[nodiscard]] bool live() const { return m_live; }
    [[nodiscard]] bool reconnectPending() const { return m_reconnect != nullptr; }
    [[nodiscard]] bool disposed() const { return m_disposed; }
    [[nodiscard]] int attempts() const { return m_attempts; }

private:
    // The stream failed or the server ended it; the stream itself has ended.
    void ended(const std::exception_ptr &error)
    {
        ++m_generation;   // nothing more from this subscription
        m_subscription.reset();
        m_live = false;
        if (m_onEnded)
            m_onEnded(error);
        scheduleReconnect();
    }

    void tearDown()
    {
        ++m_generation;
        m_live = false;
        m_reconnect.reset();
        if (m_subscription)
            std::exchange(m_subscription, std::nullopt)->cancel();
        if (m_channel)
            std::exchange(m_channel, std::nullopt)->close();
        m_ping.reset();
    }

    protocol::Clock &m_clock;
    QString m_owner;
    Out m_keepAlive;
    Connect m_connect;
    std::function<void(const In &)> m_onItem;
    std::function<bool()> m_refuseReconnect;
    std::function<void()> m_onReconnectPending;
    std::function<void()> m_onOpened;
    std::function<void()> m_onLive;
    std::function<void(const std::exception_ptr &)> m_onEnded;

    std::optional<protocol::StreamController<Out>> m_channel;
    std::optional<protocol::Stream<In>> m_subscription;
    std::unique_ptr<protocol::StreamKeepAlive> m_ping;
    std::unique_ptr<protocol::ClockTimer> m_reconnect;
    quint64 m_generation = 0;   // the handlers of an older subscription do nothing
    int m_attempts = 0;
    bool m_live = false;
    bool m_disposed = false;
};

} // namespace brevadine::app
