// server/ai/model_client.h: the requests the server makes to a model provider: the model list
// (verifying a key or a connection), chat completions and image generations. Only http and
// https, only those paths, no redirects, a time limit over the whole exchange and a bounded
// reply; every failure is a ModelFailure whose text says what went wrong and never holds the key.
// Requests to one provider wait in line for their turn (ai/provider_lines.h); a request's time
// limit starts once it is sent.
#pragma once

#include "protocol/records_enums.h"
#include "server/ai/model_failure.h"
#include "server/ai/provider_lines.h"
#include "server/server_options.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <vector>

namespace brevadine::server {

// One provider as a call reaches it.
struct ModelEndpoint
{
    protocol::AiPlatform platform = protocol::AiPlatform::openAi;
    QString baseUrl;   // the root; a trailing "/" or "/v1" is dropped
    QString key;       // sent as a bearer token; empty: none
    QString model;
};

// The root of an address as a provider is reached: trimmed, without trailing slashes and one
// trailing "/v1". ModelFailure unless it is http or https with a host and no user, query or
// fragment.
[[nodiscard]] QUrl providerRoot(const QString &baseUrl);

class ModelClient
{
public:
    explicit ModelClient(const AiOptions &options);

    // The arguments are the caller's named values, which outlive the awaited task: no temporary
    // with a destructor spans a suspension (g++ 12 miscompiles those).

    // "/v1/models" ("/api/tags" for Ollama): the names it lists.
    QCoro::Task<QStringList> listModels(const ModelEndpoint &endpoint);
    // "/v1/chat/completions" with the prompt as the one user message: the reply's text.
    QCoro::Task<QString> complete(const ModelEndpoint &endpoint, const QString &prompt, int maxTokens);
    // "/v1/images/generations": the image's bytes, checked to be a PNG.
    QCoro::Task<QByteArray> generateImage(const ModelEndpoint &endpoint, const QString &prompt, const QString &size);

private:
    struct Reply
    {
        int status = 0;
        QByteArray body;
    };
    QCoro::Task<Reply> exchange(const ModelEndpoint &endpoint, const QString &path, const QByteArray &body,
                                std::chrono::milliseconds limit);

    std::chrono::milliseconds m_listLimit;
    std::chrono::milliseconds m_generationLimit;
    qint64 m_maxReplyBytes;
    std::vector<std::unique_ptr<QNetworkAccessManager>> m_networks;   // one per channel of the lines
    ProviderLines m_lines;
};

} // namespace brevadine::server
