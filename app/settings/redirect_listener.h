// app/settings/redirect_listener.h: the loopback listener of the cloud-storage sign-in on
// 127.0.0.1. It answers requests that are not the provider's redirect with 404 and goes on
// waiting, drops a sender that has not finished its request within a few seconds, and ends at
// the first redirect (telling the browser what happened), at its time-out or when closed;
// however it ends, it stops listening and drops every connection, so the port is free at once.
#pragma once

#include "app/settings/redirect_request.h"
#include "protocol/clock.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <chrono>
#include <map>
#include <memory>

class QTcpSocket;

namespace brevadine::app {

class RedirectListener : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSlowSenderLimit{5};
    static constexpr int kMostConnections = 16;

    enum class Ending { Waiting, Redirected, TimedOut, Closed };

    // Listens at once; SignInError saying the port is taken when it cannot.
    RedirectListener(quint16 port, QString expectedState, protocol::Clock &clock, QObject *parent = nullptr);
    ~RedirectListener() override;

    void startTimeout(std::chrono::milliseconds limit);
    // Ends the wait as Closed, unless it ended already.
    void close();

    [[nodiscard]] Ending ending() const { return m_ending; }
    [[nodiscard]] const RedirectVerdict &verdict() const { return m_verdict; }   // once Redirected
    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }

Q_SIGNALS:
    void ended();

private:
    struct Connection
    {
        RedirectRequestReader reader;
        std::unique_ptr<protocol::ClockTimer> deadline;
    };
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status, const QByteArray &body);
    void finish(Ending ending);

    QTcpServer m_server;
    QString m_expectedState;
    protocol::Clock &m_clock;
    std::map<QTcpSocket *, Connection> m_connections;
    std::unique_ptr<protocol::ClockTimer> m_timeout;
    Ending m_ending = Ending::Waiting;
    RedirectVerdict m_verdict;
};

// A failure of the sign-in flow itself; shown as "Exception: " and its message.
class SignInError : public std::runtime_error
{
public:
    explicit SignInError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString &message() const { return m_message; }
private:
    QString m_message;
};

} // namespace brevadine::app
