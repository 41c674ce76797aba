// comic_books/comic_book_export_adapter.cpp
#include "comic_books/comic_book_export_adapter.h"

#include "comic_books/comic_json.h"
#include "comic_books/comic_lettering_defaults.h"
#include "export/fixed_layout/element_payload.h"
#include "protocol/definitions/comic_book.h"
#include "protocol/definitions/illustration.h"

#include <algorithm>

namespace brevadine::comic_books {
namespace {

using exporter::ComicBookExportElement;
using exporter::ComicBookExportElementType;
using exporter::ComicBookExportPanel;

// A geometry or style text: not JSON fails, any value but an object reads as an empty one.
Json objectOf(const QString &text)
{
    // The reader's error is not caught here. A text such as [] or 7 parses, becomes {}, and so
    // leaves the helpers below to their fallbacks. The move matters because a conditional
    // expression would otherwise copy the parsed tree.
    Json value = parseComicJson(text);
    return value.is_object() ? std::move(value) : Json::object();
}

// The result refers either into map or to one shared empty object that lives until the program
// ends, so map must stay alive as long as the result is used. The shared object spares callers a
// check for a missing key.
const Json &objectIn(const Json &map, std::string_view key)
{
    static const Json empty = Json::object();
    const Json *value = comicMapValue(&map, key);
    return value && value->is_object() ? *value : empty;
}

double numberIn(const Json &map, std::string_view key, double fallback = 0)
{
    return comicNumber(comicMapValue(&map, key), fallback);
}

// Keeps a missing number apart from a real 0, which numberIn with its fallback cannot do: {"x": 0}
// gives 0 for "x" and none for "y". A text, a null or a number that is not finite gives none too.
std::optional<double> numberOrNone(const Json &map, std::string_view key)
{
    const Json *value = comicMapValue(&map, key);
    if (!value || !value->is_number() || !std::isfinite(value->get<double>()))
        return std::nullopt;
    return value->get<double>();
}

std::optional<QString> textIn(const Json &map, std::string_view key, const char *what)
{
    return comicString(map, key, what);
}

// Frame and rotation come from the geometry text, the look from the style text. A style of {}
// gives border width 2, gutter 8, border colour #000000, corner radius 0 and clipping on.
ComicBookExportPanel panelOf(const protocol::ComicPanel &record)
{
    const Json geometry = objectOf(record.geometryJson);
    const Json style = objectOf(record.styleJson);
    ComicBookExportPanel panel;
    panel.id = record.id.toString();
    panel.sortOrder = int(record.sortOrder);
    panel.readingOrder = int(record.readingOrder);
    panel.x = numberIn(geometry, "x");
    panel.y = numberIn(geometry, "y");
    panel.width = numberIn(geometry, "width");
    panel.height = numberIn(geometry, "height");
    panel.borderWidth = numberIn(style, "borderWidth", 2.0);
    panel.gutter = numberIn(style, "gutter", 8.0);
    panel.rotationDegrees = numberIn(geometry, "rotationDegrees");
    panel.borderColor = textIn(style, "borderColor", "panel style \"borderColor\"").value_or(QStringLiteral("#000000"));
    panel.cornerRadius = numberIn(style, "cornerRadius");
    panel.clipContent = comicBool(style, "clipContent", "panel style \"clipContent\"").value_or(true);
    // No default here: the value stays none, so that a panel without a background can be told from
    // one with a colour.
    panel.backgroundColor = textIn(style, "backgroundColor", "panel style \"backgroundColor\"");
    return panel;
}

ComicBookExportElement elementOf(const protocol::ComicElement &record)
{
    const Json geometry = objectOf(record.geometryJson);
    // Held in a local because style, tail and crop below may refer into it; a temporary would be
    // gone before they are read.
    const Json payload = exporter::decodeElementPayloadJson(record.payloadJson);
    const Json &style = objectIn(payload, "style");
    const Json &tail = objectIn(payload, "tail");
    const Json &crop = objectIn(payload, "crop");
    // Compared with the raw type text, not with known. A type that comicElementTypeFromText does
    // not know therefore gets the text element's defaults, yet takes its words from "text" rather
    // than "delta", and its alignment and colour from the style.
    const bool isText = record.type == QLatin1String("text");
    // The canvas draws an unknown type as nothing at all; the writers take it as plain text,
    // lettered like a text element.
    const std::optional<ComicElementType> known = comicElementTypeFromText(record.type);
    const ComicLetteringDefaults defaults = comicLetteringDefaults(known.value_or(ComicElementType::text));

    ComicBookExportElement element;
    element.id = record.id.toString();
    if (record.panelId)
        element.panelId = record.panelId->toString();
    element.type = exporter::comicElementTypeFromLayout(record.type);
    element.sortOrder = int(record.sortOrder);
    element.readingOrder = int(record.readingOrder);
    element.x = numberIn(geometry, "x");
    element.y = numberIn(geometry, "y");
    element.width = numberIn(geometry, "width");
    element.height = numberIn(geometry, "height");
    element.assetId = textIn(payload, "assetId", "payload \"assetId\"");
    // Both keys are read whatever the type, so a wrong kind in either fails the build even where
    // its value goes unused.
    const std::optional<QString> delta = textIn(payload, "delta", "payload \"delta\"");
    const std::optional<QString> text = textIn(payload, "text", "payload \"text\"");
    // A text element without a delta gets an empty text; any other element without "text" gets
    // none.
    element.text = isText ? comicPlainDelta(delta.value_or(QString())) : text;
    // The studio's decoder, ComicElementData::fromStorage, fills a missing coordinate with 0.5 or
    // 1.0. Here each one stays none by itself: a tail of {"x": 0.3} exports as 0.3 and none.
    element.tailX = numberOrNone(tail, "x");
    element.tailY = numberOrNone(tail, "y");
    element.fontSize = numberIn(style, "fontSize", defaults.fontSize);
    std::optional<QString> shape = textIn(payload, "shape", "payload \"shape\"");
    const std::optional<QString> kind = textIn(payload, "kind", "payload \"kind\"");
    // "shape" wins over "kind", and speech is the last resort. The name is passed on as stored,
    // not matched against the known balloon shapes, and is set for every element type, artwork
    // included.
    element.shape = shape ? *shape : kind.value_or(QStringLiteral("speech"));
    element.rotationDegrees = numberIn(geometry, "rotationDegrees");
    element.bold = comicStyleFlag(style, "bold", defaults.bold);
    element.italic = comicStyleFlag(style, "italic", defaults.italic);
    // As on the canvas: a text element's alignment and colour are its own, every other element's
    // come from its style. Both are read, so that a wrong kind fails either way.
    const std::optional<QString> ownAlignment = textIn(payload, "alignment", "payload \"alignment\"");
    const std::optional<QString> ownColor = textIn(payload, "color", "payload \"color\"");
    const std::optional<QString> styleAlignment = textIn(style, "alignment", "style \"alignment\"");
    const std::optional<QString> styleColor = textIn(style, "color", "style \"color\"");
    element.alignment = (isText ? ownAlignment : styleAlignment).value_or(defaults.alignment);
    element.color = (isText ? ownColor : styleColor).value_or(defaults.color);
    element.fill = textIn(style, "fill", "style \"fill\"").value_or(defaults.fill);
    element.outline = textIn(style, "outline", "style \"outline\"").value_or(defaults.outline);
    element.outlineWidth = numberIn(style, "outlineWidth", defaults.outlineWidth);
    // An absent crop means the whole picture, 0, 0, 1, 1. Each number falls back on its own, so
    // {"x": 0.25} gives 0.25, 0, 1, 1, which reaches to 1.25 and is not cut back here.
    element.cropX = numberIn(crop, "x");
    element.cropY = numberIn(crop, "y");
    element.cropWidth = numberIn(crop, "width", 1.0);
    element.cropHeight = numberIn(crop, "height", 1.0);
    return element;
}

// Sorts pointers, so no record is copied or moved and the caller's vector must outlive the result.
// Equal orders keep their stored sequence: records A, B, C with orders 2, 1, 1 come out as B, C,
// A.
template<typename Record>
std::vector<const Record *> bySortOrder(const std::vector<Record> &records)
{
    std::vector<const Record *> sorted;
    sorted.reserve(records.size());
    for (const Record &record : records)
        sorted.push_back(&record);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Record *a, const Record *b) { return a->sortOrder < b->sortOrder; });
    return sorted;
}

} // namespace

