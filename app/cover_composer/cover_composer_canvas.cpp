// app/cover_composer/cover_composer_canvas.cpp
#include "app/cover_composer/cover_composer_canvas.h"

#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_element_frame.h"
#include "app/prose_covers/cover_picture_fetch.h"
#include "app/platform/asset_paths.h"
#include "common/icons/icon.h"
#include "export/cover/cover_picture.h"
#include "export/cover/print_cover_spec.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

namespace brevadine::app {

using exporter::AnyCoverElement;
using exporter::CoverElement;
using exporter::CoverSurface;
using exporter::PrintCoverGeometry;
using exporter::PrintCoverRect;

namespace {

// Widget pixels, not cover points, so the handles keep their size on screen at whatever scale the
// cover is shown. kHandle is the side of a resize square, kRotateHandle the diameter of the rotate
// circle, and kRotateOffset the distance from the frame's top up to the top of that circle.
constexpr double kHandle = 10;
constexpr double kRotateHandle = 14;
constexpr double kRotateOffset = 28;
constexpr QRgb kBoard = 0xFFD9D7D2;
const QColor kErrorContainer(0xF9, 0xDE, 0xDC);

// True near 90, 270, -90 and further half turns from them: 270 leaves 90 after the fmod, and the
// difference is 0. 0 and 180 leave 0, which is 90 away, so they are not quarter turns. A NaN or
// infinite angle makes the comparison false.
bool isQuarterTurn(double degrees) { return std::abs(std::fmod(std::abs(degrees), 180.0) - 90) < 0.000001; }

// frameOf turns a frame away by this test, so that one NaN or infinite coordinate in an element
// cannot reach the painter, the hit test or a marker's geometry.
bool finite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) && std::isfinite(rect.height());
}

QRectF rectOf(const PrintCoverRect &rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// "#RRGGBB" with or without its "#"; anything else is the fallback.
QColor colorOf(const QString &text, QColor fallback)
{
    QString digits = text;
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // The length is checked as well as the parse, because toUInt also accepts shorter numbers:
    // "FFF" would parse as 0x000FFF, a cyan, where the fallback is wanted. "#1A2B3C" passes with
    // six digits left after its "#".
    if (digits.size() != 6 || !ok)
        return fallback;
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

// Centre of the handle of that direction on a frame.
QPointF handleCenter(const QRectF &frame, CoverResizeDirection direction)
{
    switch (direction) {
    case CoverResizeDirection::northWest: return frame.topLeft();
    case CoverResizeDirection::north: return {frame.center().x(), frame.top()};
    case CoverResizeDirection::northEast: return frame.topRight();
    case CoverResizeDirection::east: return {frame.right(), frame.center().y()};
    case CoverResizeDirection::southEast: return frame.bottomRight();
    case CoverResizeDirection::south: return {frame.center().x(), frame.bottom()};
    case CoverResizeDirection::southWest: return frame.bottomLeft();
    case CoverResizeDirection::west: return {frame.left(), frame.center().y()};
    }
    return frame.center();
}

// The centre lies 28 - 7 = 21 pixels above the frame's top edge, on its middle line. Painting, hit
// testing and the marker all take the point from here, so they agree on where the handle is.
QPointF rotateHandleCenter(const QRectF &frame) { return {frame.center().x(), frame.top() - kRotateOffset + kRotateHandle / 2}; }

// The order matters where handles overlap on a small frame: partAt takes the first one that
// contains the pointer, so northWest wins over north. paintSelection draws in the same order,
// which puts later handles on top.
constexpr std::array kDirections{CoverResizeDirection::northWest, CoverResizeDirection::north, CoverResizeDirection::northEast,
                                 CoverResizeDirection::east,      CoverResizeDirection::southEast, CoverResizeDirection::south,
                                 CoverResizeDirection::southWest, CoverResizeDirection::west};

// A corner answers true to one horizontal and one vertical test, so resizeElement changes both its
// width and its height; a side handle answers true to one test and leaves the other axis alone.
bool movesRight(CoverResizeDirection d)
{
    return d == CoverResizeDirection::northEast || d == CoverResizeDirection::east || d == CoverResizeDirection::southEast;
}
bool movesLeft(CoverResizeDirection d)
{
    return d == CoverResizeDirection::northWest || d == CoverResizeDirection::west || d == CoverResizeDirection::southWest;
}
bool movesBottom(CoverResizeDirection d)
{
    return d == CoverResizeDirection::southWest || d == CoverResizeDirection::south || d == CoverResizeDirection::southEast;
}
bool movesTop(CoverResizeDirection d)
{
    return d == CoverResizeDirection::northWest || d == CoverResizeDirection::north || d == CoverResizeDirection::northEast;
}

// Serves three uses: upper-cased on the painted chip, as it stands in the accessible name, and
// lower-cased in the marker key, as in "cover-surface-front". Changing a word here therefore
// changes the key that keyCenter looks up too.
QString surfaceName(CoverSurface surface)
{
    switch (surface) {
    case CoverSurface::front: return QStringLiteral("Front");
    case CoverSurface::back: return QStringLiteral("Back");
    case CoverSurface::spine: return QStringLiteral("Spine");
    }
    return {};
}

// Shows nothing and takes no pointer: it carries an element's key, place and announcement, so
// that automation and assistive technology find what the canvas paints.
class CanvasMarker : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    // paintEvent is pure virtual in QAbstractButton, so this empty body is what lets the class be
    // created at all, and it leaves the canvas's own painting visible beneath.
    void paintEvent(QPaintEvent *) override {}
};

// The one stacking order that paintEvent, updateMarkers and partAt share; partAt walks it
// backwards to find the topmost element. If one of them used another order, a click could pick an
// element that is painted underneath.
QList<AnyCoverElement> paintOrder(const exporter::CoverComposition &composition)
{
    // Surface by surface, bottom first, as the cover PDF stacks them.
    QList<AnyCoverElement> ordered;
    for (const CoverSurface surface : {CoverSurface::front, CoverSurface::back, CoverSurface::spine}) {
        QList<AnyCoverElement> on;
        for (const AnyCoverElement &element : composition.elements)
            if (exporter::coverElementBase(element).surface == surface)
                on << element;
        // Stable, so elements with equal sortOrder keep their order in the composition: 2, 1, 2
        // becomes 1, then the first 2, then the second. An unstable sort could swap overlapping
        // elements between two paints.
        std::ranges::stable_sort(on, {}, [](const AnyCoverElement &e) { return exporter::coverElementBase(e).sortOrder; });
        ordered << on;
    }
    return ordered;
}

} // namespace

