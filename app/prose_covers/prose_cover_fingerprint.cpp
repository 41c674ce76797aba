// app/prose_covers/prose_cover_fingerprint.cpp
#include "app/prose_covers/prose_cover_fingerprint.h"

#include "export/cover/canonical_json.h"

#include <QCryptographicHash>

namespace brevadine::app {

using common::Json;

namespace {

// Turns the inputs of a prose interior into JSON and hashes it, so that equal inputs give equal
// text. interiorFingerprint gathers the records and scene texts, interiorFormatJson supplies the
// format part, and the helpers fix how optional text, enum values and record lists are written.
// Nothing is kept between calls. ProseCoverService::prepare compares the result with the digest in
// the stored pagination, so a changed key name or value form here makes older digests miss and the
// interior is laid out again.
Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json text(const QString &value) { return Json(value.toStdString()); }

// Enum values enter by the text enumName gives, not by their number, so reordering the enumerators
// leaves digests alone while a changed name alters them.
template<typename E>
Json name(E value)
{
    return text(exporter::enumName(value));
}

// Record is named by the caller and List is deduced. The order of the list counts: swapping two
// chapters gives another digest.
template<typename Record, typename List>
Json recordsJson(const List &records)
{
    // Starting from an array keeps an empty list as [] instead of null.
    Json list = Json::array();
    for (const Record &record : records)
        list.push_back(record.toJson());
    return list;
}

} // namespace

Json interiorFormatJson(const exporter::FormatSpec &format)
{
    Json object = Json::object();
    object["bodyFont"] = text(format.bodyFont.key);
    object["headingFont"] = text(format.headingFont.key);
    object["baseFontSizePt"] = format.baseFontSizePt;
    object["lineHeight"] = format.lineHeight;
    object["textAlign"] = name(format.textAlign);
    object["firstLineIndent"] = format.firstLineIndent;
    object["blockParagraphs"] = format.blockParagraphs;
    object["chapterHeadingStyle"] = name(format.chapterHeadingStyle);
    object["chapterHeadingAlign"] = name(format.chapterHeadingAlign);
    object["chapterNumberFormat"] = name(format.chapterNumberFormat);
    object["chapterStartsRecto"] = format.chapterStartsRecto;
    object["dropCapEnabled"] = format.dropCapEnabled;
    object["dropCapLines"] = format.dropCapLines;
    object["dropCapFont"] = format.dropCapFont ? text(format.dropCapFont->key) : Json(nullptr);
    object["firstLineSmallCapsWords"] = format.firstLineSmallCapsWords;
    object["sceneBreakStyle"] = name(format.sceneBreakStyle);
    object["sceneBreakGlyph"] = text(format.sceneBreakGlyph);
    object["sceneBreakOrnamentKey"] = textOrNull(format.sceneBreakOrnamentKey);
    object["sceneBreakCustomImagePath"] = textOrNull(format.sceneBreakCustomImagePath);
    // The row hands out a view, so the text is copied into a std::string for the JSON.
    const std::string_view trim = exporter::trimSizeRow(format.trimSize).storedText;
    object["trimSize"] = std::string(trim);
    object["marginTopPt"] = format.marginTopPt;
    object["marginBottomPt"] = format.marginBottomPt;
    object["marginInsidePt"] = format.marginInsidePt;
    object["marginOutsidePt"] = format.marginOutsidePt;
    object["mirrorMargins"] = format.mirrorMargins;
    object["runningHeaderEnabled"] = format.runningHeaderEnabled;
    object["runningHeaderContent"] = name(format.runningHeaderContent);
    object["pageNumbersEnabled"] = format.pageNumbersEnabled;
    object["pageNumberPosition"] = name(format.pageNumberPosition);
    object["frontMatterRomanNumerals"] = format.frontMatterRomanNumerals;
    object["backgroundImagePath"] = textOrNull(format.backgroundImagePath);
    return object;
}

QString interiorFingerprint(const ProseInteriorInput &input)
{
    // Keyed by scene id, so the order in which the scenes are visited does not matter. A scene
    // without content is written as null and stays distinct from one whose text is empty.
    Json sceneContent = Json::object();
    for (const auto &[sceneId, content] : input.sceneContents)
        sceneContent[sceneId.toString().toStdString()] = textOrNull(content);
    // A field of the input that is not added here can change without a stored count being dropped.
    Json object = Json::object();
    object["draft"] = input.draft.toJson();
    object["chapters"] = recordsJson<protocol::Chapter>(input.chapters);
    object["sceneContent"] = std::move(sceneContent);
    object["frontMatter"] = recordsJson<protocol::FrontMatterPage>(input.frontMatter);
    object["parts"] = recordsJson<protocol::BookPart>(input.parts);
    object["format"] = interiorFormatJson(input.format);
    object["authorName"] = textOrNull(input.authorName);
    const std::string canonical = exporter::canonicalJson(object);
    // The view borrows the bytes of canonical, which therefore has to stay alive until the hash is
    // returned.
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(canonical.data(), qsizetype(canonical.size())),
                                                       QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

} // namespace brevadine::app
