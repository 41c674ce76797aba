// app/picture_studio/spread_thumbnail_rail.cpp
#include "app/picture_studio/spread_thumbnail_rail.h"

#include "app/picture_studio/picture_book_images.h"
#include "common/icons/icon.h"
#include "protocol/errors.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {

using picture_books::NormalizedCrop;
using picture_books::NormalizedRect;

// Paints the rail's list of spreads and turns a press on it into a signal. setInputs sorts the
// spreads into the listed order, which painting, hit testing and the item texts then share by row
// index. A repaint walks the rows in view and copies each from a kept picture, redrawing it only
// when a text describing its look has changed. A redraw goes from the tile to its page miniatures
// and then to their elements, with page frames and borders copied from further kept images.
// Illustrations arriving later discard the item pictures, so the next repaint draws them afresh.
constexpr int kInner = 10;
constexpr int kMiniatureGap = 3;
constexpr int kTextGap = 10;
constexpr QRgb kFallbackBlock = 0xDD000000;   // black at 87 %
constexpr QRgb kTile = 0xFFF3F3FA;
constexpr QRgb kSelectedTile = 0xFFDDE1FF;

QString pagesText(qsizetype n) { return n == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(n); }

} // namespace

// The whole text must match, so "#6B6E80" gives the opaque colour 0xFF6B6E80, while "#FFF", a name
// or trailing characters give none and leave the fallback to the caller. The pattern is static so
// that it is built once rather than at each call.
std::optional<QColor> thumbnailColor(const std::optional<QString> &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("#([0-9A-Fa-f]{6})")));
    if (!text)
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    return QColor::fromRgb(QRgb(0xFF000000 | match.captured(1).toUInt(nullptr, 16)));
}

// A page list that is present but empty counts as 0, whatever the layout; the layout decides only
// when there is no list at all. Callers that divide by the count must therefore clamp it first.
qsizetype spreadPageCount(const protocol::PictureBookSpread &spread)
{
    if (spread.pages)
        return qsizetype(spread.pages->size());
    return spread.layout == u"facing" ? 2 : 1;
}

// The list itself: only the items in view are painted.
class SpreadThumbnailRail::SpreadList : public QWidget
{
public:
    explicit SpreadList(SpreadThumbnailRail *rail) : QWidget(rail), m_rail(rail) { setCursor(Qt::PointingHandCursor); }

    // The height allows one step of 88 for each row, so the last item keeps its gap below it: 3
    // spreads give 264. The explicit update is needed because an unchanged height would not by
    // itself bring a repaint when only the contents differ.
    void refit()
    {
        const int n = int(m_rail->m_listed.size());
        setFixedHeight(std::max(0, n * (kItemHeight + kItemGap)));
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int step = kItemHeight + kItemGap;
        // With a step of 88, an exposed strip from y 90 to 300 gives rows 1 to 3. An empty list
        // makes the last row -1, so the loop does not run.
        const int first = std::max(0, event->rect().top() / step);
        const int last = std::min(int(m_rail->m_listed.size()) - 1, event->rect().bottom() / step);
        for (int i = first; i <= last; ++i)
            paintItem(painter, i);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int step = kItemHeight + kItemGap;
        const int index = int(event->position().y()) / step;
        // The remainder tells an item from the gap under it: y 170 lies in row 1 at offset 82,
        // past the 78 of the item, so the press chooses nothing. The step must stay the one used
        // by itemRect and paintEvent, or presses would land on the wrong spread.
        if (index < 0 || index >= int(m_rail->m_listed.size()) || int(event->position().y()) % step >= kItemHeight)
            return;
        const protocol::PictureBookSpread spread = m_rail->m_listed[size_t(index)];   // the answer rebuilds the list
        emit m_rail->spreadSelected(spread);
    }

public:
    // A picture shown may have arrived since: every item is drawn anew.
    void forgetPictures()
    {
        // Only the item pictures go. The frames, borders and block colours hold nothing taken from
        // an illustration, so they stay usable.
        m_pictures.clear();
        update();
    }
    [[nodiscard]] qsizetype keptPictures() const { return m_pictures.size(); }

private:
    // Everything an item's pixels depend on: its number, its marks and what its pages hold.
    QString itemLook(int index, const protocol::PictureBookSpread &spread, bool selected) const
    {
        // Whether the page list exists is hashed as well as its contents, because a facing spread
        // without a list reads "2 pages" and one with an empty list "0 pages". Anything new that
        // drawItem shows must also enter this look, or the old picture would go on being copied.
        size_t pages = qHashMulti(0, spread.layout, spread.pages.has_value());
        for (const protocol::PictureBookPage &page : spread.pages.value_or(picture_books::Pages())) {
            pages = qHashMulti(pages, page.sortOrder, page.backgroundColor, page.elements.has_value());
            for (const protocol::PictureBookPageElement &element : page.elements.value_or(picture_books::Elements()))
                pages = element.type == QLatin1String(picture_books::kImageType)
                            ? qHashMulti(pages, element.type, element.sortOrder, element.geometryJson, element.payloadJson)
                            : qHashMulti(pages, element.type, element.sortOrder, element.geometryJson, blockInk(element));
        }
        return QString::number(index) + u'|' + QString::number(width()) + u'@' + QString::number(qRound(devicePixelRatioF() * 100)) + u'|'
               + QLatin1Char(selected ? 's' : '-') + u'|' + QString::number(pages, 16) + u'|' + font().key();
    }

