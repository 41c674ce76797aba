// richtext/document/link_utils.cpp
#include "richtext/document/link_utils.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace brevadine::richtext {

// Judges links by prefix or scheme, finds the platform id of a window and maps the build target to
// a platform value. validate matches against prefixes(), a list built on first use and then kept,
// while isHttpBasedUrl looks only at the parsed scheme. The one-argument getViewId gathers the
// application's top-level windows and leaves the search to the other form.
const QStringList &LinkValidator::prefixes()
{
    static const QStringList kPrefixes{
        QStringLiteral("mailto:"), QStringLiteral("tel:"), QStringLiteral("sms:"), QStringLiteral("callto:"),
        QStringLiteral("wtai:"), QStringLiteral("market:"), QStringLiteral("geopoint:"), QStringLiteral("ymsgr:"),
        QStringLiteral("msnim:"), QStringLiteral("gtalk:"), QStringLiteral("skype:"), QStringLiteral("sip:"),
        QStringLiteral("whatsapp:"), QStringLiteral("http://"), QStringLiteral("https://")};
    return kPrefixes;
}

bool LinkValidator::validate(const QString &link, const QStringList &additionalPrefixes)
{
    if (link.trimmed().isEmpty())
        return false;
    const auto startsLink = [&link](const QString &prefix) { return link.startsWith(prefix, Qt::CaseSensitive); };
    return std::ranges::any_of(prefixes(), startsLink) || std::ranges::any_of(additionalPrefixes, startsLink);
}

bool isHttpBasedUrl(const QUrl &uri)
{
    const QString scheme = uri.scheme();
    return scheme.compare(u"http", Qt::CaseInsensitive) == 0 || scheme.compare(u"https", Qt::CaseInsensitive) == 0;
}

std::optional<quint64> getViewId(const QWindow *window)
{
    // Without an application object the list is empty, and only window and its parents can supply
    // an id.
    return getViewId(window, qGuiApp ? QGuiApplication::topLevelWindows() : QWindowList());
}

std::optional<quint64> getViewId(const QWindow *window, const QList<QWindow *> &topLevelWindows)
{
    while (window && window->parent())
        window = window->parent();
    if (window && window->handle())
        return quint64(window->winId());
    for (const QWindow *topLevel : topLevelWindows)
        if (topLevel && topLevel->handle())
            return quint64(topLevel->winId());
    return std::nullopt;
}

TargetPlatform currentTargetPlatform()
{
#if defined(Q_OS_IOS)
    return TargetPlatform::IOS;
#elif defined(Q_OS_MACOS)
    return TargetPlatform::MacOS;
#elif defined(Q_OS_ANDROID)
    return TargetPlatform::Android;
#elif defined(Q_OS_WIN)
    return TargetPlatform::Windows;
#else
    // Any other target, such as a BSD build, also counts as Linux.
    return TargetPlatform::Linux;
#endif
}

bool isCupertino(TargetPlatform platform)
{
    return platform == TargetPlatform::IOS || platform == TargetPlatform::MacOS;
}

} // namespace brevadine::richtext
