// server/http/http_front.cpp
#include "server/http/http_front.h"

#include "common/json_text.h"
#include "server/http/http_connection.h"
#include "server/http/web_socket_relay.h"
#include "server/uploads/cover_uploads.h"

#include <QTcpSocket>
#include <QWebSocket>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace brevadine::server {

namespace {

// Compared with the path after its query is cut off, so an upgrade to "/v1/websocket?x=1" matches
// too.
const QByteArray kStreamPath = "/v1/websocket";

QByteArray pathOf(const HttpRequest &head)
{
    // "/auth?x=1" gives "/auth". The reader accepts only targets that begin with '/', so callers
    // can take the endpoint with mid(1).
    const qsizetype query = head.target.indexOf('?');
    return query < 0 ? head.target : head.target.left(query);
}

// Only the client's own media type: a browser sends a cross-site text/plain or form POST without
// asking first, and such a body must never become a call.
bool isJsonMediaType(const QByteArray &value)
{
    // split() yields at least one part even for an empty value, so first() is valid and a missing
    // Content-Type is refused.
    const QList<QByteArray> parts = value.split(';');
    if (parts.first().trimmed().toLower() != "application/json")
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // Lower-cased before comparing, so "Application/JSON; Charset=UTF-8" passes. Parameters
        // other than a charset are ignored.
        const QByteArray parameter = parts[i].trimmed().toLower();
        if (parameter.startsWith("charset=") && parameter != "charset=utf-8" && parameter != "charset=\"utf-8\"")
            return false;
    }
    return true;
}

// The client and the application never send these; a browser sends them on every request a page
// makes. The server serves no page, so no browser request is its own.
bool isBrowserRequest(const HttpRequest &head)
{
    if (head.hasHeader("origin"))
        return true;
    // Browsers send "none" for a request the user started directly, such as a typed address, with
    // no page behind it.
    const QByteArray site = head.header("sec-fetch-site").toLower();
    return !site.isEmpty() && site != "none";
}

} // namespace

HttpFront::HttpFront(qsizetype maxBodyBytes, int maxJsonDepth, CallHandler handler, QObject *parent)
    : QObject(parent), m_maxBodyBytes(maxBodyBytes), m_maxJsonDepth(maxJsonDepth), m_handler(std::move(handler)),
      m_webSockets(QStringLiteral("brevadine-server"), QWebSocketServer::NonSecureMode),
      m_bodyDiscard(kMaxDrainedBytes, kDrainLimit)
{
    // Plain connections arrive through m_listener alone. m_webSockets is not told to listen here:
    // it gets its sockets from handOver() and signals once a handshake is done.
    connect(&m_listener, &QTcpServer::newConnection, this, &HttpFront::onNewConnection);
    connect(&m_webSockets, &QWebSocketServer::newConnection, this, &HttpFront::newWebSocketConnection);
    m_returnMemory.setSingleShot(true);
    m_returnMemory.setInterval(kReturnMemoryAfter);
#ifdef __GLIBC__
    connect(&m_returnMemory, &QTimer::timeout, this, [] { malloc_trim(0); });
#endif
}

void HttpFront::returnFreedMemorySoon()
{
    // Starting a running timer begins its interval again: calls at 0 ms and 600 ms lead to one
    // trim, at 1600 ms.
    m_returnMemory.start();
}

// Connections hold a reference to the front, so they must go in this body, while its members still
// exist.
HttpFront::~HttpFront()
{
    // Before the listener takes its sockets with it.
    qDeleteAll(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly));
}

quint16 HttpFront::listen(const QHostAddress &address, quint16 port)
{
    // With port 0 the system picks a free port, and serverPort() tells which one.
    return m_listener.listen(address, port) ? m_listener.serverPort() : 0;
}

void HttpFront::holdConnections(bool hold)
{
    // Pausing stops only the accepting: the port stays open and connections already accepted carry
    // on.
    if (hold)
        m_listener.pauseAccepting();
    else
        m_listener.resumeAccepting();
}

void HttpFront::onNewConnection()
{
    // One signal can stand for several waiting sockets, so the queue is emptied each time.
    while (QTcpSocket *socket = m_listener.nextPendingConnection())
        new HttpConnection(socket, *this);
}

void HttpFront::handOver(QTcpSocket *socket)
{
    // When the relay does not start, the socket is still this method's to drop: abort() closes it
    // without flushing, and deleteLater() keeps the object valid until control is back in the
    // event loop.
    if (QTcpSocket *inner = WebSocketRelay::start(socket, this)) {
        m_webSockets.handleConnection(inner);
        return;
    }
    socket->abort();
    socket->deleteLater();
}

