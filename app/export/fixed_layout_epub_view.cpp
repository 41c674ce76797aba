// app/export/fixed_layout_epub_view.cpp
#include "app/export/fixed_layout_epub_view.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <list>
#include <optional>

namespace brevadine::app {

using Item = EpubPreviewItem;

// The pages in a column at one scale: each fits the view's height when it can.
class EpubPreviewCanvas : public QWidget
{
public:
    // Space in view pixels between pages and around them. It isn't scaled, and showAnchor takes it
    // off again so that a strip of background stays above the page it brings up.
    static constexpr int kGap = 16;
    // How many decoded pictures are held before the one drawn longest ago is dropped. A 2400 by
    // 2400 picture at four bytes a pixel takes about 23 MB, so 24 of that size come to some 550
    // MB.
    static constexpr qsizetype kKeptPictures = 24;

    // Takes over the markup together with the pages read from it. The two belong together, because
    // the artwork items hold offsets into this very text.
    EpubPreviewCanvas(ReadEpubPreview read, QWidget *parent)
        : QWidget(parent), m_html(std::move(read.html)), m_pages(std::move(read.pages)), m_files(std::move(read.pictures))
    {
        setObjectName(QStringLiteral("epubPreviewPages"));
        // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
        // exposed area itself, gaps included.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // A long book's preview text is a gigabyte or more, whose freeing alone would hold the window
    // for a fifth of a second: it is let go on a worker.
    ~EpubPreviewCanvas() override
    {
        (void)QtConcurrent::run([html = std::move(m_html), pages = std::move(m_pages), files = std::move(m_files)] {});
    }

    [[nodiscard]] const EpubPreviewPages &pages() const { return m_pages; }

    // Works out one scale for all pages, then each page's top and the canvas size. It has to run
    // again whenever the viewport changes, since topOf, pageRect and painting all read what it
    // leaves behind.
    void fitTo(QSize viewport)
    {
        // Starting at 1 keeps the divisions below away from zero when there are no pages or a page
        // has no size.
        double widest = 1, tallest = 1;
        for (const EpubPreviewPage &page : m_pages.pages) {
            widest = std::max(widest, page.size.width());
            tallest = std::max(tallest, page.size.height());
        }
        // The tallest and the widest page set the scale. With an 800 by 600 viewport and pages of
        // 1000 by 1136, height gives 568 / 1136 = 0.5 and width 768 / 1000 = 0.768, so 0.5 is
        // taken. The lower limit of 0.1 also catches a viewport smaller than its two gaps, where
        // the quotient would be zero or negative.
        m_scale = std::clamp(std::min((viewport.height() - 2.0 * kGap) / tallest, (viewport.width() - 2.0 * kGap) / widest), 0.1, 2.0);
        m_tops.clear();
        double y = kGap;
        double width = 0;
        for (const EpubPreviewPage &page : m_pages.pages) {
            // In the same example the first page starts at 16 and the second at 16 + 568 + 16 =
            // 600.
            m_tops.append(int(y));
            y += page.size.height() * m_scale + kGap;
            width = std::max(width, page.size.width() * m_scale);
        }
        // Never narrower than the viewport, so that pageRect can centre a narrow page; a wider
        // page makes the scroll area scroll sideways.
        setFixedSize(std::max(int(width) + 2 * kGap, viewport.width()), std::max(int(y), 1));
        update();
    }

    // Answers 0 for an index past the end, also before the first fitTo, when no tops are known. A
    // negative index is not caught.
    [[nodiscard]] int topOf(int index) const { return index < m_tops.size() ? m_tops[index] : 0; }

    // The page's place in canvas pixels, centred across the canvas by its own width. The index
    // must be that of an existing page, as it is not checked here.
    [[nodiscard]] QRect pageRect(int index) const
    {
        const QSizeF size = m_pages.pages[index].size * m_scale;
        return QRect(int((width() - size.width()) / 2), topOf(index), int(size.width()), int(size.height()));
    }

    void paintPage(QPainter &painter, int index)
    {
        const EpubPreviewPage &page = m_pages.pages[index];
        const QRect box = pageRect(index);
        painter.save();
        painter.translate(box.topLeft());
        // From here on everything is drawn in the page's own CSS pixels, and the items never need
        // to know the scale.
        painter.scale(m_scale, m_scale);
        const QRectF bounds(QPointF(), page.size);
        painter.fillRect(bounds, page.background);
        // Elements that reach over the page's edge are cut off here, so they can't spill into the
        // gap or onto a neighbouring page.
        painter.setClipRect(bounds);
        paintItems(painter, page.items, page.size);
        painter.restore();
    }

    // The page with every picture in it decoded first, as checks look at it; the view itself
    // draws a picture once a worker has decoded it.
    void paintWholePage(QPainter &painter, int index)
    {
        // Turned on for this one call only: pictureOf then decodes on the calling thread instead
        // of returning nothing and asking a worker.
        m_waitForPictures = true;
        paintPage(painter, index);
        m_waitForPictures = false;
    }

    [[nodiscard]] double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // Fills the exposed area first, as the opaque attribute set in the constructor demands.
        painter.fillRect(event->rect(), QColor(0x20, 0x21, 0x24));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Skipping pages out of sight also keeps their pictures from being decoded, because
        // decoding is started by painting.
        for (int index = 0; index < m_pages.pages.size(); ++index)
            if (pageRect(index).intersects(event->rect()))
                paintPage(painter, index);
    }

private:
    // Draws items in list order, later ones on top, and calls itself through paintBox for nested
    // boxes. The owner's size is the area that items without a place of their own fill.
    void paintItems(QPainter &painter, const QList<Item> &items, QSizeF owner)
    {
        for (const Item &item : items) {
            // Only a box is placed by its rect; artwork, pictures, balloons and lettering cover
            // the whole owner.
            const QRectF placed = item.kind == Item::Kind::box ? item.rect : QRectF(QPointF(), owner);
            painter.save();
            // Moving to the centre, turning, then moving back by half the size turns the item
            // about its centre and leaves the origin at its top left corner, so the paint methods
            // below can work from 0, 0.
            painter.translate(placed.center());
            painter.rotate(item.rotationDegrees);
            painter.translate(-placed.width() / 2, -placed.height() / 2);
            const QRectF local(QPointF(), placed.size());
            switch (item.kind) {
            case Item::Kind::box:
                paintBox(painter, item, local);
                break;
            case Item::Kind::artwork:
            case Item::Kind::picture:
                paintPicture(painter, item, local);
                break;
            case Item::Kind::balloon:
                paintBalloon(painter, item, local);
                break;
            case Item::Kind::lettering:
                paintLettering(painter, item, local);
                break;
            }
            painter.restore();
        }
    }

