// server/http/http_connection.h: one client connection of the HTTP front: reads requests one
// at a time, answers each in order (a call's answer may come later), keeps the connection for
// the next request, and drops it when it idles or misbehaves. While a call runs nothing more is
// read, so a client that sends ahead is held back by the socket's small read buffer.
#pragma once

#include "server/http/http_request_reader.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <qcorotask.h>

namespace brevadine::server {

class HttpFront;
struct CallAnswer;

class HttpConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    HttpConnection(QTcpSocket *socket, HttpFront &front);
    ~HttpConnection() override;

private:
    void onReadyRead();
    void process();
    void startRequest();
    // Writes the answer; a closing one drains what the client still sends for a moment (a few
    // kilobytes at most of a refused body), so that the client reads the answer instead of a
    // reset connection.
    void respond(const CallAnswer &answer, bool close);
    // After a closing answer to a request with a large body still to come: reads no more of it
    // here, and hands the connection to the front's discard once the answer is sent.
    void leaveUnread();
    void close();
    QCoro::Task<> serve(HttpRequest request);

    QTcpSocket *m_socket;
    HttpFront &m_front;
    HttpRequestReader m_reader;
    QByteArray m_pending;   // read but not yet taken by the reader
    QTimer m_idle;
    bool m_busy = false;
    bool m_draining = false;
    qint64 m_drained = 0;
    bool m_leftUnread = false;
    bool m_inTransaction = false;   // an upgrade hands the unread handshake over
};

} // namespace brevadine::server
