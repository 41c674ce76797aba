// app/components/view_helpers.cpp
#include "app/components/view_helpers.h"

#include <cmath>

namespace brevadine::app {

const Provider<QString> coverImageBaseProvider(QStringLiteral("coverImageBaseProvider"),
                                               [](Ref &) { return kDefaultCoverImageBase; });

bool isMobileScreen(double windowWidth)
{
    return !std::isnan(windowWidth) && windowWidth < kMobileWidthLimit;
}

std::optional<QString> coverImageUrl(const std::optional<QString> &value, const QString &base)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    if (value->startsWith(QLatin1String("http")))
        return *value;
    return base + *value;
}

QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

} // namespace brevadine::app
