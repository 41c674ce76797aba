// export/format/format_spec.cpp
#include "export/format/format_spec.h"

#include "export/format/scene_break_ornaments.h"

#include <algorithm>

namespace brevadine::exporter {

// Translates between the saved book format record and the typed spec, applies patches, and picks
// the scene break text. Reading turns stored names and keys into enum values and fonts, with a
// fallback for what it does not know; writing turns them back into text. The two directions list
// the fields by hand and must stay in step, while copyWith is generated from the field table. A
// new table row therefore reaches copyWith by itself but is neither loaded nor saved until a line
// is added to both fromBookFormat and writeTo.
FormatSpec FormatSpec::fromBookFormat(const protocol::BookFormat &format)
{
    FormatSpec spec;
    spec.bodyFont = FontLibrary::byKey(format.bodyFontKey);
    spec.headingFont = FontLibrary::byKey(format.headingFontKey);
    spec.baseFontSizePt = format.baseFontSizePt;
    spec.lineHeight = format.lineHeight;
    // Each enum fallback in this method equals the classic value of its field. Names must match
    // exactly, so "Left" reads as justify.
    spec.textAlign = enumFromName(format.textAlign, FormatTextAlign::justify);
    spec.firstLineIndent = format.firstLineIndent;
    spec.blockParagraphs = format.blockParagraphs;
    spec.chapterHeadingStyle = enumFromName(format.chapterHeadingStyle, ChapterHeadingStyle::plain);
    spec.chapterHeadingAlign = enumFromName(format.chapterHeadingAlign, HeadingAlign::center);
    spec.chapterNumberFormat = enumFromName(format.chapterNumberFormat, ChapterNumberFormat::numeric);
    spec.chapterStartsRecto = format.chapterStartsRecto;
    spec.dropCapEnabled = format.dropCapEnabled;
    // Clamped while still 64 bits wide, so a huge stored number cannot wrap when narrowed: 0
    // becomes 2 and 9 becomes 4.
    spec.dropCapLines = int(std::clamp<qint64>(format.dropCapLines, 2, 4));
    if (format.dropCapFontKey)
        spec.dropCapFont = FontLibrary::byKey(format.dropCapFontKey);   // an unknown key is the default font, not absent
    spec.firstLineSmallCapsWords = int(format.firstLineSmallCapsWords);
    spec.sceneBreakStyle = enumFromName(format.sceneBreakStyle, SceneBreakStyle::glyph);
    // An absent or empty glyph leaves the classic "* * *" from the default-constructed spec.
    if (format.sceneBreakGlyph && !format.sceneBreakGlyph->isEmpty())
        spec.sceneBreakGlyph = *format.sceneBreakGlyph;   // kept as typed: a lone blank is a valid break
    // Kept even when no ornament has this key; the lookup and its fallback happen in
    // sceneBreakText.
    spec.sceneBreakOrnamentKey = format.sceneBreakOrnamentKey;
    spec.sceneBreakCustomImagePath = format.sceneBreakCustomImagePath;
    spec.trimSize = trimSizeFromStoredText(format.trimSize);
    spec.marginTopPt = format.marginTopPt;
    spec.marginBottomPt = format.marginBottomPt;
    spec.marginInsidePt = format.marginInsidePt;
    spec.marginOutsidePt = format.marginOutsidePt;
    spec.mirrorMargins = format.mirrorMargins;
    spec.runningHeaderEnabled = format.runningHeaderEnabled;
    spec.runningHeaderContent = enumFromName(format.runningHeaderContent, RunningHeaderContent::authorTitle);
    spec.pageNumbersEnabled = format.pageNumbersEnabled;
    spec.pageNumberPosition = enumFromName(format.pageNumberPosition, PageNumberPosition::footerCenter);
    spec.frontMatterRomanNumerals = format.frontMatterRomanNumerals;
    spec.backgroundImagePath = format.backgroundImagePath;
    return spec;
}

// Overwrites the record with the values held here, so text that fromBookFormat did not recognise
// is replaced by the name of its fallback.
void FormatSpec::writeTo(protocol::BookFormat &format) const
{
    format.bodyFontKey = bodyFont.key;
    format.headingFontKey = headingFont.key;
    format.baseFontSizePt = baseFontSizePt;
    format.lineHeight = lineHeight;
    format.textAlign = enumName(textAlign);
    format.firstLineIndent = firstLineIndent;
    format.blockParagraphs = blockParagraphs;
    format.chapterHeadingStyle = enumName(chapterHeadingStyle);
    format.chapterHeadingAlign = enumName(chapterHeadingAlign);
    format.chapterNumberFormat = enumName(chapterNumberFormat);
    format.chapterStartsRecto = chapterStartsRecto;
    format.dropCapEnabled = dropCapEnabled;
    format.dropCapLines = dropCapLines;
    // Assigning nullopt clears a key the record held before, so an absent font reads back as
    // absent.
    format.dropCapFontKey = dropCapFont ? std::optional(dropCapFont->key) : std::nullopt;
    format.firstLineSmallCapsWords = firstLineSmallCapsWords;
    format.sceneBreakStyle = enumName(sceneBreakStyle);
    format.sceneBreakGlyph = sceneBreakGlyph;
    format.sceneBreakOrnamentKey = sceneBreakOrnamentKey;
    format.sceneBreakCustomImagePath = sceneBreakCustomImagePath;
    // Uses the stored text, not enumName: fromBookFormat looks for "5.5x8.5", and the name
    // "s55x85" would read back as letter.
    const std::string_view trim = trimSizeRow(trimSize).storedText;
    format.trimSize = QString::fromLatin1(trim.data(), qsizetype(trim.size()));
    format.marginTopPt = marginTopPt;
    format.marginBottomPt = marginBottomPt;
    format.marginInsidePt = marginInsidePt;
    format.marginOutsidePt = marginOutsidePt;
    format.mirrorMargins = mirrorMargins;
    format.runningHeaderEnabled = runningHeaderEnabled;
    format.runningHeaderContent = enumName(runningHeaderContent);
    format.pageNumbersEnabled = pageNumbersEnabled;
    format.pageNumberPosition = enumName(pageNumberPosition);
    format.frontMatterRomanNumerals = frontMatterRomanNumerals;
    format.backgroundImagePath = backgroundImagePath;
}

// Expanded once per table row. The condition asks whether the patch field was set, not what it
// holds, so a bool patched to false, like firstLineIndent in the nonfiction preset, is still
// applied.
#define BREVADINE_FORMAT_SPEC_APPLY(T, name, classic) \
    if (patch.name)                                       \
        spec.name = *patch.name;
FormatSpec FormatSpec::copyWith(const FormatSpecPatch &patch) const
{
    // Works on a copy, so one spec can serve as the base for many patches.
    FormatSpec spec = *this;
    BREVADINE_FORMAT_SPEC_FIELDS(BREVADINE_FORMAT_SPEC_APPLY)
    return spec;
}
#undef BREVADINE_FORMAT_SPEC_APPLY

QString FormatSpec::sceneBreakText() const
{
    // With flourishDash this gives "— · —"; an absent or unknown key gives "* * *". The glyph and
    // custom styles both fall through to the typed glyph.
    if (sceneBreakStyle == SceneBreakStyle::ornament)
        return SceneBreakOrnaments::byKey(sceneBreakOrnamentKey).glyph;
    return sceneBreakGlyph;
}

} // namespace brevadine::exporter