    // Background first, then the children, then the border, so that the border lies over artwork
    // that reaches the edge.
    void paintBox(QPainter &painter, const Item &item, const QRectF &local)
    {
        QPainterPath outline;
        outline.addRoundedRect(local, item.cornerRadius, item.cornerRadius);
        if (item.background)
            painter.fillPath(outline, *item.background);
        painter.save();
        // The clip is set before the shift by the border width, because the outline is in the
        // box's outer coordinates. Intersecting keeps the clip of the page and of enclosing boxes
        // in force.
        if (item.clip)
            painter.setClipPath(outline, Qt::IntersectClip);
        const double border = item.borderWidth;
        painter.translate(border, border);   // positioned children sit inside the border, as CSS has it
        // Children get the size inside the border: a box 100 wide with a border of 3 hands down
        // 94. A border thicker than the box gives 0 rather than a negative size.
        paintItems(painter, item.children, QSizeF(std::max(0.0, local.width() - 2 * border), std::max(0.0, local.height() - 2 * border)));
        painter.restore();
        if (border > 0) {
            painter.setPen(QPen(item.borderColor, border));
            painter.setBrush(Qt::NoBrush);
            // A pen draws half its width on either side of its line, so the line is moved in by
            // half the border. A border of 4 with a corner radius of 10 is drawn 2 inside with a
            // radius of 8, and its outer edge meets the outline.
            const double half = border / 2;
            const double radius = std::max(0.0, item.cornerRadius - half);
            painter.drawRoundedRect(local.adjusted(half, half, -half, -half), radius, radius);
        }
    }

