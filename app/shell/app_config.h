// app/shell/app_config.h: the start-up configuration read from "assets/config.json", and the
// process-wide values start-up sets before any view reads them.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <stdexcept>

namespace brevadine::app {

struct AppConfig
{
    QString apiUrl;                  // the server client is created on it
    std::optional<QString> webUrl;   // the product's web site
};

class AppConfigError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws AppConfigError when the file is missing, is no JSON object or has no string "apiUrl".
[[nodiscard]] AppConfig loadAppConfig(const QString &path);
[[nodiscard]] AppConfig parseAppConfig(const QByteArray &text);

// Reading one of these before start-up set it is a programming error (std::logic_error).
const AppConfig &appConfig();
void setAppConfig(AppConfig config);
// The decimal format of the default locale, digits grouped.
const QLocale &numberFormat();
void setNumberFormat(QLocale locale);

} // namespace brevadine::app
