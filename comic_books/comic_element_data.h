// comic_books/comic_element_data.h: one decoded comic element: its frame, its content by type,
// and the payload keys its type does not use, which are written back untouched.
#pragma once

#include "app/fixed_layout/normalized_rect.h"
#include "comic_books/comic_element_type.h"
#include "comic_books/comic_json.h"

#include <QString>

#include <optional>

namespace brevadine::protocol {
struct ComicElement;
}

namespace brevadine::comic_books {

using app::NormalizedCrop;
using app::NormalizedRect;

// Every field optional: a given one replaces the element's, an absent one keeps it.
struct ComicElementPatch
{
    std::optional<QString> panelId;
    bool clearPanelId = false;   // wins over panelId
    std::optional<qint64> sortOrder;
    std::optional<qint64> readingOrder;
    std::optional<NormalizedRect> frame;   // clamped on the way in
    std::optional<double> rotationDegrees;
    std::optional<QString> assetId;
    std::optional<NormalizedCrop> crop;
    std::optional<ComicJsonMap> style;
    std::optional<QString> text;
    std::optional<QString> delta;
    std::optional<ComicBalloonShape> shape;
    std::optional<double> tailX;
    std::optional<double> tailY;
    std::optional<QString> color;
    std::optional<QString> alignment;
};

struct ComicElementData
{
    QString id;
    std::optional<QString> panelId;   // none: on the page itself
    ComicElementType type = ComicElementType::text;
    qint64 sortOrder = 0;     // layer on the page, 0 at the back
    qint64 readingOrder = 0;
    NormalizedRect frame{0, 0, 0.01, 0.01};   // of the panel when panelId is set, else of the page
    double rotationDegrees = 0;   // positive clockwise
    std::optional<QString> assetId;          // artwork
    std::optional<NormalizedCrop> crop;      // artwork
    std::optional<ComicBalloonShape> shape;  // balloon
    std::optional<QString> text;             // balloon, caption, sound effect
    std::optional<QString> delta;            // text: the Delta's JSON text
    std::optional<double> tailX;             // balloon, in units of the element's box
    std::optional<double> tailY;
    ComicJsonMap style;                      // lettering style, as stored; empty for artwork
    QString color = QStringLiteral("#000000");   // text elements
    QString alignment = QStringLiteral("left");  // text elements
    ComicJsonMap extras;

    // Decodes the two texts of one element record. Fails with the JSON reader's JsonTextError,
    // a protocol FormatError ("geometry must be a JSON object.", "payload must be a JSON
    // object.", "Unsupported comic element type: <type>") or a protocol TypeError.
    static ComicElementData fromStorage(const QString &id, const std::optional<QString> &panelId, const QString &type,
                                        qint64 sortOrder, qint64 readingOrder, const QString &geometryJson,
                                        const QString &payloadJson);
    static ComicElementData fromRecord(const protocol::ComicElement &record);

    // id, type and extras never change.
    [[nodiscard]] ComicElementData copyWith(const ComicElementPatch &patch) const;

    // The payload object to store: extras in their order, then the type's own keys.
    [[nodiscard]] Json payloadJson() const;
    [[nodiscard]] QString payloadText() const { return comicJsonText(payloadJson()); }
    // The geometry text of the clamped frame; a rotation that is not finite is written as 0.
    [[nodiscard]] QString geometryText() const;

    friend bool operator==(const ComicElementData &, const ComicElementData &) = default;
};

size_t qHash(const ComicElementData &element, size_t seed = 0);

// The geometry object of panels and elements: "x", "y", "width", "height", "rotationDegrees".
[[nodiscard]] Json comicGeometryJson(const NormalizedRect &frame, double rotationDegrees);
[[nodiscard]] QString comicGeometryText(const NormalizedRect &frame, double rotationDegrees);
// A geometry object read as a clamped frame (missing size 0.01) and a finite rotation.
[[nodiscard]] NormalizedRect comicFrame(const Json &geometry);
[[nodiscard]] double comicRotation(const Json &geometry);

} // namespace brevadine::comic_books
