// picture_books/picture_book_editing.h: the pure edit operations on picture-book records. Each
// takes records and returns changed copies; only the JSON texts of what changed are rewritten,
// and payload keys that the layout does not interpret keep their place.
#pragma once

#include "picture_books/picture_book_layout.h"
#include "protocol/definitions/picture_book.h"

#include <optional>
#include <stdexcept>

namespace brevadine::picture_books {

// An edit for one element type given an element of another: names the argument ("element")
// and carries the type it had.
class ElementTypeError : public std::invalid_argument
{
public:
    ElementTypeError(const char *message, QString type) : std::invalid_argument(message), m_type(std::move(type)) {}
    [[nodiscard]] static const char *argumentName() { return "element"; }
    [[nodiscard]] const QString &type() const { return m_type; }
private:
    QString m_type;
};

using Spreads = protocol::RecordList<protocol::PictureBookSpread>;
using Pages = protocol::RecordList<protocol::PictureBookPage>;
using Elements = protocol::RecordList<protocol::PictureBookPageElement>;

// Each given field is set; an invalid colour or alignment is left out without an error.
struct TextStyleChange
{
    std::optional<double> fontSize;   // not finite: 18; clamped to 4..200
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<QString> color;
    std::optional<QString> alignment;
};

class PictureBookEditing
{
public:
    // The spreads without the page. Only the spread that held it changes: its other pages are
    // renumbered from 0 in list order and its layout follows their count, and it is dropped when
    // no page is left. Every other spread, an empty one included, stays exactly as it was.
    static Spreads removePage(const Spreads &spreads, const protocol::Uuid &pageId);
    [[nodiscard]] static bool holdsPage(const Spreads &spreads, const protocol::Uuid &pageId);

    // The page's elements sorted by layer (ties by id text) and renumbered from 0, then a new
    // image of the asset over 80 % of the page with the whole picture shown.
    static Elements insertIllustration(const Elements &elements, const protocol::Uuid &pageId, const protocol::Uuid &assetId,
                                       const protocol::Uuid &newId, const protocol::Timestamp &createdAt);
    // The "Add text" block: "Type your story here", 24 pt, black, centred, near the page's foot.
    static protocol::PictureBookPageElement newTextElement(const protocol::Uuid &pageId, const protocol::Uuid &id, qint64 sortOrder,
                                                           const protocol::Timestamp &createdAt);

    // A new geometry of exactly the five keys; the frame clamped, a rotation that is not finite 0.
    static protocol::PictureBookPageElement setFrame(const protocol::PictureBookPageElement &element, const NormalizedRect &frame,
                                                     double rotationDegrees);
    // Images only (ElementTypeError "Must be an image."): the clamped crop under "crop".
    static protocol::PictureBookPageElement setCrop(const protocol::PictureBookPageElement &element, const NormalizedCrop &crop);
    // Texts only (ElementTypeError "Must be text."): a payload without "style" gains one.
    static protocol::PictureBookPageElement setTextStyle(const protocol::PictureBookPageElement &element, const TextStyleChange &change);
    // The block's text as one unformatted Delta operation; none when the payload is no object.
    static std::optional<protocol::PictureBookPageElement> setPlainText(const protocol::PictureBookPageElement &element,
                                                                        const QString &text);

    // Image elements over all spreads and pages that show the asset.
    [[nodiscard]] static qsizetype countAssetReferences(const Spreads &spreads, const QString &assetId);
    // Every image of the asset shows the replacement instead (crop kept), or goes without one;
    // the pages' elements renumbered by layer.
    static Spreads replaceAssetReferences(const Spreads &spreads, const QString &assetId, const std::optional<QString> &replacement);
};

// "single" for one page, "facing" for two, "custom" for any other count.
[[nodiscard]] QString layoutForPageCount(qsizetype pages);
// Sorted copies by sort order, ties by id text.
[[nodiscard]] Elements sortedByLayer(Elements elements);
[[nodiscard]] Spreads sortedSpreads(Spreads spreads);
[[nodiscard]] Pages sortedPages(Pages pages);

} // namespace brevadine::picture_books
