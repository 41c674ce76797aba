// protocol/client/call_errors.h: how server calls and method streams fail, with the texts that
// screens show. Every type derives from std::exception, so a screen catches them all at once.
#pragma once

#include "protocol/codec.h"

#include <QString>

#include <any>
#include <exception>
#include <optional>
#include <string>

namespace brevadine::protocol {

class Protocol;

// A failure with a text of its own; what() is that text in UTF-8.
class ClientError : public std::exception
{
public:
    explicit ClientError(QString text) : m_text(std::move(text)), m_utf8(m_text.toStdString()) {}
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.c_str(); }
private:
    QString m_text;
    std::string m_utf8;
};

// A refused call or opening, or a socket failure of a call (status -1).
class ServerCallException : public ClientError
{
public:
    static constexpr int kSocketFailure = -1;
    ServerCallException(QString message, int statusCode, QString body = {});
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int statusCode() const { return m_statusCode; }
    [[nodiscard]] const QString &body() const { return m_body; }   // the answer's body as the server sent it
private:
    QString m_message;
    int m_statusCode;
    QString m_body;
};

// A call made through, or still on its way in, a client that was closed: trying again would
// reach a client that is gone.
class ServerClientClosed : public ServerCallException
{
public:
    ServerClientClosed() : ServerCallException(QStringLiteral("The server client was closed"), kSocketFailure) {}
};

class ServerCallBadRequest : public ServerCallException
{
public:
    explicit ServerCallBadRequest(const QString &body = {});   // "Bad request", ": " and the body when there is one
};
class ServerCallUnauthorized : public ServerCallException
{
public:
    ServerCallUnauthorized() : ServerCallException(QStringLiteral("Unauthorized"), 401) {}
};
class ServerCallForbidden : public ServerCallException
{
public:
    ServerCallForbidden() : ServerCallException(QStringLiteral("Forbidden"), 403) {}
};
class ServerCallNotFound : public ServerCallException
{
public:
    ServerCallNotFound() : ServerCallException(QStringLiteral("Not found"), 404) {}
};
class ServerCallInternalServerError : public ServerCallException
{
public:
    ServerCallInternalServerError() : ServerCallException(QStringLiteral("Internal server error"), 500) {}
};

// The kind of an answer's status: 400, 401, 403, 404, 500 or "Unknown error, data: " and the body.
[[noreturn]] void throwServerCallFailure(int statusCode, const QString &body);

// A record the server sent as an error instead of a result (AiDisabledException, the refresh
// token failures). Its text is the record's own text form.
class ServerException : public ClientError
{
public:
    ServerException(std::any record, QString className, QString text, Json envelope,
                    std::optional<int> statusCode = std::nullopt);

    [[nodiscard]] const std::any &record() const { return m_record; }
    [[nodiscard]] const QString &className() const { return m_className; }   // as on the wire, prefix included
    [[nodiscard]] const Json &envelope() const { return m_envelope; }          // for sending it on
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; } // the HTTP status; none on streams
    template<typename T> [[nodiscard]] const T *as() const { return std::any_cast<T>(&m_record); }

    // The server exception an envelope holds, or none (not a record the registry knows as one).
    static std::optional<ServerException> fromEnvelope(const Protocol &protocol, const Json &envelope,
                                                       std::optional<int> statusCode = std::nullopt);

private:
    std::any m_record;
    QString m_className;
    Json m_envelope;
    std::optional<int> m_statusCode;
};

// A call that reached one of its two limits; its phase is "connecting" or "waiting for the answer".
class CallTimeoutError : public ClientError
{
public:
    explicit CallTimeoutError(const QString &phase);
};

// The HTTP exchange itself went wrong (not a socket failure, not a status).
class HttpProtocolError : public ClientError
{
public:
    using ClientError::ClientError;
};

// Credentials would travel in the clear to a host that is not this machine.
class InsecureTransportError : public ClientError
{
public:
    using ClientError::ClientError;
};

// What the listener of a method stream receives when the connection or the stream fails.
class StreamError : public ClientError
{
public:
    enum class Kind {
        ConnectError,     // opening the WebSocket failed
        ConnectTimeout,   // no frame within the attempt limit
        ListenError,      // reading failed, an unreadable frame, a bad-request message
        SocketClosed,
        IdleTimeout,
        ClosedWithError,  // the server closed the stream with reason "error"
        OpenTimeout,      // no open response within its limit
        ItemError,        // an item of this stream could not be read; other streams go on
        NotConnected,     // a frame posted while no WebSocket is open
    };
    explicit StreamError(Kind kind, const QString &cause = {});
    [[nodiscard]] Kind kind() const { return m_kind; }
private:
    Kind m_kind;
};

// The text of any error a stream delivered or a call threw, for notices.
QString errorText(const std::exception_ptr &error);

} // namespace brevadine::protocol
