// comic_books/comic_panel_style.h: a panel's frame style, read from and written to the
// panel's style text. Keys this reader does not know travel along in extras.
#pragma once

#include "comic_books/comic_json.h"

#include <QString>

#include <optional>

namespace brevadine::comic_books {

struct ComicPanelStylePatch
{
    std::optional<QString> borderColor;
    std::optional<double> borderWidth;
    std::optional<double> cornerRadius;
    std::optional<double> gutter;
    std::optional<bool> clipContent;
    std::optional<QString> backgroundColor;
    bool clearBackgroundColor = false;   // wins over backgroundColor
};

// Default-constructed, it is the style of a new panel.
struct ComicPanelStyle
{
    QString borderColor = QStringLiteral("#000000");
    double borderWidth = 2.0;
    double cornerRadius = 0.0;
    double gutter = 8.0;
    bool clipContent = true;
    std::optional<QString> backgroundColor;   // none: no background
    ComicJsonMap extras;

    // Numbers that are missing, not numbers or not finite take the defaults and are not clamped
    // otherwise; a colour that is not a string or a clipContent that is not a bool is a
    // protocol TypeError.
    static ComicPanelStyle fromJson(const Json &object);
    // The extras in their order, then the style's keys; backgroundColor only when set.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] ComicPanelStyle copyWith(const ComicPanelStylePatch &patch) const;

    friend bool operator==(const ComicPanelStyle &, const ComicPanelStyle &) = default;
};

size_t qHash(const ComicPanelStyle &style, size_t seed = 0);

} // namespace brevadine::comic_books
