// protocol/client/http_transport.cpp
#include "protocol/client/http_transport.h"

#include "protocol/client/http_answer_reader.h"

#include "common/available_bytes.h"

#include <QMetaObject>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace brevadine::protocol {
namespace {

bool isTls(const QUrl &url)
{
    return url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
}

// Gives the port that is really used, so that URLs with and without an explicit default port
// compare equal: https with no port and https with port 443 both give 443 and share connections.
quint16 portOf(const QUrl &url)
{
    return quint16(url.port(isTls(url) ? 443 : 80));
}

bool sameServer(const QUrl &a, const QUrl &b)
{
    // The scheme counts as well as host and port: a TLS connection cannot carry a plain call even
    // when both name the same port.
    return isTls(a) == isTls(b) && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

QByteArray requestBytes(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &body)
{
    // Fully encoded, the path is plain ASCII (a space is %20), so toLatin1() loses nothing.
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without its brackets, and the Host header needs them to tell the
    // address from the port: ::1 on port 8080 becomes [::1]:8080.
    if (host.contains(':'))
        host = '[' + host + ']';
    // port() is -1 when the URL names none. The default port is left out even when the URL spells
    // it out.
    if (url.port() != -1 && url.port() != (isTls(url) ? 443 : 80))
        host += ':' + QByteArray::number(url.port());

    QByteArray request;
    request.reserve(256 + body.size());
    request += "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : headers)
        request += name + ": " + value + "\r\n";
    // The length counts the body's bytes, and the second line break ends the headers. An empty
    // body still sends "Content-Length: 0".
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    request += body;
    return request;
}

} // namespace

// One kept-alive connection, carrying one exchange at a time.
class HttpTransport::Connection : public QObject
{
public:
    Connection(HttpTransport *transport, const QUrl &url);
    // The socket is a child and outlives this destructor's body, so its signals are cut here,
    // while the object is still whole.
    ~Connection() override { m_socket->disconnect(this); }

    [[nodiscard]] bool serves(const QUrl &url) const { return sameServer(m_url, url); }
    // Between two exchanges. A closed connection is not idle either, so dispatch() cannot pick one
    // that is on its way out.
    [[nodiscard]] bool isIdle() const { return !m_busy && !m_closed; }
    [[nodiscard]] bool carries(const HttpReply *reply) const { return m_busy && m_reply == reply; }

    void start(HttpReply *reply);
    // Closes the socket with no further word to anyone.
    void shut();

private:
    void send();
    void tellSent();
    void onReadable();
    void onClosed();
    void complete();
    void fail(bool belowHttp, const QString &errorString);

    HttpTransport *m_transport;
    QUrl m_url;
    QTcpSocket *m_socket;   // a child; a QSslSocket for https
    // Null once the caller has deleted the reply. An exchange already on the wire then runs on,
    // and its outcome is told to nobody.
    QPointer<HttpReply> m_reply;
    HttpAnswerReader m_reader;
    bool m_busy = false;
    bool m_ready = false;     // connected, and through the TLS handshake for https
    // Set by shut() and onClosed(); whichever comes first keeps the later close signals from
    // acting again.
    bool m_closed = false;
    bool m_answered = false;  // has carried an answer: a close before the next one's first byte may be the server's idle limit
    bool m_sentTold = false;
    bool m_headersTold = false;
};

HttpTransport::Connection::Connection(HttpTransport *transport, const QUrl &url)
    : QObject(transport), m_transport(transport), m_url(url),
      m_socket(isTls(url) ? new QSslSocket(this) : new QTcpSocket(this))
{
    const auto ready = [this] {
        m_ready = true;
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);   // the request goes out in one write
        if (m_busy)
            send();
    };
    // A QSslSocket emits connected() before its handshake, so for https the connection counts as
    // ready only at encrypted().
    if (auto *tls = qobject_cast<QSslSocket *>(m_socket))
        connect(tls, &QSslSocket::encrypted, this, ready);
    else
        connect(m_socket, &QTcpSocket::connected, this, ready);
    // bytesWritten() comes for each piece that leaves; the request has gone when the buffer is
    // empty. tellSent() drops repeats.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_socket->bytesToWrite() == 0)
            tellSent();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &Connection::onReadable);
    // One failure may raise both errorOccurred() and disconnected(). Both lead to onClosed(),
    // which acts on the first.
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Connection::onClosed);
    connect(m_socket, &QTcpSocket::disconnected, this, &Connection::onClosed);
}

