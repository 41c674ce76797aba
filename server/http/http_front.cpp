// server/http/http_front.cpp
#include "server/http/http_front.h"

#include "common/json_text.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaObject>

#include <utility>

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

HttpFront::HttpFront(qsizetype maxBodyBytes, int maxJsonDepth, CallHandler handler, BatchRunner batch, QObject *parent)
    : QAbstractHttpServer(parent), m_maxBodyBytes(maxBodyBytes), m_maxJsonDepth(maxJsonDepth),
      m_handler(std::move(handler)), m_batch(std::move(batch))
{
}

CallAnswer HttpFront::answer(const QHttpServerRequest &request) const
{
    std::variant<CallRequest, CallAnswer> call = check(request);
    if (const CallRequest *checked = std::get_if<CallRequest>(&call))
        return m_handler(*checked);
    return std::get<CallAnswer>(std::move(call));
}

std::variant<CallRequest, CallAnswer> HttpFront::check(const QHttpServerRequest &request) const
{
    const QString path = request.url().path();
    const QString endpoint = path.mid(1);
    if (!path.startsWith(u'/') || endpoint.isEmpty() || endpoint.contains(u'/'))
        return CallAnswer{404, {}};
    if (request.method() != QHttpServerRequest::Method::Post)
        return CallAnswer{405, {}};
    const QByteArray &body = request.body();
    if (body.size() > m_maxBodyBytes || headerValue(request, "content-length").toLongLong() > m_maxBodyBytes)
        return CallAnswer{413, QStringLiteral("The request body is larger than %1 bytes").arg(m_maxBodyBytes).toUtf8()};

    protocol::Json arguments;
    try {
        arguments = common::parseJson(body, m_maxJsonDepth);
    } catch (const common::JsonTextError &error) {
        return CallAnswer{400, QByteArray("The body is not readable JSON: ") + error.what()};
    }
    if (!arguments.is_object())
        return CallAnswer{400, "The body must be a JSON object"};
    const auto method = arguments.find("method");
    if (method == arguments.end() || !method->is_string())
        return CallAnswer{400, "The body must name its \"method\""};
    return CallRequest{endpoint, protocol::toQString(*method), std::move(arguments),
                       QString::fromUtf8(headerValue(request, "authorization"))};
}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Qt hands an upgrade over to the WebSocket side only when this answers true and writes
    // nothing; false makes it drop the connection. Only the stream path is upgraded.
    if (headerValue(request, "upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return request.url().path() == u"/v1/websocket";
    // The batch ends when the event loop has handed over every request that had come: the
    // calls then share one commit, and each is answered only once it is on disk.
    m_waiting.push_back(Waiting{makeResponder(request, socket), check(request)});
    if (m_waiting.size() == 1)
        QMetaObject::invokeMethod(this, &HttpFront::answerBatch, Qt::QueuedConnection);
    return true;
}

void HttpFront::answerBatch()
{
    std::vector<Waiting> batch = std::exchange(m_waiting, {});
    std::vector<CallAnswer> answers;
    answers.reserve(batch.size());
    const bool committed = m_batch([&] {
        for (Waiting &waiting : batch) {
            CallRequest *call = std::get_if<CallRequest>(&waiting.call);
            answers.push_back(call ? m_handler(*call) : std::get<CallAnswer>(waiting.call));
        }
    });
    for (size_t i = 0; i < batch.size(); ++i) {
        const CallAnswer result = committed ? answers[i] : CallAnswer{500, {}};
        // 200 carries JSON; a failure's body is a reason text or an exception's envelope.
        const QByteArray type = result.status == 200 || result.body.startsWith('{') ? "application/json"
                                                                                     : "text/plain; charset=utf-8";
        batch[i].responder.write(result.body, type, static_cast<QHttpServerResponder::StatusCode>(result.status));
    }
}

void HttpFront::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace brevadine::server
