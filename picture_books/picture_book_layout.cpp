// picture_books/picture_book_layout.cpp
#include "picture_books/picture_book_layout.h"

#include "comic_books/comic_element_data.h"
#include "protocol/definitions/picture_book.h"
#include "protocol/errors.h"

#include <QHashFunctions>
#include <QRegularExpression>

namespace brevadine::picture_books {
namespace {

using namespace comic_books;

// The JSON reader's own failure becomes a format error, so that callers catch one kind.
Json objectOf(const QString &text, const char *label)
{
    try {
        return parseComicJsonObject(text, label);
    } catch (const common::JsonTextError &error) {
        throw protocol::FormatError(QString::fromUtf8(error.what()));
    }
}

bool sameNumber(double a, double b) { return a == b; }   // NaN never equals anything

// Two missing crops are equal, but a missing crop differs from a present one, even one that shows
// the whole picture (0, 0, 1, 1).
bool sameCrop(const std::optional<NormalizedCrop> &a, const std::optional<NormalizedCrop> &b)
{
    if (!a || !b)
        return !a && !b;
    return sameNumber(a->x(), b->x()) && sameNumber(a->y(), b->y()) && sameNumber(a->width(), b->width())
        && sameNumber(a->height(), b->height());
}

} // namespace

// Both texts are parsed before the type is looked at, so a broken payload fails whatever the type.
// Frame and rotation are read for either type; after that only the fields of the matching branch
// are filled and the others keep their defaults, so an image has no delta and a text has no crop.
PictureBookElementData PictureBookElementData::fromStorage(const QString &id, const QString &type, qint64 sortOrder,
                                                           const QString &geometryJson, const QString &payloadJson)
{
    const Json geometry = objectOf(geometryJson, "geometry");
    const Json payload = objectOf(payloadJson, "payload");
    PictureBookElementData element;
    element.id = id;
    element.type = type;
    element.sortOrder = sortOrder;
    element.frame = comicFrame(geometry);
    element.rotationDegrees = comicRotation(geometry);
    if (type == QLatin1String(kImageType)) {
        // An image without an asset gets an empty string rather than no value, which keeps it
        // distinct from a text element when the two are compared.
        element.assetId = comicString(payload, "assetId", "assetId").value_or(QString());
        // A crop that is missing or not an object means the whole picture. Inside a crop object a
        // missing width or height counts as 1.0, and the result is clamped.
        const Json *crop = comicMapValue(&payload, "crop");
        element.crop = crop && crop->is_object()
                           ? NormalizedCrop(comicNumber(comicMapValue(crop, "x")), comicNumber(comicMapValue(crop, "y")),
                                            comicNumber(comicMapValue(crop, "width"), 1.0), comicNumber(comicMapValue(crop, "height"), 1.0))
                                 .clamp()
                           : NormalizedCrop(0, 0, 1, 1);
    } else if (type == QLatin1String(kTextType)) {
        // A text without a Delta gets the empty list, which deltaPlainText turns into an empty
        // string.
        element.delta = comicString(payload, "delta", "delta").value_or(QStringLiteral("[]"));
        // A style that is not an object is passed over and leaves the map empty, whereas a colour
        // or alignment of the wrong type fails.
        if (const Json *style = comicMapValue(&payload, "style"); style && style->is_object())
            element.style = ComicJsonMap(*style);
        element.color = comicString(payload, "color", "color").value_or(QStringLiteral("#000000"));
        element.alignment = comicString(payload, "alignment", "alignment").value_or(QStringLiteral("left"));
    } else {
        throw protocol::FormatError(QStringLiteral("Unsupported picture-book element: ") + type);
    }
    return element;
}

PictureBookElementData PictureBookElementData::fromRecord(const protocol::PictureBookPageElement &record)
{
    return fromStorage(record.id.toString(), record.type, record.sortOrder, record.geometryJson, record.payloadJson);
}

// Numbers are compared exactly, so an element with a NaN in its frame is unequal even to itself.
// The delta is compared as text: the same operations written with other spacing make a different
// element.
bool operator==(const PictureBookElementData &a, const PictureBookElementData &b)
{
    return a.id == b.id && a.type == b.type && a.sortOrder == b.sortOrder && sameNumber(a.frame.x(), b.frame.x())
        && sameNumber(a.frame.y(), b.frame.y()) && sameNumber(a.frame.width(), b.frame.width())
        && sameNumber(a.frame.height(), b.frame.height()) && sameNumber(a.rotationDegrees, b.rotationDegrees) && a.assetId == b.assetId
        && sameCrop(a.crop, b.crop) && a.delta == b.delta && a.style == b.style && a.color == b.color && a.alignment == b.alignment;
}

// Must agree with operator==: a field left out of the comparison must not be mixed in here, or
// equal elements would land in different buckets. The reverse is harmless: a missing asset id and
// an empty one hash alike although they compare unequal.
size_t qHash(const PictureBookElementData &element, size_t seed)
{
    // The style by its entries, not its text: equal styles stored in another key order hash alike.
    seed = qHashMulti(seed, element.id, element.type, element.sortOrder, element.frame.x(), element.frame.y(), element.frame.width(),
                      element.frame.height(), element.rotationDegrees, element.assetId.value_or(QString()), element.delta.value_or(QString()),
                      element.color, element.alignment);
    if (element.crop)
        seed = qHashMulti(seed, element.crop->x(), element.crop->y(), element.crop->width(), element.crop->height());
    return comic_books::qHash(element.style, seed);
}

Json payloadObject(const QString &payloadJson) { return objectOf(payloadJson, "payload"); }

// "Hello" becomes [{"insert":"Hello\n"}]. The line break is added even when the text already ends
// in one, and an empty text gives a single line break.
QString plainDelta(const QString &text)
{
    Json operation = Json::object();
    operation["insert"] = comicJson(text + QLatin1Char('\n'));
    Json delta = Json::array();
    delta.push_back(std::move(operation));
    return comicJsonText(delta);
}

// Not the exact inverse of plainDelta: the closing line break stays, so "Hello" comes back as
// "Hello\n".
QString deltaPlainText(const QString &delta)
{
    Json operations;
    try {
        operations = parseComicJson(delta);
    } catch (const std::exception &) {
        return delta;
    }
    if (!operations.is_array())
        return delta;
    QString text;
    // An operation without a string insert, such as an embedded object, adds nothing.
    for (const Json &operation : operations)
        if (const Json *insert = comicMapValue(&operation, "insert"); insert && insert->is_string())
            text += comicText(*insert);
    return text;
}

// Joins inserts as deltaPlainText does, but answers unreadable input with an empty string instead
// of the raw text, so JSON source never passes for story words.
QString storyTextOf(const QString &payloadJson)
{
    // One try covers both parses, that of the payload and that of the Delta text held inside it.
    try {
        const Json payload = payloadObject(payloadJson);
        const Json *delta = comicMapValue(&payload, "delta");
        if (!delta || !delta->is_string())
            return QString();
        const Json operations = parseComicJson(comicText(*delta));
        if (!operations.is_array())
            return QString();
        QString text;
        for (const Json &operation : operations)
            if (const Json *insert = comicMapValue(&operation, "insert"); insert && insert->is_string())
                text += comicText(*insert);
        // Only the end is trimmed: "  Once\n\n" gives "  Once", with its leading spaces.
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        return text;
    } catch (const std::exception &) {
        return QString();
    }
}

// Either letter case passes: "#12ab9F" is accepted, while "#fff" and "#12ab9F80" are not. The
// pattern is built on the first call and kept for later ones.
bool isLayoutColor(const QString &text)
{
    // Anchored at both ends: "$" alone would let a final line break through.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
    return pattern.match(text).hasMatch();
}

} // namespace brevadine::picture_books
