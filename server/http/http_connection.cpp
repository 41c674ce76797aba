// server/http/http_connection.cpp
#include "server/http/http_connection.h"

#include "server/http/http_front.h"

#include "common/available_bytes.h"

#include <memory>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace brevadine::server {

namespace {

// Bodies above this are read on a worker: reading a few megabytes of JSON would hold every
// other client for as long.
constexpr qsizetype kReadOnWorkerAbove = 64 * 1024;
// A refused request with more than this still to come is left unread: reading megabytes only to
// throw them away would hold every other client for as long.
constexpr qint64 kMaxBodyDrained = 64 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 409: return "Conflict";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 507: return "Insufficient Storage";
    default: return "Status";
    }
}

bool isUpgrade(const HttpRequest &head)
{
    return head.header("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, HttpFront &front)
    : QObject(&front), m_socket(socket), m_front(front), m_reader(front.maxBodyBytes(), front.bodyLimits())
{
    // Twice the head's limit, so that an oversized head is seen and refused rather than stalled.
    m_socket->setReadBufferSize(2 * HttpRequestReader::kMaxHeaderBytes);
    // An answer is written whole at once: the last piece of a long one never waits for the
    // client's delayed acknowledgement.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_idle.setSingleShot(true);
    m_idle.setInterval(HttpFront::kIdleLimit);
    connect(&m_idle, &QTimer::timeout, this, &HttpConnection::close);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    startRequest();
    onReadyRead();
}

HttpConnection::~HttpConnection()
{
    if (m_socket)
        m_socket->deleteLater();
}

void HttpConnection::startRequest()
{
    m_reader.reset();
    m_idle.start();
    // The handshake of an upgrade must reach the WebSocket side unread; a request that starts
    // behind another in the same read has no such chance and is never upgraded.
    m_inTransaction = m_pending.isEmpty();
    if (m_inTransaction)
        m_socket->startTransaction();
}

void HttpConnection::onReadyRead()
{
    if (m_leftUnread)
        return;
    if (m_draining) {
        m_drained += m_socket->skip(m_socket->bytesAvailable());
        if (m_drained > HttpFront::kMaxDrainedBytes)
            m_socket->abort();
        return;
    }
    if (m_busy)
        return;
    m_pending += common::readAvailable(*m_socket);
    process();
}

void HttpConnection::process()
{
    while (!m_busy && !m_draining) {
        const HttpRequestReader::State before = m_reader.state();
        const HttpRequestReader::State state = m_reader.feed(m_pending);
        if (state == HttpRequestReader::State::Failed) {
            const HttpRequestReader::Failure &failure = m_reader.failure();
            respond(CallAnswer{failure.status, failure.reason}, true);
            return;
        }
        if (state == HttpRequestReader::State::Head && before == HttpRequestReader::State::Reading) {
            const HttpRequest &head = m_reader.request();
            if (std::optional<CallAnswer> file = m_front.fileAnswer(head)) {
                respond(*file, true);
                return;
            }
            if (std::optional<CallAnswer> refused = m_front.refusal(head)) {
                respond(*refused, true);
                return;
            }
            if (isUpgrade(head)) {
                if (!m_inTransaction) {
                    respond(CallAnswer{400, "An upgrade must be the connection's next request"}, true);
                    return;
                }
                m_socket->rollbackTransaction();
                m_socket->disconnect(this);
                m_socket->setReadBufferSize(0);
                QTcpSocket *socket = m_socket;
                m_socket = nullptr;
                m_front.handOver(socket);
                deleteLater();
                return;
            }
            if (m_inTransaction) {
                m_socket->commitTransaction();
                m_inTransaction = false;
            }
            if (std::optional<CallAnswer> refused = m_front.admission(head, m_reader)) {
                respond(*refused, true);
                return;
            }
            if (head.header("expect").compare("100-continue", Qt::CaseInsensitive) == 0)
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            continue;   // read what there is of the body
        }
        if (state == HttpRequestReader::State::Complete) {
            m_busy = true;
            m_idle.stop();
            serve(m_reader.request());
            return;
        }
        if (state == before || m_pending.isEmpty())
            return;   // wants more bytes
    }
}

QCoro::Task<> HttpConnection::serve(HttpRequest request)
{
    QPointer self(this);
    QPointer front(&m_front);   // may outlive this connection, closed during the call
    const QHostAddress peer = m_socket->peerAddress();
    std::variant<CallRequest, CallAnswer> call;
    if (request.body.size() > kReadOnWorkerAbove) {
        const int depth = m_front.maxJsonDepth();
        // Handed back by pointer: a future gives out copies of its result, and a copy of an
        // upload's parsed body costs as much as its parse.
        using Read = std::shared_ptr<std::variant<CallRequest, CallAnswer>>;
        QFuture<Read> read = QtConcurrent::run([request, peer, depth] {
            return std::make_shared<std::variant<CallRequest, CallAnswer>>(HttpFront::callOf(request, peer, depth));
        });
        call = std::move(*co_await read);
        if (!self || !m_socket)
            co_return;
    } else {
        call = HttpFront::callOf(request, peer, m_front.maxJsonDepth());
    }
    CallAnswer answer;
    if (CallAnswer *refused = std::get_if<CallAnswer>(&call)) {
        answer = std::move(*refused);
    } else {
        try {
            answer = co_await m_front.handler()(std::move(std::get<CallRequest>(call)));
        } catch (const std::exception &) {
            answer = CallAnswer{500, {}};
        }
    }
    if (request.body.size() > kReadOnWorkerAbove && front)
        front->returnFreedMemorySoon();   // once the call's objects are gone
    if (!self || !m_socket)
        co_return;
    m_busy = false;
    respond(answer, !request.keepAlive);
    if (!request.keepAlive)
        co_return;
    startRequest();
    m_pending += common::readAvailable(*m_socket);
    process();
}

void HttpConnection::respond(const CallAnswer &answer, bool closing)
{
    // 200 carries JSON; a failure's body is a reason text or an exception's envelope.
    QByteArray type = answer.contentType;
    if (type.isEmpty())
        type = answer.status == 200 || answer.body.startsWith('{') ? "application/json" : "text/plain; charset=utf-8";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n"
        + "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\n"
        // Served as the type given, never as what a browser might guess from the bytes: an
        // uploaded picture can never be taken for a page.
        + "X-Content-Type-Options: nosniff\r\n";
    if (closing)
        head += "Connection: close\r\n";
    head += "\r\n";
    // Two writes, not one joined text: the socket keeps a long body (a draft's tree of several
    // megabytes) as the shared array it is, where joining would copy it on the event loop.
    m_socket->write(head);
    m_socket->write(answer.body);
    m_socket->flush();   // now, not in the event loop's next turn
    if (!closing)
        return;
    if (m_inTransaction)
        m_socket->commitTransaction();
    m_inTransaction = false;
    m_pending.clear();
    m_idle.stop();
    QTimer::singleShot(HttpFront::kDrainLimit, this, &HttpConnection::close);
    if (m_reader.unreadBodyBytes() > kMaxBodyDrained) {
        leaveUnread();
        return;
    }
    m_draining = true;
    onReadyRead();
}

void HttpConnection::leaveUnread()
{
    m_leftUnread = true;
    m_socket->setReadBufferSize(1);   // what the socket already holds stays; nothing more is read
    // Once the answer is all with the system, the rest of the body is read off the event loop;
    // closed here it would reset the connection, and a client still sending could lose the answer.
    const auto handOver = [this] {
        if (!m_socket || m_socket->bytesToWrite() > 0)
            return;
        m_front.bodyDiscard().take(m_socket->socketDescriptor());
        close();
    };
    connect(m_socket, &QTcpSocket::bytesWritten, this, handOver);
    handOver();
}

void HttpConnection::close()
{
    if (!m_socket)
        return;
    if (m_leftUnread) {
        m_socket->abort();   // the client had its time to read the answer
        deleteLater();
        return;
    }
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}

} // namespace brevadine::server
