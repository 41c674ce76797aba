// app/ai/local_llm_service.cpp
#include "app/ai/local_llm_service.h"

#include "protocol/client/call_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <QCoroNetworkReply>

#include <memory>

namespace brevadine::app {

using protocol::AiPlatform;

namespace {

// Talks over HTTP to a model server the author runs: lists its models, tests a connection and
// generates text. Each call builds its request with requestTo(), sends it through exchange() under
// a time and a size limit, checks the status and then picks the answer out of the JSON. exchange()
// throws only when no usable HTTP reply came; judging the status is left to its callers. Failures
// travel as exceptions, except in connect(), which turns them into a result.
struct Exchange
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

QString secondsText(std::chrono::milliseconds limit)
{
    // Fractions are kept and whole numbers stay bare: 1500 ms gives "1.5" and 30000 ms gives "30".
    return QString::number(double(limit.count()) / 1000.0);
}

QString quoted(const QString &body, qsizetype chars)
{
    if (body.size() <= chars)
        return body;
    // With a limit of 3, "ab" followed by an emoji and more text is cut to "ab…", because the
    // third unit is only the first half of the emoji.
    const qsizetype cut = chars > 0 && body[chars - 1].isHighSurrogate() ? chars - 1 : chars;   // never half a pair
    return body.left(cut) + QStringLiteral("…");
}

QString decoded(const QByteArray &body, const QByteArray &contentType)
{
    // Searched in lower case, but the name is cut from the original at the same offset; 8 is the
    // length of "charset=". From text/html; Charset="ISO-8859-1"; x=1 the steps below leave
    // ISO-8859-1.
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = contentType.mid(at + 8).trimmed();
        name = name.left(name.indexOf(';') < 0 ? name.size() : name.indexOf(';')).trimmed();
        name.replace('"', "");
        QStringDecoder decoder(name.constData());
        // A charset name the decoder does not know falls through to UTF-8, as does a missing one.
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

// One request, timed from the first byte sent to the last byte read: the transfer time-out of
// the network classes counts idle time only, so a reply that trickles would never end.
QCoro::Task<Exchange> exchange(QNetworkRequest request, QByteArray method, QByteArray body, std::chrono::milliseconds limit,
                               qint64 maxBytes)
{
    // An address typed without a scheme fails here: in "localhost:1234" the part before the colon
    // is parsed as the scheme.
    if (!request.url().isValid() || (request.url().scheme() != u"http" && request.url().scheme() != u"https")
        || request.url().host().isEmpty())
        throw LocalLlmError(QStringLiteral("Invalid server address: ") + request.url().toString());
    // Dropped with deleteLater: an abort finishes the reply inside its own signal, where this
    // coroutine resumes.
    const auto later = [](QObject *object) { object->deleteLater(); };
    const std::unique_ptr<QNetworkAccessManager, decltype(later)> network(new QNetworkAccessManager, later);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = method == "POST" ? network->post(request, body) : network->get(request);
    const std::unique_ptr<QNetworkReply, decltype(later)> owned(reply, later);
    // Both flags are shared with the handlers by pointer, since the reply and its connections last
    // until the deferred delete, after this coroutine's frame is gone.
    auto timedOut = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    // A child of the reply, so it goes when the reply goes.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // The flag must be set before this call: abort() finishes the reply at once, and the
        // resumed coroutine reads the flag straight away.
        reply->abort();
    });
    deadline->start(limit);
    const auto checkSize = [reply, tooLarge, maxBytes](qint64 size) {
        // A reply of exactly maxBytes is accepted. The flag also keeps later progress signals from
        // aborting again.
        if (size > maxBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
        // Refuses an oversized reply on its announced length, before the body is read. Without
        // that header the value is 0 and passes, and the count of received bytes below takes over.
        checkSize(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [checkSize](qint64 received, qint64) { checkSize(received); });
    co_await reply;
    deadline->stop();
    // The flags come before the status: an aborted reply may already carry status 200 with only
    // part of its body, and its own error text would speak of a cancelled operation.
    if (*timedOut)
        throw LocalLlmError(QStringLiteral("The local model server did not answer within %1 seconds").arg(secondsText(limit)));
    if (*tooLarge)
        throw LocalLlmError(QStringLiteral("The local model server's reply is larger than %1 MB").arg(maxBytes / (1024 * 1024)));
    Exchange answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // No status means no HTTP answer at all, such as a refused connection. A 404 or 500 has one
    // and is returned to the caller.
    if (answer.status == 0)
        throw LocalLlmError(reply->errorString());
    answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    co_return answer;
}

QJsonObject jsonObject(const QByteArray &body)
{
    QJsonParseError problem;
    const QJsonDocument document = QJsonDocument::fromJson(body, &problem);
    // An array or a bare value at the top level is refused as well, because the callers look up
    // named fields.
    if (problem.error != QJsonParseError::NoError || !document.isObject())
        throw LocalLlmError(QStringLiteral("Unexpected response format"));
    return document.object();
}

// Every request to the server is made here, so that each carries the key.
QNetworkRequest requestTo(const QString &baseUrl, const QString &path, const std::optional<QString> &apiKey)
{
    // Normalising here lets callers pass the address as the author typed it.
    QNetworkRequest request(QUrl(LocalLlmService::normalizeBaseUrl(baseUrl) + path));
    // A blank key counts as none, so no empty Authorization header is sent.
    if (apiKey && !apiKey->trimmed().isEmpty())
        request.setRawHeader("Authorization", "Bearer " + apiKey->trimmed().toUtf8());
    return request;
}

} // namespace

QString LocalLlmService::normalizeBaseUrl(const QString &baseUrl)
{
    QString url = baseUrl.trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    if (url.endsWith(QLatin1String("/v1")))
        url.chop(3);
    return url;
}

QString LocalLlmService::defaultBaseUrl(AiPlatform platform)
{
    switch (platform) {
    case AiPlatform::lmStudio:
        return QStringLiteral("http://localhost:1234");
    case AiPlatform::ollama:
        return QStringLiteral("http://localhost:11434");
    default:
        return {};
    }
}

QCoro::Task<QStringList> LocalLlmService::listModels(AiPlatform platform, QString baseUrl, std::optional<QString> apiKey,
                                                     LocalLlmLimits limits)
{
    // Ollama is asked through its own listing, whose names sit under models and name; other
    // platforms use the OpenAI-style list with data and id.
    const bool ollama = platform == AiPlatform::ollama;
    const QNetworkRequest request = requestTo(baseUrl, ollama ? QStringLiteral("/api/tags") : QStringLiteral("/v1/models"), apiKey);
    const Exchange answer = co_await exchange(request, "GET", {}, limits.listing, limits.maxReplyBytes);
    // The body is filled in by the last arg(), so a "%1" inside the quoted text is not taken for a
    // placeholder.
    if (answer.status != 200)
        throw LocalLlmError(QStringLiteral("HTTP %1: %2").arg(answer.status).arg(quoted(decoded(answer.body, answer.contentType), limits.quotedBodyChars)));
    const QJsonObject object = jsonObject(answer.body);
    const QString listKey = ollama ? QStringLiteral("models") : QStringLiteral("data");
    const QString nameKey = ollama ? QStringLiteral("name") : QStringLiteral("id");
    const QJsonValue list = object.value(listKey);
    // A missing or null list means no models and gives an empty result; a value of another type is
    // an error.
    if (!list.isUndefined() && !list.isNull() && !list.isArray())
        throw LocalLlmError(QStringLiteral("Unexpected response format"));
    QStringList models;
    for (const QJsonValue entry : list.toArray()) {
        // Entries that are not objects, or have no text under the name key, come out empty here
        // and are skipped.
        const QString name = entry.toObject().value(nameKey).toString();
        if (!name.isEmpty())
            models << name;
    }
    co_return models;
}

QCoro::Task<LocalConnectResult> LocalLlmService::connect(AiPlatform platform, QString baseUrl, std::optional<QString> apiKey,
                                                         LocalLlmLimits limits)
{
    LocalConnectResult result;
    // A server without models still counts as connected: ok says that the listing succeeded, not
    // that it found something.
    try {
        result.models = co_await listModels(platform, std::move(baseUrl), std::move(apiKey), limits);
        result.ok = true;
    } catch (...) {
        result.models.clear();
        result.error = protocol::errorText(std::current_exception());
    }
    co_return result;
}

QCoro::Task<QString> LocalLlmService::generateText(QString baseUrl, qint64 maxTokens, QString model, QString prompt,
                                                   std::optional<QString> apiKey, LocalLlmLimits limits)
{
    QNetworkRequest request = requestTo(baseUrl, QStringLiteral("/v1/chat/completions"), apiKey);
    request.setRawHeader("Content-Type", "application/json");
    // The message object and the model name are encoded by QJsonDocument, which escapes quotes and
    // line breaks. The name is wrapped in a one-element array whose brackets are then cut off:
    // ["m"] becomes "m". Streaming is turned off because the reply is parsed as a single JSON
    // object.
    QJsonObject message;
    message.insert(QStringLiteral("role"), QStringLiteral("user"));
    message.insert(QStringLiteral("content"), prompt);
    // Written by hand: the keys go in this order, which QJsonObject would sort.
    const QByteArray body = "{\"model\":" + QJsonDocument(QJsonArray{model}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
                          + ",\"max_tokens\":" + QByteArray::number(maxTokens) + ",\"stream\":false,\"messages\":["
                          + QJsonDocument(message).toJson(QJsonDocument::Compact) + "]}";
    const Exchange answer = co_await exchange(request, "POST", body, limits.generating, limits.maxReplyBytes);
    if (answer.status != 200)
        throw LocalLlmError(QStringLiteral("Local model error %1: %2")
                                .arg(answer.status)
                                .arg(quoted(decoded(answer.body, answer.contentType), limits.quotedBodyChars)));
    const QJsonObject reply = jsonObject(answer.body);
    // A reply whose choices are missing or not an array gives an empty array and ends in the same
    // error as an empty list.
    const QJsonArray choices = reply.value(QStringLiteral("choices")).toArray();
    if (choices.isEmpty())
        throw LocalLlmError(QStringLiteral("The local model returned no choices"));
    // Each missing step yields an empty object, so a gap anywhere along the path ends in an
    // undefined value and the one check below covers them all. An empty string still counts as an
    // answer.
    const QJsonValue content = choices.first().toObject().value(QStringLiteral("message")).toObject().value(QStringLiteral("content"));
    if (!content.isString())
        throw LocalLlmError(QStringLiteral("Unexpected response format"));
    co_return content.toString();
}

} // namespace brevadine::app
