// comic_books/comic_book_editing.h: the pure edit operations of the comic studio. Each takes
// records or decoded values and returns new ones; nothing here keeps state or changes its input.
// Where elements are renumbered, sortOrder and readingOrder both run 0, 1, 2 … so that they stay
// contiguous, as the export checks require.
#pragma once

#include "comic_books/comic_book_layout.h"
#include "protocol/values/uuid.h"

#include <optional>
#include <vector>

namespace brevadine::protocol {
struct ComicBookSpread;
struct ComicBookPage;
struct ComicElement;
} // namespace brevadine::protocol

namespace brevadine::comic_books {

struct ComicElementOrders
{
    qint64 readingOrder = 0;
    qint64 sortOrder = 0;
    friend bool operator==(const ComicElementOrders &, const ComicElementOrders &) = default;
};

class ComicBookEditing
{
public:
    // The page's elements in layer order (sortOrder, then id text) with the element moved to the
    // target position, clamped to either end; sortOrder becomes the position, readingOrder stays.
    // An id not on the page gives the sorted list unchanged.
    static std::vector<protocol::ComicElement> moveElementLayer(const std::vector<protocol::ComicElement> &elements,
                                                                const protocol::Uuid &elementId, qint64 target);
    // The element under its new owner (none: the page), its frame carried over so that it keeps
    // its place on the page as far as the owner allows.
    static ComicElementData reparentElementOwner(const ComicElementData &element, const ComicPanelData *from,
                                                 const ComicPanelData *to);
    // The page with the reading orders of the decoded page; ids it does not name keep theirs.
    static protocol::ComicBookPage applyReadingOrder(const protocol::ComicBookPage &page, const ComicPageData &decoded);
    // One past the largest orders, at least 0.
    static ComicElementOrders nextElementOrders(const std::vector<protocol::ComicElement> &elements);
    // Artwork elements of these spreads that show the asset. Fails like decoding a payload.
    static int countAssetReferences(const std::vector<protocol::ComicBookSpread> &spreads, const protocol::Uuid &assetId);
    // Every artwork showing the asset points at the replacement, or is removed when there is
    // none; every page is renumbered. Fails as a whole when any element's payload cannot be decoded.
    static std::vector<protocol::ComicBookSpread> replaceAssetReferences(const std::vector<protocol::ComicBookSpread> &spreads,
                                                                         const protocol::Uuid &assetId,
                                                                         const std::optional<protocol::Uuid> &replacementId);
    // The panel's elements moved onto the page at the same place, their texts rewritten; all of
    // the page's elements renumbered. The caller removes or replaces the panel record.
    static std::vector<protocol::ComicElement> detachPanelElements(const std::vector<protocol::ComicElement> &elements,
                                                                   const NormalizedRect &panelFrame,
                                                                   const protocol::Uuid &panelId);
    // A copy of the page with new ids throughout, created now; the texts are copied unchanged.
    static protocol::ComicBookPage duplicatePage(const protocol::ComicBookPage &page, qint64 sortOrder,
                                                 const protocol::Uuid &spreadId);
};

// A frame relative to the source panel, relative to the target panel instead.
[[nodiscard]] NormalizedRect reparentFrame(const NormalizedRect &frame, const NormalizedRect &source,
                                           const NormalizedRect &target);

// The payload of a lettering element made from a script line; std::invalid_argument "Artwork is
// not a script line." for artwork.
[[nodiscard]] Json comicScriptLinePayload(ComicElementType type, const QString &line,
                                          const std::optional<QString> &scriptLineId = std::nullopt);

} // namespace brevadine::comic_books
