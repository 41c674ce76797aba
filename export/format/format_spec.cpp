// export/format/format_spec.cpp
#include "export/format/format_spec.h"

#include "export/format/scene_break_ornaments.h"

#include <algorithm>

namespace brevadine::exporter {

FormatSpec FormatSpec::fromBookFormat(const protocol::BookFormat &format)
{
    FormatSpec spec;
    spec.bodyFont = FontLibrary::byKey(format.bodyFontKey);
    spec.headingFont = FontLibrary::byKey(format.headingFontKey);
    spec.baseFontSizePt = format.baseFontSizePt;
    spec.lineHeight = format.lineHeight;
    spec.textAlign = enumFromName(format.textAlign, FormatTextAlign::justify);
    spec.firstLineIndent = format.firstLineIndent;
    spec.blockParagraphs = format.blockParagraphs;
    spec.chapterHeadingStyle = enumFromName(format.chapterHeadingStyle, ChapterHeadingStyle::plain);
    spec.chapterHeadingAlign = enumFromName(format.chapterHeadingAlign, HeadingAlign::center);
    spec.chapterNumberFormat = enumFromName(format.chapterNumberFormat, ChapterNumberFormat::numeric);
    spec.chapterStartsRecto = format.chapterStartsRecto;
    spec.dropCapEnabled = format.dropCapEnabled;
    spec.dropCapLines = int(std::clamp<qint64>(format.dropCapLines, 2, 4));
    if (format.dropCapFontKey)
        spec.dropCapFont = FontLibrary::byKey(format.dropCapFontKey);   // an unknown key is the default font, not absent
    spec.firstLineSmallCapsWords = int(format.firstLineSmallCapsWords);
    spec.sceneBreakStyle = enumFromName(format.sceneBreakStyle, SceneBreakStyle::glyph);
    if (format.sceneBreakGlyph && !format.sceneBreakGlyph->isEmpty())
        spec.sceneBreakGlyph = *format.sceneBreakGlyph;   // kept as typed: a lone blank is a valid break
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

#define BREVADINE_FORMAT_SPEC_APPLY(T, name, classic) \
    if (patch.name)                                       \
        spec.name = *patch.name;
FormatSpec FormatSpec::copyWith(const FormatSpecPatch &patch) const
{
    FormatSpec spec = *this;
    BREVADINE_FORMAT_SPEC_FIELDS(BREVADINE_FORMAT_SPEC_APPLY)
    return spec;
}
#undef BREVADINE_FORMAT_SPEC_APPLY

QString FormatSpec::sceneBreakText() const
{
    if (sceneBreakStyle == SceneBreakStyle::ornament)
        return SceneBreakOrnaments::byKey(sceneBreakOrnamentKey).glyph;
    return sceneBreakGlyph;
}

} // namespace brevadine::exporter
