// server/operations/connector_consents.h: an outside connector (a language-model tool) asks for
// access to an author's workspace; the request waits, under its id, for the author's decision in
// the application (the launch address carries the id). Allowing answers the connector's return
// address with a one-time code, denying with "access_denied"; a request is decided once and
// expires after ten minutes.
#pragma once

#include "protocol/clock.h"
#include "protocol/records.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace brevadine::server {

class Database;
class Dispatcher;

inline constexpr std::chrono::minutes kConsentLifetime{10};

struct ConnectorConsentRequest
{
    QString clientId;
    QString resource;
    QStringList scopes;
    QString redirectUri;     // https, or http on the loopback address (a tool on the same machine)
    QString state;           // handed back unchanged
    QString codeChallenge;   // PKCE S256, checked when the code is exchanged
};

// Stores the request; its id. CallFailure for a return address of another kind.
[[nodiscard]] protocol::Uuid storeConnectorConsent(Database &database, const ConnectorConsentRequest &request,
                                                   protocol::Timestamp now);

void addConnectorOAuthMethods(Dispatcher &dispatcher, Database &database);

} // namespace brevadine::server
