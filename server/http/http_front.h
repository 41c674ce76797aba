// server/http/http_front.h: the HTTP side of the one port. A call is a POST of a JSON object to
// "/<endpoint>" whose "method" names the method; the front checks the request's shape and limits
// and hands endpoint, method, arguments and the authorisation header to the call handler.
// WebSocket upgrades are handed over by the base class (newWebSocketConnection). Calls are
// answered in batches, once what they wrote is on disk.
#pragma once

#include "protocol/codec.h"
#include "server/dispatch/dispatcher.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>

#include <functional>
#include <variant>
#include <vector>

namespace brevadine::server {

struct CallRequest
{
    QString endpoint;
    QString method;
    protocol::Json arguments;   // the body's object, "method" included
    QString authorization;      // empty when the request had none
};

class HttpFront : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using CallHandler = std::function<CallAnswer(const CallRequest &request)>;
    // Runs the calls of one batch, the requests that came in one turn of the event loop; false
    // when they could not be committed, and then every one of them fails with 500.
    using BatchRunner = std::function<bool(const std::function<void()> &calls)>;

    HttpFront(qsizetype maxBodyBytes, int maxJsonDepth, CallHandler handler, BatchRunner batch,
              QObject *parent = nullptr);

    // The checks of one request before any handler runs; public so that tests can drive it.
    [[nodiscard]] CallAnswer answer(const QHttpServerRequest &request) const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // A request waiting for the end of its batch: the checked call, or the answer of the checks.
    struct Waiting
    {
        QHttpServerResponder responder;
        std::variant<CallRequest, CallAnswer> call;
    };

    [[nodiscard]] std::variant<CallRequest, CallAnswer> check(const QHttpServerRequest &request) const;
    void answerBatch();

    qsizetype m_maxBodyBytes;
    int m_maxJsonDepth;
    CallHandler m_handler;
    BatchRunner m_batch;
    std::vector<Waiting> m_waiting;
};

} // namespace brevadine::server