std::unique_ptr<QWebSocket> HttpFront::nextPendingWebSocketConnection()
{
    // Empty when no connection is waiting; otherwise the caller owns the socket.
    return std::unique_ptr<QWebSocket>(m_webSockets.nextPendingConnection());
}

std::optional<CallAnswer> HttpFront::fileAnswer(const HttpRequest &head) const
{
    // No answer means "not a stored file", not 404, so the request can still be judged as a call.
    // Upload folders are asked first, then the file servers in the order they were added; the
    // first answer wins.
    if (head.method != "GET" && head.method != "HEAD")
        return std::nullopt;
    const QByteArray path = pathOf(head);
    for (const auto &[urlPath, folder] : m_uploadFolders)
        if (std::optional<CallAnswer> answer = storedImageAnswer(folder, urlPath, path))
            return answer;
    for (const FileServer &server : m_fileServers)
        if (std::optional<CallAnswer> answer = server(path))
            return answer;
    return std::nullopt;
}

// Needs only the head. The order of the checks picks the status: a GET of "/auth" is 405 even when
// a browser sent it.
std::optional<CallAnswer> HttpFront::refusal(const HttpRequest &head) const
{
    const QByteArray path = pathOf(head);
    if (head.header("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        if (path != kStreamPath)
            return CallAnswer{404, {}};
        if (isBrowserRequest(head))
            return CallAnswer{403, "Requests from web pages are not served"};
        return std::nullopt;
    }
    // "/auth" gives "auth"; "/" and "/a/b" name no endpoint and get 404.
    const QByteArray endpoint = path.mid(1);
    if (endpoint.isEmpty() || endpoint.contains('/'))
        return CallAnswer{404, {}};
    if (head.method != "POST")
        return CallAnswer{405, {}};
    if (isBrowserRequest(head))
        return CallAnswer{403, "Requests from web pages are not served"};
    if (!isJsonMediaType(head.header("content-type")))
        return CallAnswer{415, "A call's body must be sent as application/json"};
    return std::nullopt;
}

std::optional<CallAnswer> HttpFront::admission(const HttpRequest &head, HttpRequestReader &reader) const
{
    // Without a gate every endpoint is admitted under the limit the reader already has.
    if (!m_gate.access)
        return std::nullopt;
    const EndpointAccess access = m_gate.access(QString::fromUtf8(pathOf(head).mid(1)));
    if (access == EndpointAccess::Unknown)
        return CallAnswer{404, {}};
    if (const QByteArray authorization = head.header("authorization"); !authorization.isEmpty()) {
        // A body a sign-in could send costs no look-up here: the call's transaction identifies it.
        const std::optional<qint64> declared = reader.declaredLength();
        // With the limit at 65536 bytes, a declared 65536 passes without a look-up, while 65537 or
        // an undeclared length asks signedIn. If no signedIn is set, any token passes.
        if ((declared && *declared <= kBodyBytesWithoutSession) || !m_gate.signedIn
            || m_gate.signedIn(QString::fromUtf8(authorization)))
            return std::nullopt;
    }
    // Reached with no token, or with one that signedIn turned down.
    if (access == EndpointAccess::Session)
        return CallAnswer{401, {}};
    // A declared length over the limit fails here at once. A chunked body passes, and the reader
    // stops it when its chunks add up to more.
    if (reader.lowerLimit(kBodyBytesWithoutSession) == HttpRequestReader::State::Failed)
        return CallAnswer{reader.failure().status, reader.failure().reason};
    return std::nullopt;
}

std::variant<CallRequest, CallAnswer> HttpFront::callOf(const HttpRequest &request, const QHostAddress &peer,
                                                        int maxJsonDepth)
{
    const QByteArray &body = request.body;
    // No JSON text holds a raw NUL; a reader that stops at one would ignore what follows it.
    if (body.contains('\0'))
        return CallAnswer{400, "The body is not readable JSON: it holds a NUL byte"};
    protocol::Json arguments;
    try {
        // The depth limit comes in as a parameter because a static method has no front to ask.
        arguments = common::parseJson(body, maxJsonDepth);
    } catch (const common::JsonTextError &error) {
        return CallAnswer{400, QByteArray("The body is not readable JSON: ") + error.what()};
    }
    if (!arguments.is_object())
        return CallAnswer{400, "The body must be a JSON object"};
    const auto method = arguments.find("method");
    if (method == arguments.end() || !method->is_string())
        return CallAnswer{400, "The body must name its \"method\""};
    const QString endpoint = QString::fromUtf8(pathOf(request).mid(1));
    // `method` points into `arguments`. Braces evaluate from left to right, so the name is read
    // before the object is moved away; the fields must keep that order.
    return CallRequest{endpoint, protocol::toQString(*method), std::move(arguments),
                       QString::fromUtf8(request.header("authorization")), peer};
}

} // namespace brevadine::server
