// server/backup/cloud_http.cpp
#include "server/backup/cloud_http.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace brevadine::server {

CloudHttp::CloudHttp(const CloudOptions &options) : m_limit(options.requestLimit), m_maxReplyBytes(options.maxReplyBytes)
{
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QCoro::Task<CloudReply> CloudHttp::send(CloudRequest request)
{
    QNetworkRequest sent(request.url);
    sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    sent.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (!request.bearer.isEmpty())
        sent.setRawHeader("Authorization", "Bearer " + request.bearer.toUtf8());
    const bool hasBody = request.verb != "GET" && request.verb != "DELETE";
    if (hasBody)
        sent.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    QNetworkReply *reply = hasBody ? m_network.sendCustomRequest(sent, request.verb, request.body)
                                   : m_network.sendCustomRequest(sent, request.verb);

    struct Progress
    {
        QByteArray body;
        bool timedOut = false;
        bool tooLarge = false;
    };
    auto progress = std::make_shared<Progress>();
    const qint64 maxBytes = m_maxReplyBytes;
    auto take = [reply, progress, maxBytes] {
        if (progress->body.size() + reply->bytesAvailable() > maxBytes) {
            progress->tooLarge = true;
            reply->abort();
            return;
        }
        progress->body += reply->readAll();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    QObject::connect(&limitTimer, &QTimer::timeout, reply, [reply, progress] {
        progress->timedOut = true;
        reply->abort();
    });
    limitTimer.start(m_limit);
    if (reply->isRunning())
        co_await qCoro(reply, &QNetworkReply::finished);
    limitTimer.stop();
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });
    if (!progress->tooLarge && !progress->timedOut)
        take();
    const QString host = request.url.host();
    if (progress->timedOut)
        throw CloudFailure(QStringLiteral("The storage provider at %1 did not answer in time").arg(host));
    if (progress->tooLarge)
        throw CloudFailure(QStringLiteral("The storage provider at %1 answered with more than was asked for").arg(host));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw CloudFailure(QStringLiteral("Cannot reach the storage provider at %1").arg(host));
    co_return CloudReply{status.toInt(), progress->body};
}

} // namespace brevadine::server
