// richtext/document/link_utils.h: link checks shared by the editing rules, the editor view and the
// link dialogs, and the platform test that picks platform-dependent looks.
#pragma once

#include <QStringList>
#include <QUrl>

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

enum class TargetPlatform { Android, Fuchsia, IOS, Linux, MacOS, Windows };

[[nodiscard]] TargetPlatform currentTargetPlatform();
// Apple platforms get Apple-style behaviour and looks.
[[nodiscard]] bool isCupertino(TargetPlatform platform);

} // namespace brevadine::richtext
