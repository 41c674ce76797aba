// comic_books/comic_element_data.cpp
#include "comic_books/comic_element_data.h"

#include "protocol/definitions/comic_book.h"
#include "protocol/errors.h"

#include <QHashFunctions>

namespace brevadine::comic_books {
namespace {

// Tail position of a balloon that stores none: half the width and the full height of its box.
// Reading and writing share these values, so a missing tail is saved as the same point it was
// shown with.
constexpr double kTailX = 0.5;
constexpr double kTailY = 1.0;

// The fallback covers an absent value only; one of the wrong kind fails in comicString, which is
// given what to name it.
QString textOr(const Json &payload, std::string_view key, const char *what, const QString &fallback)
{
    return comicString(payload, key, what).value_or(fallback);
}

// Used for both geometry and crop, so their keys are written in one order. The object starts empty
// and the four keys differ, so append cannot make a duplicate.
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

} // namespace

// Missing numbers are filled in before the clamp, so an empty geometry object starts as 0, 0,
// 0.01, 0.01, like the frame of a new ComicElementData.
NormalizedRect comicFrame(const Json &geometry)
{
    return NormalizedRect(comicNumber(comicMapValue(&geometry, "x")), comicNumber(comicMapValue(&geometry, "y")),
                          comicNumber(comicMapValue(&geometry, "width"), 0.01),
                          comicNumber(comicMapValue(&geometry, "height"), 0.01))
        .clamp();
}

double comicRotation(const Json &geometry) { return comicNumber(comicMapValue(&geometry, "rotationDegrees")); }

// Clamps again although comicFrame already did, because frame is a public member that can be set
// directly. The rotation passes through comicFinite since JSON has no way to write infinity or
// NaN.
Json comicGeometryJson(const NormalizedRect &frame, double rotationDegrees)
{
    const NormalizedRect clamped = frame.clamp();
    Json object = boxJson(clamped.x(), clamped.y(), clamped.width(), clamped.height());
    object.get_ref<Json::object_t &>().append("rotationDegrees", Json(comicFinite(rotationDegrees, 0)));
    return object;
}

QString comicGeometryText(const NormalizedRect &frame, double rotationDegrees)
{
    return comicJsonText(comicGeometryJson(frame, rotationDegrees));
}

ComicElementData ComicElementData::fromStorage(const QString &id, const std::optional<QString> &panelId,
                                               const QString &type, qint64 sortOrder, qint64 readingOrder,
                                               const QString &geometryJson, const QString &payloadJson)
{
    // Both texts are parsed before the type is looked at, so a broken geometry or payload is
    // reported ahead of an unsupported type.
    const Json geometry = parseComicJsonObject(geometryJson, "geometry");
    const Json payload = parseComicJsonObject(payloadJson, "payload");
    const std::optional<ComicElementType> known = comicElementTypeFromText(type);
    if (!known)
        throw protocol::FormatError(QStringLiteral("Unsupported comic element type: ") + type);

    ComicElementData element;
    element.id = id;
    element.panelId = panelId;
    element.type = *known;
    element.sortOrder = sortOrder;
    element.readingOrder = readingOrder;
    element.frame = comicFrame(geometry);
    element.rotationDegrees = comicRotation(geometry);
    const ComicJsonMap all(payload);
    switch (*known) {
    case ComicElementType::artwork: {
        // Decoded artwork has an assetId even when the payload lacks one: an empty text, not none.
        element.assetId = textOr(payload, "assetId", "artwork \"assetId\"", QString());
        const Json *crop = comicMapValue(&payload, "crop");
        // A missing crop, or one that is not an object, becomes the full picture, so decoded
        // artwork has a crop in every case.
        element.crop = crop && crop->is_object()
                           ? NormalizedCrop(comicNumber(comicMapValue(crop, "x")), comicNumber(comicMapValue(crop, "y")),
                                            comicNumber(comicMapValue(crop, "width"), 1.0),
                                            comicNumber(comicMapValue(crop, "height"), 1.0))
                                 .clamp()
                           : NormalizedCrop(0, 0, 1, 1);
        // The keys left out here, and in the cases below, must be the ones payloadJson writes for
        // the same type. A key removed here but not written there would be lost on saving. The
        // balloon's "kind" is the exception: its value lives on under "shape".
        element.extras = all.without({"assetId", "crop"});
        break;
    }
    case ComicElementType::balloon: {
        // A null shape counts as absent and lets "kind" decide. A shape of another wrong kind does
        // not: {"shape": 7, "kind": "x"} gives speech without a look at "kind". A name that is not
        // known gives speech as well.
        const Json *shape = comicMapValue(&payload, "shape");
        if (!shape || shape->is_null())
            shape = comicMapValue(&payload, "kind");
        element.shape = shape && shape->is_string() ? comicBalloonShapeFromName(comicText(*shape)).value_or(ComicBalloonShape::speech)
                                                    : ComicBalloonShape::speech;
        element.text = textOr(payload, "text", "balloon \"text\"", QString());
        const Json *tail = comicMapValue(&payload, "tail");
        element.tailX = comicNumber(comicMapValue(tail, "x"), kTailX);
        element.tailY = comicNumber(comicMapValue(tail, "y"), kTailY);
        element.style = ComicJsonMap(payload.value("style", Json()));
        element.extras = all.without({"shape", "kind", "text", "tail", "style"});
        break;
    }
    case ComicElementType::caption:
    case ComicElementType::soundEffect:
        element.text = textOr(payload, "text", *known == ComicElementType::caption ? "caption \"text\"" : "sound effect \"text\"",
                              QString());
        element.style = ComicJsonMap(payload.value("style", Json()));
        element.extras = all.without({"text", "style"});
        break;
    case ComicElementType::text:
        // Kept as text and not parsed, so a malformed delta passes here. When absent it becomes an
        // empty list.
        element.delta = textOr(payload, "delta", "text \"delta\"", QStringLiteral("[]"));
        element.style = ComicJsonMap(payload.value("style", Json()));
        // Colour and alignment sit beside the style in a text element's payload, not inside it;
        // for the other types they stay within the style map.
        element.color = textOr(payload, "color", "text \"color\"", QStringLiteral("#000000"));
        element.alignment = textOr(payload, "alignment", "text \"alignment\"", QStringLiteral("left"));
        element.extras = all.without({"delta", "style", "color", "alignment"});
        break;
    }
    return element;
}

ComicElementData ComicElementData::fromRecord(const protocol::ComicElement &record)
{
    return fromStorage(record.id.toString(), record.panelId ? std::optional(record.panelId->toString()) : std::nullopt,
                       record.type, record.sortOrder, record.readingOrder, record.geometryJson, record.payloadJson);
}

// The frame's numbers are not converted when panelId changes, although they are then measured
// against another box. A caller moving an element between panel and page should give the new frame
// in the same patch.
ComicElementData ComicElementData::copyWith(const ComicElementPatch &patch) const
{
    ComicElementData copy = *this;
    // An absent panelId already means "keep", so taking an element out of its panel needs this
    // flag.
    if (patch.clearPanelId)
        copy.panelId.reset();
    else if (patch.panelId)
        copy.panelId = patch.panelId;
    copy.sortOrder = patch.sortOrder.value_or(sortOrder);
    copy.readingOrder = patch.readingOrder.value_or(readingOrder);
    if (patch.frame)
        copy.frame = patch.frame->clamp();
    copy.rotationDegrees = patch.rotationDegrees.value_or(rotationDegrees);
    if (patch.assetId)
        copy.assetId = patch.assetId;
    if (patch.crop)
        copy.crop = patch.crop->clamp();
    if (patch.style)
        copy.style = *patch.style;
    if (patch.text)
        copy.text = patch.text;
    if (patch.delta)
        copy.delta = patch.delta;
    if (patch.shape)
        copy.shape = patch.shape;
    // The two coordinates are independent: a patch with only tailX 0.2 turns a tail of 0.5, 1.0
    // into 0.2, 1.0.
    if (patch.tailX)
        copy.tailX = patch.tailX;
    if (patch.tailY)
        copy.tailY = patch.tailY;
    copy.color = patch.color.value_or(color);
    copy.alignment = patch.alignment.value_or(alignment);
    return copy;
}

// Only the type's own fields are written, so a text patched onto artwork stays in memory and never
// reaches the payload. Key order can change over a load and save: {"assetId": "a", "note": 1}
// comes back as "note", "assetId", "crop".
Json ComicElementData::payloadJson() const
{
    Json object = extras.json();
    // A reference into object, through which set writes; object must not be replaced while it is
    // in use.
    auto &entries = object.get_ref<Json::object_t &>();
    // emplace, not append: a map handed in through a copy might already hold one of the keys,
    // which then keeps its place and takes the element's value.
    const auto set = [&entries](const char *key, Json value) { entries.emplace(key, nullptr).first->second = std::move(value); };
    switch (type) {
    case ComicElementType::artwork: {
        set("assetId", comicJson(assetId.value_or(QString())));
        const NormalizedCrop shown = crop.value_or(NormalizedCrop(0, 0, 1, 1)).clamp();
        set("crop", boxJson(shown.x(), shown.y(), shown.width(), shown.height()));
        break;
    }
    case ComicElementType::balloon: {
        set("shape", comicJson(comicBalloonShapeName(shape.value_or(ComicBalloonShape::speech))));
        set("text", comicJson(text.value_or(QString())));
        // Both coordinates are written even if neither was set, and one that is not finite falls
        // back to its default.
        Json tail = Json::object();
        tail.get_ref<Json::object_t &>().append("x", Json(comicFinite(tailX.value_or(kTailX), kTailX)));
        tail.get_ref<Json::object_t &>().append("y", Json(comicFinite(tailY.value_or(kTailY), kTailY)));
        set("tail", std::move(tail));
        set("style", style.json());
        break;
    }
    case ComicElementType::caption:
    case ComicElementType::soundEffect:
        set("text", comicJson(text.value_or(QString())));
        set("style", style.json());
        break;
    case ComicElementType::text:
        set("delta", comicJson(delta.value_or(QStringLiteral("[]"))));
        set("style", style.json());
        set("color", comicJson(color));
        set("alignment", comicJson(alignment));
        break;
    }
    return object;
}

QString ComicElementData::geometryText() const { return comicGeometryText(frame, rotationDegrees); }

// Must use nothing that operator== ignores, or equal elements could hash differently. The
// has_value flags keep an absent panel or crop apart from an empty or zero one.
size_t qHash(const ComicElementData &e, size_t seed)
{
    seed = qHashMulti(seed, e.id, e.panelId.value_or(QString()), e.panelId.has_value(), int(e.type), e.sortOrder,
                      e.readingOrder, e.frame.x(), e.frame.y(), e.frame.width(), e.frame.height(), e.rotationDegrees);
    seed = qHashMulti(seed, e.assetId.value_or(QString()), e.crop.has_value(), e.crop ? e.crop->x() : 0.0,
                      e.crop ? e.crop->y() : 0.0, e.crop ? e.crop->width() : 0.0, e.crop ? e.crop->height() : 0.0,
                      e.shape ? int(*e.shape) : -1, e.text.value_or(QString()), e.delta.value_or(QString()));
    // An absent tail hashes like a real -1. That costs at most a collision, since operator== still
    // tells the two apart.
    return qHashMulti(seed, e.tailX.value_or(-1), e.tailY.value_or(-1), e.color, e.alignment, e.style, e.extras);
}

} // namespace brevadine::comic_books
