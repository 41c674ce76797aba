// protocol/client/call_errors.cpp
#include "protocol/client/call_errors.h"

#include "protocol/client/redaction.h"
#include "protocol/registry.h"

namespace brevadine::protocol {

// The base is built before the members, so the text is formed while message is still whole, and
// only then is it moved into m_message. Trimming touches the text alone; message() returns what
// was passed in.
ServerCallException::ServerCallException(QString message, int statusCode, QString body)
    : ClientError(QStringLiteral("ServerCallException: %1, statusCode = %2").arg(message.trimmed()).arg(statusCode))
    , m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_body(std::move(body))
{}

// With the body "no title", message() is "Bad request: no title" and text() is
// "ServerCallException: Bad request: no title, statusCode = 400"; body() stays "no title", without
// the prefix.
ServerCallBadRequest::ServerCallBadRequest(const QString &body)
    : ServerCallException(body.isEmpty() ? QStringLiteral("Bad request") : QStringLiteral("Bad request: ") + body, 400, body)
{}

// Every path throws, as [[noreturn]] demands. Only 400 and the default hand the body on; for 401,
// 403, 404 and 500 body() is empty. A status without a type of its own, such as kChangedElsewhere,
// arrives as a plain ServerCallException and has to be told by statusCode().
void throwServerCallFailure(int statusCode, const QString &body)
{
    switch (statusCode) {
    case 400: throw ServerCallBadRequest(body);
    case 401: throw ServerCallUnauthorized();
    case 403: throw ServerCallForbidden();
    case 404: throw ServerCallNotFound();
    case 500: throw ServerCallInternalServerError();
    default: throw ServerCallException(QStringLiteral("Unknown error, data: ") + body, statusCode, body);
    }
}

ServerException::ServerException(std::any record, QString className, QString text, Json envelope,
                                 std::optional<int> statusCode)
    : ClientError(std::move(text))
    , m_record(std::move(record))
    , m_className(std::move(className))
    , m_envelope(std::move(envelope))
    , m_statusCode(statusCode)
{}

std::optional<ServerException> ServerException::fromEnvelope(const Protocol &protocol, const Json &envelope,
                                                             std::optional<int> statusCode)
{
    std::any record = protocol.deserializeByClassName(envelope);
    if (!protocol.isServerException(record))
        return std::nullopt;
    const QString className = toQString(envelope.at("className"));
    // A record without a text form shows its class name. Only this text goes through
    // redactSecrets; the record and the envelope are kept as they came, so they are not meant for
    // display.
    const QString text = redactSecrets(protocol.textOfRecord(record).value_or(className));
    // The record is moved last, because its text is read from it above.
    return ServerException(std::move(record), className, text, envelope, statusCode);
}

CallTimeoutError::CallTimeoutError(const QString &phase)
    : ClientError(QStringLiteral("Server call timed out while %1").arg(phase))
{}

namespace {

QString streamErrorText(StreamError::Kind kind, const QString &cause)
{
    // There is no default case, so a compiler can warn when a new Kind has no text here. Kinds
    // that do not append the cause drop it, and StreamError does not keep it elsewhere.
    switch (kind) {
    case StreamError::Kind::ConnectError:
        return QStringLiteral("Method stream WebSocket failed to connect with error: ") + cause;
    case StreamError::Kind::ConnectTimeout: return QStringLiteral("Method stream connection attempt timed out");
    case StreamError::Kind::ListenError: return QStringLiteral("Method stream WebSocket listen error: ") + cause;
    case StreamError::Kind::SocketClosed: return QStringLiteral("Method stream WebSocket connection closed");
    case StreamError::Kind::IdleTimeout: return QStringLiteral("Method stream connection idle timeout");
    case StreamError::Kind::ClosedWithError: return QStringLiteral("Method stream connection closed with an error");
    case StreamError::Kind::OpenTimeout: return QStringLiteral("Method stream open response timed out");
    case StreamError::Kind::ItemError: return QStringLiteral("Method stream item could not be read: ") + cause;
    case StreamError::Kind::NotConnected:
        return QStringLiteral("Message posted when web socket connection is closed: ") + cause;
    }
    return cause;
}

} // namespace

StreamError::StreamError(Kind kind, const QString &cause) : ClientError(streamErrorText(kind, cause)), m_kind(kind) {}

// Rethrowing is how the type behind an exception_ptr is found. No error gives an empty text.
QString errorText(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        // ClientError has to be caught before its base std::exception, which would otherwise take
        // it and go through what() instead of the stored QString.
        std::rethrow_exception(error);
    } catch (const ClientError &failure) {
        return failure.text();
    } catch (const DecodeError &failure) {
        return failure.message();
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace brevadine::protocol
