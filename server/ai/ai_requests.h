// server/ai/ai_requests.h: one provider request of an AI method, awaited between the call's
// steps; a provider's failure answers the call (400) with the text that says what went wrong.
#pragma once

#include "server/ai/model_client.h"

namespace brevadine::server {

QCoro::Task<QString> askForText(ModelClient &models, ModelEndpoint endpoint, QString prompt, int maxTokens);
QCoro::Task<QByteArray> askForImage(ModelClient &models, ModelEndpoint endpoint, QString prompt, QString size);

// The JSON object a model's answer holds, from its first "{" to its last "}", without the
// preamble or fence around it; a failure when there is none.
[[nodiscard]] QString jsonObjectIn(const QString &reply);

} // namespace brevadine::server
