// app/ai/local_llm_service.h: the device's own client of a model server the author runs (LM Studio
// or Ollama): the models it offers, a connection test, and text generation over the
// OpenAI-compatible chat completions. It holds nothing between calls. Each exchange is timed as
// a whole (a slow trickle does not keep it alive) and replies are read to a bounded size.
#pragma once

#include "protocol/records.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace brevadine::app {

class LocalLlmError : public std::runtime_error
{
public:
    explicit LocalLlmError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

struct LocalLlmLimits
{
    std::chrono::milliseconds listing{std::chrono::seconds(10)};
    std::chrono::milliseconds generating{std::chrono::seconds(120)};
    qint64 maxReplyBytes = 8 * 1024 * 1024;
    qsizetype quotedBodyChars = 2000;   // of a failed reply's body, in its error text
};

struct LocalConnectResult
{
    bool ok = false;
    QStringList models;              // empty unless ok
    std::optional<QString> error;    // only when not ok
};

class LocalLlmService
{
public:
    // The server's root as typed: white space, trailing slashes and then one trailing "/v1" go.
    [[nodiscard]] static QString normalizeBaseUrl(const QString &baseUrl);
    // What a new connection of that platform starts with; empty for a cloud platform.
    [[nodiscard]] static QString defaultBaseUrl(protocol::AiPlatform platform);

    // Ollama's own list for Ollama, the OpenAI-compatible one otherwise; fails on any error.
    static QCoro::Task<QStringList> listModels(protocol::AiPlatform platform, QString baseUrl, std::optional<QString> apiKey,
                                               LocalLlmLimits limits = {});
    // listModels that never fails: a failure becomes a result that is not ok.
    static QCoro::Task<LocalConnectResult> connect(protocol::AiPlatform platform, QString baseUrl, std::optional<QString> apiKey,
                                                   LocalLlmLimits limits = {});
    // The first choice's text. The key goes as listModels sends it: a server that asks for one
    // asks for it on every request.
    static QCoro::Task<QString> generateText(QString baseUrl, qint64 maxTokens, QString model, QString prompt,
                                             std::optional<QString> apiKey = std::nullopt, LocalLlmLimits limits = {});
};

} // namespace brevadine::app
