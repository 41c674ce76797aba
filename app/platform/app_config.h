// app/platform/app_config.h: the start-up configuration read from "assets/config.json", and the
// app-wide values views read from the container: the configuration and the number format.
#pragma once

#include "app/providers/providers.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <stdexcept>

namespace brevadine::app {

struct AppConfig
{
    QString apiUrl;                  // the server client is created on it
    std::optional<QString> webUrl;   // the product's web site
    // Where stored cover names are fetched from; the built-in default without one.
    std::optional<QString> coverImageBase;
};

class AppConfigError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws AppConfigError when the file is missing, is no JSON object or has no string "apiUrl".
[[nodiscard]] AppConfig loadAppConfig(const QString &path);
[[nodiscard]] AppConfig parseAppConfig(const QByteArray &text);

// The configuration start-up read; MainApp overrides it (reading it before is a std::logic_error).
extern const Provider<AppConfig> appConfigProvider;
// The app-wide decimal number format: the default locale's, digits grouped (12,345).
extern const Provider<QLocale> numberFormat;
[[nodiscard]] QLocale groupedNumberFormat(QLocale locale);

} // namespace brevadine::app
