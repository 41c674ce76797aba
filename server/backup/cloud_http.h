// server/backup/cloud_http.h: the server's requests to cloud-storage providers: their token
// addresses and their storage. One limit over each whole exchange and a cap on what is read
// back; redirects are never followed. A failure's text names the provider's status and reason,
// never a token.
#pragma once

#include "server/server_options.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace brevadine::server {

class CloudFailure : public std::runtime_error
{
public:
    explicit CloudFailure(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    [[nodiscard]] const QString &text() const { return m_text; }
private:
    QString m_text;
};

struct CloudReply
{
    int status = 0;
    QByteArray body;
};

struct CloudRequest
{
    QByteArray verb = "GET";
    QUrl url;
    QByteArray body;                           // sent unless the verb is GET or DELETE
    QByteArray contentType = "application/json";
    QString bearer;                            // an access token, or empty
};

class CloudHttp
{
public:
    explicit CloudHttp(const CloudOptions &options);
    // Any status comes back; CloudFailure when there is none (unreachable, too slow, too large).
    QCoro::Task<CloudReply> send(CloudRequest request);

private:
    QNetworkAccessManager m_network;
    std::chrono::milliseconds m_limit;
    qint64 m_maxReplyBytes;
};

} // namespace brevadine::server