QString coverResizeDirectionName(CoverResizeDirection direction)
{
    // The enum value is the index, so the name table must list its names in the order the enum
    // declares them. The length is passed on because a string_view need not end in a null
    // character.
    const std::string_view name = kCoverResizeDirectionNames[static_cast<size_t>(direction)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString coverResizeDirectionText(CoverResizeDirection direction)
{
    return QStringLiteral("CoverResizeDirection.") + coverResizeDirectionName(direction);
}

Qt::CursorShape coverResizeCursor(CoverResizeDirection direction)
{
    switch (direction) {
    case CoverResizeDirection::northWest:
    case CoverResizeDirection::southEast: return Qt::SizeFDiagCursor;
    case CoverResizeDirection::northEast:
    case CoverResizeDirection::southWest: return Qt::SizeBDiagCursor;
    case CoverResizeDirection::north:
    case CoverResizeDirection::south: return Qt::SizeVerCursor;
    case CoverResizeDirection::east:
    case CoverResizeDirection::west: return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}

// Widens a thin spine to 15 percent of the trim width, so that it can be seen and worked on. With
// a trim width of 400 and a spine of 20, the spine is shown 60 wide and the full width grows by
// 40. The result is for display: its spine and full width no longer give the printed sizes. A
// spine that is already wide enough returns the geometry unchanged.
PrintCoverGeometry coverDisplayGeometry(const PrintCoverGeometry &geometry)
{
    const double shown = 0.15 * geometry.trimWidthPt;
    if (geometry.spineWidthPt >= shown)
        return geometry;
    const double extra = shown - geometry.spineWidthPt;
    PrintCoverGeometry display = geometry;
    display.spineWidthPt = shown;
    display.spineRect.width = shown;
    display.fullWidthPt += extra;
    // The panel to the right of the spine has to move over by the added width, and the reading
    // direction decides which panel that is. The barcode area lies on the back, so it moves just
    // when the back does.
    if (geometry.frontLeftPt > geometry.backLeftPt) {
        display.frontLeftPt += extra;
        display.frontRect.x += extra;
    } else {
        display.backLeftPt += extra;
        display.backRect.x += extra;
        display.barcodeRect.x += extra;
    }
    return display;
}

// Tries to bring the element's near edge, its centre or its far edge onto each target. With origin
// 0.38, size 0.2 and target 0.5 the candidates are 0.5, 0.4 and 0.3; at a threshold of 0.03 the
// result is 0.4, which centres the element on 0.5. With no candidate within the threshold the
// origin comes back unchanged.
double snapCoverOrigin(double origin, double size, std::span<const double> targets, double threshold)
{
    double result = origin;
    double best = std::numeric_limits<double>::infinity();
    for (const double target : targets) {
        for (const double candidate : {target, target - size / 2, target - size}) {
            const double distance = std::abs(candidate - origin);
            // The strict comparison with best lets the earlier candidate win a tie, so the order
            // of the targets, and of edge, centre, edge within each, decides between equal
            // distances.
            if (distance <= threshold && distance < best) {
                best = distance;
                result = candidate;
            }
        }
    }
    return result;
}

// Gives an angle from 0 up to but not including 360. Snapping comes before wrapping, which is why
// 360 is among the targets: an angle just short of a full turn snaps to 360 and then wraps to 0.
// Without a snap, -30 becomes 330.
double snapCoverRotation(double degrees, bool snap)
{
    if (snap) {
        for (const double target : {0.0, 90.0, 180.0, 270.0, 360.0}) {
            if (std::abs(degrees - target) <= CoverComposerCanvas::kRotationSnapDegrees) {
                degrees = target;
                break;
            }
        }
    }
    if (!std::isfinite(degrees))
        return 0;
    const double wrapped = std::fmod(degrees, 360.0);
    // Adding 360 to a tiny negative remainder can round to exactly 360, which is outside the
    // range, so that case is returned as 0.
    return wrapped < 0 ? (wrapped + 360.0 >= 360.0 ? 0 : wrapped + 360.0) : wrapped;
}

std::optional<CoverPictureDraw> coverPictureDraw(QSize picture, const exporter::PrintCoverCrop &crop, exporter::CoverImageFit fit,
                                                 const QRectF &box, double pixelRatio)
{
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused too, since every ordered
    // comparison with NaN is false. These checks come before the divisions by the sizes and by the
    // factor.
    if (picture.isEmpty() || !crop.isWithinPicture() || !(box.width() > 0) || !(box.height() > 0) || !(pixelRatio > 0))
        return std::nullopt;
    const QRect pixels = exporter::cropRectInPixels(picture, crop);
    const double scaleX = box.width() / pixels.width();
    const double scaleY = box.height() / pixels.height();
    // The larger factor fills the box and lets the picture overhang; the smaller keeps the whole
    // crop inside. A crop of 200 by 100 pixels in a 100 by 100 box has scales 0.5 and 1: cover
    // uses 1 and shows the middle 100 pixels of its width, while the other fit uses 0.5 and shows
    // all of it at 100 by 50.
    const double factor = fit == exporter::CoverImageFit::cover ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    const QSizeF size(pixels.width() * factor, pixels.height() * factor);
    const QPointF origin(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2);
    const QRectF shown = QRectF(origin, size) & box;
    if (shown.isEmpty())
        return std::nullopt;
    // The visible part carried back into picture pixels. In the example above with cover, the
    // picture starts 50 to the left of the box, so the visible part starts 50 pixels into the crop
    // and is 100 wide.
    const QRectF under(pixels.x() + (shown.left() - origin.x()) / factor, pixels.y() + (shown.top() - origin.y()) / factor,
                       shown.width() / factor, shown.height() / factor);
    // toAlignedRect rounds outwards to whole pixels, which can step past the crop's edge; the
    // intersection keeps pixels that were cropped away from showing.
    const QRect source = under.toAlignedRect() & pixels;
    if (source.isEmpty())
        return std::nullopt;
    // Whole source pixels land exactly where the whole crop would put them; the clip trims the edges.
    const QRectF target(origin + QPointF(source.x() - pixels.x(), source.y() - pixels.y()) * factor, QSizeF(source.size()) * factor);
    // Sized in device pixels, so that the picture stays sharp on a high-density screen: a target
    // 100 wide at pixel ratio 2 is scaled to 200. At least 1 each way, because scaling an image to
    // a zero size gives a null image.
    const QSize scaled(std::max(1, int(std::ceil(target.width() * pixelRatio))), std::max(1, int(std::ceil(target.height() * pixelRatio))));
    return CoverPictureDraw{source, target, scaled};
}

CoverComposerCanvas::CoverComposerCanvas(CoverComposerController &controller, double trimWidthPt, double trimHeightPt,
                                         std::int64_t interiorPageCount, exporter::PrintCoverReadingDirection readingDirection,
                                         QList<protocol::IllustrationAsset> assets, CoverImageSources sources, ImageDownloadLimits limits,
                                         QWidget *parent)
    : QWidget(parent),
      m_controller(controller),
      m_trimWidthPt(trimWidthPt),
      m_trimHeightPt(trimHeightPt),
      m_pageCount(interiorPageCount),
      m_direction(readingDirection),
      m_assets(std::move(assets)),
      m_sources(std::move(sources)),
      m_fonts(assetPath(QStringLiteral("fonts"))),
      m_limits(limits)
{
    setObjectName(QStringLiteral("cover-composer-canvas"));
    setAccessibleName(QStringLiteral("Cover composer canvas"));
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt sends move events only while a button is held, and the hover branch of
    // mouseMoveEvent could not set the resize cursors.
    setMouseTracking(true);
    // The listener captures this and is removed by the destructor. The direct call to rebuild
    // below sets up the geometry, the picture requests and the markers without waiting for a
    // change in the composition.
    m_listener = m_controller.addListener([this] { rebuild(); });
    rebuild();
}

CoverComposerCanvas::~CoverComposerCanvas()
{
    // The controller is held by reference and used here, so it must outlive the canvas. Leaving
    // the listener registered would let a later change call rebuild on a destroyed widget.
    m_controller.removeListener(m_listener);
}

// Either key is enough. On macOS Qt reports the Command key as ControlModifier, so it is Command
// that counts there.
bool CoverComposerCanvas::bypassesSnapping(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testAnyFlags(Qt::AltModifier | Qt::ControlModifier);
}

// Brings what the canvas derives from the composition up to date. The geometry has to come first,
// because updateMarkers places its markers from m_geometry. Asking for the pictures on each call
// is cheap, since requestPicture returns early for an id it has already recorded.
void CoverComposerCanvas::rebuild()
{
    const exporter::CoverComposition &composition = m_controller.composition();
    exporter::PrintCoverSpec settings;
    settings.paperPreset = composition.paperPreset;
    settings.customCaliperPtPerPage = composition.customCaliperPtPerPage;
    settings.bleedPt = composition.bleedPt;
    settings.safeMarginPt = composition.safeMarginPt;
    m_geometry = coverDisplayGeometry(
        PrintCoverGeometry::calculate(m_pageCount, m_direction, settings, m_trimHeightPt, m_trimWidthPt));
    for (const QString &id : composition.assetIds())
        requestPicture(id);
    updateMarkers();
    update();
}

// Widget pixels per cover point, the smaller of the two ratios so that the whole wrap fits. A
// widget of 800 by 600 with a wrap of 1000 by 500 points gives 0.8 and 1.2, hence 0.8. The floor
// of 0.01 also covers a widget without size, so the drag code, which divides by the scale, does
// not divide by a zero one.
double CoverComposerCanvas::scale() const
{
    const double byWidth = width() / m_geometry.fullWidthPt;
    const double byHeight = height() / m_geometry.fullHeightPt;
    const double scale = std::min(byWidth, byHeight);
    return std::isfinite(scale) ? std::max(0.01, scale) : 0.01;
}

// Centres the wrap in the space left over. In the example of scale(), the wrap takes 800 by 400
// pixels, so its origin is at 0, 100.
QPointF CoverComposerCanvas::wrapOrigin() const
{
    const double s = scale();
    return {(width() - m_geometry.fullWidthPt * s) / 2, (height() - m_geometry.fullHeightPt * s) / 2};
}

QRectF CoverComposerCanvas::surfaceRectPt(CoverSurface surface) const
{
    switch (surface) {
    case CoverSurface::front: return rectOf(m_geometry.frontRect);
    case CoverSurface::back: return rectOf(m_geometry.backRect);
    case CoverSurface::spine: return rectOf(m_geometry.spineRect);
    }
    return {};
}

// The same surface in widget pixels, for painting, markers and frames. The editing code uses
// surfaceRectPt instead and brings in the scale itself where its input is in pixels.
QRectF CoverComposerCanvas::surfaceRect(CoverSurface surface) const
{
    const double s = scale();
    const QRectF r = surfaceRectPt(surface);
    return {wrapOrigin() + r.topLeft() * s, r.size() * s};
}

// An element's position and size are fractions of its surface, so resizing the window or widening
// the spine leaves the stored values alone: x 0.25 on a surface shown 200 pixels wide is 50 pixels
// from its left edge. The frame takes no account of rotation, and it may have a zero or negative
// size, which callers handle. Without a value the element is neither painted, hit nor marked.
std::optional<QRectF> CoverComposerCanvas::frameOf(const CoverElement &element) const
{
    const QRectF r = surfaceRect(element.surface);
    const QRectF frame(r.left() + element.x * r.width(), r.top() + element.y * r.height(), element.width * r.width(),
                       element.height * r.height());
    if (!finite(frame))
        return std::nullopt;
    return frame;
}

// Upright for quarter turns (the content turns inside); otherwise turned about the centre.
QTransform CoverComposerCanvas::transformOf(const CoverElement &element, const QRectF &frame) const
{
    QTransform transform;
    if (isQuarterTurn(element.rotationDegrees) || !std::isfinite(element.rotationDegrees))
        return transform;
    // QTransform applies the call made last to a point first: the centre goes to the origin, the
    // point is turned there, and the centre goes back. In the opposite order the element would
    // swing around another point.
    transform.translate(frame.center().x(), frame.center().y());
    transform.rotate(element.rotationDegrees);
    transform.translate(-frame.center().x(), -frame.center().y());
    return transform;
}

std::optional<CoverComposerCanvas::Part> CoverComposerCanvas::partAt(QPointF position) const
{
    const std::optional<AnyCoverElement> selected = m_controller.selectedElement();
    // The handles of the selected element are tested before the elements, since they reach outside
    // its frame and may lie over a neighbour. A locked element shows no handles, so none are
    // tested for it.
    if (selected && !exporter::coverElementBase(*selected).locked) {
        const CoverElement &base = exporter::coverElementBase(*selected);
        if (const std::optional<QRectF> frame = frameOf(base)) {
            // Instead of turning the frame, the pointer is turned back by the inverse transform,
            // so that the tests below can work on an upright frame.
            const QPointF local = transformOf(base, *frame).inverted().map(position);
            if (QLineF(local, rotateHandleCenter(*frame)).length() <= kRotateHandle / 2)
                return Part{PartKind::rotate, base.id};
            for (const CoverResizeDirection direction : kDirections) {
                const QPointF center = handleCenter(*frame, direction);
                if (std::abs(local.x() - center.x()) <= kHandle / 2 && std::abs(local.y() - center.y()) <= kHandle / 2)
                    return Part{PartKind::resize, base.id, direction};
            }
        }
    }
    const QList<AnyCoverElement> ordered = paintOrder(m_controller.composition());
    for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
        const CoverElement &base = exporter::coverElementBase(*it);
        const std::optional<QRectF> frame = frameOf(base);
        // Normalized, so that a frame with a negative size can still be hit; one with zero width
        // or height contains no point. Locked elements are found as well, which lets a click
        // select them.
        if (frame && frame->normalized().contains(transformOf(base, *frame).inverted().map(position)))
            return Part{PartKind::element, base.id};
    }
    return std::nullopt;
}

std::optional<QPointF> CoverComposerCanvas::keyCenter(const QString &key) const
{
    const QPointer<QWidget> marker = m_markers.value(key);
    if (!marker)
        return std::nullopt;
    // Read from the property rather than from the marker's geometry, which is rounded to whole
    // pixels.
    return marker->property("center").toPointF();
}

// Matches the child widgets to what is on the canvas now. Markers are reused by key, so an element
// that is merely moved keeps its widget, and whatever is left in the old map at the end belongs to
// something that has gone.
void CoverComposerCanvas::updateMarkers()
{
    QHash<QString, QPointer<QWidget>> kept;
    // Elements are announced as buttons; surfaces and handles only carry their key and place.
    const auto place = [&](const QString &key, const QRectF &box, QPointF center, bool button = false) -> QWidget * {
        QPointer<QWidget> marker = m_markers.take(key);
        if (!marker) {
            marker = button ? new CanvasMarker(this) : new QWidget(this);
            // The marker lies over the painted element; letting the mouse through brings presses
            // and moves to the canvas, whose partAt decides what was hit. In the same way,
            // refusing focus leaves the arrow keys with the canvas.
            marker->setAttribute(Qt::WA_TransparentForMouseEvents);
            marker->setFocusPolicy(Qt::NoFocus);
            marker->setObjectName(key);
            marker->show();
        }
        marker->setGeometry(box.toAlignedRect());
        marker->setProperty("center", center);
        kept.insert(key, marker);
        return marker;
    };
    for (const CoverSurface surface : {CoverSurface::front, CoverSurface::back, CoverSurface::spine}) {
        const QRectF box = surfaceRect(surface);
        QWidget *marker = place(QStringLiteral("cover-surface-") + surfaceName(surface).toLower(), box, box.center());
        marker->setAccessibleName(surfaceName(surface) + QStringLiteral(" cover surface"));
    }
    const std::optional<QString> &selectedId = m_controller.selectedElementId();
    for (const AnyCoverElement &element : paintOrder(m_controller.composition())) {
        const CoverElement &base = exporter::coverElementBase(element);
        const std::optional<QRectF> frame = frameOf(base);
        if (!frame)
            continue;
        const QTransform transform = transformOf(base, *frame);
        // The cast holds because keys with this prefix are placed with button set to true, so the
        // widget behind them was created as a CanvasMarker. Placing such a key without that flag
        // would make the cast invalid.
        auto *marker = static_cast<QAbstractButton *>(
            place(QStringLiteral("cover-element-") + base.id, transform.mapRect(frame->normalized()), transform.map(frame->center()), true));
        const auto *text = std::get_if<exporter::CoverTextElement>(&element);
        marker->setAccessibleName(text ? QStringLiteral("Text: ") + text->text : QStringLiteral("Cover artwork"));
        marker->setAccessibleDescription(base.locked ? QStringLiteral("Locked. Select it in the layers panel to unlock.")
                                                     : QStringLiteral("Drag to move. Arrow keys nudge by one point."));
        marker->setCheckable(true);
        marker->setChecked(selectedId == base.id);
        // Handle markers exist just for a selected, unlocked element, matching what paintSelection
        // draws. After a change of selection the earlier handles are not placed again and are
        // deleted below.
        if (selectedId != base.id || base.locked)
            continue;
        for (const CoverResizeDirection direction : kDirections) {
            // The centre follows the element's rotation, while the box around it stays upright.
            const QPointF center = transform.map(handleCenter(*frame, direction));
            QWidget *handle = place(QStringLiteral("cover-resize-%1-%2").arg(base.id, coverResizeDirectionName(direction)),
                                    QRectF(center - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)), center);
            handle->setCursor(coverResizeCursor(direction));
        }
        const QPointF rotate = transform.map(rotateHandleCenter(*frame));
        place(QStringLiteral("cover-rotate-") + base.id,
              QRectF(rotate - QPointF(kRotateHandle / 2, kRotateHandle / 2), QSizeF(kRotateHandle, kRotateHandle)), rotate);
    }
    for (const QPointer<QWidget> &stale : std::as_const(m_markers))
        delete stale.data();
    m_markers = std::move(kept);
}

// mousePressEvent builds these when a resize begins. The callbacks keep their own copy of the id
// and the direction, so they do not depend on the string passed in. The modifiers are ignored,
// because resizing does not snap.
QList<CoverResizeHandle> CoverComposerCanvas::handlesFor(const QString &elementId)
{
    QList<CoverResizeHandle> handles;
    for (const CoverResizeDirection direction : kDirections) {
        handles << CoverResizeHandle{direction, palette().color(QPalette::Base), coverResizeCursor(direction),
                                     [this, elementId, direction](QPointF delta, Qt::KeyboardModifiers) {
                                         resizeElement(elementId, direction, delta);
                                     },
                                     [this] { endGesture(); }};
    }
    return handles;
}

// delta is the step since the last mouse event, in widget pixels, and becomes a fraction of the
// surface: on a surface of 400 points at scale 0.5, which is 200 pixels, a step of 10 adds 0.05.
// Snapping comes before the clamp because a snap may lead off the surface, for instance when the
// right edge is put on the target 0.
void CoverComposerCanvas::dragElement(const QString &id, QPointF delta, Qt::KeyboardModifiers modifiers)
{
    std::optional<AnyCoverElement> found = m_controller.element(id);
    if (!found || exporter::coverElementBase(*found).locked)
        return;
    const CoverElement &e = exporter::coverElementBase(*found);
    const QRectF r = surfaceRectPt(e.surface);
    const double s = scale();
    double x = e.x + delta.x() / (r.width() * s);
    double y = e.y + delta.y() / (r.height() * s);
    if (!bypassesSnapping(modifiers)) {
        // The safe margin as a fraction of each axis: 18 points on a surface 400 wide is 0.045.
        // The targets are the two edges, the two margins and the middle.
        const double mx = composition().safeMarginPt / r.width();
        const double my = composition().safeMarginPt / r.height();
        const std::array xs{0.0, mx, 0.5, 1 - mx, 1.0};
        const std::array ys{0.0, my, 0.5, 1 - my, 1.0};
        // kSnapPixels is divided by the surface's size in pixels, so that the pull is equally
        // strong on screen at every scale.
        x = snapCoverOrigin(x, e.width, xs, kSnapPixels / (r.width() * s));
        y = snapCoverOrigin(y, e.height, ys, kSnapPixels / (r.height() * s));
    }
    // Without room on an axis (an element larger than its surface) that coordinate stays.
    x = clampWhereRoom(x, 0, 1 - e.width, e.x);
    y = clampWhereRoom(y, 0, 1 - e.height, e.y);
    // Passing false marks a step within a running drag; endGesture closes the series with
    // commitGesture.
    m_controller.updateElement(withCoverFrame(*found, x, y, e.width, e.height), false);
}

// Each handle moves its own edges and leaves the opposite ones in place. The new size is always
// worked out from the stored element and then held between kMinimumSize and the room up to the
// surface's edge.
void CoverComposerCanvas::resizeElement(const QString &id, CoverResizeDirection direction, QPointF delta)
{
    std::optional<AnyCoverElement> found = m_controller.element(id);
    if (!found || exporter::coverElementBase(*found).locked)
        return;
    const CoverElement &e = exporter::coverElementBase(*found);
    const QRectF r = surfaceRectPt(e.surface);
    const double s = scale();
    const double u = delta.x() / (r.width() * s);
    const double v = delta.y() / (r.height() * s);
    double x = e.x, y = e.y, width = e.width, height = e.height;
    if (movesRight(direction))
        width = clampWhereRoom(e.width + u, kMinimumSize, 1 - e.x, e.width);
    if (movesLeft(direction)) {
        // The width is clamped first and x follows from the clamped width, so the right edge
        // cannot drift: with x 0.2, width 0.3 and u -0.1 the width becomes 0.4 and x 0.1, and the
        // right edge stays at 0.5. The upper limit is the width at which x reaches 0. The top edge
        // works the same way below.
        width = clampWhereRoom(e.width - u, kMinimumSize, e.x + e.width, e.width);
        x = e.x + (e.width - width);
    }
    if (movesBottom(direction))
        height = clampWhereRoom(e.height + v, kMinimumSize, 1 - e.y, e.height);
    if (movesTop(direction)) {
        height = clampWhereRoom(e.height - v, kMinimumSize, e.y + e.height, e.height);
        y = e.y + (e.height - height);
    }
    m_controller.updateElement(withCoverFrame(*found, x, y, width, height), false);
}

void CoverComposerCanvas::rotateElement(const QString &id, QPointF delta, Qt::KeyboardModifiers modifiers)
{
    std::optional<AnyCoverElement> found = m_controller.element(id);
    if (!found || exporter::coverElementBase(*found).locked)
        return;
    CoverElement &e = mutableCoverElementBase(*found);
    // One degree per pixel: right and up turn clockwise, left and down turn back. As y grows
    // downwards, a step of 5 right and 3 up has delta (5, -3) and adds 8 degrees.
    e.rotationDegrees = snapCoverRotation(e.rotationDegrees + delta.x() - delta.y(), !bypassesSnapping(modifiers));
    m_controller.updateElement(*found, false);
}

// Ends a drag for both the mouse release and the loss of focus. Each of them checks m_drag first
// and it is reset here, so one drag is not ended twice. A press without movement commits nothing.
void CoverComposerCanvas::endGesture()
{
    m_drag.reset();
    m_dragHandles.clear();
    if (m_dragMoved)
        m_controller.commitGesture();
    m_dragMoved = false;
}

const exporter::CoverComposition &CoverComposerCanvas::composition() const
{
    return m_controller.composition();
}

void CoverComposerCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_lastPosition = event->position();
    m_dragMoved = false;
    const std::optional<Part> part = partAt(event->position());
    if (!part) {
        // A click on an empty part of the cover clears the selection; a click on the area around
        // the cover leaves it as it is.
        const double s = scale();
        const QRectF wrap(wrapOrigin(), QSizeF(m_geometry.fullWidthPt * s, m_geometry.fullHeightPt * s));
        if (wrap.contains(event->position()))
            m_controller.selectElement(std::nullopt);
        return;
    }
    // A press on a handle needs no selecting, since partAt reports handles for the selected
    // element alone.
    if (part->kind == PartKind::element)
        m_controller.selectElement(part->elementId);
    // A locked element can be selected by a click, but returning here keeps a drag from starting
    // on it.
    const std::optional<AnyCoverElement> element = m_controller.element(part->elementId);
    if (!element || exporter::coverElementBase(*element).locked)
        return;
    m_drag = part;
    if (part->kind == PartKind::resize)
        m_dragHandles = handlesFor(part->elementId);
}

void CoverComposerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // With no drag running, a move just updates the cursor: the resize handles have their own, and
    // everything else, the rotate handle included, falls back to the default.
    if (!m_drag) {
        const std::optional<Part> part = partAt(event->position());
        if (part && part->kind == PartKind::resize)
            setCursor(coverResizeCursor(part->direction));
        else
            unsetCursor();
        return;
    }
    // The drag methods take the step since the previous event, not the distance from the press,
    // and add it to the element's current values. m_lastPosition must therefore advance with each
    // event, or the movement would be counted again.
    const QPointF delta = event->position() - m_lastPosition;
    m_lastPosition = event->position();
    if (delta.isNull())
        return;
    m_dragMoved = true;
    switch (m_drag->kind) {
    case PartKind::element: dragElement(m_drag->elementId, delta, event->modifiers()); break;
    case PartKind::rotate: rotateElement(m_drag->elementId, delta, event->modifiers()); break;
    case PartKind::resize:
        for (const CoverResizeHandle &handle : std::as_const(m_dragHandles))
            if (handle.direction == m_drag->direction)
                handle.onDrag(delta, event->modifiers());
        break;
    }
}

void CoverComposerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag) {
        // A copy: ending the gesture drops the handles.
        std::function<void()> end = [this] { endGesture(); };
        if (m_drag->kind == PartKind::resize) {
            const auto handle = std::ranges::find(m_dragHandles, m_drag->direction, &CoverResizeHandle::direction);
            if (handle != m_dragHandles.cend())
                end = handle->onEnd;
        }
        end();
    }
    QWidget::mouseReleaseEvent(event);
}

