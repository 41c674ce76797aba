// app/picture_studio/picture_book_canvas.cpp
#include "app/picture_studio/picture_book_canvas.h"

#include "app/picture_studio/picture_book_images.h"
#include "comic_books/comic_json.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {

using picture_books::NormalizedCrop;
using picture_books::NormalizedRect;
using picture_books::PictureBookEditing;
using picture_books::PictureBookElementData;

// Handle sizes are in content units and are painted through the view, so the handles grow and
// shrink with the zoom. mousePressEvent tests its own bands, kBand and kBandHalfWidth, so a change
// of size here does not move the area that reacts.
constexpr double kRotationHandle = 22;
constexpr double kResizeHandle = 20;
constexpr double kTextInset = 8;

// "#" optional, then exactly six hexadecimal digits; anything else is white.
QColor canvasColor(const QString &text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    // The length is tested first, since toUInt would also read shorter numbers. It accepts a
    // prefix too: "0x1234" has six characters and parses, and the loop below refuses it for its x.
    const uint value = digits.size() == 6 ? digits.toUInt(&ok, 16) : 0;
    for (QChar c : digits)
        ok = ok && (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'));
    // The top byte makes the colour opaque: "#1A2B3C" becomes 0xFF1A2B3C.
    return ok ? QColor::fromRgb(QRgb(0xFF000000 | value)) : QColor(Qt::white);
}

// Stands in for an element whose record cannot be read, as a text box a quarter of the page wide
// and a tenth high at its top left. Id and sort order come from the record, so it can be found,
// selected and stacked like the others.
PictureBookElementData invalidPlaceholder(const protocol::PictureBookPageElement &record)
{
    PictureBookElementData data;
    data.id = record.id.toString();
    data.type = QString::fromLatin1(picture_books::kTextType);
    data.sortOrder = record.sortOrder;
    data.frame = NormalizedRect(0, 0, 0.25, 0.1);
    data.delta = picture_books::plainDelta(QStringLiteral("Invalid element"));
    return data;
}

// Any other value, an empty one included, is set to the left.
Qt::Alignment alignmentOf(const QString &alignment)
{
    if (alignment == u"center")
        return Qt::AlignHCenter;
    if (alignment == u"right")
        return Qt::AlignRight;
    if (alignment == u"justify")
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

} // namespace

void CanvasTransform::setValue(const QTransform &value)
{
    // An equal value sends no signal, so a pan that is already at its limit, for instance, causes
    // no repaint.
    if (m_value == value)
        return;
    m_value = value;
    emit changed();
}

// The views built here scale both axes alike, so the two terms agree. The zoom code divides by
// this value, so a view must not have a scale of zero.
double CanvasTransform::scale() const { return std::max(std::abs(m_value.m11()), std::abs(m_value.m22())); }

PictureBookCanvas::PictureBookCanvas(CanvasTransform *transform, PictureBookImages *images, const BrevadineTheme &theme, QWidget *parent)
    : QWidget(parent), m_transform(transform), m_images(images), m_theme(theme)
{
    setObjectName(QStringLiteral("pictureBookCanvas"));
    // With tracking on, moves also arrive with no button held; mouseMoveEvent drops those by its
    // button test.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);   // the zoom keys
    setMinimumSize(200, 200);
    // Every frame covers the whole canvas (its ground, or the empty spread's fill): what lies
    // behind it need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every change of the view and every picture that arrives repaints by itself, so the zoom and
    // pan methods below only set the transform and do not call update.
    connect(m_transform, &CanvasTransform::changed, this, qOverload<>(&QWidget::update));
    connect(m_images, &PictureBookImages::arrived, this, qOverload<>(&QWidget::update));
}

// May be called in the middle of a drag, in answer to the canvas's own signals. The gesture
// survives that because m_base is a copy and not a pointer into m_placed, which is rebuilt here.
void PictureBookCanvas::setInputs(PictureBookCanvasInputs inputs)
{
    m_inputs = std::move(inputs);
    rebuildPlacement();
    // An element held while newer data took it away is let go: the gesture names nothing now.
    if (m_base && !placed(m_base->data.id)) {
        m_base.reset();
        m_gesture = Gesture::none;
    }
    update();
}

// The position in this list is the page index used throughout: in Placed, pageOrigin, pageRect and
// safeAreaGuide. A missing spread and a missing page list both give no pages.
picture_books::Pages PictureBookCanvas::sortedPages() const
{
    if (!m_inputs.spread)
        return {};
    return picture_books::sortedPages(m_inputs.spread->pages.value_or(picture_books::Pages()));
}

// Leaves m_placed in painting order, page by page and from back to front. paintEvent walks it
// forwards and mousePressEvent backwards, so the element seen on top is also the one hit first.
void PictureBookCanvas::rebuildPlacement()
{
    m_placed.clear();
    const picture_books::Pages pages = sortedPages();
    for (size_t p = 0; p < pages.size(); ++p) {
        picture_books::Elements elements = pages[p].elements.value_or(picture_books::Elements());
        // Stable, so elements with the same sort order keep their stored order and do not swap
        // layers between rebuilds: orders 2, 1, 1 come out as the second, the third, then the
        // first.
        std::stable_sort(elements.begin(), elements.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
        for (const protocol::PictureBookPageElement &record : elements) {
            Placed placed{record, PictureBookElementData(), int(p)};
            try {
                placed.data = PictureBookElementData::fromRecord(record);
            } catch (const std::exception &) {   // unreadable texts and unknown types alike: shown, movable, not fatal
                placed.data = invalidPlaceholder(record);
            }
            m_placed.push_back(std::move(placed));
        }
    }
}

// Each page has the same height in content units and only the width follows the trim: 600 by 400
// points gives a page 1.5 times as wide as it is high. A trim that is zero, negative or not a
// number gives a square.
QSizeF PictureBookCanvas::pageSize() const
{
    const double trimWidth = m_inputs.document.trimWidthPt;
    const double trimHeight = m_inputs.document.trimHeightPt;
    const double ratio = trimWidth > 0 && trimHeight > 0 ? trimWidth / trimHeight : 1;
    return QSizeF(kPageHeight * ratio, kPageHeight);
}

int PictureBookCanvas::pageCount() const { return int(sortedPages().size()); }

QPointF PictureBookCanvas::pageOrigin(int index) const { return QPointF(kMargin + index * (pageSize().width() + kDivider), kMargin); }

// In widget coordinates, unlike pageOrigin and pageSize, which are in content units.
QRectF PictureBookCanvas::pageRect(int index) const
{
    return m_transform->value().mapRect(QRectF(pageOrigin(index), pageSize()));
}

QSizeF PictureBookCanvas::contentSize() const
{
    // An empty spread is measured as one page, so the fit has a real size to work with. Two pages
    // take two widths, one divider and the two outer margins.
    const int pages = std::max(1, pageCount());
    return {2 * kMargin + pages * pageSize().width() + (pages - 1) * kDivider, 2 * kMargin + kPageHeight};
}

void PictureBookCanvas::zoomBy(double factor)
{
    // Tells resizeEvent to leave the scale alone from now on; fitToView clears it.
    m_ownZoom = true;
    const double current = m_transform->scale();
    // The lower limit gives way when the spread is fitted at less than kMinScale; otherwise
    // zooming out from there would jump to a larger scale. The division turns the target scale
    // into a step: from 0.8 to 1.0 is 1.25.
    const double ratio = std::clamp(current * factor, std::min(kMinScale, fitScale()), kMaxScale) / current;
    const QPointF middle = QRectF(rect()).center();
    // Multiplied on the right, so it acts after the view, in widget pixels, and the middle stays
    // put. With the middle at 400, 300 and a step of 2, the point 500, 300 goes to 600, 300.
    const QTransform about = QTransform::fromTranslate(-middle.x(), -middle.y()) * QTransform::fromScale(ratio, ratio)
                             * QTransform::fromTranslate(middle.x(), middle.y());
    m_transform->setValue(m_transform->value() * about);
}

// The tighter direction decides: a view of 800 by 600 and content of 1000 by 500 give 0.8 and 1.2,
// so 0.8, provided kMaxScale allows it.
double PictureBookCanvas::fitScale() const
{
    const QSizeF content = contentSize();
    return std::min({width() / content.width(), height() / content.height(), kMaxScale});
}

void PictureBookCanvas::fitToView()
{
    const QSizeF content = contentSize();
    const double scale = fitScale();
    m_ownZoom = false;
    // Half of the room left over goes on each side. Content of 1000 by 500 at 0.8 fills a width of
    // 800 and is 400 high, so in a height of 600 it starts at 0, 100.
    m_transform->setValue(QTransform(scale, 0, 0, scale, (width() - content.width() * scale) / 2, (height() - content.height() * scale) / 2));
}

void PictureBookCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The first resize has no earlier size to compare with. A scale set beforehand is kept if the
    // spread fits, with a thousandth allowed for rounding.
    if (!event->oldSize().isValid()) {
        if (!m_ownZoom && m_transform->scale() > fitScale() * 1.001)
            fitToView();   // shown first in less room than the spread needs at its scale
        return;
    }
    // A spread fitted to the view stays fitted, and one the view no longer holds is fitted to it:
    // at 800 by 600 the side panel opening left most of the page under it. A zoom of the author's
    // own is kept.
    const QSizeF content = contentSize();
    // The same sum as fitScale, made with the old size, because width() and height() already give
    // the new one. A scale within one percent of it counts as fitted.
    const double fittedBefore = std::min({event->oldSize().width() / content.width(), event->oldSize().height() / content.height(), kMaxScale});
    const bool wasFitted = std::abs(m_transform->scale() - fittedBefore) <= 0.01 * fittedBefore;
    const bool fitsNow = m_transform->scale() <= fitScale() * 1.001;
    if (!m_ownZoom && (wasFitted || !fitsNow)) {
        fitToView();
        return;
    }
    // A side panel that opens or fits itself to its cards moves the canvas's edge: kept at the left,
    // a spread fitted and centred stood off to one side, and each zoom about the middle after it.
    const QSizeF grown = QSizeF(event->size() - event->oldSize()) / 2;
    m_transform->setValue(m_transform->value() * QTransform::fromTranslate(grown.width(), grown.height()));
}

void PictureBookCanvas::keyPressEvent(QKeyEvent *event)
{
    // Plus shares its key with the equals sign on many keyboards, so both zoom in. The steps 1.25
    // and 0.8 undo each other unless a limit cut one short.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (command && (event->key() == Qt::Key_Equal || event->key() == Qt::Key_Plus))
        zoomBy(1.25);
    else if (command && event->key() == Qt::Key_Minus)
        zoomBy(0.8);
    else if (command && event->key() == Qt::Key_0)
        fitToView();
    else {
        // Other keys go to the base class, which leaves them unaccepted so that a parent widget
        // can have them. Accepting them here would swallow the studio's own keys.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

std::optional<QRectF> PictureBookCanvas::safeAreaGuide(int index) const
{
    const double margin = m_inputs.showGuides ? m_inputs.document.safeMarginPt : 0;
    // Written as a negated comparison so that a margin that is not a number is refused along with
    // zero and negative ones.
    if (!(margin > 0) || index < 0 || index >= pageCount())
        return std::nullopt;
    const QSizeF size = pageSize();
    // Each side is a share of the trim: a margin of 30 on 600 by 400 points gives 0.05 and 0.075,
    // leaving 0.9 of the width and 0.85 of the height. The cap of 0.49 keeps the rectangle from
    // turning inside out. The result is relative to the page's own corner.
    const double fx = std::clamp(margin / m_inputs.document.trimWidthPt, 0.0, 0.49);
    const double fy = std::clamp(margin / m_inputs.document.trimHeightPt, 0.0, 0.49);
    return QRectF(fx * size.width(), fy * size.height(), size.width() * (1 - 2 * fx), size.height() * (1 - 2 * fy));
}

// Painting, hit testing and the handle positions share this mapping, so what is drawn and what
// reacts to the pointer turn together.
QTransform PictureBookCanvas::elementToContent(const Placed &placed) const
{
    const QSizeF size = pageSize();
    const NormalizedRect frame = placed.data.frame.clamp();
    const QPointF origin = pageOrigin(placed.page);
    const double w = frame.width() * size.width();
    const double h = frame.height() * size.height();
    QTransform transform;
    // Each call acts before the ones above it: a point is first moved so that the box's centre is
    // the origin, then turned, then put in place. In a box of 100 by 50 turned by 90 degrees, the
    // top left corner goes to -50, -25, then to 25, -50 from the centre.
    transform.translate(origin.x() + frame.x() * size.width() + w / 2, origin.y() + frame.y() * size.height() + h / 2);
    transform.rotate(placed.data.rotationDegrees);
    transform.translate(-w / 2, -h / 2);
    return transform;   // from the element's unrotated box, origin at its top left
}

// The pointer leads into m_placed and holds until the next rebuildPlacement. Code that emits a
// signal must copy what it needs first, since the answer may rebuild the list.
const PictureBookCanvas::Placed *PictureBookCanvas::placed(const QString &elementId) const
{
    const auto it = std::find_if(m_placed.begin(), m_placed.end(), [&](const Placed &each) { return each.data.id == elementId; });
    return it == m_placed.end() ? nullptr : &*it;
}

// In widget coordinates, through the element's rotation and then the view. An unknown id gives 0,
// 0, which a real centre can also be, so the caller has to know that the element exists.
QPointF PictureBookCanvas::elementCenter(const QString &elementId) const
{
    const Placed *found = placed(elementId);
    if (!found)
        return {};
    const QSizeF size = pageSize();
    const QPointF local(found->data.frame.width() * size.width() / 2, found->data.frame.height() * size.height() / 2);
    return m_transform->value().map(elementToContent(*found).map(local));
}

QPointF PictureBookCanvas::rotationHandleCenter(const QString &elementId) const
{
    const Placed *found = placed(elementId);
    if (!found)
        return {};
    // The handle touches the top edge from inside, so its centre lies 11 units below the middle of
    // that edge, as paintElement draws it.
    const QPointF local(found->data.frame.width() * pageSize().width() / 2, kRotationHandle / 2);
    return m_transform->value().map(elementToContent(*found).map(local));
}

QPointF PictureBookCanvas::resizeHandleCenter(const QString &elementId) const
{
    const Placed *found = placed(elementId);
    if (!found)
        return {};
    const QSizeF size = pageSize();
    // The handle sits inside the lower right corner, so its centre is 10 units in from both edges
    // before the rotation is applied.
    const QPointF local(found->data.frame.width() * size.width() - kResizeHandle / 2, found->data.frame.height() * size.height() - kResizeHandle / 2);
    return m_transform->value().map(elementToContent(*found).map(local));
}

// Needs a view that can be inverted; for a scale of zero Qt hands back the identity, and the point
// would come through unchanged.
QPointF PictureBookCanvas::toContent(const QPointF &widgetPoint) const { return m_transform->value().inverted().map(widgetPoint); }

void PictureBookCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const picture_books::Pages pages = sortedPages();
    if (pages.empty()) {
        // This fill has to cover the whole widget, as the opaque paint attribute means that
        // nothing is cleared beforehand.
        painter.fillRect(rect(), QColor(0xEC, 0xEC, 0xF4));   // the high surface container
        painter.setPen(m_theme.onSurface);
        painter.drawText(rect(), Qt::AlignCenter, tr("Add a page to begin laying out this spread."));
        return;
    }
    // Called before the view is set on the painter: the ground is a finished picture in widget
    // coordinates and would otherwise be scaled a second time.
    paintGround(painter, pages);
    painter.setTransform(m_transform->value());
    const QSizeF size = pageSize();
    for (size_t p = 0; p < pages.size(); ++p) {
        const QRectF box(pageOrigin(int(p)), size);
        painter.save();
        // Elements are cut at the page's edge. The clip ends with the restore below, before the
        // outline of the selected page is drawn, since that lies just outside the box.
        painter.setClipRect(box);
        for (const Placed &each : m_placed)
            if (each.page == int(p))
                paintElement(painter, each, m_inputs.selectedElementId && each.record.id == *m_inputs.selectedElementId);
        // Drawn after the elements so that a picture filling the page does not hide the guide.
        if (const std::optional<QRectF> guide = safeAreaGuide(int(p))) {
            QColor tertiary = m_theme.secondary;
            tertiary.setAlphaF(0.65f);
            painter.setPen(QPen(tertiary, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(guide->translated(box.topLeft()));
        }
        painter.restore();
        if (m_inputs.selectedPageId && pages[p].id == *m_inputs.selectedPageId) {
            painter.setPen(QPen(m_theme.primary, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(-1.5, -1.5, 1.5, 1.5));
        }
    }
}

// The surface, the pages' shadows, their grounds and the shadows between them change only with
// the view and the pages' colours: one picture of them serves every frame of a drag or of
// typing, where their wide translucent fills were the dearest part of the frame.
void PictureBookCanvas::paintGround(QPainter &painter, const picture_books::Pages &pages)
{
    const QTransform view = m_transform->value();
    const double dpr = devicePixelRatioF();
    // The key must name everything the picture below depends on. A new input, such as another
    // colour, has to be added here, or the old picture stays on screen after it changes.
    size_t key = qHashMulti(0, view.m11(), view.m22(), view.dx(), view.dy(), width(), height(), dpr, pageSize().width(), pageSize().height());
    for (const protocol::PictureBookPage &page : pages)
        key = qHashMulti(key, page.backgroundColor);
    // The picture is held in device pixels: 800 by 600 at a ratio of 1.5 is 1200 by 900. With the
    // ratio set on the image, the drawing code can go on using widget coordinates.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_ground.size() != pixels || key != m_groundKey) {
        m_ground = QImage(pixels, QImage::Format_RGB32);
        m_ground.setDevicePixelRatio(dpr);
        m_groundKey = key;
        QPainter into(&m_ground);
        into.setRenderHints(painter.renderHints());
        // A new QImage holds undefined pixels, so this fill must come first and reach every
        // corner.
        into.fillRect(rect(), QColor(0xEC, 0xEC, 0xF4));   // the high surface container
        into.setTransform(view);
        for (size_t p = 0; p < pages.size(); ++p) {
            const QRectF box(pageOrigin(int(p)), pageSize());
            into.fillRect(box.translated(0, 2).adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 30));   // soft shadow
            into.fillRect(box, canvasColor(pages[p].backgroundColor));
        }
        // The shadow between facing pages lies in the gap that no element reaches. Qt shares a
        // translucent fill this tall out to its painting threads: drawn at every frame, waking
        // and waiting for them cost more than the rest of a keystroke on a busy machine.
        QColor shadow(Qt::black);
        shadow.setAlphaF(0.22f);
        // Written as p + 1 so that the last page gets no shadow after it and the unsigned count
        // cannot wrap below zero.
        for (size_t p = 0; p + 1 < pages.size(); ++p) {
            const QRectF box(pageOrigin(int(p)), pageSize());
            into.fillRect(QRectF(box.right(), box.top(), kDivider, kPageHeight), shadow);
        }
    }
    painter.drawImage(QPointF(0, 0), m_ground);
}

void PictureBookCanvas::paintElement(QPainter &painter, const Placed &placed, bool selected)
{
    const QSizeF size = pageSize();
    const double w = placed.data.frame.width() * size.width();
    const double h = placed.data.frame.height() * size.height();
    const QRectF box(0, 0, w, h);
    painter.save();
    // setTransform replaces the view that paintEvent had set, so the view is multiplied in again
    // here. The clip to the page stays in force.
    painter.setTransform(elementToContent(placed) * m_transform->value());
    painter.save();
    // Intersecting keeps the clip to the page as well; replacing it would let an element that
    // hangs over the edge paint beyond the page. The inner save and restore confine this clip to
    // the content, so it is gone before the selection is drawn.
    painter.setClipRect(box, Qt::IntersectClip);
    if (placed.data.isImage()) {
        const auto asset = m_inputs.assets.constFind(placed.data.assetId.value_or(QString()));
        if (asset == m_inputs.assets.constEnd()) {
            painter.fillRect(box, QColor(0xFF, 0xDA, 0xD6));   // the error container
            painter.setPen(QColor(0x41, 0x00, 0x02));
            QFont font = painter.font();
            font.setPixelSize(11);
            painter.setFont(font);
            painter.drawText(box.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                             tr("Missing illustration") + QLatin1Char('\n') + placed.data.assetId.value_or(QString()));
        } else {
            const NormalizedCrop crop = placed.data.crop.value_or(NormalizedCrop(0, 0, 1, 1)).clamp();
            // Places the whole picture so that the cropped part fills the box, and the clip hides
            // the rest. In a box 100 wide, a crop starting at 0.25 with a width of 0.5 draws the
            // picture from -50 with a width of 200, so its middle half shows.
            const QRectF drawn(-crop.x() * w / crop.width(), -crop.y() * h / crop.height(), w / crop.width(), h / crop.height());
            // Below a scale of 1 the size asked for stops shrinking, so zooming out further goes
            // on asking for the same size. Each side is rounded up and held between 1 and 4096
            // pixels.
            const double pixels = std::max(1.0, m_transform->scale() * devicePixelRatioF());
            const QSize wanted(std::max(1, int(std::ceil(std::min(drawn.width() * pixels, 4096.0)))),
                               std::max(1, int(std::ceil(std::min(drawn.height() * pixels, 4096.0)))));
            const PictureBookImages::State state = m_images->state(asset->storagePath);
            if (state == PictureBookImages::State::loaded) {
                const QImage picture = m_images->picture(asset->storagePath, wanted);
                // Decoded at the size shown: at zoom 1 it is copied, not scaled again.
                if (pixels == 1 && picture.size() == wanted)
                    painter.drawImage(drawn.topLeft(), picture);
                else
                    painter.drawImage(drawn, picture);
            } else {
                // The plain box stands for a picture that is not loaded; words are added only once
                // loading has failed. When the picture arrives, the signal connected in the
                // constructor repaints it.
                painter.fillRect(box, QColor(0xE4, 0xE4, 0xEC));
                if (state == PictureBookImages::State::failed) {
                    painter.setPen(m_theme.onSurface);
                    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, tr("Could not load ") + asset->originalFileName);
                }
            }
        }
    } else {
        const double fontSize = std::clamp(comic_books::comicNumber(placed.data.style.find("fontSize"), 18), 4.0, 200.0);
        QFont font = QApplication::font();
        // Pixel sizes are whole numbers, so 17.5 becomes 18. The size is in content units, and the
        // view scales the text along with the page.
        font.setPixelSize(std::max(1, int(std::lround(fontSize))));
        const common::Json *bold = placed.data.style.find("bold");
        const common::Json *italic = placed.data.style.find("italic");
        // Only a real boolean switches the style on: the type is tested before the value is read,
        // so text or a number in its place leaves the font plain.
        font.setBold(bold && bold->is_boolean() && bold->get<bool>());
        font.setItalic(italic && italic->is_boolean() && italic->get<bool>());
        const QColor ink = canvasColor(placed.data.color);
        const QString text = picture_books::deltaPlainText(placed.data.delta.value_or(QString()));
        // Laid out and drawn once per look: a frame of typing into one block leaves the others be.
        const QString look = text + u'|' + font.key() + u'|' + QString::number(ink.rgba(), 16) + u'|' + placed.data.alignment + u'|'
                             + QString::number(qRound64(w * 64)) + u'x' + QString::number(qRound64(h * 64));
        // The look is the key of the stored drawing, so whatever the lambda uses has to be part of
        // it; a style added to the drawing alone would show the old picture. The box enters in
        // 64ths of a unit, so a width of 100.5 counts as 6432.
        m_textPictures.paint(painter, box, look, [&](QPainter &into) {
            into.setFont(font);
            into.setPen(ink);
            QTextOption option(alignmentOf(placed.data.alignment));
            // Lines break between words, and inside a word only when it is wider than the box.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            into.drawText(box.adjusted(kTextInset, kTextInset, -kTextInset, -kTextInset), text, option);
        });
    }
    painter.restore();
    if (selected) {
        painter.setPen(QPen(m_theme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn one unit inside the box, so the pen, two units wide, ends at the element's edge
        // and is not cut where that edge meets the page's.
        painter.drawRect(box.adjusted(1, 1, -1, -1));
        const QRectF rotation(w / 2 - kRotationHandle / 2, 0, kRotationHandle, kRotationHandle);
        painter.setPen(QPen(m_theme.onPrimary, 2));
        painter.setBrush(m_theme.primary);
        painter.drawEllipse(rotation);
        common::Icon(QStringLiteral("rotate_right"), m_theme.onPrimary, 14).paint(painter, rotation.adjusted(4, 4, -4, -4));
        const QRectF resize(w - kResizeHandle, h - kResizeHandle, kResizeHandle, kResizeHandle);
        QPainterPath corner;
        corner.addRoundedRect(resize, 0, 0);
        painter.drawPath(corner);
        common::Icon(QStringLiteral("south_east"), m_theme.onPrimary, 13).paint(painter, resize.adjusted(3, 3, -3, -3));
    }
    painter.restore();
}

// Decides at the press what a drag will do and selects an element at once. A press on bare page
// waits for the release, and one outside the pages can only pan.
void PictureBookCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // Kept in both systems: the drag threshold and panning work in widget pixels, while changes to
    // an element are measured in content units, independent of the zoom.
    m_pressWidget = m_lastWidget = event->position();
    m_pressContent = toContent(event->position());
    m_dragging = false;
    m_changed = false;
    m_base.reset();
    m_pressPage.reset();
    m_gesture = Gesture::pan;
    const picture_books::Pages pages = sortedPages();
    const QSizeF size = pageSize();
    for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it) {   // the top layer first
        // Taking the point back into the unrotated box lets a plain rectangle test follow a turned
        // element's real outline. The second test drops the parts beyond the page, which are not
        // painted either.
        const QPointF local = elementToContent(*it).inverted().map(m_pressContent);
        const double bw = it->data.frame.width() * size.width();
        const double bh = it->data.frame.height() * size.height();
        if (!QRectF(0, 0, bw, bh).contains(local) || !QRectF(pageOrigin(it->page), size).contains(m_pressContent))
            continue;
        // Which gesture is fixed at the press: an element dragged into the top of the page keeps moving.
        if (local.y() <= kBand && std::abs(local.x() - bw / 2) <= kBandHalfWidth)
            m_gesture = Gesture::rotate;
        else if (local.x() >= bw - kBand && local.y() >= bh - kBand)
            m_gesture = Gesture::resize;
        else
            m_gesture = Gesture::move;
        // The studio answers each signal with a rebuild of m_placed: only copies cross them.
        m_base = *it;
        const protocol::PictureBookPage page = pages[size_t(it->page)];
        const protocol::PictureBookPageElement element = it->record;
        emit pageSelected(page);
        emit elementSelected(element);
        return;
    }
    for (int p = 0; p < int(pages.size()); ++p)
        if (QRectF(pageOrigin(p), size).contains(m_pressContent)) {
            // Only noted for now: if the pointer moves off, this becomes a pan and the selection
            // stays as it was.
            m_gesture = Gesture::pageTap;
            m_pressPage = pages[size_t(p)];
            return;
        }
}

void PictureBookCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_gesture == Gesture::none || !(event->buttons() & Qt::LeftButton))
        return;
    // A shaky click changes nothing until the pointer has gone the platform's drag distance. After
    // that the test is skipped, so an element can also be brought back to where it started.
    if (!m_dragging && (event->position() - m_pressWidget).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    if (m_gesture == Gesture::pan || m_gesture == Gesture::pageTap) {
        m_gesture = Gesture::pan;   // dragging the background always pans
        // Panning adds up steps from the last position, unlike the changes to an element below,
        // which are worked out from the press each time.
        panBy(event->position() - m_lastWidget);
        m_lastWidget = event->position();
        return;
    }
    m_lastWidget = event->position();
    if (!m_base)
        return;
    const QSizeF size = pageSize();
    // Measured from the press and applied to the frame held then, so rounding does not pile up
    // over many moves. On a page 400 units wide, 40 units to the right take an x of 0.2 to 0.3.
    const QPointF moved = toContent(event->position()) - m_pressContent;   // canvas pixels since the press
    const NormalizedRect frame = m_base->data.frame;
    const double rotation = m_base->data.rotationDegrees;
    protocol::PictureBookPageElement changed = m_base->record;
    if (m_gesture == Gesture::move) {
        changed = PictureBookEditing::setFrame(
            m_base->record, NormalizedRect(frame.x() + moved.x() / size.width(), frame.y() + moved.y() / size.height(), frame.width(), frame.height()),
            rotation);
    } else if (m_gesture == Gesture::rotate) {
        // Only sideways movement turns the element, and the angle stops at 180 degrees either way
        // and does not wrap round.
        changed = PictureBookEditing::setFrame(m_base->record, frame, std::clamp(rotation + moved.x() * kDegreesPerPixel, -180.0, 180.0));
    } else {
        // The width runs from 0.01 to the room right of the frame: an x of 0.7 allows up to 0.3.
        // The inner max keeps the upper limit from falling below the lower one when the frame
        // starts at the page's far edge, as std::clamp requires.
        const double width = std::clamp(frame.width() + moved.x() / size.width(), 0.01, std::max(0.01, 1 - frame.x()));
        const double height = std::clamp(frame.height() + moved.y() / size.height(), 0.01, std::max(0.01, 1 - frame.y()));
        changed = PictureBookEditing::setFrame(m_base->record, NormalizedRect(frame.x(), frame.y(), width, height), rotation);
    }
    // True for the first change of a gesture alone, which lets the receiver treat the whole drag
    // as one step.
    const bool first = !m_changed;
    m_changed = true;
    emit elementChanged(changed, first);
}

void PictureBookCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the signals, so whatever answers them finds the canvas idle.
    const Gesture gesture = std::exchange(m_gesture, Gesture::none);
    // A click on bare page selects that page and lets go of the selected element. An element's
    // selection was already sent at the press, so its release sends nothing.
    if (gesture == Gesture::pageTap && !m_dragging && m_pressPage) {
        emit pageSelected(*m_pressPage);
        emit elementSelected(std::nullopt);
    }
    m_base.reset();
    m_pressPage.reset();
}

void PictureBookCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        m_ownZoom = true;
        const double current = m_transform->scale();
        const double target = std::clamp(current * (event->angleDelta().y() > 0 ? 1.1 : 1 / 1.1), kMinScale, kMaxScale);
        const QPointF anchor = event->position();
        QTransform value = m_transform->value();
        const QPointF content = value.inverted().map(anchor);
        // scale works on the content's side of the view, so the point under the pointer moves and
        // is brought back by the drift. At scale 1 with no offset, zooming to 1.1 at 100, 50 takes
        // it to 110, 55, and the drift is -10, -5.
        value.scale(target / current, target / current);
        const QPointF drift = anchor - value.map(content);   // the point under the pointer stays there
        value = value * QTransform::fromTranslate(drift.x(), drift.y());
        m_transform->setValue(value);
    } else {
        // A usual wheel notch reports 120, so it moves the view by 60 pixels.
        panBy(QPointF(event->angleDelta().x(), event->angleDelta().y()) / 2);
    }
    event->accept();
}

void PictureBookCanvas::panBy(QPointF delta)
{
    const QTransform value = m_transform->value();
    const double scale = m_transform->scale();
    const QSizeF content = contentSize();
    // The content may leave the view by at most kPanBeyond pixels on every side.
    const auto limit = [&](double position, double contentLength, double viewLength) {
        // The smaller and the larger of the two ends are picked because their order depends on
        // whether the content is longer than the view, and std::clamp needs them in order. Content
        // drawn 1000 long in a view of 800 may start anywhere from -200 - kPanBeyond to
        // kPanBeyond.
        const double low = std::min(viewLength - contentLength * scale - kPanBeyond, kPanBeyond);
        const double high = std::max(viewLength - contentLength * scale - kPanBeyond, kPanBeyond);
        return std::clamp(position, low, high);
    };
    // Only the part of the step that the limit allows is applied. If a zoom had left the content
    // beyond the limit, the next pan brings it back within.
    const double dx = limit(value.dx() + delta.x(), content.width(), width()) - value.dx();
    const double dy = limit(value.dy() + delta.y(), content.height(), height()) - value.dy();
    m_transform->setValue(value * QTransform::fromTranslate(dx, dy));
}

} // namespace brevadine::app

#include "moc_picture_book_canvas.cpp"