    // A block other than a picture shows as its frame in its colour: its text, which changes at
    // every key typed into the book, must not make its miniature be drawn again. Read once per
    // stored form; "!" for a block that cannot be read, which is left out.
    QString blockInk(const protocol::PictureBookPageElement &record) const
    {
        // Geometry and payload together form the key because an error in reading the record, not
        // just its colour, decides the answer. A change to either one leads to a new reading.
        const QString stored = record.geometryJson + u'\n' + record.payloadJson;
        if (const auto known = m_inks.constFind(stored); known != m_inks.constEnd())
            return *known;
        QString ink;
        try {
            ink = picture_books::PictureBookElementData::fromRecord(record).color;
        } catch (const protocol::FormatError &) {
            ink = QStringLiteral("!");
        } catch (const protocol::TypeError &) {
            ink = QStringLiteral("!");
        }
        // The limit is tested before the insertion, so the table holds at most 4097 entries.
        // Clearing it costs only a new reading of the blocks still shown, as nothing keeps a
        // reference into it.
        if (m_inks.size() > 4096)
            m_inks.clear();
        m_inks.insert(stored, ink);
        return ink;
    }

    // A frame of the rail, as one after a key in the inspector, shows the same few items: each is
    // copied from its picture until what it shows changes.
    void paintItem(QPainter &painter, int index)
    {
        const protocol::PictureBookSpread &spread = m_rail->m_listed[size_t(index)];
        const bool selected = m_rail->m_inputs.selectedSpreadId && *m_rail->m_inputs.selectedSpreadId == spread.id;
        const QRect item = m_rail->itemRect(index);
        const QString look = itemLook(index, spread, selected);
        // Pictures are kept by spread id, not by row, so a spread has one picture at most. The row
        // number is part of the look, which means a spread that moves is redrawn with its new
        // title.
        ItemPicture &kept = m_pictures[spread.id.toString()];
        if (kept.look != look || kept.image.isNull()) {
            const double dpr = devicePixelRatioF();
            // The image is sized in device pixels and then told its ratio, so the drawing below
            // keeps using logical units: an item 200 wide at a ratio of 2 gets 400 pixels across.
            kept.image = QImage((QSizeF(item.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            kept.image.setDevicePixelRatio(dpr);
            kept.image.fill(Qt::transparent);
            // This painter ends with the block, before the finished image is copied to the list.
            QPainter into(&kept.image);
            into.setRenderHints(painter.renderHints());
            into.setFont(font());
            // The shift lets drawItem work in list coordinates although the image holds a single
            // item; without it, rows further down would be drawn outside the image.
            into.translate(-item.topLeft());
            drawItem(into, spread, item, index, selected);
            kept.look = look;
        }
        painter.drawImage(item.topLeft(), kept.image);
    }

    void drawItem(QPainter &painter, const protocol::PictureBookSpread &spread, const QRect &item, int index, bool selected)
    {
        QPainterPath tile;
        tile.addRoundedRect(QRectF(item), 10, 10);
        painter.fillPath(tile, QColor::fromRgb(selected ? kSelectedTile : kTile));
        const QRect preview(item.left() + kInner, item.top() + kInner, kPreview.width(), kPreview.height());
        paintPreview(painter, spread, preview, selected);
        // QRect::right() is the last column inside the rectangle, hence the 1 added before the
        // gap: a preview from 10 and 82 wide ends at column 91, and the text starts at 102.
        const int textLeft = preview.right() + 1 + kTextGap;
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(m_rail->m_theme.onSurface);
        painter.drawText(QRect(textLeft, item.top() + kInner, item.right() - textLeft, 24), Qt::AlignLeft | Qt::AlignVCenter,
                         m_rail->itemTitle(index));
        painter.setFont(font());
        painter.setPen(QColor(0x6B, 0x6E, 0x80));
        painter.drawText(QRect(textLeft, item.top() + kInner + 26, item.right() - textLeft, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         m_rail->itemCount(index));
    }

    void paintPreview(QPainter &painter, const protocol::PictureBookSpread &spread, const QRect &box, bool selected)
    {
        const picture_books::Pages pages = spread.pages.value_or(picture_books::Pages());
        const int taken = int(std::min<size_t>(pages.size(), 3));
        // At least one miniature is drawn, which also keeps the division below from being by zero.
        // A list of 5 pages shows its first 3; an empty list shows one blank page. previewLabel
        // repeats this choice and has to change with it.
        const int count = taken > 0 ? taken : int(std::clamp<qsizetype>(spreadPageCount(spread), 1, 3));
        // Widths are fractional so that the miniatures and their gaps fill the box exactly: in a
        // box of 82, two pages get 39.5 each and three about 25.33. Rounding happens only where
        // images are kept.
        const double width = (box.width() - kMiniatureGap * (count - 1)) / double(count);
        for (int k = 0; k < count; ++k) {
            const QRectF miniature(box.left() + k * (width + kMiniatureGap), box.top(), width, box.height());
            paintPage(painter, k < taken ? &pages[size_t(k)] : nullptr, miniature, selected, FrameKey{count, k, selected, 0});
        }
    }

    // What a page's frame looks like: the same for every item with as many pages, whatever its row.
    struct FrameKey
    {
        int count;
        int index;
        bool selected;
        // It is left 0 by paintPreview. copyFrameUnder fills it in on its own copy of the key,
        // while paintBorder uses the key as it came, so pages of different colours share one
        // border image.
        QRgb background;
        friend bool operator==(const FrameKey &, const FrameKey &) = default;
        // Equality and hash cover the same four fields; a field that alters the frame's pixels has
        // to be in both, or one frame would be shown for another.
        friend size_t qHash(const FrameKey &key, size_t seed = 0) { return qHashMulti(seed, key.count, key.index, key.selected, key.background); }
    };

    // The tile's colour, the page's shadow and its background, from a picture of them made once for
    // each frame: filling the shadow's curves took most of the time of a miniature drawn anew. The
    // picture is opaque and lies on whole pixels, so it shows exactly what filling them there shows.
    bool copyFrameUnder(QPainter &painter, const QPainterPath &shape, const QColor &background, FrameKey key)
    {
        const double dpr = devicePixelRatioF();
        if (dpr != std::floor(dpr))
            return false;   // a copy could not lie on whole device pixels
        const QRectF bounds = shape.boundingRect().adjusted(0, 0, 0, 1);   // with the shadow a pixel below
        // The corner is rounded down and the far edges up, so the image covers the whole shape:
        // bounds from 52.5 to 92 start at 52 and take 40 units. The fractional part is drawn
        // inside the image, which is why the key needs both the count and the index.
        const QPoint corner(int(std::floor(bounds.left())), int(std::floor(bounds.top())));
        key.background = background.rgba();
        // The clearing has to come before the reference is taken below, since it would leave that
        // reference dangling. A key already present does not trigger it, so frames in use are not
        // thrown away needlessly.
        if (m_frames.size() > 256 && !m_frames.contains(key))
            m_frames.clear();   // a book of many page colours: made again as they show
        QImage &kept = m_frames[key];
        if (kept.isNull() || kept.devicePixelRatio() != dpr) {
            const QSize size(int(std::ceil(bounds.right())) - corner.x(), int(std::ceil(bounds.bottom())) - corner.y());
            kept = QImage(size * int(dpr), QImage::Format_ARGB32_Premultiplied);
            kept.setDevicePixelRatio(dpr);
            // The copy is opaque and covers the corners outside the page's curves too, so they
            // must already have the tile's colour. This is why the selection belongs to the key.
            kept.fill(key.selected ? kSelectedTile : kTile);
            QPainter into(&kept);
            into.setRenderHints(painter.renderHints());
            into.translate(-QPointF(corner));
            fillFrameUnder(into, shape, background);
        }
        painter.drawImage(corner, kept);
        return true;
    }

    static void fillFrameUnder(QPainter &painter, const QPainterPath &shape, const QColor &background)
    {
        // The shadow goes first: the page then covers all but the strip showing below it.
        painter.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 41));   // the 16 % shadow
        painter.fillPath(shape, background);
    }

    void paintPage(QPainter &painter, const protocol::PictureBookPage *page, const QRectF &box, bool selected, FrameKey key)
    {
        QPainterPath shape;
        shape.addRoundedRect(box, 3, 3);
        const std::optional<QColor> background = page ? thumbnailColor(page->backgroundColor) : std::nullopt;
        // The key is passed by value, so the background that the copy adds to it does not reach
        // paintBorder further down. At a fractional device ratio nothing is copied and the frame
        // is filled directly.
        if (!copyFrameUnder(painter, shape, background.value_or(QColor(0xE2, 0xE2, 0xEA)), key))
            fillFrameUnder(painter, shape, background.value_or(QColor(0xE2, 0xE2, 0xEA)));
        painter.save();
        // The clip keeps elements inside the rounded corners. It must be lifted by the restore
        // before the border is drawn, as the outer half of the stroke lies beyond the shape and
        // would be cut away.
        painter.setClipPath(shape);
        picture_books::Elements elements = page ? picture_books::sortedByLayer(page->elements.value_or(picture_books::Elements()))
                                                : picture_books::Elements();
        // A missing page, a page without an element list and one with an empty list all get the
        // same faint icon, 12 by 12 about the centre.
        if (elements.empty()) {
            QColor faint = m_rail->m_theme.onSurface;
            faint.setAlphaF(0.35f);
            common::Icon(QStringLiteral("description"), faint, 12).paint(painter, QRectF(box.center() - QPointF(6, 6), QSizeF(12, 12)));
        }
        // Later elements cover earlier ones, so the order given by sortedByLayer decides what is
        // seen on top.
        for (const protocol::PictureBookPageElement &element : elements)
            paintElement(painter, element, box);
        painter.restore();
        paintBorder(painter, shape, selected, key);
    }

    void strokeBorder(QPainter &painter, const QPainterPath &shape, bool selected) const
    {
        QColor border = selected ? m_rail->m_theme.primary : m_rail->m_theme.onSurface;
        if (!selected)
            border.setAlphaF(0.42f);
        // The pen is centred on the outline, so 0.625 of its width falls outside the shape. The
        // margin of 1 in paintBorder has to grow if the pen gets much wider.
        painter.setPen(QPen(border, 1.25));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

    // The border over a page's elements, copied from its stroke drawn once for each frame: stroking
    // the curves again for every miniature drawn anew took a third of its time.
    void paintBorder(QPainter &painter, const QPainterPath &shape, bool selected, FrameKey key)
    {
        const double dpr = devicePixelRatioF();
        if (dpr != std::floor(dpr)) {
            strokeBorder(painter, shape, selected);
            return;
        }
        const QRectF bounds = shape.boundingRect().adjusted(-1, -1, 1, 1);   // the pen's half width and its smoothing
        const QPoint corner(int(std::floor(bounds.left())), int(std::floor(bounds.top())));
        // This table needs no limit: one to three pages give 6 places, each selected or not, so
        // there are at most 12 borders.
        QImage &kept = m_borders[key];
        if (kept.isNull() || kept.devicePixelRatio() != dpr) {
            const QSize size(int(std::ceil(bounds.right())) - corner.x(), int(std::ceil(bounds.bottom())) - corner.y());
            kept = QImage(size * int(dpr), QImage::Format_ARGB32_Premultiplied);
            kept.setDevicePixelRatio(dpr);
            // Unlike the frame below, this image lies over the elements and must stay transparent
            // wherever the stroke does not reach.
            kept.fill(Qt::transparent);
            QPainter into(&kept);
            into.setRenderHints(painter.renderHints());
            into.translate(-QPointF(corner));
            strokeBorder(into, shape, selected);
        }
        painter.drawImage(corner, kept);
    }

    void paintElement(QPainter &painter, const protocol::PictureBookPageElement &record, const QRectF &page)
    {
        picture_books::PictureBookElementData element;
        try {
            element = picture_books::PictureBookElementData::fromRecord(record);
        } catch (const protocol::FormatError &) {
            return;   // unreadable: left out, the others drawn
        } catch (const protocol::TypeError &) {
            return;
        }
        // Frames are fractions of the page, so one layout serves miniatures of any width: x 0.5 on
        // a page 39.5 wide puts the left edge 19.75 in.
        const NormalizedRect frame = element.frame.clamp();
        const QRectF box(page.left() + frame.x() * page.width(), page.top() + frame.y() * page.height(), frame.width() * page.width(),
                         frame.height() * page.height());
        if (!element.isImage()) {
            painter.fillRect(box, thumbnailColor(element.color).value_or(QColor::fromRgba(kFallbackBlock)));
            return;
        }
        const auto asset = m_rail->m_inputs.assets.constFind(element.assetId.value_or(QString()));
        if (asset == m_rail->m_inputs.assets.constEnd()) {
            painter.fillRect(box, QColor(0xFF, 0xDA, 0xD6));   // the error container: a placement without its asset
            return;
        }
        const NormalizedCrop crop = element.crop.value_or(NormalizedCrop(0, 0, 1, 1)).clamp();
        // This is where the whole picture would lie so that its cropped part exactly fills the
        // box. With a box at 20 and 40 wide, and a crop from 0.25 with width 0.5, the picture is
        // 80 wide and starts at 0; its part from 20 to 60 is what shows. The divisions need a crop
        // whose width and height are not zero.
        const QRectF drawn(box.left() - crop.x() * box.width() / crop.width(), box.top() - crop.y() * box.height() / crop.height(),
                           box.width() / crop.width(), box.height() / crop.height());
        const double ratio = devicePixelRatioF();
        // The size asked for is that of the whole uncropped picture in device pixels, rounded up
        // and at least 1 each way, so a very thin frame does not ask for an empty tile.
        const QSize tile(std::max(1, int(std::ceil(drawn.width() * ratio))), std::max(1, int(std::ceil(drawn.height() * ratio))));
        const QImage image = m_rail->m_images->picture(asset->storagePath, tile);
        painter.save();
        // Intersecting keeps the page's rounded clip in force; replacing it would let a picture at
        // the edge spill over the page's corners.
        painter.setClipRect(box, Qt::IntersectClip);
        // While there is no picture to draw, the box is filled in grey. Once the images report an
        // arrival, forgetPictures drops the item's picture and this method runs again.
        if (image.isNull())
            painter.fillRect(box, QColor(0xD8, 0xD8, 0xE2));
        else if (ratio == 1)
            painter.drawImage(drawn.topLeft(), image);   // decoded at tile size: copied, not scaled again
        else
            painter.drawImage(drawn, image);
        painter.restore();
    }

    struct ItemPicture
    {
        // Look and image belong together: the look is stored only after drawing is done, and a
        // null image is redrawn even if the look matches.
        QString look;
        QImage image;
    };
    SpreadThumbnailRail *m_rail;
    QHash<QString, ItemPicture> m_pictures;   // by spread id
    // Mutable because blockInk fills it while itemLook, which is const, builds its text.
    mutable QHash<QString, QString> m_inks;   // a block's colour by its stored form
    QHash<FrameKey, QImage> m_frames;         // what lies under a page's elements, by its frame
    QHash<FrameKey, QImage> m_borders;        // a page's border, by its frame without a background
};

// The rail keeps the images by plain pointer and does not own them, so they must live for as long
// as it paints. The theme is copied, and since it stays the same afterwards, the kept pictures and
// borders need no theme in their keys.
SpreadThumbnailRail::SpreadThumbnailRail(PictureBookImages *images, const BrevadineTheme &theme, QWidget *parent)
    : QWidget(parent), m_images(images), m_theme(theme)
{
    setObjectName(QStringLiteral("spreadThumbnailRail"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto *caption = new QLabel(QStringLiteral("PAGES"), this);
    caption->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1.4px; color: #6B6E80;"));
    column->addWidget(caption);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the viewport, while its height is fixed by refit; a change of
    // width alters each item's look and so redraws it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new SpreadList(this);
    // The scroll area takes the list over as its child, so the list reaches the rail through its
    // own pointer and not through its parent.
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
    m_add = new QPushButton(common::Icon(QStringLiteral("add"), theme.primary, 18), tr("Add spread"), this);
    m_add->setObjectName(QStringLiteral("railAddSpread"));
    m_add->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; padding: 8px; color: %2; background: transparent; }"
                                        "QPushButton:focus { border: 2px solid %2; }")
                             .arg(theme.outlinedButtonBorder.name(), theme.primary.name()));
    column->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this, &SpreadThumbnailRail::addSpreadRequested);
    // The receiver is the list, so the connection ends when the list is destroyed.
    connect(images, &PictureBookImages::arrived, m_list, &SpreadList::forgetPictures);
}

// The listed order is derived from the new inputs before the list is refitted, because both its
// height and its rows come from it. Handing in the same book again is cheap: the repaint finds
// each look unchanged and copies the pictures.
void SpreadThumbnailRail::setInputs(SpreadRailInputs inputs)
{
    m_inputs = std::move(inputs);
    m_listed = picture_books::sortedSpreads(m_inputs.spreads);
    // Pictures of removed spreads may linger until fewer than half as many spreads are listed as
    // pictures kept: with 20 pictures, 10 spreads keep them and 9 clear them all.
    if (m_listed.size() < size_t(m_list->keptPictures()) / 2)
        m_list->forgetPictures();   // most of the spreads went: their pictures with them
    m_list->refit();
}

QRect SpreadThumbnailRail::itemRect(int index) const
{
    // Row 2 starts at 176, that is twice 88. The width is that of the list, not of the rail, whose
    // margins lie outside it.
    return QRect(0, index * (kItemHeight + kItemGap), m_list->width(), kItemHeight);
}

QWidget *SpreadThumbnailRail::listView() const { return m_list; }

QString SpreadThumbnailRail::itemTitle(int index) const { return QStringLiteral("Spread %1").arg(index + 1); }

// The index must be that of a listed spread; it is not checked here.
QString SpreadThumbnailRail::itemCount(int index) const { return pagesText(spreadPageCount(m_listed[size_t(index)])); }

QString SpreadThumbnailRail::previewLabel(int index) const
{
    const protocol::PictureBookSpread &spread = m_listed[size_t(index)];
    // The label counts the miniatures drawn, not the pages: a spread of 5 pages is "5 pages" in
    // its item but "3 pages preview" here, and an empty list gives "0 pages" and "1 page preview".
    const qsizetype taken = std::min<qsizetype>(qsizetype(spread.pages.value_or(picture_books::Pages()).size()), 3);
    const qsizetype count = taken > 0 ? taken : std::clamp<qsizetype>(spreadPageCount(spread), 1, 3);
    return pagesText(count) + QStringLiteral(" preview");
}

} // namespace brevadine::app

#include "moc_spread_thumbnail_rail.cpp"
