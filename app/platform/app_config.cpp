// app/platform/app_config.cpp
#include "app/platform/app_config.h"

#include "common/json_text.h"

#include <QFile>

namespace brevadine::app {

// Turns the start-up JSON into an AppConfig and publishes it, along with a digit-grouping number
// format, through providers. loadAppConfig reads the bytes and hands them to parseAppConfig; an
// unreadable file, broken JSON or a missing apiUrl leaves as an AppConfigError. The provider
// itself loads nothing: it throws until it is overridden with a configuration.
const Provider<AppConfig> appConfigProvider(QStringLiteral("appConfigProvider"), [](Ref &) -> AppConfig {
    throw std::logic_error("appConfigProvider must be overridden");
});

const Provider<QLocale> numberFormat(QStringLiteral("numberFormat"), [](Ref &) { return groupedNumberFormat(QLocale()); });

AppConfig parseAppConfig(const QByteArray &text)
{
    common::Json object;
    try {
        object = common::parseJson(text.toStdString());
    } catch (const std::exception &error) {
        throw AppConfigError(std::string("The configuration is no JSON: ") + error.what());
    }
    if (!object.is_object())
        throw AppConfigError("The configuration is no JSON object");
    const auto apiUrl = object.find("apiUrl");
    if (apiUrl == object.end() || !apiUrl->is_string())
        throw AppConfigError("The configuration has no text \"apiUrl\"");
    AppConfig config{.apiUrl = QString::fromStdString(apiUrl->get<std::string>())};
    // An optional key with a value of another type, such as "webUrl": 5, counts as absent and does
    // not stop the launch.
    const auto optionalText = [&object](const char *key) -> std::optional<QString> {
        const auto value = object.find(key);
        if (value == object.end() || !value->is_string())
            return std::nullopt;
        return QString::fromStdString(value->get<std::string>());
    };
    config.webUrl = optionalText("webUrl");
    config.coverImageBase = optionalText("coverImageBase");
    return config;
}

AppConfig loadAppConfig(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppConfigError("The configuration " + path.toStdString() + " cannot be read");
    return parseAppConfig(file.readAll());
}

QLocale groupedNumberFormat(QLocale locale)
{
    // Clears one flag, so the locale's other number options stay as they were.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace brevadine::app
