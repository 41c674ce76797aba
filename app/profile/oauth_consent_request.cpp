// app/profile/oauth_consent_request.cpp
#include "app/profile/oauth_consent_request.h"

#include "protocol/errors.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <array>

namespace brevadine::app {

namespace {

// Reads a consent request id out of the launch address and turns scope names into text for the
// author. fromUri() yields nothing unless the address carries a single well-formed id, while both
// scope functions look a name up in one fixed table through findScope().
struct ScopeRow
{
    const char *scope;
    const char *description;
    bool destructive;
};
constexpr std::array kScopes{
    ScopeRow{"workspace:read", "Read your Brevadine workspace", false},
    ScopeRow{"workspace:write", "Create and edit Brevadine content", false},
    ScopeRow{"workspace:delete", "Permanently delete Brevadine content", true},
};

const ScopeRow *findScope(const QString &scope)
{
    // The comparison is exact and case-sensitive; a name not in the table gives null, which the
    // callers handle.
    for (const ScopeRow &row : kScopes)
        if (scope == QLatin1String(row.scope))
            return &row;
    return nullptr;
}

} // namespace

const Provider<QUrl> startAddressProvider(QStringLiteral("startAddressProvider"), [](Ref &) { return QUrl(); });

std::optional<OAuthConsentRequest> OAuthConsentRequest::fromUri(const QUrl &address)
{
    const QStringList values = QUrlQuery(address).allQueryItemValues(QStringLiteral("connector_oauth_request"), QUrl::FullyDecoded);
    // No value and a repeated parameter both end here, so there is no choosing between two ids.
    if (values.size() != 1)
        return std::nullopt;
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (!shape.match(values.front()).hasMatch())
        return std::nullopt;
    try {
        // Lower-casing first makes both spellings of an id give the same text to parse. A parse
        // error becomes an empty result.
        return OAuthConsentRequest{protocol::Uuid::parse(values.front().toLower())};
    } catch (const protocol::FormatError &) {
        return std::nullopt;
    }
}

QString scopeDescription(const QString &scope)
{
    const ScopeRow *row = findScope(scope);
    return row ? QString::fromLatin1(row->description) : scope;
}

bool isDestructiveScope(const QString &scope)
{
    const ScopeRow *row = findScope(scope);
    return row && row->destructive;
}

} // namespace brevadine::app
