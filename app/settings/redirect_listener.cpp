// app/settings/redirect_listener.cpp
#include "app/settings/redirect_listener.h"

#include <QTcpSocket>

namespace brevadine::app {

namespace {

// Waits on the loopback port for the one browser request that carries the sign-in's answer and
// replies to it over plain TCP sockets. Each accepted socket gets an entry in m_connections with
// its own reader and deadline; onReadable() feeds the reader, and answer() takes the entry out
// before it writes. The request that counts as the answer leaves its verdict in m_verdict and
// leads to finish(), which the time-out and close() reach as well. m_ending leaves Waiting only
// once, so ended() is emitted at most once.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return "Error";
    }
}

} // namespace

RedirectListener::RedirectListener(quint16 port, QString expectedState, protocol::Clock &clock, QObject *parent)
    : QObject(parent), m_expectedState(std::move(expectedState)), m_clock(clock)
{
    m_server.setMaxPendingConnections(kMostConnections);
    connect(&m_server, &QTcpServer::newConnection, this, &RedirectListener::onConnection);
    if (!m_server.listen(QHostAddress::LocalHost, port))
        throw SignInError(QStringLiteral("Port %1 on this computer is in use by another program, so the sign-in cannot "
                                         "receive its answer. Close that program and try again.")
                              .arg(port));
}

RedirectListener::~RedirectListener()
{
    m_timeout.reset();
    for (auto &[socket, connection] : m_connections) {
        connection.deadline.reset();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void RedirectListener::startTimeout(std::chrono::milliseconds limit)
{
    m_timeout = m_clock.startTimer(limit, [this] { finish(Ending::TimedOut); });
}

void RedirectListener::close()
{
    finish(Ending::Closed);
}

void RedirectListener::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // With 16 entries held, a seventeenth socket is aborted without an entry and without a
        // reply.
        if (m_ending != Ending::Waiting || int(m_connections.size()) >= kMostConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Connection &connection = m_connections[socket];
        connection.deadline = m_clock.startTimer(kSlowSenderLimit, [this, socket] {
            // A sender that never finishes its request holds nothing up.
            if (const auto it = m_connections.find(socket); it != m_connections.end()) {
                m_connections.erase(it);
                socket->disconnect(this);
                socket->abort();
                socket->deleteLater();
            }
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_connections.erase(socket) > 0)
                socket->deleteLater();
        });
        // Bytes that arrived before the connect above have already had their readyRead, so they
        // are read here; otherwise a request sent in one piece could sit unread until its
        // deadline.
        if (socket->bytesAvailable() > 0)
            onReadable(socket);
    }
}

void RedirectListener::onReadable(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    RedirectRequestReader &reader = it->second.reader;
    switch (reader.feed(socket->read(RedirectRequestReader::kMaxHeadBytes + 4))) {
    case RedirectRequestReader::Reading::Incomplete:
        if (socket->bytesAvailable() > 0)   // read in bounded pieces: come back for the rest
            QMetaObject::invokeMethod(this, [this, socket = QPointer(socket)] {
                if (socket)
                    onReadable(socket);
            }, Qt::QueuedConnection);
        return;
    case RedirectRequestReader::Reading::Malformed:
        answer(socket, 400, QByteArrayLiteral("Bad request"));
        return;
    case RedirectRequestReader::Reading::Complete:
        break;
    }
    if (!reader.isAnswer() || m_ending != Ending::Waiting) {
        answer(socket, 404, QByteArrayLiteral("Not found"));
        return;
    }
    // Stored before finish() emits ended(), so that a receiver can read it. A refusal, such as a
    // wrong state, ends the wait as Redirected too.
    m_verdict = judgeRedirect(reader.parameters(), m_expectedState);
    answer(socket, 200, redirectPage(m_verdict));
    finish(Ending::Redirected);
}

void RedirectListener::answer(QTcpSocket *socket, int status, const QByteArray &body)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Destroys the reader and the deadline with the entry, so a caller must not use its reader
    // reference after answer().
    m_connections.erase(it);
    socket->disconnect(this);
    const QByteArray type = status == 200 ? "text/html; charset=utf-8" : "text/plain; charset=utf-8";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\nContent-Type: " + type
                  + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n"
                  + body);
    socket->flush();                // into the system's buffer now: the listener may go at once
    socket->setParent(nullptr);     // and the socket outlives it until the page is out
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The disconnect may have completed before the connect above, and its signal would then be
    // missed; this check deletes the socket in that case.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void RedirectListener::finish(Ending ending)
{
    if (m_ending != Ending::Waiting)
        return;
    m_ending = ending;
    m_timeout.reset();
    m_server.close();   // the port is free from here on
    for (auto &[socket, connection] : m_connections) {
        connection.deadline.reset();
        // Must come before abort(), which emits disconnected(): the lambda from onConnection()
        // would erase from the map this loop is walking.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_connections.clear();
    // Emitted last, so that receivers find the ending set, the server closed and no connection
    // left.
    Q_EMIT ended();
}

} // namespace brevadine::app

#include "moc_redirect_listener.cpp"
