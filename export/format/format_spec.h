// export/format/format_spec.h: the formatting theme every prose book writer takes.
// A spec comes from a built-in preset or from a book format the author saved on the server.
#pragma once

#include "export/format/book_font.h"
#include "export/format/format_enums.h"
#include "export/format/trim_size.h"

#include "protocol/definitions/book_format.h"

#include <QString>

#include <optional>

namespace brevadine::exporter {

// One row per field, in the order the formatting theme lists them: type, name, and the value of
// the classic theme (which equals a new saved format's defaults). The struct, its patch and
// copyWith are made from this table.
#define BREVADINE_FORMAT_SPEC_FIELDS(X)                                                   \
    X(BookFont, bodyFont, FontLibrary::defaultFont())                                     \
    X(BookFont, headingFont, FontLibrary::defaultFont())                                  \
    X(double, baseFontSizePt, 12.0)                                                       \
    X(double, lineHeight, 1.5)              /* a factor of the font size */               \
    X(FormatTextAlign, textAlign, FormatTextAlign::justify)                               \
    X(bool, firstLineIndent, true)                                                        \
    X(bool, blockParagraphs, false)         /* space between paragraphs, not indents */  \
    X(ChapterHeadingStyle, chapterHeadingStyle, ChapterHeadingStyle::plain)               \
    X(HeadingAlign, chapterHeadingAlign, HeadingAlign::center)                            \
    X(ChapterNumberFormat, chapterNumberFormat, ChapterNumberFormat::numeric)             \
    X(bool, chapterStartsRecto, false)                                                    \
    X(bool, dropCapEnabled, false)                                                        \
    X(int, dropCapLines, 3)                 /* 2 to 4 */                                  \
    X(std::optional<BookFont>, dropCapFont, std::nullopt)  /* absent: the writer's own */ \
    X(int, firstLineSmallCapsWords, 0)      /* 0 is off */                                \
    X(SceneBreakStyle, sceneBreakStyle, SceneBreakStyle::glyph)                           \
    X(QString, sceneBreakGlyph, QStringLiteral("* * *"))                                  \
    X(std::optional<QString>, sceneBreakOrnamentKey, std::nullopt)                        \
    X(std::optional<QString>, sceneBreakCustomImagePath, std::nullopt)                    \
    X(TrimSize, trimSize, TrimSize::letter)                                               \
    X(double, marginTopPt, 72.0)                                                          \
    X(double, marginBottomPt, 72.0)                                                       \
    X(double, marginInsidePt, 72.0)         /* the binding side */                        \
    X(double, marginOutsidePt, 72.0)                                                      \
    X(bool, mirrorMargins, false)                                                         \
    X(bool, runningHeaderEnabled, false)                                                  \
    X(RunningHeaderContent, runningHeaderContent, RunningHeaderContent::authorTitle)      \
    X(bool, pageNumbersEnabled, true)                                                     \
    X(PageNumberPosition, pageNumberPosition, PageNumberPosition::footerCenter)           \
    X(bool, frontMatterRomanNumerals, false)                                              \
    X(std::optional<QString>, backgroundImagePath, std::nullopt)

// A patch field holds the value a given argument sets; for an optional field that is its inner
// value, so copyWith can set an optional field but never clear it.
template<typename T> struct FormatSpecPatchField { using type = std::optional<T>; };
template<typename T> struct FormatSpecPatchField<std::optional<T>> { using type = std::optional<T>; };

#define BREVADINE_FORMAT_SPEC_PATCH_FIELD(T, name, classic) FormatSpecPatchField<T>::type name;
struct FormatSpecPatch
{
    BREVADINE_FORMAT_SPEC_FIELDS(BREVADINE_FORMAT_SPEC_PATCH_FIELD)
};
#undef BREVADINE_FORMAT_SPEC_PATCH_FIELD

// chapterNumberFormat, chapterStartsRecto and backgroundImagePath are carried and stored but
// drawn by no writer yet.
#define BREVADINE_FORMAT_SPEC_FIELD(T, name, classic) T name = classic;
struct FormatSpec
{
    BREVADINE_FORMAT_SPEC_FIELDS(BREVADINE_FORMAT_SPEC_FIELD)

    // Never fails: every text the record may hold maps onto a choice.
    static FormatSpec fromBookFormat(const protocol::BookFormat &format);

    // The typesetting fields of a saved format set to this spec, as fromBookFormat reads them
    // back; the format's name, owner and sharing stay.
    void writeTo(protocol::BookFormat &format) const;

    [[nodiscard]] FormatSpec copyWith(const FormatSpecPatch &patch) const;
    // The ornament's glyph for the ornament style, else sceneBreakGlyph (the custom style's text
    // where no image is drawn).
    [[nodiscard]] QString sceneBreakText() const;

    friend bool operator==(const FormatSpec &, const FormatSpec &) = default;
};
#undef BREVADINE_FORMAT_SPEC_FIELD

} // namespace brevadine::exporter
