// server/ai/model_client.cpp
#include "server/ai/model_client.h"

#include "common/json_text.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace brevadine::server {

namespace {

using common::Json;

// Speaks HTTP and JSON with the model providers. Each public request builds its body and path,
// hands them to exchange, lets requireSuccess turn down a status other than 200, and then picks
// its result out of the parsed reply. exchange alone touches the network: it waits for a turn in
// the provider's line, sends on that turn's channel, and enforces the time and size limits. What
// goes wrong with the address, the transport or the reply surfaces as a ModelFailure whose text
// can be shown to the caller.
constexpr int kMaxReplyDepth = 64;

QString seconds(std::chrono::milliseconds limit)
{
    const double value = double(limit.count()) / 1000.0;
    // Four significant digits without trailing zeros: 30,000 ms reads "30" and 2,500 ms reads
    // "2.5".
    return QString::number(value, 'g', 4);
}

Json parsed(const QByteArray &body)
{
    try {
        Json json = common::parseJson(body, kMaxReplyDepth);
        // Valid JSON that is not an object falls through to the same failure as a parse error, so
        // callers can use `find` on the result without checking its type.
        if (json.is_object())
            return json;
    } catch (const std::exception &) {
    }
    throw ModelFailure(QStringLiteral("The AI provider's answer is not JSON"));
}

QString textAt(const Json &object, const char *key)
{
    // A missing field and one of another type both give an empty text, so callers need only one
    // test.
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The reason a provider gives in its error body ({"error": {"message": ...}}), short, or nothing.
QString reasonIn(const QByteArray &body, const QString &key)
{
    QString reason;
    try {
        const Json json = common::parseJson(body, kMaxReplyDepth);
        if (json.is_object() && json.contains("error")) {
            const Json &error = json.at("error");
            reason = error.is_string() ? QString::fromStdString(error.get<std::string>()) : error.is_object() ? textAt(error, "message") : QString();
        }
    } catch (const std::exception &) {
    }
    reason = reason.simplified().left(200);
    if (!key.isEmpty())   // some providers quote the key they refused
        reason.replace(key, QStringLiteral("••••"));
    return reason;
}

// Anything but 200 fails, a redirect too: it is never followed.
void requireSuccess(int status, const QByteArray &body, const QString &key)
{
    if (status == 200)
        return;
    const QString reason = reasonIn(body, key);
    throw ModelFailure(QStringLiteral("The AI provider answered with status %1").arg(status)
                       + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

bool isPng(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // A PNG starts with the 8 signature bytes and a 4-byte chunk length, which puts the first
    // chunk's type, IHDR, at bytes 12 to 15. The size test makes sure those bytes exist. Only this
    // start is looked at; the image is not decoded.
    return bytes.size() > signature.size() + 8 && bytes.startsWith(signature) && bytes.mid(12, 4) == "IHDR";
}

} // namespace

QUrl providerRoot(const QString &baseUrl)
{
    QString text = baseUrl.trimmed();
    // The slashes go first so that "/v1/" is recognized as well. A base ending in "/proxy/v1/"
    // becomes "/proxy", and the request paths, which bring their own "/v1", are then not doubled.
    while (text.endsWith(u'/'))
        text.chop(1);
    if (text.endsWith(QLatin1String("/v1")))
        text.chop(3);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        throw ModelFailure(QStringLiteral("The AI provider's address must be an http or https address"));
    // exchange appends a path to this root and sends the key in a header, so the address may hold
    // nothing beyond scheme, host, port and path.
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        throw ModelFailure(QStringLiteral("The AI provider's address must not carry a user, a query or a fragment"));
    return url;
}

ModelClient::ModelClient(const AiOptions &options)
    : m_listLimit(options.listLimit), m_generationLimit(options.generationLimit), m_maxReplyBytes(options.maxReplyBytes),
      m_lines(options.requestsPerProvider, options.queueLimit)
{
    // One manager for each channel of the lines, in the same order, because exchange uses the
    // turn's channel as the index.
    for (int channel = 0; channel < m_lines.channels(); ++channel) {
        m_networks.push_back(std::make_unique<QNetworkAccessManager>());
        m_networks.back()->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
}

QCoro::Task<ModelClient::Reply> ModelClient::exchange(const ModelEndpoint &endpoint, const QString &path,
                                                      const QByteArray &body, std::chrono::milliseconds limit)
{
    QUrl url = providerRoot(endpoint.baseUrl);
    url.setPath(url.path() + path);
    // The line is chosen by scheme, host and port, with -1 when the address names no port. Path,
    // model and key play no part, so different authors' requests to one host wait in the same
    // line.
    const QString provider = url.scheme() + QStringLiteral("://") + url.host() + u':' + QString::number(url.port(-1));
    // Nothing of this object is touched after a wait that gave no turn: the server may be gone.
    const ProviderLines::Turn turn = co_await m_lines.waitForTurn(provider);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Without a key no Authorization header is sent at all, rather than an empty one.
    if (!endpoint.key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + endpoint.key.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkAccessManager &network = *m_networks[std::size_t(turn.channel())];
    // A null body, as listModels passes, means GET. The test is for null, not for empty: an empty
    // but non-null body would be posted.
    QNetworkReply *reply = body.isNull() ? network.get(request) : network.post(request, body);

    struct Progress
    {
        QByteArray body;
        bool timedOut = false;
        bool tooLarge = false;
    };
    // Shared with the handlers below, which stay connected until the reply is deleted. That
    // happens after this coroutine has ended, so they must not refer to its local variables.
    auto progress = std::make_shared<Progress>();
    const qint64 maxBytes = m_maxReplyBytes;
    // Refuses an oversized answer as early as it can: by its declared length when the headers
    // arrive, otherwise by what is held plus what is waiting. With a limit of 1,000 bytes, 900
    // held and 200 waiting end the exchange before the 200 are read.
    auto take = [reply, progress, maxBytes] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((declared.isValid() && declared.toLongLong() > maxBytes)
            || progress->body.size() + reply->bytesAvailable() > maxBytes) {
            progress->tooLarge = true;
            reply->abort();
            return;
        }
        progress->body += reply->readAll();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QTimer limitTimer;   // over the whole exchange: a trickled answer is no way around it
    limitTimer.setSingleShot(true);
    QObject::connect(&limitTimer, &QTimer::timeout, reply, [reply, progress] {
        progress->timedOut = true;
        reply->abort();
    });
    // Started only after the turn was given, so time spent waiting in line does not count against
    // the limit.
    limitTimer.start(limit);
    // A reply that has already finished won't signal it again, and waiting for it would not end.
    if (reply->isRunning())
        co_await qCoro(reply, &QNetworkReply::finished);
    limitTimer.stop();
    // From here on each way out, the throws included, hands the reply to deleteLater, which lets
    // the event loop finish with it first.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });
    // Collects what arrived after the last signal. This can still find the answer too large, so
    // the flags are read only afterwards.
    if (!progress->tooLarge && !progress->timedOut)
        take();
    // The exchange's own aborts are reported first: an aborted reply also carries a network error,
    // and the checks further down would give that as the reason.
    if (progress->timedOut)
        throw ModelFailure(QStringLiteral("The AI provider did not answer within %1 seconds").arg(seconds(limit)));
    if (progress->tooLarge)
        throw ModelFailure(QStringLiteral("The AI provider's answer is larger than %1 MB and was refused")
                               .arg(m_maxReplyBytes / (1024 * 1024)));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer came, as with a refused connection or an unknown host.
    if (!status.isValid())
        throw ModelFailure(QStringLiteral("Cannot reach the AI provider: %1").arg(reply->errorString()));
    // Qt also reports an error for statuses such as 404, and those go back to the caller so that
    // requireSuccess can quote the provider's reason. An error together with 200 means the body
    // did not arrive whole.
    if (reply->error() != QNetworkReply::NoError && status.toInt() == 200)
        throw ModelFailure(QStringLiteral("The AI provider's answer was cut off: %1").arg(reply->errorString()));
    co_return Reply{status.toInt(), progress->body};
}

QCoro::Task<QStringList> ModelClient::listModels(const ModelEndpoint &endpoint)
{
    // Ollama lists its models under "models" with a "name", the others under "data" with an "id";
    // path, list and field have to switch together.
    const bool ollama = endpoint.platform == protocol::AiPlatform::ollama;
    const QString path = ollama ? QStringLiteral("/api/tags") : QStringLiteral("/v1/models");
    const QByteArray noBody;
    const Reply reply = co_await exchange(endpoint, path, noBody, m_listLimit);
    requireSuccess(reply.status, reply.body, endpoint.key);
    const Json json = parsed(reply.body);
    const auto list = json.find(ollama ? "models" : "data");
    // A reply without the list gives no names, while a list of another type, null included, fails.
    // Entries that are no objects or have no name are skipped.
    if (list != json.end() && !list->is_array())
        throw ModelFailure(QStringLiteral("The AI provider's model list is not a list"));
    QStringList names;
    if (list != json.end())
        for (const Json &entry : *list)
            if (const QString name = entry.is_object() ? textAt(entry, ollama ? "name" : "id") : QString(); !name.isEmpty())
                names.append(name);
    co_return names;
}

QCoro::Task<QString> ModelClient::complete(const ModelEndpoint &endpoint, const QString &prompt, int maxTokens)
{
    Json message = Json::object();
    message["role"] = "user";
    message["content"] = prompt.toStdString();
    Json request = Json::object();
    request["model"] = endpoint.model.toStdString();
    request["max_tokens"] = maxTokens;
    request["stream"] = false;
    request["messages"] = Json::array({message});
    const QByteArray body = QByteArray::fromStdString(common::writeJson(request));
    const QString path = QStringLiteral("/v1/chat/completions");
    const Reply reply = co_await exchange(endpoint, path, body, m_generationLimit);
    requireSuccess(reply.status, reply.body, endpoint.key);
    const Json json = parsed(reply.body);
    const auto choices = json.find("choices");
    // Each test guards the next, down to the text of the first choice. Without them a reply of
    // another shape would raise the JSON library's own exception, which askForText does not catch.
    if (choices == json.end() || !choices->is_array() || choices->empty() || !choices->front().is_object()
        || !choices->front().contains("message") || !choices->front().at("message").is_object()
        || !choices->front().at("message").contains("content") || !choices->front().at("message").at("content").is_string())
        throw ModelFailure(QStringLiteral("The AI provider's answer holds no text"));
    QString content = QString::fromStdString(choices->front().at("message").at("content").get<std::string>());
    if (content.isEmpty())
        throw ModelFailure(QStringLiteral("The AI provider's answer holds no text"));
    co_return content;
}

QCoro::Task<QByteArray> ModelClient::generateImage(const ModelEndpoint &endpoint, const QString &prompt, const QString &size)
{
    Json request = Json::object();
    request["model"] = endpoint.model.toStdString();
    request["prompt"] = prompt.toStdString();
    request["size"] = size.toStdString();
    request["n"] = 1;
    // Asks for the image inside the reply, the only form read below; a reply that gives a link
    // instead fails as holding no image.
    request["response_format"] = "b64_json";
    const QByteArray body = QByteArray::fromStdString(common::writeJson(request));
    const QString path = QStringLiteral("/v1/images/generations");
    const Reply reply = co_await exchange(endpoint, path, body, m_generationLimit);
    requireSuccess(reply.status, reply.body, endpoint.key);
    const Json json = parsed(reply.body);
    const auto data = json.find("data");
    if (data == json.end() || !data->is_array() || data->empty() || !data->front().is_object()
        || textAt(data->front(), "b64_json").isEmpty())
        throw ModelFailure(QStringLiteral("The AI provider's answer holds no image"));
    // Strict decoding: by default Qt skips characters that are not Base64, and a damaged image
    // would pass as shorter data.
    const auto decoded = QByteArray::fromBase64Encoding(textAt(data->front(), "b64_json").toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !isPng(*decoded))
        throw ModelFailure(QStringLiteral("The AI provider's image is not a PNG"));
    co_return *decoded;
}

} // namespace brevadine::server
