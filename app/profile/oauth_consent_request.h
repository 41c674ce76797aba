// app/profile/oauth_consent_request.h: the connector consent the application was started for:
// the request id from the launch address's "connector_oauth_request", and how each scope asked
// for reads to the author.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace brevadine::app {

struct OAuthConsentRequest
{
    protocol::Uuid requestId;

    // Exactly one value, shaped as a UUID (either case); nothing otherwise.
    [[nodiscard]] static std::optional<OAuthConsentRequest> fromUri(const QUrl &address);
};

// The address the application was launched with; empty for the plain desktop start.
extern const Provider<QUrl> startAddressProvider;

// "Read your Brevadine workspace" and the like; the scope's own text for one not known here.
[[nodiscard]] QString scopeDescription(const QString &scope);
// A scope whose grant lets the connector destroy the author's work.
[[nodiscard]] bool isDestructiveScope(const QString &scope);

} // namespace brevadine::app
