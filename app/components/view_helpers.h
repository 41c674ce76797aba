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

// An absolute web address stays; anything else is a path under the base (coverImageBaseProvider).
// "HTTP..." counts as relative: servers return their addresses in lower case.
[[nodiscard]] std::optional<QString> coverImageUrl(const std::optional<QString> &value, const QString &base);

// First character upper case, the rest lower case; marks stay where they are.
[[nodiscard]] QString capitalize(const QString &text);

} // namespace brevadine::app