void HttpTransport::Connection::start(HttpReply *reply)
{
    m_reply = reply;
    m_busy = true;
    // The reader still holds the previous answer on a reused connection and would report it as
    // this one's.
    m_reader.reset();
    m_sentTold = false;
    m_headersTold = false;
    // A kept connection sends at once, while a new one connects first and sends from the ready
    // handler in the constructor.
    if (m_ready) {
        send();
    } else if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        if (auto *tls = qobject_cast<QSslSocket *>(m_socket))
            tls->connectToHostEncrypted(m_url.host(), portOf(m_url));
        else
            m_socket->connectToHost(m_url.host(), portOf(m_url));
    }
}

void HttpTransport::Connection::shut()
{
    m_closed = true;
    m_busy = false;
    // Cut before abort(), which emits disconnected() at once and would otherwise run onClosed() in
    // the middle of this.
    m_socket->disconnect(this);
    m_socket->abort();
    // Not a plain delete: shut() is reached from this connection's own slots, and complete() still
    // reads m_reader afterwards.
    deleteLater();
}

void HttpTransport::Connection::send()
{
    if (!m_reply)
        return;
    m_socket->write(m_reply->m_request);
    m_socket->flush();   // now, not in the event loop's next turn
}

void HttpTransport::Connection::tellSent()
{
    if (!m_busy || m_sentTold)
        return;
    m_sentTold = true;
    if (m_reply)
        emit m_reply->requestSent();
}

void HttpTransport::Connection::onReadable()
{
    m_reader.feed(common::readAvailable(*m_socket));
    // drop() shuts the connection, so unasked bytes can never be taken for the start of the next
    // answer.
    if (!m_busy) {
        if (!m_closed)   // an idle connection that speaks: the server is off the protocol
            m_transport->drop(this);
        return;
    }
    if (m_reader.isMalformed())
        return fail(false, QStringLiteral("The server's answer is not HTTP"));
    // The reply hears requestSent() before headersReceived(), even when the answer overtakes
    // bytesWritten(). m_busy is checked again after each signal because a handler may call
    // abort(), which shuts this connection.
    if (m_reader.hasHeaders() && !m_headersTold) {
        tellSent();    // an answer is proof that the request went
        m_headersTold = true;
        if (m_busy && m_reply)
            emit m_reply->headersReceived();
        if (!m_busy)
            return;    // aborted from a signal
    }
    if (m_reader.isComplete())
        complete();
}

void HttpTransport::Connection::onClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    if (!m_busy) {
        m_transport->drop(this);
        return;
    }
    // Bytes may still lie in the socket's buffer when the close is reported. They are read before
    // endOfInput(), since a body without a length is complete only with them.
    m_reader.feed(common::readAvailable(*m_socket));
    m_reader.endOfInput();
    if (m_reader.isComplete())
        return complete();
    // Example: the connection carried call 1, and the server closes it just as call 2 is written.
    // Not a byte of answer 2 came, so call 2 is sent once more. A first exchange, a begun answer
    // or a second such close fails instead.
    if (m_answered && !m_reader.hasStarted() && m_reply && m_reply->m_mayResend) {
        m_busy = false;
        m_transport->resend(this, m_reply);
        return;
    }
    fail(true, m_socket->errorString());
}

void HttpTransport::Connection::complete()
{
    m_answered = true;
    m_busy = false;
    // Taken out first, so the connection no longer refers to the reply when the handlers run. The
    // QPointer covers a reply deleted in between.
    const QPointer<HttpReply> reply = std::exchange(m_reply, nullptr);
    // The connection is kept or dropped before the reply is told, so a handler that posts again
    // finds the transport's books in order.
    m_transport->finished(this, !m_closed && m_reader.keepsConnection());
    if (reply)
        reply->succeed(m_reader.status(), m_reader.body());
}

void HttpTransport::Connection::fail(bool belowHttp, const QString &errorString)
{
    m_busy = false;
    const QPointer<HttpReply> reply = std::exchange(m_reply, nullptr);
    // Never kept after a failure: the rest of a broken answer could still arrive and be read as
    // the next one.
    m_transport->finished(this, false);
    if (reply)
        reply->fail(belowHttp, errorString);
}

// ---- HttpReply ----

HttpReply::HttpReply(HttpTransport *transport, QUrl url, QByteArray request)
    : QObject(transport), m_transport(transport), m_url(std::move(url)), m_request(std::move(request))
{
}