// A drag the window system takes away (a grab, a lost focus) is cancelled: what it changed stays
// and is one undo step.
void CoverComposerCanvas::focusOutEvent(QFocusEvent *event)
{
    // Focus that goes to a popup does not end the drag; other reasons do.
    if (m_drag && event->reason() != Qt::PopupFocusReason)
        endGesture();
    QWidget::focusOutEvent(event);
}

void CoverComposerCanvas::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    std::optional<AnyCoverElement> selected = m_controller.selectedElement();
    // Ignoring the event passes the key on to the parent widget, so arrows pressed with nothing
    // selected, or with a locked element selected, can still serve there.
    if (!arrow || !selected || exporter::coverElementBase(*selected).locked) {
        event->ignore();
        return;
    }
    const CoverElement &e = exporter::coverElementBase(*selected);
    const QRectF r = surfaceRectPt(e.surface);
    // Points of the cover rather than pixels, so a nudge is the same at every window size: on a
    // surface 400 points wide one press changes x by 0.0025, or by 0.025 with Shift. Nudges do not
    // snap.
    const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    double x = e.x, y = e.y;
    if (key == Qt::Key_Left)
        x -= step / r.width();
    else if (key == Qt::Key_Right)
        x += step / r.width();
    else if (key == Qt::Key_Up)
        y -= step / r.height();
    else
        y += step / r.height();
    x = clampWhereRoom(x, 0, 1 - e.width, e.x);
    y = clampWhereRoom(y, 0, 1 - e.height, e.y);
    m_controller.updateElement(withCoverFrame(*selected, x, y, e.width, e.height));
    event->accept();
}

void CoverComposerCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The geometry is in points and does not depend on the widget's size, but the scale does, so
    // the markers need new places while a full rebuild is not required.
    updateMarkers();
}

void CoverComposerCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the focus on showing, so that the arrow keys work before the first click on the
    // canvas.
    setFocus(Qt::OtherFocusReason);
}

// Lower-cases the id it is given, so the case used in the composition does not matter. The pointer
// leads into m_assets and is valid as long as that list is left unchanged; null means that the id
// has no asset.
const protocol::IllustrationAsset *CoverComposerCanvas::assetFor(const QString &assetId) const
{
    for (const protocol::IllustrationAsset &asset : m_assets)
        if (asset.id.toString() == assetId.toLower())
            return &asset;
    return nullptr;
}

// m_pictures is keyed by lower-cased ids. An id that was never requested makes both this and
// pictureFailed false, so a false here does not mean that loading failed.
bool CoverComposerCanvas::hasPicture(const QString &assetId) const
{
    const auto found = m_pictures.constFind(assetId.toLower());
    return found != m_pictures.constEnd() && found->state == PictureState::loaded;
}

bool CoverComposerCanvas::pictureFailed(const QString &assetId) const
{
    const auto found = m_pictures.constFind(assetId.toLower());
    return found != m_pictures.constEnd() && found->state == PictureState::failed;
}

