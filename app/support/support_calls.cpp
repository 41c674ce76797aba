// app/support/support_calls.cpp
#include "app/support/support_calls.h"

#include "protocol/arguments.h"
#include "protocol/client/client.h"
#include "protocol/client/key_provider.h"
#include "protocol/client/server_client.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSysInfo>

#include <QCoroNetworkReply>

#include <stdexcept>

namespace brevadine::app {

using namespace protocol;

namespace {

// Sends the requests of the support and feedback dialogs. The two submissions go through the
// protocol client's typed call, while postCallBody makes its own HTTP request: it checks the
// address, asks the key provider for a header, sends with postOnce and, after a 401, refreshes and
// sends once more. postOnce only reports what came back; postCallBody judges it and either returns
// quietly or throws.
constexpr int kTransferLimitMs = 120'000;

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

struct PostAnswer
{
    int status = 0;
    QByteArray body;
    QString error;   // of the connection; empty when an answer came
};

// The network and the body are references used across a wait, so the caller must keep both until
// the task is done.
QCoro::Task<PostAnswer> postOnce(QNetworkAccessManager &network, QUrl url, const QByteArray &body, std::optional<QString> header)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (header)
        request.setRawHeader(QByteArrayLiteral("Authorization"), header->toUtf8());
    // The two minutes count time in which no bytes move, so a large file on a slow line may take
    // longer in all.
    request.setTransferTimeout(kTransferLimitMs);
    // A 3xx comes back as a plain status, so neither the body nor the Authorization header follows
    // it to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.post(request, body);
    co_await reply;
    // Without an HTTP answer the attribute is invalid and toInt gives 0, the mark of a failed
    // connection.
    PostAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), QString()};
    if (answer.status == 0)
        answer.error = reply->errorString();
    reply->deleteLater();
    co_return answer;
}

} // namespace

QString devicePlatform()
{
    return QSysInfo::prettyProductName();
}

QCoro::Task<SupportTicket> submitTicket(Client *client, QString subject, QString description)
{
    Arguments arguments{arg("subject", subject), arg("description", description), arg("platform", devicePlatform())};
    co_return co_await client->supportTicket.client().call<SupportTicket>(client->supportTicket.name(), QStringLiteral("submit"),
                                                                          std::move(arguments));
}

QCoro::Task<BugReport> submitReport(Client *client, QString title, QString description, QString type, QString appVersion)
{
    Arguments arguments{arg("title", title), arg("description", description), arg("platform", devicePlatform()), arg("type", type),
                        arg("appVersion", appVersion)};
    co_return co_await client->bugReport.client().call<BugReport>(client->bugReport.name(), QStringLiteral("submit"), std::move(arguments));
}

QCoro::Task<> postCallBody(ServerClient &client, QString endpoint, QByteArray body)
{
    const QUrl url(client.baseUrl() + endpoint);
    if (url.scheme() != u"https" && !(url.scheme() == u"http" && isLoopback(url)))
        throw std::runtime_error("the server's address is neither https nor this machine");
    QPointer<ServerClient> alive(&client);
    KeyProvider *keys = client.keyProvider();
    std::optional<QString> header;
    if (keys)
        header = co_await keys->authHeaderValue();
    QNetworkAccessManager network;
    PostAnswer answer = co_await postOnce(network, url, body, header);
    // A refused token is renewed and the call made once more, as every call of the client's.
    if (answer.status == 401 && alive && (keys = alive->keyProvider()) && keys->canRefresh()) {
        // If the refresh fails or the client has gone meanwhile, the first 401 stays in answer and
        // is thrown below. A second 401 ends the same way, as there is no loop.
        if (co_await keys->refresh(true) == RefreshOutcome::Success && alive) {
            header = co_await keys->authHeaderValue();
            answer = co_await postOnce(network, url, body, header);
        }
    }
    if (answer.status == 200)
        co_return;
    if (answer.status == 0)
        throw std::runtime_error(answer.error.toStdString());
    // At most 300 bytes of the body are quoted. A 413 with the body "too large" reads "413: too
    // large"; with an empty body it is just "413".
    const QString reason = QString::fromUtf8(answer.body.left(300)).trimmed();
    throw std::runtime_error(QStringLiteral("%1%2").arg(answer.status).arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason).toStdString());
}

} // namespace brevadine::app
