// richtext/document/link_utils.h: link checks shared by the editing rules, the editor view and the
// link dialogs, the id of the window a view sits in, and the platform test that picks
// platform-dependent looks.
#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

class QWindow;   // Qt Gui stays out of the model's headers


namespace brevadine::richtext {

class LinkValidator
{
public:
    // True for a link that, untrimmed, starts with a known scheme prefix or one of the additional
    // prefixes (case matters); false for an empty or blank link.
    static bool validate(const QString &link, const QStringList &additionalPrefixes = {});
    static const QStringList &prefixes();   // "mailto:", "tel:", ... "http://", "https://"
};

// The URI's scheme is http or https, in any letter case.
[[nodiscard]] bool isHttpBasedUrl(const QUrl &uri);

// The platform id of the top-level window that holds window (a widget's windowHandle()); without
// one, the first top-level window the application knows; none while there is no window at all.
// Windows whose platform window does not exist yet do not count: asking their id would create it.
[[nodiscard]] std::optional<quint64> getViewId(const QWindow *window);
// The same, with the top-level windows given.
[[nodiscard]] std::optional<quint64> getViewId(const QWindow *window, const QList<QWindow *> &topLevelWindows);

enum class TargetPlatform { Android, Fuchsia, IOS, Linux, MacOS, Windows };

[[nodiscard]] TargetPlatform currentTargetPlatform();
// Apple platforms get Apple-style behaviour and looks.
[[nodiscard]] bool isCupertino(TargetPlatform platform);

} // namespace brevadine::richtext
