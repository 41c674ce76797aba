// app/components/view_helpers.h: small functions views all over the application share.
#pragma once

#include "app/providers/providers.h"

#include <QString>

#include <optional>

namespace brevadine::app {

inline constexpr double kMobileWidthLimit = 600;   // logical pixels

// Below 600 logical pixels: the drawer and the mobile top bar, no branding panel. Not a number: false.
[[nodiscard]] bool isMobileScreen(double windowWidth);

// The default serves uploads from an HTTP server on this machine.
inline const QString kDefaultCoverImageBase = QStringLiteral("http://localhost:8082/images/uploads/covers/");
// The base address of the cover-upload folder, a setting of the application; start-up may
// override it.
extern const Provider<QString> coverImageBaseProvider;

// Where covers are fetched from. A stored path goes under the base; a full address a record names
// is fetched only from the configured image host (the base's scheme, host and port) or from the
// cover uploads of the server the application talks to: a record must not send the application
// to an address of its own choosing.
struct CoverImageSources
{
    QString base;            // the configured upload folder, coverImageBaseProvider
    QString serverUploads;   // "images/uploads/covers/" under the client's server; empty without one
    QString server;          // the client's server; empty without one
};
extern const Provider<CoverImageSources> coverImageSourcesProvider;

// The address a stored cover is shown from; none for no path, an empty one, or a full address
// from anywhere else. "HTTP..." counts as relative: servers return their addresses in lower case.
[[nodiscard]] std::optional<QString> coverImageUrl(const std::optional<QString> &value, const CoverImageSources &sources);

// The address a planning item's thumbnail is shown from: the path the server answered, under that
// server; none for no path or an empty one.
[[nodiscard]] std::optional<QString> thumbnailImageUrl(const std::optional<QString> &path, const CoverImageSources &sources);

// First character upper case, the rest lower case; marks stay where they are.
[[nodiscard]] QString capitalize(const QString &text);

// A text of the author's or the catalogue's as a menu item or tab title shows it: Qt takes a
// single "&" there for a shortcut mark and hides it, so each one is doubled.
[[nodiscard]] QString asShownInMenu(const QString &text);

} // namespace brevadine::app
