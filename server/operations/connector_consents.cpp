// server/operations/connector_consents.cpp
#include "server/operations/connector_consents.h"

#include "protocol/methods.h"
#include "server/auth/secret_token.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/database.h"

#include <QHostAddress>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace brevadine::server {

using protocol::Timestamp;
using protocol::Uuid;
namespace connectorOAuth = protocol::methods::connectorOAuth;

namespace {

// Takes a connector's request for access from storage to the author's decision.
// storeConnectorConsent checks the request and saves it with its expiry; the three calls then read
// it through pendingRequest, which finds only undecided, unexpired rows. Approving or denying
// records the decision and the deciding profile, then returns the address that carries the outcome
// to the connector.
bool isAllowedReturn(const QUrl &url)
{
    // A fragment is refused along with invalid addresses and those without a host.
    if (!url.isValid() || url.host().isEmpty() || !url.fragment().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    // Plain http passes for "localhost" or a loopback address such as 127.0.0.1. Any other host
    // name does not parse as an address and so is not loopback.
    return url.scheme() == u"http" && (url.host() == u"localhost" || QHostAddress(url.host()).isLoopback());
}

// Only the consent part is shown to the application; the return address and state serve to build
// the answer.
struct Pending
{
    protocol::ConnectorOAuthConsent consent;
    QString redirectUri;
    QString state;
};

// A request still waiting for its decision; "not found" for any other id.
Pending pendingRequest(Database &database, const Uuid &id, Timestamp now)
{
    // A request whose expiry equals the current time is already gone, as the comparison is strict.
    Database::Rows row = database.run(QStringLiteral("SELECT client_id, resource, scopes, redirect_uri, state FROM connector_consents "
                                                "WHERE id = ? AND decision IS NULL AND expires_at > ?"),
                                 {id.toString(), now.millisecondsSinceEpoch()});
    if (!row.next())
        throw CallFailure::notFound();
    Pending pending;
    pending.consent.clientId = row.value(0).toString();
    pending.consent.resource = row.value(1).toString();
    // Undoes the joining with spaces done when the request was stored.
    for (const QString &scope : row.value(2).toString().split(u' ', Qt::SkipEmptyParts))
        pending.consent.scopes.push_back(scope);
    pending.redirectUri = row.value(3).toString();
    pending.state = row.value(4).toString();
    return pending;
}

QString returnAddress(const Pending &pending, const QList<std::pair<QString, QString>> &items)
{
    // Starts from the query already in the address: "?x=1" with code "abc" and state "s" becomes
    // "?x=1&code=abc&state=s".
    QUrl url(pending.redirectUri);
    QUrlQuery query(url);
    // Values are encoded beforehand because QUrlQuery leaves a plus sign as it is, which many
    // receivers read as a space; "a+b" is sent as "a%2Bb".
    for (const auto &[key, value] : items)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    if (!pending.state.isEmpty())
        query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(pending.state)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

Uuid storeConnectorConsent(Database &database, const ConnectorConsentRequest &request, Timestamp now)
{
    // The address is checked here, before storing; returnAddress later uses the stored one without
    // checking again.
    if (!isAllowedReturn(QUrl(request.redirectUri)))
        throw CallFailure::badRequest(QStringLiteral("The return address must be https, or http on this machine"));
    if (request.clientId.trimmed().isEmpty() || request.scopes.isEmpty() || request.codeChallenge.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("A consent request names its client, its scopes and a code challenge"));
    const Uuid id = Uuid::random();
    // Ten minutes become 600000 milliseconds, the unit in which the expiry is stored and compared.
    const qint64 expires = now.millisecondsSinceEpoch() + qint64(std::chrono::milliseconds(kConsentLifetime).count());
    database.run(QStringLiteral("INSERT INTO connector_consents (id, client_id, resource, scopes, redirect_uri, state, "
                                "code_challenge, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id.toString(), request.clientId, request.resource, request.scopes.join(u' '), request.redirectUri,
                  request.state, request.codeChallenge, expires});
    return id;
}

void addConnectorOAuthMethods(Dispatcher &dispatcher, Database &database)
{
    dispatcher.on<connectorOAuth::getPendingConsent>([&](CallContext &call, const connectorOAuth::getPendingConsent::Args &args) {
        (void)call.identity();
        return pendingRequest(database, args.requestId, call.now()).consent;
    });

    dispatcher.on<connectorOAuth::approveConsent>([&](CallContext &call, const connectorOAuth::approveConsent::Args &args) {
        // Throws for a decided or expired request, so no code is made and the row stays as it was.
        const Pending pending = pendingRequest(database, args.requestId, call.now());
        // The code itself leaves only in the returned address; the row keeps its digest.
        const QString code = randomToken();
        database.run(QStringLiteral("UPDATE connector_consents SET decision = 'allowed', decided_by = ?, code_hash = ? WHERE id = ?"),
                     {call.identity().profileId.toString(), secretDigest(code), args.requestId.toString()});
        return returnAddress(pending, {{QStringLiteral("code"), code}});
    });

    dispatcher.on<connectorOAuth::denyConsent>([&](CallContext &call, const connectorOAuth::denyConsent::Args &args) {
        const Pending pending = pendingRequest(database, args.requestId, call.now());
        database.run(QStringLiteral("UPDATE connector_consents SET decision = 'denied', decided_by = ? WHERE id = ?"),
                     {call.identity().profileId.toString(), args.requestId.toString()});
        return returnAddress(pending, {{QStringLiteral("error"), QStringLiteral("access_denied")}});
    });
}

} // namespace brevadine::server
