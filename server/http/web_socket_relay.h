// server/http/web_socket_relay.h: a stream client's connection passed to the WebSocket side
// through a local socket pair, so that every frame the client sends is checked on the way in
// (ClientFrameCheck); a frame without a mask closes the connection with a protocol error.
#pragma once

#include "server/http/client_frame_check.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

namespace brevadine::server {

class WebSocketRelay : public QObject
{
    Q_OBJECT
public:
    // Takes over `client`, whose handshake is still unread, and gives the socket the WebSocket
    // side reads it from (owned by `owner` until the WebSocket side takes it); none when no
    // socket pair could be made.
    static QTcpSocket *start(QTcpSocket *client, QObject *owner);

private:
    WebSocketRelay(QTcpSocket *client, QTcpSocket *relay, QObject *parent);
    void fromClient();
    void toClient();
    void end();

    // Held as its base: the client's socket says "disconnected" from its own destructor, when it is
    // no longer a QTcpSocket, and a pointer of the derived type may not be taken to it then.
    QPointer<QAbstractSocket> m_client;
    QTcpSocket *m_relay;        // our end of the pair
    ClientFrameCheck m_check;
    QByteArray m_head;          // the handshake until its end is seen
    bool m_inFrames = false;
    bool m_ended = false;
};

} // namespace brevadine::server
