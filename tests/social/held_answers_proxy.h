// tests/social/held_answers_proxy.h: a loopback relay between a client and the local server that
// holds back the answers to chosen requests until the test lets them go, so that an older answer
// arrives after a newer one, as on a slow network.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

namespace brevadine::app::testing {

class HeldAnswersProxy
{
public:
    // `hold` is asked about each whole request (headers and body) when its answer starts.
    HeldAnswersProxy(quint16 serverPort, std::function<bool(const QByteArray &request)> hold) : m_hold(std::move(hold))
    {
        m_listener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this, serverPort] {
            while (QTcpSocket *incoming = m_listener.nextPendingConnection())
                relay(incoming, serverPort);
        });
    }
    [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort()); }
    [[nodiscard]] int holding() const
    {
        int count = 0;
        for (const auto &pipe : m_pipes)
            count += pipe->holding ? 1 : 0;
        return count;
    }
    // Lets every held answer go on; true when there was one.
    bool release()
    {
        bool any = false;
        for (const auto &pipe : m_pipes)
            if (pipe->holding) {
                pipe->holding = false;
                pipe->released = true;
                pipe->client->write(pipe->held);
                pipe->held.clear();
                any = true;
            }
        return any;
    }

private:
    struct Pipe
    {
        QTcpSocket *client;
        QTcpSocket *server;
        QByteArray request;     // the request now on this connection
        bool answerStarted = false;
        bool holding = false;
        bool released = false;
        QByteArray held;
    };

    void relay(QTcpSocket *incoming, quint16 serverPort)
    {
        auto pipe = std::make_shared<Pipe>();
        pipe->client = incoming;
        pipe->server = new QTcpSocket(incoming);
        pipe->server->connectToHost(QHostAddress::LocalHost, serverPort);
        QObject::connect(incoming, &QTcpSocket::readyRead, incoming, [pipe] {
            const QByteArray bytes = pipe->client->readAll();
            if (pipe->answerStarted) {   // the connection's next request
                pipe->request.clear();
                pipe->answerStarted = false;
                pipe->released = false;
            }
            pipe->request += bytes;
            pipe->server->write(bytes);
        });
        QObject::connect(pipe->server, &QTcpSocket::readyRead, incoming, [this, pipe] {
            const QByteArray bytes = pipe->server->readAll();
            if (!pipe->answerStarted) {
                pipe->answerStarted = true;
                pipe->holding = !pipe->released && m_hold(pipe->request);
            }
            if (pipe->holding)
                pipe->held += bytes;
            else
                pipe->client->write(bytes);
        });
        QObject::connect(incoming, &QTcpSocket::disconnected, incoming, [pipe] { pipe->server->disconnectFromHost(); });
        QObject::connect(pipe->server, &QTcpSocket::disconnected, incoming, [pipe] {
            if (!pipe->holding)
                pipe->client->disconnectFromHost();
        });
        m_pipes.push_back(pipe);
    }

    QTcpServer m_listener;
    std::function<bool(const QByteArray &)> m_hold;
    std::vector<std::shared_ptr<Pipe>> m_pipes;
};

} // namespace brevadine::app::testing
