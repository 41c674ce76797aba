// app/components/view_helpers.cpp
#include "app/components/view_helpers.h"

#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QUrl>

#include <cmath>

namespace brevadine::app {

// Works out the addresses that covers and thumbnails are loaded from, along with a few small text
// and width helpers. The sources provider joins the configured base with the client's server, and
// its result is handed to coverImageUrl() and thumbnailImageUrl(), which are plain functions of
// their arguments. A cover's full address has to match the base's host or the server's upload
// folder, while a thumbnail path is resolved against the server.
const Provider<QString> coverImageBaseProvider(QStringLiteral("coverImageBaseProvider"),
                                               [](Ref &) { return kDefaultCoverImageBase; });

const Provider<CoverImageSources> coverImageSourcesProvider(QStringLiteral("coverImageSourcesProvider"), [](Ref &ref) {
    CoverImageSources sources{.base = ref.watch(coverImageBaseProvider)};
    try {
        if (const protocol::Client *client = ref.watch(clientProvider)) {
            // Joined without a separator, so this counts on baseUrl() ending in a slash.
            sources.serverUploads = client->baseUrl() + QStringLiteral("images/uploads/covers/");
            sources.server = client->baseUrl();
        }
    } catch (const std::logic_error &) {
        // No client yet (start-up, views tested alone): stored paths under the base only.
    }
    return sources;
});

namespace {

// The same scheme, host and port: the configured image host.
bool onHostOf(const QUrl &address, const QUrl &base)
{
    return base.isValid() && !base.host().isEmpty() && address.scheme() == base.scheme() && address.host() == base.host()
        && address.port(-1) == base.port(-1);
}

} // namespace

std::optional<QString> thumbnailImageUrl(const std::optional<QString> &path, const CoverImageSources &sources)
{
    if (!path || path->isEmpty())
        return std::nullopt;
    const QUrl address(*path);
    if (!address.scheme().isEmpty() || sources.server.isEmpty())
        return *path;
    return QUrl(sources.server).resolved(address).toString();
}

bool isMobileScreen(double windowWidth)
{
    return !std::isnan(windowWidth) && windowWidth < kMobileWidthLimit;
}

std::optional<QString> coverImageUrl(const std::optional<QString> &value, const CoverImageSources &sources)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    if (!value->startsWith(QLatin1String("http")))
        return sources.base + *value;
    const QUrl address(*value, QUrl::StrictMode);
    // An address with a user name or password in it is refused before any host is compared.
    if (!address.isValid() || !address.userInfo().isEmpty())
        return std::nullopt;
    // The path is compared as the server will read it, so "../" cannot climb out of the uploads.
    const QString normal = address.adjusted(QUrl::NormalizePathSegments).toString();
    if (onHostOf(address, QUrl(sources.base)))
        return normal;
    // The empty test matters: every string starts with an empty prefix, so without a client any
    // address would pass.
    if (!sources.serverUploads.isEmpty() && normal.startsWith(sources.serverUploads))
        return normal;
    return std::nullopt;
}

QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString asShownInMenu(const QString &text)
{
    // replace() edits in place, hence the copy: "Salt & Pepper" becomes "Salt && Pepper".
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace brevadine::app
