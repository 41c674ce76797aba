// server/http/http_front.h: the HTTP side of the one port. A call is a POST of a JSON object to
// "/<endpoint>" whose "method" names the method; the front checks the request's shape and limits
// and hands endpoint, method, arguments and the authorisation header to the call handler.
// WebSocket upgrades are handed over by the base class (newWebSocketConnection).
#pragma once

#include "protocol/codec.h"
#include "server/dispatch/dispatcher.h"

#include <QAbstractHttpServer>

#include <functional>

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

    HttpFront(qsizetype maxBodyBytes, int maxJsonDepth, CallHandler handler, QObject *parent = nullptr);

    // The checks of one request before any handler runs; public so that tests can drive it.
    [[nodiscard]] CallAnswer answer(const QHttpServerRequest &request) const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    qsizetype m_maxBodyBytes;
    int m_maxJsonDepth;
    CallHandler m_handler;
};

} // namespace brevadine::server