// For example, [{"insert": "Hi "}, {"insert": {"image": "a"}}, {"insert": "there\n"}] joins to "Hi
// there" and a line break, and ends as "Hi there".
QString comicPlainDelta(const QString &delta)
{
    Json operations;
    try {
        operations = parseComicJson(delta);
    } catch (const common::JsonTextError &) {
        return delta;
    }
    // Valid JSON of another shape, such as {"insert": "x"} or 12, comes back exactly as it was
    // given, with its trailing white space.
    if (!operations.is_array())
        return delta;
    QString plain;
    for (const Json &operation : operations) {
        const Json *insert = comicMapValue(&operation, "insert");
        if (insert && insert->is_string())
            plain += comicText(*insert);   // embeds are not text
    }
    // Only the end is cut; leading spaces stay. A Delta document by convention ends in a line
    // break, which would otherwise reach the writers. The test for 0 comes first, so a wholly
    // blank text shrinks to an empty one without reading before its start.
    qsizetype end = plain.size();
    while (end > 0 && plain.at(end - 1).isSpace())
        --end;
    plain.truncate(end);
    return plain;
}

exporter::ComicBookExportDocument buildComicBookExportDocument(const QHash<QString, QByteArray> &assetBytes,
                                                               const std::vector<protocol::IllustrationAsset> &assets,
                                                               const protocol::ComicBookDocument &document,
                                                               const std::vector<protocol::ComicBookSpread> &spreads)
{
    exporter::ComicBookExportDocument result;
    result.id = document.id.toString();
    result.title = document.title;
    result.language = document.language;
    result.creator = document.creator;
    result.publisher = document.publisher;
    result.isbn = document.isbn;
    if (document.publicationDate)
        result.publicationDate = document.publicationDate->toDateTime();
    if (document.coverAssetId)
        result.coverAssetId = document.coverAssetId->toString();
    result.trimWidthPt = document.trimWidthPt;
    result.trimHeightPt = document.trimHeightPt;
    result.bleedPt = document.bleedPt;
    result.safeMarginPt = document.safeMarginPt;
    // Must be set before the page loop, which reads it back from result to find each page's side.
    result.readingDirection = document.readingDirection;

    for (const protocol::ComicBookSpread *spread : bySortOrder(spreads)) {
        // A spread without a page list adds nothing, not even a blank page.
        if (!spread->pages)
            continue;
        const auto pages = bySortOrder<protocol::ComicBookPage>(*spread->pages);
        // The index is the place after sorting, not the stored sortOrder: two pages with orders 5
        // and 9 hand 0 and 1 to spreadSideOf, each with a count of 2. The side has to be found
        // here, because result.pages is one flat list that no longer shows where a spread begins.
        for (qsizetype index = 0; index < qsizetype(pages.size()); ++index) {
            const protocol::ComicBookPage *page = pages[index];
            exporter::ComicBookExportPage exported;
            exported.id = page->id.toString();
            exported.spreadSide = exporter::spreadSideOf(index, qsizetype(pages.size()), result.readingDirection);
            exported.backgroundColor = page->backgroundColor;
            if (page->panels) {
                for (const protocol::ComicPanel &panel : *page->panels)
                    exported.panels.append(panelOf(panel));
            }
            // Elements stay in one list per page whether or not they name a panel; panelId carries
            // the link and is not compared with the page's panels here.
            if (page->elements) {
                exported.elements.reserve(qsizetype(page->elements->size()));
                for (const protocol::ComicElement &element : *page->elements)
                    exported.elements.append(elementOf(element));
            }
            result.pages.append(std::move(exported));
        }
    }

    result.assets.reserve(qsizetype(assets.size()));
    for (const protocol::IllustrationAsset &asset : assets) {
        exporter::ComicBookExportAsset exported;
        exported.id = asset.id.toString();
        exported.pixelWidth = int(asset.pixelWidth);
        exported.pixelHeight = int(asset.pixelHeight);
        exported.altText = asset.altText;
        // The map is looked up by the text form of the asset's id, so exported.id has to be set
        // first. An asset without an entry is still listed, with its bytes left as they were
        // constructed.
        const auto bytes = assetBytes.constFind(exported.id);
        if (bytes != assetBytes.constEnd())
            exported.bytes = *bytes;
        result.assets.append(std::move(exported));
    }
    return result;
}

} // namespace brevadine::comic_books
