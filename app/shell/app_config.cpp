// app/shell/app_config.cpp
#include "app/shell/app_config.h"

#include "common/json_text.h"

#include <QFile>

namespace brevadine::app {
namespace {

// Turns JSON into an AppConfig and holds two process-wide values for the rest of the program.
// Loading stores nothing: start-up passes the result to setAppConfig. Both values begin empty, so
// a getter called before its setter throws instead of returning a default. The getters return
// references to the stored values.
std::optional<AppConfig> g_appConfig;
std::optional<QLocale> g_numberFormat;

} // namespace

AppConfig parseAppConfig(const QByteArray &text)
{
    common::Json object;
    try {
        object = common::parseJson(text.toStdString());
    } catch (const std::exception &error) {
        throw AppConfigError(std::string("The configuration is no JSON: ") + error.what());
    }
    // Texts such as [] or 3 are valid JSON and pass the parse; they are refused here, before any
    // key is looked up.
    if (!object.is_object())
        throw AppConfigError("The configuration is no JSON object");
    const auto apiUrl = object.find("apiUrl");
    if (apiUrl == object.end() || !apiUrl->is_string())
        throw AppConfigError("The configuration has no text \"apiUrl\"");
    AppConfig config{QString::fromStdString(apiUrl->get<std::string>()), std::nullopt};
    // A "webUrl" that is missing, null or a number leaves nullopt, where the same in "apiUrl"
    // throws.
    if (const auto webUrl = object.find("webUrl"); webUrl != object.end() && webUrl->is_string())
        config.webUrl = QString::fromStdString(webUrl->get<std::string>());
    return config;
}

AppConfig loadAppConfig(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppConfigError("The configuration " + path.toStdString() + " cannot be read");
    return parseAppConfig(file.readAll());
}

const AppConfig &appConfig()
{
    if (!g_appConfig)
        throw std::logic_error("appConfig read before start-up set it");
    return *g_appConfig;
}

void setAppConfig(AppConfig config)
{
    g_appConfig = std::move(config);
}

const QLocale &numberFormat()
{
    if (!g_numberFormat)
        throw std::logic_error("numberFormat read before start-up set it");
    return *g_numberFormat;
}

void setNumberFormat(QLocale locale)
{
    // Clears only this flag, which Qt's C locale sets by default; there 1234567 now reads
    // 1,234,567.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    g_numberFormat = std::move(locale);
}

} // namespace brevadine::app
