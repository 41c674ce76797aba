// server/ai/model_failure.h: how a request to a model provider fails: a text that says what went
// wrong and never holds the key; or the request was never sent, the server being busy.
#pragma once

#include <QString>

#include <stdexcept>

namespace brevadine::server {

class ModelFailure : public std::runtime_error
{
public:
    explicit ModelFailure(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    [[nodiscard]] const QString &text() const { return m_text; }
private:
    QString m_text;
};

// Too many requests to the same provider were under way for this one to be sent in time: the
// server's doing, never the provider's.
class ModelBusy : public ModelFailure
{
public:
    using ModelFailure::ModelFailure;
};

} // namespace brevadine::server
