// server/http/http_front.h: the HTTP side of the one port. A call is a POST of a JSON object to
// "/<endpoint>" whose "method" names the method; the front checks the request's shape and limits
// and hands endpoint, method, arguments, the authorisation header and the peer's address to the
// call handler, whose answer may come later (a sign-in waits for its key derivation on a worker).
// WebSocket upgrades at "/v1/websocket" are handed to the WebSocket side (newWebSocketConnection).
//
// Our own reader on the socket rather than Qt HttpServer: that one reads the whole body into
// memory before any check can run, so a limit could only be checked after the upload.
#pragma once

#include "protocol/codec.h"
#include "server/dispatch/dispatcher.h"
#include "server/http/body_discard.h"
#include "server/http/http_request_reader.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocketServer>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brevadine::server {

struct CallRequest
{
    QString endpoint;
    QString method;
    protocol::Json arguments;   // the body's object, "method" included
    QString authorization;      // empty when the request had none
    QHostAddress peer;          // whom failed sign-ins are counted against
};

class HttpFront : public QObject
{
    Q_OBJECT
public:
    using CallHandler = std::function<QCoro::Task<CallAnswer>(CallRequest request)>;
    static constexpr std::chrono::seconds kIdleLimit{60};   // a connection with no request in flight
    // What is read and dropped after a closing answer, at most, before the connection goes.
    static constexpr std::chrono::seconds kDrainLimit{2};
    static constexpr qint64 kMaxDrainedBytes = 64 * 1024 * 1024;

    HttpFront(qsizetype maxBodyBytes, int maxJsonDepth, CallHandler handler, QObject *parent = nullptr);
    ~HttpFront() override;

    // The port listened on; 0 when the address cannot be had.
    quint16 listen(const QHostAddress &address, quint16 port);
    // While held, new connections wait unaccepted in the system's queue: their callers wait for
    // the answer instead of being refused, and are served once released.
    void holdConnections(bool hold);

    // Uploaded files stored in `folder` are served by a GET of `urlPath` and their name (see
    // uploads/cover_uploads.h).
    void serveUploads(QByteArray urlPath, QString folder) { m_uploadFolders.push_back({std::move(urlPath), std::move(folder)}); }
    // Other stored files: `answer` gives the answer to a GET of a path it serves, none otherwise.
    using FileServer = std::function<std::optional<CallAnswer>(const QByteArray &path)>;
    void serveFiles(FileServer answer) { m_fileServers.push_back(std::move(answer)); }
    // The answer to a GET of an uploaded file; none for any other request.
    [[nodiscard]] std::optional<CallAnswer> fileAnswer(const HttpRequest &head) const;

    // What is refused once the head is read, before any of the body: a wrong path, verb, media
    // type or a browser's cross-origin request. None when the body is to be read.
    [[nodiscard]] std::optional<CallAnswer> refusal(const HttpRequest &head) const;
    // Who may send a call's body, asked once its head is read and before any of the body: a
    // caller without a session must not hold the event loop with a big body to read and parse.
    enum class EndpointAccess {
        Unknown,   // no method of it is served
        Session,   // every method needs a session
        Public,    // some method needs none (sign-in, registration)
    };
    // A token's session is found in the call's own transaction, as ever: the front looks only at
    // whether there is one, unless the body is to be bigger than a sign-in's. Then the token is
    // checked first (`signedIn`: whether the authorisation header names a live session), so that
    // a forged one buys no room to hold the event loop with a big body.
    struct CallGate
    {
        std::function<EndpointAccess(const QString &endpoint)> access;
        std::function<bool(const QString &authorization)> signedIn;
    };
    void setCallGate(CallGate gate) { m_gate = std::move(gate); }
    // What a caller without a token may send: any sign-in or registration fits.
    static constexpr qsizetype kBodyBytesWithoutSession = 64 * 1024;
    // The answer that refuses a call's body before it is read (404, 401, 413), none when the
    // body is to be read; lowers the reader's limit for a caller without a session (no token, or
    // a forged or expired one with a body bigger than that limit).
    [[nodiscard]] std::optional<CallAnswer> admission(const HttpRequest &head, HttpRequestReader &reader) const;

    // The call a complete request makes, or the answer that refuses it (unreadable body). Static:
    // big bodies are read on a worker, which must not reach into the front.
    [[nodiscard]] static std::variant<CallRequest, CallAnswer> callOf(const HttpRequest &request,
                                                                     const QHostAddress &peer, int maxJsonDepth);
    [[nodiscard]] int maxJsonDepth() const { return m_maxJsonDepth; }
    // A large body leaves megabytes of parsed JSON freed in the allocator, which glibc keeps from
    // the system unless asked: asked once no large body has come for kReturnMemoryAfter. One
    // return for a run of large calls (an import's), not one per call: each return costs the
    // walk of the whole heap, and the next call faults the same pages back in.
    static constexpr std::chrono::milliseconds kReturnMemoryAfter{1000};
    void returnFreedMemorySoon();

    [[nodiscard]] bool hasPendingWebSocketConnections() const { return m_webSockets.hasPendingConnections(); }
    [[nodiscard]] std::unique_ptr<QWebSocket> nextPendingWebSocketConnection();
    [[nodiscard]] qsizetype maxBodyBytes() const { return m_maxBodyBytes; }
    // A request to `target` (an endpoint's path) may be up to `maxBytes` instead.
    void limitBody(QByteArray target, qsizetype maxBytes) { m_bodyLimits.emplace_back(std::move(target), maxBytes); }
    [[nodiscard]] const HttpRequestReader::TargetLimits &bodyLimits() const { return m_bodyLimits; }
    [[nodiscard]] const CallHandler &handler() const { return m_handler; }
    void handOver(QTcpSocket *socket);   // an upgrade request, still unread, to the WebSocket side
    // Where connections go whose refused body is still coming.
    [[nodiscard]] BodyDiscard &bodyDiscard() { return m_bodyDiscard; }

signals:
    void newWebSocketConnection();

private:
    void onNewConnection();

    qsizetype m_maxBodyBytes;
    HttpRequestReader::TargetLimits m_bodyLimits;
    int m_maxJsonDepth;
    std::vector<std::pair<QByteArray, QString>> m_uploadFolders;   // URL path, folder
    std::vector<FileServer> m_fileServers;
    CallHandler m_handler;
    CallGate m_gate;
    QTcpServer m_listener;
    QWebSocketServer m_webSockets;
    BodyDiscard m_bodyDiscard;
    QTimer m_returnMemory;
};

} // namespace brevadine::server