    void paintPicture(QPainter &painter, const Item &item, const QRectF &local)
    {
        // Null while a worker is still decoding, and also for a picture that is unknown or can't
        // be decoded; nothing is drawn then, and the rest of the item's box still is.
        const QImage picture = pictureOf(item);
        if (picture.isNull() || local.isEmpty())
            return;
        // The viewBox in the picture's own pixels (the markup gives its size in viewBox units).
        const QSizeF declared = item.imageSize.isEmpty() ? QSizeF(picture.size()) : item.imageSize;
        // The decoded picture can be smaller than the markup says, since decodedPicture reduces
        // large ones. For a declared 4800 by 3600 held as 2400 by 1800 both factors are 0.5, and a
        // viewBox starting at x 400 is read from pixel 200.
        const double kx = picture.width() / declared.width();
        const double ky = picture.height() / declared.height();
        QRectF source = item.viewBox.isEmpty() ? QRectF(QPointF(), declared) : item.viewBox;
        source = QRectF(source.x() * kx, source.y() * ky, source.width() * kx, source.height() * ky);
        if (item.stretched) {   // an artwork's crop fills its frame, as the studios and the PDF draw it
            painter.drawImage(local, picture, source);
            return;
        }
        // slice: the box is filled and the centre of the viewBox shown; meet: all of it, centred.
        const double sx = local.width() / source.width();
        const double sy = local.height() / source.height();
        // For a box of 200 by 100 and a source of 400 by 400 the ratios are 0.5 and 0.25. Slice
        // takes 0.5 and shows the middle 400 by 200 of the source; meet takes 0.25 and draws all
        // of it as 100 by 100 in the middle of the box.
        const double s = item.slice ? std::max(sx, sy) : std::min(sx, sy);
        const QSizeF shown(local.width() / s, local.height() / s);
        if (item.slice) {
            source = QRectF(source.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
            painter.save();
            painter.setClipRect(local, Qt::IntersectClip);
            painter.drawImage(local, picture, source);
            painter.restore();
        } else {
            const QSizeF target = source.size() * s;
            painter.drawImage(QRectF(local.center() - QPointF(target.width() / 2, target.height() / 2), target), picture, source);
        }
    }

    static void paintBalloon(QPainter &painter, const Item &item, const QRectF &local)
    {
        const QRectF box = item.viewBox.isEmpty() ? QRectF(0, 0, 100, 100) : item.viewBox;
        painter.save();
        painter.translate(local.topLeft());
        // Width and height are scaled separately, so the shapes stretch with the frame: a 0 0 100
        // 100 viewBox over 200 by 50 is doubled across and halved down. The shift by the viewBox's
        // corner comes after this call because the painter applies the latest transform to the
        // points first.
        painter.scale(local.width() / box.width(), local.height() / box.height());
        painter.translate(-box.topLeft());
        for (const EpubPreviewShape &shape : item.shapes) {
            QPen pen(shape.stroke, shape.strokeWidth);
            // Lets the stroke width scale with the balloon and the page instead of staying fixed
            // in screen pixels.
            pen.setCosmetic(false);
            if (shape.roundJoins) {
                pen.setJoinStyle(Qt::RoundJoin);
                pen.setCapStyle(Qt::FlatCap);
            }
            // Qt counts dash lengths in pen widths, so 5 and 4 viewBox units are divided by the
            // width: a stroke of 2 gets 2.5 and 2. The floor of 0.1 avoids dividing by zero.
            if (shape.dashed)
                pen.setDashPattern({5 / std::max(shape.strokeWidth, 0.1), 4 / std::max(shape.strokeWidth, 0.1)});
            // Qt draws a pen of width 0 as a hairline one pixel wide, so a shape without a stroke
            // needs NoPen.
            painter.setPen(shape.strokeWidth > 0 ? pen : QPen(Qt::NoPen));
            painter.setBrush(shape.fill);
            painter.drawPath(shape.path);
        }
        painter.restore();
    }

    static void paintLettering(QPainter &painter, const Item &item, const QRectF &local)
    {
        if (item.background)
            painter.fillRect(local, *item.background);
        if (item.borderWidth > 0) {
            const double half = item.borderWidth / 2;
            painter.setPen(QPen(item.borderColor, item.borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(local.adjusted(half, half, -half, -half));
        }
        QFont font = painter.font();
        font.setFamily(QStringLiteral("sans-serif"));
        // Qt wants a pixel size above zero, so tiny sizes are raised to 1. The size is in page
        // units, and the painter's scale brings it to the view's.
        font.setPixelSize(std::max(1, int(std::lround(item.fontSize))));
        font.setBold(item.bold);
        font.setItalic(item.italic);
        painter.setFont(font);
        const QRectF text = local.adjusted(item.padding, item.padding, -item.padding, -item.padding);
        const int flags = int(item.alignment) | Qt::AlignVCenter | Qt::TextWordWrap;
        // The outline is the same text drawn four times, one unit to each side, with the
        // lettering's own colour laid over it afterwards.
        if (item.outline) {
            painter.setPen(*item.outline);
            for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
                painter.drawText(text.translated(offset), flags, item.text);
        }
        painter.setPen(item.color);
        painter.drawText(text, flags, item.text);
    }

    // Where a picture's bytes are: a data address in the markup, or a file handed in beside it.
    struct PictureSource
    {
        QString key;
        qsizetype from = 0;
        qsizetype length = 0;
        QByteArray bytes;
    };

    // Data in the markup goes before a named file. The key is the offset behind an @, such as
    // @5120, which is short and differs for each place in the markup, so the cache needn't hash
    // the data itself.
    [[nodiscard]] std::optional<PictureSource> sourceOf(const Item &item) const
    {
        if (item.dataLength > 0)
            return PictureSource{QLatin1Char('@') + QString::number(item.dataFrom), item.dataFrom, item.dataLength, {}};
        if (const auto file = m_files.constFind(item.pictureName); !item.pictureName.isEmpty() && file != m_files.cend())
            return PictureSource{item.pictureName, 0, 0, *file};
        return std::nullopt;
    }

    // A picture of some megabytes takes tens of milliseconds to decode, which the window would
    // wait for at every page that comes into view.
    static QImage decodedPicture(const QString &html, const PictureSource &source)
    {
        // A length above zero means a range of the markup; otherwise the handed-in bytes are used.
        // Undecodable bytes give a null image.
        QImage picture = QImage::fromData(source.length > 0 ? dataAddressBytes(QStringView(html).mid(source.from, source.length)) : source.bytes);
        // Only large pictures are reduced, keeping their proportions: 4800 by 3600 becomes 2400 by
        // 1800. paintPicture makes up for the change when the markup declares a size.
        if (!picture.isNull() && std::max(picture.width(), picture.height()) > 2400)
            picture = picture.scaled(2400, 2400, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return picture;
    }

    // Decoded on first sight, on a worker unless a whole page is asked for, and kept among the
    // last few, so a long book holds a screenful.
    QImage pictureOf(const Item &item)
    {
        const std::optional<PictureSource> source = sourceOf(item);
        if (!source)
            return {};
        const auto kept = m_pictures.find(source->key);
        if (kept != m_pictures.end()) {
            // A hit moves the key to the back of the order, which makes the front the picture
            // unused for longest. A kept null image counts as a hit too, so a picture that failed
            // isn't decoded again at every paint.
            m_order.remove(source->key);
            m_order.push_back(source->key);
            return *kept;
        }
        if (!m_waitForPictures) {
            decodeLater(*source);
            return {};
        }
        const QImage picture = decodedPicture(m_html, *source);
        keep(source->key, picture);
        return picture;
    }

    void decodeLater(const PictureSource &source)
    {
        // Several paints can pass before a worker is done; the set of keys keeps them from
        // starting the same picture again.
        if (m_decoding.contains(source.key))
            return;
        m_decoding.insert(source.key);
        // The watcher is the canvas's child: a picture decoded after the canvas is gone is dropped.
        auto *watcher = new QFutureWatcher<QImage>(this);
        // Runs on the canvas's own thread, so the cache and the set need no lock. It is connected
        // before setFuture, so that even a very quick result is noticed.
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key = source.key] {
            m_decoding.remove(key);
            // Has to come before update, so that the repaint finds the picture in the cache.
            keep(key, watcher->result());
            watcher->deleteLater();
            update();
        });
        // The worker gets its own handles on the text and the source and touches no member of the
        // canvas. Copying a QString shares its data, so the long markup isn't duplicated.
        watcher->setFuture(QtConcurrent::run([html = m_html, source] { return decodedPicture(html, source); }));
    }

    void keep(const QString &key, const QImage &picture)
    {
        // The key can already be there when paintWholePage decoded the picture while a worker was
        // busy with it. Adding it again would put it in the order twice.
        if (m_pictures.contains(key))
            return;
        m_pictures.insert(key, picture);
        m_order.push_back(key);
        while (qsizetype(m_order.size()) > kKeptPictures) {
            m_pictures.remove(m_order.front());
            m_order.pop_front();
        }
    }

    // Must stay unchanged while the pages are in use: their items point into it by offset.
    QString m_html;
    EpubPreviewPages m_pages;
    QList<int> m_tops;
    double m_scale = 1;
    QHash<QString, QByteArray> m_files;
    QHash<QString, QImage> m_pictures;
    // Holds the same keys as m_pictures, least recently used first; the two must be changed
    // together.
    std::list<QString> m_order;
    QSet<QString> m_decoding;
    bool m_waitForPictures = false;
};

// Reads the markup on the calling thread. For a long book, the other constructor takes the result
// of a read already made elsewhere.
FixedLayoutEpubView::FixedLayoutEpubView(QString html, QWidget *parent) : FixedLayoutEpubView(readEpubPreview(std::move(html)), parent) {}

// m_scroll has to be declared before m_canvas, because members are set up in that order and the
// canvas is given the scroll area as parent.
FixedLayoutEpubView::FixedLayoutEpubView(ReadEpubPreview read, QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_canvas(new EpubPreviewCanvas(std::move(read), m_scroll))
{
    setObjectName(QStringLiteral("epubPreview"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#epubPreview, QWidget#epubPreviewNavigation { background: #202124; }"
                                 "QPushButton#epubPageLink { color: white; background: transparent; border: 1px solid white; "
                                 "border-radius: 13px; min-width: 24px; padding: 4px 8px; }"
                                 "QPushButton#epubPageLink:hover, QPushButton#epubPageLink:focus { background: rgba(255, 255, 255, 0.18); }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *navigationScroll = new QScrollArea(this);
    navigationScroll->setFrameShape(QFrame::NoFrame);
    // Lets the bar's content grow to the full width, where the stretches at both ends centre the
    // buttons; with more links than fit, it scrolls sideways.
    navigationScroll->setWidgetResizable(true);
    navigationScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *navigation = new QWidget(navigationScroll);
    navigation->setObjectName(QStringLiteral("epubPreviewNavigation"));
    navigation->setAccessibleName(tr("Page navigation"));
    auto *links = new QHBoxLayout(navigation);
    links->setContentsMargins(10, 10, 10, 10);
    links->setSpacing(8);
    links->addStretch(1);
    for (const EpubPreviewLink &link : m_canvas->pages().links) {
        auto *button = new QPushButton(link.label, navigation);
        button->setObjectName(QStringLiteral("epubPageLink"));
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(link.label == u"Cover" ? tr("Show digital cover") : tr("Show page %1").arg(link.label));
        const QString anchor = link.anchor;
        connect(button, &QPushButton::clicked, this, [this, anchor] { showAnchor(anchor); });
        links->addWidget(button);
    }
    links->addStretch(1);
    navigationScroll->setWidget(navigation);
    // The height is fixed to that of the buttons, so the pages get all the remaining room.
    navigationScroll->setFixedHeight(navigation->sizeHint().height() + 2);
    column->addWidget(navigationScroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter);
    // The viewport is watched rather than this widget, because its size is what the pages must
    // fit, without the scroll bars and the link bar.
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll, 1);
    if (m_canvas->pages().pages.isEmpty()) {
        auto *empty = new QLabel(tr("This preview has no pages to show."), this);
        empty->setStyleSheet(QStringLiteral("color: white; padding: 24px;"));
        // Index 1 puts the message between the link bar and the scroll area.
        column->insertWidget(1, empty);
    }
    // A provisional fit, so that page places and renderedPage work before the view is shown; the
    // viewport's next resize replaces it.
    m_canvas->fitTo(QSize(800, 600));
}

FixedLayoutEpubView::~FixedLayoutEpubView() = default;

bool FixedLayoutEpubView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_canvas->fitTo(m_scroll->viewport()->size());
    // The resize is only observed and still goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}

const EpubPreviewPages &FixedLayoutEpubView::pages() const { return m_canvas->pages(); }

bool FixedLayoutEpubView::showAnchor(const QString &anchor)
{
    const QList<EpubPreviewPage> &pages = m_canvas->pages().pages;
    for (int index = 0; index < pages.size(); ++index)
        if (pages[index].anchor == anchor) {
            // The first page with the anchor wins. Page one gives 16 - 16 = 0; the scroll bar
            // limits the value to its range, so a last page may stop short of the top.
            m_scroll->verticalScrollBar()->setValue(m_canvas->topOf(index) - EpubPreviewCanvas::kGap);
            return true;
        }
    return false;
}

QImage FixedLayoutEpubView::renderedPage(int index) const
{
    // An index outside the pages gives a null image, which keeps pageRect and paintPage from
    // reading past the list.
    if (index < 0 || index >= m_canvas->pages().pages.size())
        return {};
    const QRect box = m_canvas->pageRect(index);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // paintPage moves to the page's place in the column; this takes that offset away, so the page
    // lands at the image's corner.
    painter.translate(-box.topLeft());
    m_canvas->paintWholePage(painter, index);
    return image;
}

} // namespace brevadine::app