void HttpReply::abort()
{
    if (m_finished)
        return;
    // The connection is dropped before finished() goes out, so no later byte can reach a reply
    // already reported as cancelled.
    if (m_transport)
        m_transport->abort(this);
    fail(true, QStringLiteral("Operation canceled"));
}

void HttpReply::succeed(int status, QByteArray body)
{
    m_finished = true;
    m_status = status;
    m_body = std::move(body);
    // The request is needed only for a resend, which can no longer happen.
    m_request.clear();
    // Emitted last, with the state set: a handler sees the final values, and nothing here touches
    // the reply afterwards.
    emit finished();
}

void HttpReply::fail(bool socketFailed, QString errorString)
{
    if (m_finished)
        return;
    m_finished = true;
    m_socketFailed = socketFailed;
    m_errorString = std::move(errorString);
    m_request.clear();
    emit finished();
}

// ---- HttpTransport ----

HttpTransport::HttpTransport(QObject *parent) : QObject(parent) {}

HttpTransport::~HttpTransport()
{
    // The connections go before the replies, so no socket reports into a reply being destroyed.
    for (Connection *connection : std::exchange(m_connections, {}))
        delete connection;
}

HttpReply *HttpTransport::post(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers,
                               const QByteArray &body)
{
    auto *reply = new HttpReply(this, url, requestBytes(url, headers, body));
    m_waiting.emplace_back(reply);
    // From the event loop: the caller connects to the reply first, and nothing fails inside post().
    scheduleDispatch();
    return reply;
}

void HttpTransport::scheduleDispatch()
{
    // Several posts in one turn of the event loop share one queued dispatch().
    if (std::exchange(m_dispatchQueued, true))
        return;
    QMetaObject::invokeMethod(this, &HttpTransport::dispatch, Qt::QueuedConnection);
}

void HttpTransport::dispatch()
{
    // Cleared before the loop, so that a post or a finished call during this pass queues another
    // one.
    m_dispatchQueued = false;
    // Taken out first: starting a call may finish others at once, and their owners may post.
    for (const QPointer<HttpReply> &reply : std::exchange(m_waiting, {})) {
        // The caller may have deleted the reply, or aborted it after it was taken out of
        // m_waiting, where abort() no longer finds it.
        if (!reply || reply->m_finished)
            continue;
        const auto idle = std::ranges::find_if(m_connections, [&reply](const Connection *connection) {
            return connection->isIdle() && connection->serves(reply->m_url);
        });
        Connection *connection = idle == m_connections.end() ? nullptr : *idle;
        if (!connection) {
            const auto open = std::ranges::count_if(m_connections, [&reply](const Connection *candidate) {
                return candidate->serves(reply->m_url);
            });
            // With six connections open and none idle, the seventh call goes back to m_waiting in
            // its old order. finished() dispatches again when one of the six is done.
            if (open >= kConnectionsPerServer) {
                m_waiting.push_back(reply);
                continue;
            }
            connection = new Connection(this, reply->m_url);
            m_connections.push_back(connection);
        }
        connection->start(reply);
    }
}

void HttpTransport::abort(HttpReply *reply)
{
    // A reply is either still waiting or carried by a connection, so both places are searched.
    // Finding it in neither is fine.
    std::erase_if(m_waiting, [reply](const QPointer<HttpReply> &waiting) { return waiting == reply; });
    const auto carrier = std::ranges::find_if(m_connections, [reply](const Connection *connection) {
        return connection->carries(reply);
    });
    if (carrier != m_connections.end())
        drop(*carrier);
}

void HttpTransport::finished(Connection *connection, bool keep)
{
    if (!keep)
        drop(connection);
    // Kept or dropped, the connection has made room for a waiting call.
    if (!m_waiting.empty())
        scheduleDispatch();
}

void HttpTransport::resend(Connection *connection, HttpReply *reply)
{
    // Cleared before the call is queued again, so a second silent close ends in a failure and not
    // in a loop.
    reply->m_mayResend = false;
    drop(connection);
    // At the front, because this call had its turn before those that still wait.
    m_waiting.emplace_front(reply);
    scheduleDispatch();
}

void HttpTransport::drop(Connection *connection)
{
    // Out of the list first: dispatch() then neither picks the connection nor counts it against
    // the limit per server.
    std::erase(m_connections, connection);
    connection->shut();
}

} // namespace brevadine::protocol
