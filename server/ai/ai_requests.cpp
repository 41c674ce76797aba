// server/ai/ai_requests.cpp
#include "server/ai/ai_requests.h"

#include "server/dispatch/call_failure.h"

namespace brevadine::server {

// Turns the outcome of one provider request into what the call answers: the result as it came, or
// a CallFailure whose kind follows from the exception the client threw. Both awaiting functions
// only note the error's text in the catch block and throw once they have left it. jsonObjectIn
// works on a reply that has already arrived.
QCoro::Task<QString> askForText(ModelClient &models, const ModelEndpoint &endpoint, const QString &prompt, int maxTokens)
{
    std::optional<QString> failure;
    std::optional<QString> busy;
    try {
        QString text = co_await models.complete(endpoint, prompt, maxTokens);
        co_return text;
    } catch (const ModelBusy &error) {
        busy = error.text();
    } catch (const ModelFailure &error) {
        failure = error.text();
    }
    // Success has returned by now and other exceptions have passed through, so exactly one of the
    // two texts is set.
    if (busy)
        throw CallFailure::busy(*busy);
    throw CallFailure::badRequest(*failure);
}

QCoro::Task<QByteArray> askForImage(ModelClient &models, const ModelEndpoint &endpoint, const QString &prompt,
                                    const QString &size)
{
    std::optional<QString> failure;
    std::optional<QString> busy;
    try {
        QByteArray image = co_await models.generateImage(endpoint, prompt, size);
        co_return image;
    } catch (const ModelBusy &error) {
        busy = error.text();
    } catch (const ModelFailure &error) {
        failure = error.text();
    }
    if (busy)
        throw CallFailure::busy(*busy);
    throw CallFailure::badRequest(*failure);
}

QString jsonObjectIn(const QString &reply)
{
    const QString trimmed = reply.trimmed();
    const qsizetype first = trimmed.indexOf(u'{');
    const qsizetype last = trimmed.lastIndexOf(u'}');
    // A missing "}" gives -1 and fails here too. In `Sure: {"a":1} ok` the braces sit at 6 and 12,
    // so 7 characters are kept; what lies between them is not parsed.
    if (first < 0 || last < first)
        throw CallFailure::badRequest(QStringLiteral("The AI model's answer holds no JSON object"));
    return trimmed.mid(first, last - first + 1);
}

} // namespace brevadine::server