void CoverComposerCanvas::requestPicture(const QString &assetId)
{
    const QString id = assetId.toLower();
    const protocol::IllustrationAsset *asset = assetFor(id);
    // An entry in any state stops a second request, so a picture that failed is not fetched again
    // by later rebuilds. An id without an asset gets no entry, and paintElement shows its element
    // as missing artwork.
    if (!asset || m_pictures.contains(id))
        return;
    // Recorded before the fetch begins, so that a rebuild during the download finds the entry and
    // does not start another one.
    m_pictures.insert(id, Picture{});
    // Only the permitted cover sources, and only over the web: never a file or another scheme. An
    // upload's path is under the server's root, as the print cover's own fetch reads it.
    const std::optional<QString> address = coverFetchAddress(asset->storagePath, m_sources);
    if (!address) {
        m_pictures[id].state = PictureState::failed;
        return;
    }
    fetchPicture(id, *address);   // runs on by itself
}

// Within the download limits of every other cover picture, and decoded away from the UI thread.
QCoro::Task<> CoverComposerCanvas::fetchPicture(QString id, QString address)
{
    // The canvas can be destroyed while the coroutine waits, so this pointer is checked after each
    // co_await and before any member is touched. The id and address are taken by value for the
    // same reason: references could outlive the caller's strings.
    const QPointer<CoverComposerCanvas> self(this);
    const std::optional<QByteArray> bytes = co_await downloadImageQuietly(address, m_limits);
    if (!self)
        co_return;
    QImage image;
    if (bytes) {
        const QByteArray kept = *bytes;
        image = co_await QtConcurrent::run(&exporter::decodeCoverPicture, kept);
        if (!self)
            co_return;
    }
    // Looked up anew after the waiting, since other requests may have added entries meanwhile and
    // a QHash can move its values when it grows. A failed download leaves the image null and so
    // ends as failed, like data that could not be decoded.
    Picture &picture = m_pictures[id];
    picture.state = image.isNull() ? PictureState::failed : PictureState::loaded;
    picture.image = image;
    update();
    // Sent after the state is stored, so a slot that asks hasPicture gets true. The id it carries
    // is the lower-cased one.
    if (!image.isNull())
        emit pictureLoaded(id);
}

void CoverComposerCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = scale();
    const QRectF wrap(wrapOrigin(), QSizeF(m_geometry.fullWidthPt * s, m_geometry.fullHeightPt * s));

    // The board, with its shadow below and its frame.
    for (int ring = 6; ring >= 1; --ring) {
        // Six rings lie on top of each other, reaching from 18 down to 3 pixels beyond the wrap.
        // Each has an alpha of 6 out of 255, and where all six overlap they add up to about 13
        // percent, which gives the shadow its soft edge.
        QColor shadow(0, 0, 0, int(255 * 0.15 / 6));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(wrap.translated(0, 8).adjusted(-ring * 3, -ring * 3, ring * 3, ring * 3), ring * 3, ring * 3);
    }
    painter.setBrush(Qt::NoBrush);
    painter.fillRect(wrap, QColor::fromRgba(kBoard));
    QColor outline = palette().color(QPalette::Mid);
    outline.setAlphaF(0.55f);
    painter.setPen(QPen(outline, 1));
    painter.drawRect(wrap.adjusted(-0.5, -0.5, 0.5, 0.5));

    painter.save();
    // Whatever reaches beyond the cover, elements and selection handles included, is cut off at
    // its edge. The drawing order below puts the guides over the surfaces and under the elements.
    painter.setClipRect(wrap);
    const exporter::CoverComposition &design = composition();
    paintSurface(painter, CoverSurface::front, design.front);
    paintSurface(painter, CoverSurface::back, design.back);
    paintSurface(painter, CoverSurface::spine, design.spine);
    paintGuides(painter);
    for (const AnyCoverElement &element : paintOrder(design))
        paintElement(painter, element);
    painter.restore();
}

void CoverComposerCanvas::paintSurface(QPainter &painter, CoverSurface surface, const exporter::CoverSurfaceSpec &spec)
{
    const QRectF box = surfaceRect(surface);
    // Filled before the picture, so the background shows while the picture is loading, and also
    // when the surface names an asset that is not in the list.
    painter.fillRect(box, colorOf(spec.background, Qt::white));
    if (spec.assetId && assetFor(*spec.assetId))
        paintPicture(painter, *spec.assetId, spec.crop, exporter::CoverImageFit::cover, box);
    // The surface's name on a light chip, reading upward on the spine.
    QFont font = this->font();
    font.setPointSizeF(9);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    const QString label = surfaceName(surface).toUpper();
    const QFontMetricsF metrics(font, this);
    const QRectF chip(0, 0, metrics.horizontalAdvance(label) + 10, metrics.height() + 4);
    painter.save();
    painter.setFont(font);
    if (surface == CoverSurface::spine) {
        // After the turn by -90 degrees the chip runs upwards from this point, so the point is set
        // one chip width lower: a chip 50 wide starts at top + 54 and ends at top + 4.
        painter.translate(box.left() + 4, box.top() + 4 + chip.width());
        painter.rotate(-90);
    } else {
        painter.translate(box.topLeft() + QPointF(4, 4));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(chip, 3, 3);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(chip, Qt::AlignCenter, label);
    painter.restore();
}

void CoverComposerCanvas::paintGuides(QPainter &painter) const
{
    const double s = scale();
    const QPointF origin = wrapOrigin();
    QColor line = palette().color(QPalette::Highlight);
    line.setAlphaF(0.48f);
    QColor box = palette().color(QPalette::Highlight);
    box.setAlphaF(0.34f);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(line, 1));
    for (const double fold : {m_geometry.spineLeftPt, m_geometry.spineLeftPt + m_geometry.spineWidthPt}) {
        const double x = origin.x() + fold * s;
        painter.drawLine(QPointF(x, origin.y()), QPointF(x, origin.y() + m_geometry.fullHeightPt * s));
    }
    painter.setPen(QPen(box, 1));
    const double margin = composition().safeMarginPt;
    for (const PrintCoverRect &panel : {m_geometry.frontRect, m_geometry.backRect}) {
        // Held at zero, because a margin of more than half the panel would give a negative size: a
        // panel 30 wide with margins of 20 leaves -10.
        const QRectF safe(origin.x() + (panel.x + margin) * s, origin.y() + (panel.y + margin) * s,
                          std::max(0.0, panel.width - 2 * margin) * s, std::max(0.0, panel.height - 2 * margin) * s);
        painter.drawRect(safe);
    }
    if (composition().showBarcodeGuide) {
        const QRectF barcode = rectOf(m_geometry.barcodeRect);
        painter.drawRect(QRectF(origin + barcode.topLeft() * s, barcode.size() * s));
    }
    painter.restore();
}

void CoverComposerCanvas::paintElement(QPainter &painter, const AnyCoverElement &element)
{
    const CoverElement &base = exporter::coverElementBase(element);
    const std::optional<QRectF> found = frameOf(base);
    if (!found)
        return;
    const QRectF frame = *found;
    const bool quarter = isQuarterTurn(base.rotationDegrees);
    painter.save();
    // Combined with the painter's current transform rather than replacing it. For a quarter turn
    // it is the identity, and the content is turned separately below.
    painter.setTransform(transformOf(base, frame), true);
    painter.setOpacity(std::isfinite(base.opacity) ? std::clamp(base.opacity, 0.0, 1.0) : 1.0);
    // A quarter turn lays the content out in the frame's height by its width and turns it.
    const QSizeF laid = quarter ? frame.size().transposed() : frame.size();
    // Centred on 0, 0, so that the content can turn about its own middle once the painter has
    // moved to the frame's centre. For a quarter turn a frame of 200 by 100 is laid out as 100 by
    // 200, which fills the frame again after turning.
    const QRectF box(-laid.width() / 2, -laid.height() / 2, laid.width(), laid.height());
    if (!(frame.width() > 0) || !(frame.height() > 0)) {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        painter.drawRect(frame);
    } else {
        // This inner save confines the move and the quarter turn to the content, so that
        // paintSelection below can work in the frame's own coordinates.
        painter.save();
        painter.translate(frame.center());
        if (quarter)
            painter.rotate(base.rotationDegrees);
        if (const auto *text = std::get_if<exporter::CoverTextElement>(&element)) {
            paintText(painter, *text, box);
        } else {
            const auto &image = std::get<exporter::CoverImageElement>(element);
            if (assetFor(image.assetId)) {
                paintPicture(painter, image.assetId, image.crop, image.fit, box);
            } else {
                painter.fillRect(box, kErrorContainer);
                QFont small = font();
                small.setPointSizeF(8);
                painter.setFont(small);
                painter.setPen(QColor(0x8C, 0x1D, 0x18));
                painter.drawText(box, Qt::AlignCenter, QStringLiteral("Missing artwork"));
            }
        }
        painter.restore();
    }
    // The selection is drawn at full strength, so that an element with low or zero opacity can
    // still be found and handled.
    painter.setOpacity(1);
    if (m_controller.selectedElementId() == base.id)
        paintSelection(painter, base, frame);
    painter.restore();
}

