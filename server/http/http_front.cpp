// server/http/http_front.cpp
#include "server/http/http_front.h"

#include "common/json_text.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace brevadine::server {

namespace {

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

HttpFront::HttpFront(qsizetype maxBodyBytes, int maxJsonDepth, CallHandler handler, QObject *parent)
    : QAbstractHttpServer(parent), m_maxBodyBytes(maxBodyBytes), m_maxJsonDepth(maxJsonDepth),
      m_handler(std::move(handler))
{
}

CallAnswer HttpFront::answer(const QHttpServerRequest &request) const
{
    const QString path = request.url().path();
    const QString endpoint = path.mid(1);
    if (!path.startsWith(u'/') || endpoint.isEmpty() || endpoint.contains(u'/'))
        return {404, {}};
    if (request.method() != QHttpServerRequest::Method::Post)
        return {405, {}};
    const QByteArray &body = request.body();
    if (body.size() > m_maxBodyBytes || headerValue(request, "content-length").toLongLong() > m_maxBodyBytes)
        return {413, QStringLiteral("The request body is larger than %1 bytes").arg(m_maxBodyBytes).toUtf8()};

    protocol::Json arguments;
    try {
        arguments = common::parseJson(body, m_maxJsonDepth);
    } catch (const common::JsonTextError &error) {
        return {400, QByteArray("The body is not readable JSON: ") + error.what()};
    }
    if (!arguments.is_object())
        return {400, "The body must be a JSON object"};
    const auto method = arguments.find("method");
    if (method == arguments.end() || !method->is_string())
        return {400, "The body must name its \"method\""};
    return m_handler(CallRequest{endpoint, protocol::toQString(*method), std::move(arguments),
                                 QString::fromUtf8(headerValue(request, "authorization"))});
}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Qt hands an upgrade over to the WebSocket side only when this answers true and writes
    // nothing; false makes it drop the connection. Only the stream path is upgraded.
    if (headerValue(request, "upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return request.url().path() == u"/v1/websocket";
    const CallAnswer result = answer(request);
    QHttpServerResponder responder = makeResponder(request, socket);
    // 200 carries JSON; a failure's body is a reason text or an exception's envelope.
    const QByteArray type = result.status == 200 || result.body.startsWith('{') ? "application/json"
                                                                                 : "text/plain; charset=utf-8";
    responder.write(result.body, type, static_cast<QHttpServerResponder::StatusCode>(result.status));
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace brevadine::server
