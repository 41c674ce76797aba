// picture_books/picture_book_layout.h: one decoded picture-book element (an illustration or a
// text block) as the canvas, the inspector and the thumbnails read it, and the texts of the
// layout format that new elements and plain-text edits write.
#pragma once

#include "app/fixed_layout/normalized_rect.h"
#include "comic_books/comic_json.h"

#include <QString>

#include <optional>

namespace brevadine::protocol {
struct PictureBookPageElement;
}

namespace brevadine::picture_books {

using app::NormalizedCrop;
using app::NormalizedRect;
using comic_books::ComicJsonMap;
using common::Json;

inline constexpr char kImageType[] = "image";
inline constexpr char kTextType[] = "text";

struct PictureBookElementData
{
    QString id;
    QString type;   // "image" or "text", as stored
    qint64 sortOrder = 0;
    NormalizedRect frame{0, 0, 0.01, 0.01};   // of the page, clamped
    double rotationDegrees = 0;               // positive clockwise; never wrapped
    std::optional<QString> assetId;           // images: "" for an image without an asset
    std::optional<NormalizedCrop> crop;       // images
    std::optional<QString> delta;             // texts: the Delta's JSON text
    ComicJsonMap style;                       // texts: "fontSize", "bold", "italic" and what else is stored
    QString color = QStringLiteral("#000000");
    QString alignment = QStringLiteral("left");

    // Fails with a protocol FormatError for text that is not JSON, for geometry or payload that
    // is not an object and for any type but "image" and "text" (case counts); a non-string
    // "assetId", "delta", "color" or "alignment" is a protocol TypeError.
    static PictureBookElementData fromStorage(const QString &id, const QString &type, qint64 sortOrder, const QString &geometryJson,
                                              const QString &payloadJson);
    static PictureBookElementData fromRecord(const protocol::PictureBookPageElement &record);

    [[nodiscard]] bool isImage() const { return type == QLatin1String(kImageType); }

    // Styles compare by their entries whatever the order.
    friend bool operator==(const PictureBookElementData &a, const PictureBookElementData &b);
};

size_t qHash(const PictureBookElementData &element, size_t seed = 0);

// The payload decoded as an object: FormatError "payload must be a JSON object." otherwise.
[[nodiscard]] Json payloadObject(const QString &payloadJson);

// The JSON text of a one-operation Delta: the text followed by a line break, unformatted.
[[nodiscard]] QString plainDelta(const QString &text);
// The inserts of a Delta's operations joined as they are; a text that is no JSON list is
// returned unchanged (what the canvas shows).
[[nodiscard]] QString deltaPlainText(const QString &delta);
// The story text of a text element's payload: its Delta's inserts without trailing white space;
// empty when the payload, its "delta" or the Delta cannot be read.
[[nodiscard]] QString storyTextOf(const QString &payloadJson);

// "#" and exactly six hexadecimal digits, the only colours the layout stores.
[[nodiscard]] bool isLayoutColor(const QString &text);

} // namespace brevadine::picture_books
