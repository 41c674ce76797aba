// picture_books/picture_book_editing.cpp
#include "picture_books/picture_book_editing.h"

#include "export/fixed_layout/element_payload.h"

#include "comic_books/comic_element_data.h"

#include <algorithm>
#include <cmath>

namespace brevadine::picture_books {
namespace {

using namespace comic_books;
using protocol::PictureBookPageElement;
using protocol::Uuid;

constexpr double kDefaultFontSize = 18;

Json boxJson(double x, double y, double width, double height)
{
    Json object = Json::object();
    auto &entries = object.get_ref<Json::object_t &>();
    entries.append("x", Json(x));
    entries.append("y", Json(y));
    entries.append("width", Json(width));
    entries.append("height", Json(height));
    return object;
}

// The image's asset id, or none for texts and for payloads that cannot be read.
std::optional<QString> assetIdOf(const PictureBookPageElement &element)
{
    if (element.type != QLatin1String(kImageType))
        return std::nullopt;
    // A payload that cannot be read counts as having no asset. Counting and replacing thus pass
    // over such an element instead of failing for the whole book.
    try {
        const Json payload = payloadObject(element.payloadJson);
        const Json *asset = comicMapValue(&payload, "assetId");
        if (asset && asset->is_string())
            return comicText(*asset);
    } catch (const protocol::FormatError &) {
    }
    return std::nullopt;
}

PictureBookPageElement withPayload(const PictureBookPageElement &element, const Json &payload)
{
    PictureBookPageElement copy = element;
    copy.payloadJson = comicJsonText(payload);
    return copy;
}

Elements renumbered(Elements elements)
{
    // Sorting must come first, since the new numbers are the positions. Orders 5, 2, 2 with ids
    // "b", "c", "a" become "a" 0, "c" 1, "b" 2.
    elements = sortedByLayer(std::move(elements));
    for (size_t n = 0; n < elements.size(); ++n)
        elements[n].sortOrder = qint64(n);
    return elements;
}

} // namespace

QString layoutForPageCount(qsizetype pages)
{
    return pages == 1 ? QStringLiteral("single") : pages == 2 ? QStringLiteral("facing") : QStringLiteral("custom");
}

Elements sortedByLayer(Elements elements)
{
    std::stable_sort(elements.begin(), elements.end(), [](const PictureBookPageElement &a, const PictureBookPageElement &b) {
        // The id decides between equal layers, so the result does not depend on the order in which
        // the elements came in. The id texts are built only for such ties.
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.id.toString() < b.id.toString();
    });
    return elements;
}

Spreads sortedSpreads(Spreads spreads)
{
    // Spreads with equal sort orders keep their order in the list; ids are not compared here.
    std::stable_sort(spreads.begin(), spreads.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    return spreads;
}

Pages sortedPages(Pages pages)
{
    std::stable_sort(pages.begin(), pages.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
    return pages;
}

bool PictureBookEditing::holdsPage(const Spreads &spreads, const Uuid &pageId)
{
    return std::any_of(spreads.begin(), spreads.end(), [&](const protocol::PictureBookSpread &spread) {
        // The page list is optional, and a spread without one holds no page.
        return spread.pages && std::any_of(spread.pages->begin(), spread.pages->end(), [&](const auto &page) { return page.id == pageId; });
    });
}

Spreads PictureBookEditing::removePage(const Spreads &spreads, const Uuid &pageId)
{
    Spreads result;
    result.reserve(spreads.size());
    for (const protocol::PictureBookSpread &spread : spreads) {
        const Pages pages = spread.pages.value_or(Pages());
        // The original spread is passed on, not one rebuilt from the copied list, so a missing
        // page list stays missing and does not turn into an empty one.
        if (std::none_of(pages.begin(), pages.end(), [&](const auto &page) { return page.id == pageId; })) {
            result.push_back(spread);
            continue;
        }
        Pages kept;
        for (const protocol::PictureBookPage &page : pages)
            if (page.id != pageId)
                kept.push_back(page);
        // Only a spread that held the page gets this far, so those that were already empty are not
        // dropped.
        if (kept.empty())
            continue;
        // The position in the list decides, not the old number: remaining pages with orders 4 and
        // 2 become 0 and 1.
        for (size_t n = 0; n < kept.size(); ++n)
            kept[n].sortOrder = qint64(n);
        protocol::PictureBookSpread changed = spread;
        // The count has to be read before the list is moved away on the next line. Three pages
        // less one give "facing".
        changed.layout = layoutForPageCount(qsizetype(kept.size()));
        changed.pages = std::move(kept);
        result.push_back(std::move(changed));
    }
    return result;
}

Elements PictureBookEditing::insertIllustration(const Elements &elements, const Uuid &pageId, const Uuid &assetId, const Uuid &newId,
                                                const protocol::Timestamp &createdAt)
{
    // Renumbering first leaves the orders 0 to n-1, so the count is the next free layer: after
    // three elements the image gets 3 and lies on top.
    Elements result = renumbered(elements);
    PictureBookPageElement image;
    image.id = newId;
    image.pageId = pageId;
    image.type = QString::fromLatin1(kImageType);
    image.sortOrder = qint64(result.size());
    // Geometry is in fractions of the page: starting at 0.1 with a size of 0.8 leaves a margin of
    // 0.1 on all four sides, unrotated.
    image.geometryJson = comicGeometryText(NormalizedRect(0.1, 0.1, 0.8, 0.8), 0);
    Json payload = Json::object();
    payload["assetId"] = comicJson(assetId.toString());
    payload["crop"] = boxJson(0, 0, 1, 1);
    image.payloadJson = comicJsonText(payload);
    image.createdAt = createdAt;
    result.push_back(std::move(image));
    return result;
}

PictureBookPageElement PictureBookEditing::newTextElement(const Uuid &pageId, const Uuid &id, qint64 sortOrder,
                                                          const protocol::Timestamp &createdAt)
{
    PictureBookPageElement text;
    text.id = id;
    text.pageId = pageId;
    text.type = QString::fromLatin1(kTextType);
    // Taken as given: no other element is seen or renumbered here, so the caller has to choose the
    // layer and add the block to the page.
    text.sortOrder = sortOrder;
    // Reaches from 0.15 to 0.85 across, which centres it, and from 0.7 to 0.85 down the page.
    text.geometryJson = comicGeometryText(NormalizedRect(0.15, 0.7, 0.7, 0.15), 0);
    Json payload = Json::object();
    payload["delta"] = comicJson(plainDelta(QString(exporter::kNewTextBlockWords)));
    Json style = Json::object();
    style["fontSize"] = 24;   // an integer in a new block, a double once the inspector sets it
    payload["style"] = std::move(style);
    payload["color"] = "#000000";
    payload["alignment"] = "center";
    text.payloadJson = comicJsonText(payload);
    text.createdAt = createdAt;
    return text;
}

PictureBookPageElement PictureBookEditing::setFrame(const PictureBookPageElement &element, const NormalizedRect &frame,
                                                    double rotationDegrees)
{
    PictureBookPageElement copy = element;
    // The old geometry text is not read, so an unreadable one is simply replaced. The check on the
    // rotation is needed because JSON has no form for NaN or infinity.
    copy.geometryJson = comicGeometryText(frame, std::isfinite(rotationDegrees) ? rotationDegrees : 0);
    return copy;
}

PictureBookPageElement PictureBookEditing::setCrop(const PictureBookPageElement &element, const NormalizedCrop &crop)
{
    // Tested before the payload is parsed, so the wrong type is reported as such even when the
    // payload is broken. For an image with an unreadable payload, the FormatError goes on to the
    // caller.
    if (element.type != QLatin1String(kImageType))
        throw ElementTypeError("Must be an image.", element.type);
    Json payload = payloadObject(element.payloadJson);
    const NormalizedCrop clamped = crop.clamp();
    // Only this key is replaced; the asset id and the other keys stay in the payload.
    payload["crop"] = boxJson(clamped.x(), clamped.y(), clamped.width(), clamped.height());
    return withPayload(element, payload);
}

PictureBookPageElement PictureBookEditing::setTextStyle(const PictureBookPageElement &element, const TextStyleChange &change)
{
    if (element.type != QLatin1String(kTextType))
        throw ElementTypeError("Must be text.", element.type);
    Json payload = payloadObject(element.payloadJson);
    const Json *stored = comicMapValue(&payload, "style");
    // A copy is edited and put back below, so style keys not named in the change survive. A stored
    // "style" that is no object is replaced by a fresh one.
    Json style = stored && stored->is_object() ? *stored : Json::object();
    if (change.fontSize) {
        // Tested before the clamp, which would turn infinity into 200 and let NaN through. Finite
        // sizes are only bounded: 2 becomes 4 and 300 becomes 200.
        const double size = std::isfinite(*change.fontSize) ? *change.fontSize : kDefaultFontSize;
        style["fontSize"] = std::clamp(size, 4.0, 200.0);
    }
    // This asks whether a value was given, not whether it is true: false is written as false, and
    // an absent one leaves the stored value alone.
    if (change.bold)
        style["bold"] = *change.bold;
    if (change.italic)
        style["italic"] = *change.italic;
    payload["style"] = std::move(style);
    // Colour and alignment sit beside "style" in the payload, not inside it. A value that is
    // refused leaves the stored one in place.
    if (change.color && isLayoutColor(*change.color))
        payload["color"] = comicJson(*change.color);
    // Compared exactly, case included, so "Left" is not accepted.
    static const QStringList alignments{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"), QStringLiteral("justify")};
    if (change.alignment && alignments.contains(*change.alignment))
        payload["alignment"] = comicJson(*change.alignment);
    return withPayload(element, payload);
}

std::optional<PictureBookPageElement> PictureBookEditing::setPlainText(const PictureBookPageElement &element, const QString &text)
{
    Json payload;
    // Unlike setCrop and setTextStyle, an unreadable payload is answered with none here, so the
    // caller must check the result before using it.
    try {
        payload = payloadObject(element.payloadJson);
    } catch (const protocol::FormatError &) {
        return std::nullopt;
    }
    // The whole delta is replaced, so formatting inside the old text is lost, while the block's
    // style, colour and alignment remain.
    payload["delta"] = comicJson(plainDelta(text));
    return withPayload(element, payload);
}

qsizetype PictureBookEditing::countAssetReferences(const Spreads &spreads, const QString &assetId)
{
    // Counts placements, not pages: an asset shown twice on one page adds 2. Elements without a
    // readable asset id give none, which equals no id, not even an empty one.
    qsizetype count = 0;
    for (const protocol::PictureBookSpread &spread : spreads)
        for (const protocol::PictureBookPage &page : spread.pages.value_or(Pages()))
            for (const PictureBookPageElement &element : page.elements.value_or(Elements()))
                if (assetIdOf(element) == assetId)
                    ++count;
    return count;
}

Spreads PictureBookEditing::replaceAssetReferences(const Spreads &spreads, const QString &assetId, const std::optional<QString> &replacement)
{
    // All changes are made in this copy, so the caller's records stay as they were.
    Spreads result = spreads;
    for (protocol::PictureBookSpread &spread : result) {
        if (!spread.pages)
            continue;
        for (protocol::PictureBookPage &page : *spread.pages) {
            Elements kept;
            for (const PictureBookPageElement &element : page.elements.value_or(Elements())) {
                // Texts and unreadable payloads have no asset id, so they differ from any id and
                // are kept as they are. An image of the asset with no replacement given matches
                // neither branch and is thereby left out.
                if (assetIdOf(element) != assetId) {
                    kept.push_back(element);
                } else if (replacement) {
                    // This does not throw for a broken payload: assetIdOf has just read the same
                    // text, and would have given none if it could not.
                    Json payload = payloadObject(element.payloadJson);
                    payload["assetId"] = comicJson(*replacement);
                    kept.push_back(withPayload(element, payload));
                }
            }
            // Done for every page of a spread that has a page list, whether or not it showed the
            // asset, and a missing element list becomes an empty one. Gaps close: layers 0, 1, 2
            // without the middle one become 0 and 1.
            page.elements = renumbered(std::move(kept));
        }
    }
    return result;
}

} // namespace brevadine::picture_books
