// server/ai/ai_requests.h: one provider request of an AI method, awaited between the call's
// steps; a provider's failure answers the call (400) with the text that says what went wrong,
// and a request that waited too long for its turn answers it that the server is busy (503).
#pragma once

#include "server/ai/model_client.h"

namespace brevadine::server {

// As ModelClient's: the arguments are named values of the caller, awaited at once.
QCoro::Task<QString> askForText(ModelClient &models, const ModelEndpoint &endpoint, const QString &prompt, int maxTokens);
QCoro::Task<QByteArray> askForImage(ModelClient &models, const ModelEndpoint &endpoint, const QString &prompt,
                                    const QString &size);

// The JSON object a model's answer holds, from its first "{" to its last "}", without the
// preamble or fence around it; a failure when there is none.
[[nodiscard]] QString jsonObjectIn(const QString &reply);

} // namespace brevadine::server
