// export/screenplay/screenplay_title_page.h: the title page a screenplay document keeps as one
// JSON text: five optional lines.
#pragma once

#include <QString>

#include <optional>

namespace brevadine::screenplay {

struct ScreenplayTitlePageData
{
    std::optional<QString> title;
    std::optional<QString> credit;
    std::optional<QString> contact;
    std::optional<QString> draftDate;
    std::optional<QString> revisionLabel;

    // Never fails: text that is no JSON object, or a key holding something else than a text
    // or null, gives the empty title page.
    [[nodiscard]] static ScreenplayTitlePageData fromJson(const std::optional<QString> &text);
    // The fields that are not blank, trimmed, in the order above; an empty text when none is.
    [[nodiscard]] QString toJson() const;
    // This page, with the document's title when the page names none: what every file writes.
    [[nodiscard]] ScreenplayTitlePageData titled(const QString &documentTitle) const;

    friend bool operator==(const ScreenplayTitlePageData &, const ScreenplayTitlePageData &) = default;
};

} // namespace brevadine::screenplay
