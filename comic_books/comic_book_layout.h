// comic_books/comic_book_layout.h: the studio's decoded view of a comic book, derived from the
// stored records whenever it is needed. The records stay the master copy: nothing here is
// written back except through the operations that make new records.
#pragma once

#include "comic_books/comic_element_data.h"
#include "comic_books/comic_panel_style.h"
#include "protocol/values/timestamp.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace brevadine::protocol {
struct ComicBookDocument;
struct ComicBookSpread;
struct ComicBookPage;
struct ComicPanel;
} // namespace brevadine::protocol

namespace brevadine::comic_books {

struct ComicPanelPatch
{
    std::optional<QString> id;
    std::optional<qint64> sortOrder;
    std::optional<qint64> readingOrder;
    std::optional<NormalizedRect> frame;   // clamped on the way in
    std::optional<double> rotationDegrees;
    std::optional<ComicPanelStyle> style;
    std::optional<QList<ComicElementData>> elements;
};

struct ComicPanelData
{
    QString id;
    qint64 sortOrder = 0;
    qint64 readingOrder = 0;
    NormalizedRect frame{0, 0, 0.01, 0.01};   // of the page
    double rotationDegrees = 0;
    ComicPanelStyle style;
    QList<ComicElementData> elements;   // the page's elements inside this panel, in record order

    // Fails with JsonTextError or FormatError ("panel geometry must be a JSON object.", "panel
    // style must be a JSON object.") or the style's TypeError; elements are left empty.
    static ComicPanelData fromRecord(const protocol::ComicPanel &record);
    [[nodiscard]] ComicPanelData copyWith(const ComicPanelPatch &patch) const;
    [[nodiscard]] QString geometryText() const { return comicGeometryText(frame, rotationDegrees); }
    [[nodiscard]] QString styleText() const { return comicJsonText(style.toJson()); }
};

struct ComicPageData
{
    QString id;
    qint64 sortOrder = 0;
    QString backgroundColor;
    protocol::Timestamp createdAt;
    std::optional<protocol::Timestamp> updatedAt;
    QList<ComicPanelData> panels;        // record order
    QList<ComicElementData> elements;    // page-level elements only, record order

    static ComicPageData fromRecord(const protocol::ComicBookPage &record);
};

struct ComicSpreadData
{
    QString id;
    qint64 sortOrder = 0;
    QList<ComicPageData> pages;   // record order: sort by sortOrder where it matters
};

struct ComicBookLayout
{
    QString id;
    QString title;
    QList<ComicSpreadData> spreads;   // in the order given

    // Fails as a whole, with the first error of any panel or element: no partial book.
    static ComicBookLayout fromStorage(const protocol::ComicBookDocument &document,
                                       const std::vector<protocol::ComicBookSpread> &spreads);
};

} // namespace brevadine::comic_books