void CoverComposerCanvas::paintText(QPainter &painter, const exporter::CoverTextElement &text, const QRectF &box)
{
    const double s = scale();
    // The font size follows the scale, as does the letter spacing, but does not go below 4 pixels;
    // a size that is not finite is drawn at 4.
    const double pixels = std::max(4.0, std::isfinite(text.fontSizePt) ? text.fontSizePt * s : 4.0);
    QFont font = m_fonts.font(text.fontKey, text.bold, text.italic, pixels, logicalDpiY());
    if (std::isfinite(text.letterSpacingPt))
        font.setLetterSpacing(QFont::AbsoluteSpacing, text.letterSpacingPt * s);
    // lineHeight is a multiple of the font size: 20 pixels at 1.2 gives 24 per line. Zero,
    // negative or non-finite values count as 1.2.
    const double lineHeight = (std::isfinite(text.lineHeight) && text.lineHeight > 0 ? text.lineHeight : 1.2) * pixels;
    const Qt::Alignment align = text.alignment == exporter::CoverTextAlignment::left    ? Qt::AlignLeft
                                : text.alignment == exporter::CoverTextAlignment::right ? Qt::AlignRight
                                                                                        : Qt::AlignHCenter;
    QString shown = text.text;
    shown.replace(u'\n', QChar::LineSeparator);   // QTextLayout breaks lines only at this, as the PDF's does
    QTextLayout layout(shown, font, this);
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double width = std::max(1.0, box.width());
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - line.height()) / 2));
    }
    layout.endLayout();
    painter.setPen(colorOf(text.color, Qt::black));
    // The block is centred vertically: three lines of 24 in a box 100 high start 14 below its top.
    // Text taller than the box runs over equally at the top and the bottom.
    layout.draw(&painter, QPointF(box.left(), box.top() + (box.height() - lines * lineHeight) / 2));
}

// Cropped, then scaled to cover the box (or fit inside it) keeping its proportions, as the cover
// PDF prints it. Each picture is scaled once per box size, not once per frame.
void CoverComposerCanvas::paintPicture(QPainter &painter, const QString &assetId, const exporter::PrintCoverCrop &crop,
                                       exporter::CoverImageFit fit, const QRectF &box)
{
    const auto found = m_pictures.constFind(assetId.toLower());
    const bool loaded = found != m_pictures.constEnd() && found->state == PictureState::loaded;
    // Comes before the loading check, so a crop that cannot be used shows its dashed outline
    // whether or not the picture has arrived.
    if (!crop.isWithinPicture() || !(box.width() > 0) || !(box.height() > 0)) {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        return;
    }
    // A failed picture gets an icon on a plain ground; one that has not arrived yet draws nothing
    // and leaves what is beneath it visible.
    if (!loaded) {
        if (found != m_pictures.constEnd() && found->state == PictureState::failed) {
            painter.fillRect(box, palette().color(QPalette::AlternateBase));
            common::Icon(QStringLiteral("broken_image"), palette().color(QPalette::Mid), 24)
                .paint(painter, QRectF(box.center() - QPointF(12, 12), QSizeF(24, 24)));
        }
        return;
    }
    const std::optional<CoverPictureDraw> draw = coverPictureDraw(found->image.size(), crop, fit, box, devicePixelRatioF());
    if (!draw)
        return;
    // The key holds what the scaled pixmap depends on: the picture, the source pixels and the size
    // in device pixels. The target's position is not part of it, so moving an element reuses the
    // pixmap, and elements with the same picture, crop and size share one.
    const QString key = QStringLiteral("%1:%2,%3,%4,%5:%6x%7")
                            .arg(assetId.toLower())
                            .arg(draw->source.x()).arg(draw->source.y()).arg(draw->source.width()).arg(draw->source.height())
                            .arg(draw->scaled.width()).arg(draw->scaled.height());
    auto scaled = m_scaled.constFind(key);
    if (scaled == m_scaled.constEnd()) {
        if (m_scaled.size() > 32)
            m_scaled.clear();   // a resize makes a size per frame: keep only recent ones
        // The proportions are already settled in draw->scaled, which is rounded up to whole
        // pixels, so the aspect ratio is not applied a second time here.
        QPixmap pixmap = QPixmap::fromImage(found->image.copy(draw->source).scaled(draw->scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        scaled = m_scaled.insert(key, pixmap);
        ++m_scalings;
    }
    painter.save();
    // Intersected, not replaced, so that the clip to the cover set in paintEvent stays in force.
    painter.setClipRect(box, Qt::IntersectClip);
    // The source rectangle is given in the pixmap's own pixels, hence its full size and not that
    // size divided by the device pixel ratio.
    painter.drawPixmap(draw->target, *scaled, QRectF(QPointF(0, 0), QSizeF(scaled->size())));
    painter.restore();
}

// Runs under the transform that paintElement has set, so the frame is passed in upright and the
// painter turns it. The handles use the same centres and sizes as partAt, which keeps what is
// drawn and what can be grabbed together.
void CoverComposerCanvas::paintSelection(QPainter &painter, const CoverElement &element, const QRectF &frame)
{
    const QColor primary = palette().color(QPalette::Highlight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(primary, 2));
    painter.drawRect(frame);
    // A locked element gets a lock inside its top right corner, 4 pixels from both edges, and no
    // handles, just as partAt offers none.
    if (element.locked) {
        common::Icon(QStringLiteral("lock"), primary, 16)
            .paint(painter, QRectF(frame.topRight() + QPointF(-4 - 16, 4), QSizeF(16, 16)));
        return;
    }
    painter.setPen(QPen(primary, 2));
    painter.setBrush(palette().color(QPalette::Base));
    for (const CoverResizeDirection direction : kDirections) {
        const QPointF center = handleCenter(frame, direction);
        painter.drawRoundedRect(QRectF(center - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)), 2, 2);
    }
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 2));
    painter.setBrush(primary);
    painter.drawEllipse(rotateHandleCenter(frame), kRotateHandle / 2, kRotateHandle / 2);
}

} // namespace brevadine::app

#include "moc_cover_composer_canvas.cpp"
