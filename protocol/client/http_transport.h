// protocol/client/http_transport.h: the HTTP/1.1 POSTs of server calls, on connections kept open
// between calls and run on the owner's thread. Qt's network access manager does every request on
// a thread of its own, with queued signals across threads at each step and the answer's headers
// read one byte at a time: on loopback a call spent more on that than the server on the call.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <optional>
#include <utility>

namespace brevadine::protocol {

class HttpTransport;

// One exchange; it belongs to the transport, and the caller deletes it (deleteLater) once done.
class HttpReply : public QObject
{
    Q_OBJECT
public:
    // Ends the exchange at once (its connection is dropped) and finishes the reply as cancelled.
    void abort();

    [[nodiscard]] bool isFinished() const { return m_finished; }
    // The answer's status, when a whole HTTP answer came.
    [[nodiscard]] std::optional<int> status() const { return m_status; }
    [[nodiscard]] const QByteArray &body() const { return m_body; }
    // The failure was below HTTP: resolving, connecting, the socket, TLS, or abort().
    [[nodiscard]] bool socketFailed() const { return m_socketFailed; }
    [[nodiscard]] const QString &errorString() const { return m_errorString; }

signals:
    void requestSent();       // the last byte of the request went to the socket
    void headersReceived();
    void finished();

private:
    friend class HttpTransport;
    HttpReply(HttpTransport *transport, QUrl url, QByteArray request);
    void succeed(int status, QByteArray body);
    void fail(bool socketFailed, QString errorString);

    QPointer<HttpTransport> m_transport;
    QUrl m_url;
    QByteArray m_request;     // the whole request, kept for one resend on a fresh connection
    bool m_mayResend = true;
    bool m_finished = false;
    std::optional<int> m_status;
    QByteArray m_body;
    bool m_socketFailed = false;
    QString m_errorString;
};

class HttpTransport : public QObject
{
    Q_OBJECT
public:
    // At most this many connections to one server at a time, as Qt's manager and browsers do;
    // further calls wait for one of them.
    static constexpr int kConnectionsPerServer = 6;

    explicit HttpTransport(QObject *parent = nullptr);
    ~HttpTransport() override;

    // A POST of body to an http or https URL with the given headers (Host and Content-Length
    // are added). Redirects are answers like any other: nothing is followed.
    HttpReply *post(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &body);

    [[nodiscard]] int connectionCount() const { return int(m_connections.size()); }

private:
    class Connection;
    friend class HttpReply;

    void scheduleDispatch();
    void dispatch();
    void abort(HttpReply *reply);
    void finished(Connection *connection, bool keep);
    void resend(Connection *connection, HttpReply *reply);
    void drop(Connection *connection);

    std::vector<Connection *> m_connections;   // children; dropped ones go by deleteLater
    std::deque<QPointer<HttpReply>> m_waiting;
    bool m_dispatchQueued = false;
};

} // namespace brevadine::protocol
