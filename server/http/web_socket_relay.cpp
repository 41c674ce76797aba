// server/http/web_socket_relay.cpp
#include "server/http/web_socket_relay.h"

#include <sys/socket.h>
#include <unistd.h>

namespace brevadine::server {

namespace {

// A close frame with status 1002, protocol error; a server's frames are not masked.
const QByteArray kProtocolErrorClose("\x88\x02\x03\xea", 4);

} // namespace

// Makes a local socket pair, keeps one end to pump bytes and returns the other, so the WebSocket
// side reads checked bytes from an ordinary socket. The relay is a child of `owner` and deletes
// itself in end().
QTcpSocket *WebSocketRelay::start(QTcpSocket *client, QObject *owner)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return nullptr;
    auto *relay = new QTcpSocket;
    auto *inner = new QTcpSocket(owner);
    if (!relay->setSocketDescriptor(pair[0]) || !inner->setSocketDescriptor(pair[1])) {
        delete relay;
        delete inner;
        ::close(pair[0]);
        ::close(pair[1]);
        return nullptr;
    }
    new WebSocketRelay(client, relay, owner);
    return inner;
}

WebSocketRelay::WebSocketRelay(QTcpSocket *client, QTcpSocket *relay, QObject *parent)
    : QObject(parent), m_client(client), m_relay(relay)
{
    m_relay->setParent(this);
    connect(m_client, &QAbstractSocket::readyRead, this, &WebSocketRelay::fromClient);
    connect(m_client, &QAbstractSocket::disconnected, this, &WebSocketRelay::end);
    connect(m_relay, &QTcpSocket::readyRead, this, &WebSocketRelay::toClient);
    connect(m_relay, &QTcpSocket::disconnected, this, &WebSocketRelay::end);
    fromClient();   // the handshake is in the client's buffer already
}

void WebSocketRelay::fromClient()
{
    if (m_ended || !m_client)
        return;
    QByteArray bytes = m_client->readAll();
    if (!m_inFrames) {
        // Frames start after the handshake's blank line.
        m_head += bytes;
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            m_relay->write(bytes);
            // Three bytes are enough to recognise a blank line split between two reads.
            m_head = m_head.right(3);
            return;
        }
        m_inFrames = true;
        // Counts how much of this read still belongs to the handshake. With "\r\n\r" kept and
        // "\nXY" arriving, m_head has 6 bytes and end is 0, so 3 - (6 - 0 - 4) = 1: "\n" is passed
        // on and "XY" goes to the frame check.
        const qsizetype frames = bytes.size() - (m_head.size() - end - 4);
        m_relay->write(bytes.left(frames));
        bytes = bytes.mid(frames);
        m_head.clear();
    }
    if (!m_check.feed(bytes)) {
        m_client->write(kProtocolErrorClose);
        m_client->disconnectFromHost();
        end();
        return;
    }
    m_relay->write(bytes);
}

void WebSocketRelay::toClient()
{
    if (m_client && !m_ended)
        m_client->write(m_relay->readAll());
}

void WebSocketRelay::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_client) {
        // After a protocol error the client is already closing, so nothing is written behind the
        // close frame.
        if (m_client->state() == QAbstractSocket::ConnectedState)
            m_client->write(m_relay->readAll());   // what the WebSocket side said last
        m_client->disconnectFromHost();
        // A socket with nothing left to send disconnects at once, before this connection exists;
        // the state check below then schedules the deletion.
        connect(m_client, &QAbstractSocket::disconnected, m_client, &QObject::deleteLater);
        if (m_client->state() == QAbstractSocket::UnconnectedState)
            m_client->deleteLater();
    }
    m_relay->disconnectFromHost();   // the WebSocket side sees its connection drop
    // Deferred, because end() can run inside a signal of m_relay, which is a child of this object.
    deleteLater();
}

} // namespace brevadine::server
