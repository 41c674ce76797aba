// app/comic_studio/comic_canvas.cpp
#include "app/comic_studio/comic_canvas.h"

#include "app/comic_studio/comic_element_widget.h"
#include "app/comic_studio/comic_panel_inspector.h"
#include "app/comic_studio/comic_studio_state.h"
#include "app/picture_studio/picture_book_images.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brevadine::app {

using namespace protocol;
using comic_books::ComicElementData;
using comic_books::ComicElementPatch;
using comic_books::ComicPanelData;

namespace {

// The edges and the gap are laid out in content units, so they grow and shrink with the zoom.
// Twice kEdge is the 48 that pageHeightFor takes off the widget's height; change one and the other
// must follow, or a page no longer fills the height exactly at zoom 1.
constexpr double kEdge = 24;       // the row's distance from the content's edges
constexpr double kPageGap = 20;    // between pages
// Handle sizes are in content units as well. paintEvent draws its squares from these three numbers
// and mousePressEvent tests the same squares, so a changed size stays in step on both sides as
// long as both keep using the constants.
constexpr double kPanelHandle = 22;
constexpr double kElementHandle = 12;
constexpr double kDeleteButton = 28;
// Stored unchanged as the style of a panel drawn with the mouse. It has to stay valid JSON with
// the keys the panel decoder reads, since the new panel is decoded from it at the next layout.
const QString kNewPanelStyle = QStringLiteral(R"({"borderColor":"#000000","borderWidth":2,"cornerRadius":0,"gutter":8,"clipContent":true})");

// Turns a normalized frame, given in fractions of its owner, into pixels. In an owner at (0, 0) of
// 400 by 600, the frame x 0.25, y 0.5, width 0.5, height 0.25 becomes the box (100, 300) of 200 by
// 150. Panels use the page as owner, elements their panel or the page.
QRectF inside(const QRectF &owner, const NormalizedRect &frame)
{
    return QRectF(owner.x() + frame.x() * owner.width(), owner.y() + frame.y() * owner.height(), frame.width() * owner.width(),
                  frame.height() * owner.height());
}

// Where a selection's turn handle sits, in the selection's own space: above its top edge, so
// that it covers neither the content nor the other handles.
QPointF turnHandleIn(const QRectF &box) { return {box.center().x(), box.top() - ComicCanvas::kTurnHandleOffset}; }

// A hit is any point within the drawn circle's radius. The point must be in the box's own unturned
// space, so callers undo the panel's turn first.
bool onTurnHandle(const QRectF &box, QPointF point) { return QLineF(point, turnHandleIn(box)).length() <= ComicCanvas::kTurnHandle / 2; }

// The pointer's turn about `centre` from one point to the next, in degrees clockwise on screen.
double turnBetween(QPointF centre, QPointF from, QPointF to)
{
    // Both points are taken relative to the centre, because only their direction matters and not
    // how far out the pointer is.
    const QPointF a = from - centre;
    const QPointF b = to - centre;
    // A point exactly on the centre has no direction, so that step counts as no turn.
    if (a.isNull() || b.isNull())
        return 0;
    // With y growing downwards, a rising atan2 angle runs clockwise on screen, which is also the
    // positive direction of QTransform::rotate.
    const double degrees = (std::atan2(b.y(), b.x()) - std::atan2(a.y(), a.x())) * 180 / std::numbers::pi;
    // Takes the short way round where atan2 jumps from 180 to -180: a step from 170 to -170
    // degrees gives -340, which becomes 20. Without this a turn gesture would leap almost a full
    // circle there.
    return std::remainder(degrees, 360.0);
}

// A panel record the decoder refuses still has a place: the defaults' smallest frame.
ComicPanelData panelData(const ComicPanel &record)
{
    try {
        return ComicPanelData::fromRecord(record);
    } catch (const std::exception &) {
        // Only the identity and the two orders are copied from the record. The id is needed
        // because selection, outlines and gestures find a panel by the text of its id.
        ComicPanelData fallback;
        fallback.id = record.id.toString();
        fallback.sortOrder = record.sortOrder;
        fallback.readingOrder = record.readingOrder;
        return fallback;
    }
}

} // namespace

// A snapshot of the current spread with its boxes computed. Painting, hit tests and gestures each
// ask layout() for a fresh one and hold it by value, so references into it stay valid while the
// state changes underneath, for example when a press removes an element.
struct ComicCanvas::Layout
{
    struct Element
    {
        ComicElement record;
        ComicElementData data;
        QRectF box;   // in page pixels of the owner's unturned space
    };
    struct Panel
    {
        ComicPanel record;
        ComicPanelData data;
        QRectF box;            // page pixels, before the turn
        // Maps the panel's unturned space to page pixels. Its inverse takes a pointer position
        // into the space where the panel's box and its elements' boxes are upright, and that is
        // how hits inside a turned panel are tested.
        QTransform toPage;     // the turn about the box's centre
        QList<Element> elements;
    };
    struct Page
    {
        ComicBookPage record;
        QRectF box;   // content coordinates
        QList<Panel> panels;      // by sortOrder
        QList<Element> elements;  // page-level, in list order
    };
    // Kept in the order of sortOrder, whatever the reading direction; only the boxes are mirrored
    // for right to left. A page index therefore means the same page in outlines, gestures and
    // painting.
    QList<Page> pages;
    QSizeF content;
    double pageWidth = 0;
    double pageHeight = 0;
};

// Records decoded by the last layout, kept while what they were decoded from stays the same: a
// drag rewrites one record on every move, and the rest of its page is not decoded again.
struct ComicCanvas::Decoded
{
    struct Element
    {
        ComicElement record;
        std::optional<ComicElementData> data;   // none: the decoder refused it
    };
    struct Panel
    {
        ComicPanel record;
        ComicPanelData data;
    };
    QHash<Uuid, Element> elements;
    QHash<Uuid, Panel> panels;

    // Compares the stored fields rather than the whole record, so a change elsewhere in the record
    // does not force a new decode. A field that the decoder starts to depend on must be added
    // here, or the canvas would go on showing the old value.
    static bool sameStored(const ComicElement &a, const ComicElement &b)
    {
        return a.geometryJson == b.geometryJson && a.payloadJson == b.payloadJson && a.type == b.type && a.panelId == b.panelId &&
               a.sortOrder == b.sortOrder && a.readingOrder == b.readingOrder;
    }
    static bool sameStored(const ComicPanel &a, const ComicPanel &b)
    {
        return a.geometryJson == b.geometryJson && a.styleJson == b.styleJson && a.sortOrder == b.sortOrder && a.readingOrder == b.readingOrder;
    }
    // Looks the record up in the previous layout's results and carries the entry over if nothing
    // stored has changed. Otherwise it decodes afresh. A refusal is kept too, as an empty value,
    // so a bad record does not throw again at each repaint.
    std::optional<ComicElementData> element(const ComicElement &record, const Decoded *before)
    {
        if (before)
            if (const auto found = before->elements.constFind(record.id); found != before->elements.constEnd() && sameStored(found->record, record))
                return elements.insert(record.id, *found)->data;
        Element made{record, std::nullopt};
        try {
            made.data = ComicElementData::fromRecord(record);
        } catch (const std::exception &) {
        }
        return elements.insert(record.id, std::move(made))->data;
    }
    // Works as element() does, but has no empty result: panelData() supplies a fallback for a
    // refused record, so a panel keeps a place on its page.
    ComicPanelData panel(const ComicPanel &record, const Decoded *before)
    {
        if (before)
            if (const auto found = before->panels.constFind(record.id); found != before->panels.constEnd() && sameStored(found->record, record))
                return panels.insert(record.id, *found)->data;
        return panels.insert(record.id, Panel{record, panelData(record)})->data;
    }
};

// One press of the left button until it is released or cancelled. mousePressEvent chooses the kind
// and fills in the starting values, moveGesture advances them and finishGesture takes the whole
// object away.
struct ComicCanvas::Gesture
{
    enum Kind { tapPage, panelBody, panelResize, panelTurn, elementMove, elementResize, elementTurn, draw, pan };
    Kind kind = tapPage;
    int page = 0;
    QString panelId;
    // Kept in widget coordinates because the drag threshold is a distance on screen, independent
    // of the zoom. A pan moves it along as the previous pointer position.
    QPointF press;   // widget coordinates
    QPointF last;    // content coordinates
    // Whether the press already counts as a drag. Element gestures, panel resizing and panel
    // turning set it at once; panelBody, draw, pan and tapPage must first travel the platform's
    // drag distance.
    bool started = false;
    // The frame as the gesture has moved it so far. Steps are added to this copy and the result is
    // written to the record, so the frame is not read back from the record between moves.
    NormalizedRect frame{0, 0, 0.01, 0.01};
    double rotation = 0;              // the panel's or element's turn when pressed
    // Unbounded so that a panel turned past its limit stays at the limit until the pointer has
    // come all the way back. After an overshoot of 20 degrees, the first 20 degrees of the return
    // change nothing.
    double turned = 0;                // a turn gesture's way so far, unbounded
    QPointF centre;                   // what a turn gesture turns about, page pixels
    QPointF drawStart, drawCurrent;   // page pixels
};

ComicCanvas::ComicCanvas(ComicStudioState &state, PictureBookImages *images, const BrevadineTheme &theme, QWidget *parent)
    : QWidget(parent), m_state(state), m_images(images), m_theme(theme)
{
    setObjectName(QStringLiteral("comicCanvas"));
    setMinimumSize(200, 200);
    // keyPressEvent needs the keyboard focus, which this policy lets the canvas take by click and
    // by Tab.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // Pictures come in after the first paint, so each arrival asks for a repaint. The images
    // object may be null, in which case artwork is painted without a picture.
    if (m_images)
        connect(m_images, &PictureBookImages::arrived, this, qOverload<>(&QWidget::update));
}

// Defined here because Decoded and Gesture are complete types only in this file, and the unique
// pointers that own them need the full types to delete them.
ComicCanvas::~ComicCanvas() = default;

// The keys are the asset ids as elements store them: paintEvent looks up an element's assetId in
// this map.
void ComicCanvas::setAssets(QHash<QString, protocol::IllustrationAsset> assets)
{
    m_assets = std::move(assets);
    update();
}

// Leaves the row's two edges of 24 free. A widget 600 high gives a page of 552 and content of
// exactly 600. A widget 200 high would give 152, is raised to 180, and the content is then 228
// high and can be panned.
double ComicCanvas::pageHeightFor(double availableHeight) { return std::clamp(availableHeight - 48, 180.0, 900.0); }

// Builds the whole geometry from the state on each call. Page size follows the widget's height,
// not the zoom, which is applied later by view(). Although const, it replaces m_decoded, so that
// the next call can reuse what this one decoded.
ComicCanvas::Layout ComicCanvas::layout() const
{
    Layout result;
    const ComicBookDocument &document = m_state.document();
    // A trim size of zero or less is replaced by 1, so that the division for the page's width
    // stays defined.
    const double trimW = document.trimWidthPt > 0 ? document.trimWidthPt : 1;
    const double trimH = document.trimHeightPt > 0 ? document.trimHeightPt : 1;
    result.pageHeight = pageHeightFor(height());
    result.pageWidth = trimW * result.pageHeight / trimH;
    const ComicBookSpread *spread = m_state.currentSpread();
    RecordList<ComicBookPage> pages = spread && spread->pages ? *spread->pages : RecordList<ComicBookPage>();
    // Stable, so pages with the same sortOrder keep their list order and do not swap places
    // between repaints. The panels below are sorted the same way for the same reason.
    std::ranges::stable_sort(pages, {}, &ComicBookPage::sortOrder);
    const bool rightToLeft = document.readingDirection == u"rightToLeft";
    auto decoded = std::make_unique<Decoded>();
    const qsizetype count = qsizetype(pages.size());
    // The row's edges on both sides alike, so that a spread shown whole sits in the middle.
    result.content = QSizeF(2 * kEdge + double(count) * result.pageWidth + double(std::max<qsizetype>(count - 1, 0)) * kPageGap,
                            2 * kEdge + result.pageHeight);
    for (qsizetype i = 0; i < count; ++i) {
        Layout::Page page;
        page.record = pages[size_t(i)];
        // Only the place in the row is mirrored. In a right-to-left spread of two pages, page 0
        // gets slot 1, on the right, and page 1 gets slot 0.
        const qsizetype slot = rightToLeft ? count - 1 - i : i;
        page.box = QRectF(kEdge + double(slot) * (result.pageWidth + kPageGap), kEdge, result.pageWidth, result.pageHeight);
        const QRectF local(0, 0, result.pageWidth, result.pageHeight);
        RecordList<ComicPanel> panels = page.record.panels.value_or(RecordList<ComicPanel>());
        std::ranges::stable_sort(panels, {}, &ComicPanel::sortOrder);
        for (const ComicPanel &record : panels) {
            Layout::Panel panel{record, decoded->panel(record, m_decoded.get()), {}, {}, {}};
            panel.box = inside(local, panel.data.frame);
            const QPointF centre = panel.box.center();
            // QTransform's calls apply to points in reverse order: a point is first moved so that
            // the box's centre is the origin, then turned, then moved back. The centre itself thus
            // stays where it is.
            panel.toPage.translate(centre.x(), centre.y());
            panel.toPage.rotate(panel.data.rotationDegrees);
            panel.toPage.translate(-centre.x(), -centre.y());
            page.panels << panel;
        }
        // Elements come after the panels because one that belongs to a panel needs that panel's
        // finished box as its owner.
        for (const ComicElement &record : page.record.elements.value_or(RecordList<ComicElement>())) {
            const std::optional<ComicElementData> data = decoded->element(record, m_decoded.get());
            if (!data)
                continue;   // a record the decoder refuses is not drawn
            if (!record.panelId) {
                page.elements << Layout::Element{record, *data, inside(local, data->frame)};
                continue;
            }
            // An element naming no panel of its page is drawn nowhere.
            for (Layout::Panel &panel : page.panels)
                if (panel.record.id == *record.panelId)
                    panel.elements << Layout::Element{record, *data, inside(panel.box, data->frame)};
        }
        result.pages << page;
    }
    // Swapped in only at the end, since the loop above still reads the previous results. Records
    // that are no longer on the current spread were not carried over and drop out here.
    m_decoded = std::move(decoded);
    return result;
}

// Maps content to widget coordinates: a point is scaled first and then shifted, so m_pan is in
// widget pixels. With zoom 2 and a pan of 10, content x 5 lands at 20.
QTransform ComicCanvas::view() const
{
    QTransform transform;
    transform.translate(m_pan.x(), m_pan.y());
    transform.scale(m_zoom, m_zoom);
    return transform;
}

void ComicCanvas::setZoom(double zoom, QPointF focus)
{
    const double next = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The content point under the focus has to be found with the old zoom, before m_zoom changes.
    // The new pan then puts it back under the focus: from zoom 1 and pan 0, focusing on 100 and
    // going to zoom 2 gives a pan of -100, and 100 * 2 - 100 is 100 again. clampPan may still
    // shift it near the edges.
    const QPointF content = view().inverted().map(focus);
    m_zoom = next;
    m_pan = focus - content * m_zoom;
    clampPan();
    update();
}

void ComicCanvas::zoomBy(double factor)
{
    setZoom(m_zoom * factor, QRectF(rect()).center());
}

void ComicCanvas::fitToView()
{
    const QSizeF content = layout().content;
    // The tighter of the two directions decides. If the limit on the zoom cuts in, the content may
    // still be larger than the view, and clampPan then only keeps the pan within bounds.
    m_zoom = std::clamp(std::min(width() / content.width(), height() / content.height()), kMinZoom, kMaxZoom);
    clampPan();   // it fits now: centred
    update();
}

// Has to follow each change of m_pan or m_zoom, as it brings the pan back to a valid place. Both
// axes are treated alike and separately, so a wide spread can be centred vertically while it pans
// sideways.
void ComicCanvas::clampPan()
{
    const QSizeF content = layout().content;
    const auto clampAxis = [this](double pan, double extent, double room) {
        // A spread that fits (to the half pixel a fitted zoom may be off by) is seen whole, in the middle.
        if (extent * m_zoom <= room + 0.5)
            return (room - extent * m_zoom) / 2;
        // At the low end the content's far edge, plus the margin, meets the far side of the view;
        // at the high end the near edge stands one margin inside the near side.
        const double low = room - (extent + kPanMargin) * m_zoom;
        const double high = kPanMargin * m_zoom;
        // std::clamp requires its bounds in order, which taking the minimum and maximum
        // guarantees. Including 0 keeps the unshifted position within reach.
        return std::clamp(pan, std::min({low, high, 0.0}), std::max({low, high, 0.0}));
    };
    m_pan = QPointF(clampAxis(m_pan.x(), content.width(), width()), clampAxis(m_pan.y(), content.height(), height()));
}

QRectF ComicCanvas::pageRect(int index) const
{
    const Layout l = layout();
    if (index < 0 || index >= l.pages.size())
        return {};
    // In widget coordinates, like the other outlines. An index outside the spread gives an empty
    // rectangle.
    return view().mapRect(l.pages[index].box);
}

// The four corners of the panel as shown, turned with it, in widget coordinates. Empty if the page
// index or the id is unknown.
QPolygonF ComicCanvas::panelOutline(int pageIndex, const QString &panelId) const
{
    const Layout l = layout();
    if (pageIndex < 0 || pageIndex >= l.pages.size())
        return {};
    const Layout::Page &page = l.pages[pageIndex];
    for (const Layout::Panel &panel : page.panels)
        if (panel.data.id == panelId)
            return (panel.toPage * QTransform::fromTranslate(page.box.x(), page.box.y()) * view()).map(QPolygonF(panel.box));
    return {};
}

// Searches the page's own elements and then those in its panels. The box follows the turn of its
// panel but not the element's own turn, just as the selection border is painted.
QPolygonF ComicCanvas::elementOutline(int pageIndex, const QString &elementId) const
{
    const Layout l = layout();
    if (pageIndex < 0 || pageIndex >= l.pages.size())
        return {};
    const Layout::Page &page = l.pages[pageIndex];
    const QTransform toView = QTransform::fromTranslate(page.box.x(), page.box.y()) * view();
    for (const Layout::Element &element : page.elements)
        if (element.data.id == elementId)
            return toView.map(QPolygonF(element.box));
    for (const Layout::Panel &panel : page.panels)
        for (const Layout::Element &element : panel.elements)
            if (element.data.id == elementId)
                return (panel.toPage * toView).map(QPolygonF(element.box));
    return {};
}

// Gives a place only for the selected element or the selected panel, since no other handle is
// painted. An element in a panel has the panel's turn applied to its handle as well.
std::optional<QPointF> ComicCanvas::turnHandle(int pageIndex, const QString &id) const
{
    const Layout l = layout();
    if (pageIndex < 0 || pageIndex >= l.pages.size())
        return std::nullopt;
    const Layout::Page &page = l.pages[pageIndex];
    const QTransform toView = QTransform::fromTranslate(page.box.x(), page.box.y()) * view();
    const auto selected = [this](const std::optional<Uuid> &selection, const QString &which) {
        return selection && selection->toString() == which;
    };
    if (selected(m_state.selectedElementId(), id)) {
        for (const Layout::Element &element : page.elements)
            if (element.data.id == id)
                return toView.map(turnHandleIn(element.box));
        for (const Layout::Panel &panel : page.panels)
            for (const Layout::Element &element : panel.elements)
                if (element.data.id == id)
                    return (panel.toPage * toView).map(turnHandleIn(element.box));
    }
    if (selected(m_state.selectedPanelId(), id))
        for (const Layout::Panel &panel : page.panels)
            if (panel.data.id == id)
                return (panel.toPage * toView).map(turnHandleIn(panel.box));
    return std::nullopt;
}

// ---- painting

void ComicCanvas::paintTurnHandle(QPainter &painter, const QRectF &box) const
{
    const QPointF at = turnHandleIn(box);
    painter.setPen(QPen(m_theme.primary, 1.5));
    painter.drawLine(QPointF(box.center().x(), box.top()), at + QPointF(0, kTurnHandle / 2));
    painter.setPen(QPen(m_theme.onPrimary, 2));
    painter.setBrush(m_theme.primary);
    const QRectF circle(at - QPointF(kTurnHandle / 2, kTurnHandle / 2), QSizeF(kTurnHandle, kTurnHandle));
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    common::Icon(QStringLiteral("rotate_right"), m_theme.onPrimary, 14).paint(painter, circle.adjusted(4, 4, -4, -4));
}

// Paints page by page: shadow, paper, panels with their elements, page-level elements, guides, and
// the rectangle being drawn. mousePressEvent searches back to front in the opposite order, so a
// change of the painting order needs the matching change there.
void ComicCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = m_theme.primary;
    const QColor onPrimary = m_theme.onPrimary;
    const QColor outlineVariant = m_theme.chipBorder;
    const Layout l = layout();
    const std::optional<Uuid> &selectedPage = m_state.selectedPageId();
    const QString selectedPanel = m_state.selectedPanelId() ? m_state.selectedPanelId()->toString() : QString();
    const QString selectedElement = m_state.selectedElementId() ? m_state.selectedElementId()->toString() : QString();
    // Held back until all pages are painted, so that neither a panel's clip nor a neighbouring
    // page can cover the border and the handles.
    std::optional<std::pair<QTransform, QRectF>> selection;   // the selected element's place, drawn last

    const auto paintElement = [&](const Layout::Element &element, const QTransform &at) {
        painter.setTransform(at);
        const IllustrationAsset *asset = nullptr;
        if (element.data.assetId)
            if (const auto found = m_assets.constFind(*element.data.assetId); found != m_assets.constEnd())
                asset = &*found;
        // Only artwork with a known asset has a picture to fetch; other elements are painted
        // without one.
        if (element.data.type != comic_books::ComicElementType::artwork || !asset || !m_images) {
            ComicElementWidget(element.data, asset).paint(painter, element.box, m_paths);
        } else {
            const PictureBookImages::State loading = m_images->state(asset->storagePath);
            // Decoded at the size it is shown: the whole image at the crop's scale, in device pixels.
            const QRectF drawn = comicCroppedImageRect(element.data.crop.value_or(NormalizedCrop(0, 0, 1, 1)), element.box.size());
            // For a whole image shown 400 wide at zoom 1.5 on a screen with ratio 2, 1200 pixels
            // are requested. The cap of 4096 a side limits memory at high zoom, and the lower
            // bound of 1 keeps the requested size from being empty.
            const double pixels = std::max(0.01, m_zoom * devicePixelRatioF());
            const QSize wanted(std::max(1, int(std::ceil(std::min(drawn.width() * pixels, 4096.0)))),
                               std::max(1, int(std::ceil(std::min(drawn.height() * pixels, 4096.0)))));
            const QImage image = loading == PictureBookImages::State::loaded ? m_images->picture(asset->storagePath, wanted) : QImage();
            ComicElementWidget(element.data, asset, image, loading == PictureBookImages::State::loading).paint(painter, element.box, m_paths);
        }
        if (element.data.id == selectedElement)
            selection = {at, element.box};
    };

    for (int i = 0; i < l.pages.size(); ++i) {
        const Layout::Page &page = l.pages[i];
        const QTransform pageAt = QTransform::fromTranslate(page.box.x(), page.box.y()) * view();
        painter.setTransform(pageAt);
        const QRectF local(0, 0, page.box.width(), page.box.height());
        // The shadow's layers, each only where it shows past the page: the page's colour is
        // opaque, so blending whole page-sized layers under it costs time and shows nothing.
        // Whole rectangles without antialiasing: an antialiased fill is rasterised line by line and
        // handed to worker threads, which costs more than the fill; the border is drawn over the edge.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The layers overlap next to the page and thin out away from it. Just below the paper all
        // four darken the ground, while 3.5 units down only the fourth, which is 4 high, still
        // reaches.
        for (int shade = 1; shade <= 4; ++shade) {
            const double side = shade / 2.0;
            const QColor ink(0, 0, 0, 14);
            painter.fillRect(QRectF(local.left() - side, local.top() + shade, side, local.height()), ink);
            painter.fillRect(QRectF(local.right(), local.top() + shade, side, local.height()), ink);
            painter.fillRect(QRectF(local.left(), local.bottom(), local.width(), shade), ink);
        }
        painter.fillRect(local, comicColor(page.record.backgroundColor, Qt::white));
        painter.setRenderHint(QPainter::Antialiasing);
        const bool pageSelected = selectedPage && *selectedPage == page.record.id;
        painter.setPen(QPen(pageSelected ? primary : outlineVariant, pageSelected ? 2 : 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(local);

        for (const Layout::Panel &panel : page.panels) {
            const QTransform panelAt = panel.toPage * pageAt;
            painter.setTransform(panelAt);
            const double radius = std::max(0.0, panel.data.style.cornerRadius);
            QPainterPath rounded;
            rounded.addRoundedRect(panel.box, radius, radius);
            if (panel.data.style.backgroundColor)
                painter.fillPath(rounded, comicColor(*panel.data.style.backgroundColor, Qt::black));
            // Saved so that the clip ends with this panel's elements; the border and handles after
            // it must not be cut.
            painter.save();
            // The setting decides only whether the rounded corners cut the content. In both cases
            // it ends at the panel's box.
            if (panel.data.style.clipContent)
                painter.setClipPath(rounded);
            else
                painter.setClipRect(panel.box);
            for (const Layout::Element &element : panel.elements)
                paintElement(element, panelAt);
            painter.restore();
            painter.setTransform(panelAt);
            const bool on = panel.data.id == selectedPanel;
            const double borderWidth = panel.data.style.borderWidth;
            if (on || borderWidth > 0) {
                // Selection replaces the border's colour and makes it at least 2 wide, so a
                // borderless panel is also seen to be selected.
                painter.setPen(QPen(on ? primary : comicColor(panel.data.style.borderColor, Qt::black), on ? std::max(borderWidth, 2.0) : borderWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(rounded);
            }
            if (on) {
                painter.setPen(QPen(onPrimary, 2));
                painter.setBrush(primary);
                const QRectF handle(panel.box.right() - kPanelHandle, panel.box.bottom() - kPanelHandle, kPanelHandle, kPanelHandle);
                painter.drawRoundedRect(handle.adjusted(1, 1, -1, -1), 4, 4);
                paintTurnHandle(painter, panel.box);
            }
        }
        for (const Layout::Element &element : page.elements)
            paintElement(element, pageAt);
        painter.setTransform(pageAt);
        const double safe = m_state.document().safeMarginPt;
        if (m_state.showGuides() && safe > 0) {
            const ComicBookDocument &document = m_state.document();
            // The margin is in points of the printed page and is scaled by the share of the trim
            // size: 36 points of a 450-point width on a page shown 400 wide give 32. The divisor
            // is at least 1, so a trim size of zero does no harm.
            const double dx = safe / std::max(1.0, document.trimWidthPt) * local.width();
            const double dy = safe / std::max(1.0, document.trimHeightPt) * local.height();
            QColor guide = primary;
            guide.setAlphaF(0.45);
            painter.setPen(QPen(guide, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(local.adjusted(dx, dy, -dx, -dy));
        }
        // The rectangle belongs to the page where the drag began and is kept in that page's
        // pixels, so it is drawn while that page's transform is still set.
        if (m_gesture && m_gesture->kind == Gesture::draw && m_gesture->started && m_gesture->page == i) {
            const QRectF drawn = QRectF(m_gesture->drawStart, m_gesture->drawCurrent).normalized();
            QColor fill = primary;
            fill.setAlphaF(0.14);
            painter.fillRect(drawn, fill);
            painter.setPen(QPen(primary, 2));
            painter.drawRect(drawn);
        }
    }
    if (selection) {
        // Border and handles stay upright and unclipped; only the content turns.
        painter.setTransform(selection->first);
        const QRectF box = selection->second;
        painter.setPen(QPen(primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setPen(Qt::NoPen);
        painter.setBrush(primary);
        painter.drawRoundedRect(QRectF(box.right() - kElementHandle, box.bottom() - kElementHandle, kElementHandle, kElementHandle), 3, 3);
        const QRectF bin(box.right() - kDeleteButton, box.top(), kDeleteButton, kDeleteButton);
        painter.setBrush(QColor(0xFF, 0xDA, 0xD6));
        painter.drawRoundedRect(bin, 6, 6);
        const QPixmap icon = QIcon(common::Icon("delete", QColor(0x41, 0x00, 0x02), 16)).pixmap(16, 16);
        painter.drawPixmap(QRectF(bin.center() - QPointF(8, 8), QSizeF(16, 16)), icon, QRectF(icon.rect()));
        paintTurnHandle(painter, box);
    }
}

// ---- gestures

void ComicCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_gesture.reset();
    // The layout is in content coordinates, so the pointer is taken back through zoom and pan
    // before anything is tested.
    const QPointF at = view().inverted().map(event->position());
    const Layout l = layout();
    auto gesture = std::make_unique<Gesture>();
    gesture->press = event->position();
    gesture->last = at;
    const QString selectedElement = m_state.selectedElementId() ? m_state.selectedElementId()->toString() : QString();
    const QString selectedPanel = m_state.selectedPanelId() ? m_state.selectedPanelId()->toString() : QString();

    // Starts any gesture on an element. The page is selected before the element, and the
    // checkpoint is taken before the first move changes the record. The gesture counts as started
    // at once, so an element follows the pointer without a drag threshold.
    const auto startElement = [&](const Layout::Page &page, const Layout::Element &element, Gesture::Kind kind) {
        const ComicElement record = element.record;   // selecting rebuilds
        gesture->kind = kind;
        gesture->frame = element.data.frame;
        gesture->rotation = element.data.rotationDegrees;
        gesture->started = true;
        if (m_state.selectedPageId() != page.record.id)
            m_state.selectPage(page.record.id);
        m_state.selectElement(record);
        m_state.checkpoint();
    };

    for (int i = 0; i < l.pages.size(); ++i) {
        const Layout::Page &page = l.pages[i];
        gesture->page = i;
        const QPointF local = at - page.box.topLeft();
        // While drawing, existing panels and elements are not tested at all, so a new panel can be
        // begun on top of them. A press outside the pages starts nothing.
        if (m_state.drawMode()) {
            if (!page.box.contains(at))
                continue;
            gesture->kind = Gesture::draw;
            gesture->drawStart = gesture->drawCurrent = local;
            m_gesture = std::move(gesture);
            return;
        }
        // The selected element's handles sit above everything.
        const auto handles = [&](const Layout::Element &element, QPointF ownerPoint, const QTransform &toPage) {
            if (element.data.id != selectedElement)
                return false;
            const QRectF &box = element.box;
            if (onTurnHandle(box, ownerPoint)) {
                // The pointer's turn is measured in page pixels, so the centre of an element in a
                // turned panel is mapped out of the panel first.
                gesture->centre = toPage.map(box.center());
                startElement(page, element, Gesture::elementTurn);
                return true;
            }
            if (QRectF(box.right() - kDeleteButton, box.top(), kDeleteButton, kDeleteButton).contains(ownerPoint)) {
                // Deletes on the press itself. The gesture keeps its default kind, tapPage, so the
                // release then selects the page.
                m_state.removeElement();
                return true;
            }
            if (QRectF(box.right() - kElementHandle, box.bottom() - kElementHandle, kElementHandle, kElementHandle).contains(ownerPoint)) {
                startElement(page, element, Gesture::elementResize);
                return true;
            }
            return false;
        };
        // Tested without first asking whether the pointer is on the page, since the turn handle
        // stands above its box and can lie outside the page.
        for (const Layout::Element &element : page.elements)
            if (handles(element, local, QTransform()))
                return void(m_gesture = std::move(gesture));
        for (const Layout::Panel &panel : page.panels) {
            const QPointF inPanel = panel.toPage.inverted().map(local);
            for (const Layout::Element &element : panel.elements)
                if (handles(element, inPanel, panel.toPage))
                    return void(m_gesture = std::move(gesture));
        }
        // Then the selected panel's turn handle, which stands outside the panel.
        for (const Layout::Panel &panel : page.panels)
            if (panel.data.id == selectedPanel && onTurnHandle(panel.box, panel.toPage.inverted().map(local))) {
                gesture->kind = Gesture::panelTurn;
                gesture->panelId = panel.data.id;
                gesture->frame = panel.data.frame;
                gesture->rotation = panel.data.rotationDegrees;
                gesture->centre = panel.box.center();
                gesture->started = true;
                m_state.checkpoint();
                return void(m_gesture = std::move(gesture));
            }
        // From the last to the first, because the element painted last lies on top. Page-level
        // elements come before the panels for the same reason.
        for (auto element = page.elements.crbegin(); element != page.elements.crend(); ++element)
            if (element->box.contains(local)) {
                startElement(page, *element, Gesture::elementMove);
                return void(m_gesture = std::move(gesture));
            }
        for (auto panel = page.panels.crbegin(); panel != page.panels.crend(); ++panel) {
            const QPointF inPanel = panel->toPage.inverted().map(local);
            if (!panel->box.contains(inPanel))
                continue;
            gesture->panelId = panel->data.id;
            gesture->frame = panel->data.frame;
            gesture->rotation = panel->data.rotationDegrees;
            const QRectF handle(panel->box.right() - kPanelHandle, panel->box.bottom() - kPanelHandle, kPanelHandle, kPanelHandle);
            if (panel->data.id == selectedPanel && handle.contains(inPanel)) {
                m_state.checkpoint();
                gesture->kind = Gesture::panelResize;
                gesture->started = true;
                return void(m_gesture = std::move(gesture));
            }
            // Reached only when the pointer is inside the panel's box, which matches the clipping:
            // what hangs out of the panel is not shown and cannot be grabbed.
            for (auto element = panel->elements.crbegin(); element != panel->elements.crend(); ++element)
                if (element->box.contains(inPanel)) {
                    startElement(page, *element, Gesture::elementMove);
                    return void(m_gesture = std::move(gesture));
                }
            // Nothing is selected yet. Whether this is a click that selects the panel or a drag
            // that moves it shows only in mouseMoveEvent or finishGesture.
            gesture->kind = Gesture::panelBody;
            return void(m_gesture = std::move(gesture));
        }
        if (page.box.contains(at)) {
            gesture->kind = Gesture::tapPage;
            return void(m_gesture = std::move(gesture));
        }
    }
    // The background pans only while nothing is selected inside a page.
    if (!m_state.drawMode() && !m_state.selectedPanelId() && !m_state.selectedElementId()) {
        gesture->kind = Gesture::pan;
        m_gesture = std::move(gesture);
    }
}

void ComicCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_gesture)
        return;
    Gesture &g = *m_gesture;
    if (!g.started) {
        if ((event->position() - g.press).manhattanLength() < QApplication::startDragDistance())
            return;
        if (g.kind == Gesture::panelBody) {
            if (m_state.selectedElementId())
                return;   // while an element is selected its panel stays put
            // The first real movement selects the panel, and the checkpoint comes before the first
            // update. As the gesture's last point is still the press, the first step includes the
            // threshold distance and the panel catches up with the pointer.
            m_state.selectPanel(Uuid::parse(g.panelId));
            m_state.checkpoint();
        }
        g.started = true;
    }
    if (g.kind == Gesture::pan) {
        // Measured in widget pixels and not in content coordinates, because the latter shift as
        // m_pan itself changes.
        m_pan += event->position() - g.press;
        g.press = event->position();
        clampPan();
        update();
        return;
    }
    moveGesture(view().inverted().map(event->position()));
}

// Applies one pointer step, from the gesture's last content point to the new one. It lays out
// afresh because the previous step has changed a record.
void ComicCanvas::moveGesture(QPointF at)
{
    Gesture &g = *m_gesture;
    const Layout l = layout();
    if (g.page >= l.pages.size())
        return;
    const Layout::Page &page = l.pages[g.page];
    const QPointF from = g.last - page.box.topLeft();
    const QPointF to = at - page.box.topLeft();
    g.last = at;
    const double w = l.pageWidth;
    const double h = l.pageHeight;
    switch (g.kind) {
    case Gesture::draw:
        g.drawCurrent = to;
        update();
        return;
    case Gesture::panelBody:
    case Gesture::panelResize:
    case Gesture::panelTurn: {
        const Layout::Panel *panel = nullptr;
        for (const Layout::Panel &each : page.panels)
            if (each.data.id == g.panelId)
                panel = &each;
        // The panel may have left the page since the press; then there is nothing to move.
        if (!panel)
            return;
        double rotation = panel->data.rotationDegrees;
        if (g.kind == Gesture::panelTurn) {
            g.turned += turnBetween(g.centre, from, to);
            rotation = std::clamp(g.rotation + g.turned, -ComicPanelInspector::kRotationLimit, ComicPanelInspector::kRotationLimit);
        } else if (g.kind == Gesture::panelBody) {
            const QPointF d = to - from;
            // A frame's position is in the page's space even for a turned panel, so the step is
            // used unturned: 30 pixels on a page 600 wide add 0.05 to x. The clamped frame is
            // kept, so an overshoot past the limit is not remembered.
            g.frame = NormalizedRect(g.frame.x() + d.x() / w, g.frame.y() + d.y() / h, g.frame.width(), g.frame.height()).clamp();
        } else {
            // In the panel's own turned space, so that the corner follows the pointer.
            const QTransform back = panel->toPage.inverted();
            // Taking the difference of two mapped points removes the shift and leaves only the
            // turn. In a panel turned by 90 degrees, 10 pixels down the page become 10 pixels of
            // its own width.
            const QPointF d = back.map(to) - back.map(from);
            g.frame = NormalizedRect(g.frame.x(), g.frame.y(), g.frame.width() + d.x() / w, g.frame.height() + d.y() / h).clamp();
        }
        // Only the geometry text is rewritten, position and turn together; the style and the other
        // fields go back as they were.
        ComicPanel copy = panel->record;
        copy.geometryJson = comic_books::comicGeometryText(g.frame, rotation);
        m_state.updatePanel(copy);
        return;
    }
    case Gesture::elementMove:
    case Gesture::elementResize:
    case Gesture::elementTurn: {
        // Taken from the state and not from the layout, so the step goes to whichever element is
        // selected now.
        const ComicElement *record = m_state.selectedElement();
        if (!record)
            return;
        QPointF d = to - from;
        // An element's frame is in fractions of its owner. The same 20 pixels are 0.05 on a page
        // 400 wide but 0.1 in a panel 200 wide, so the owner's size is replaced below when the
        // element lies in a panel.
        QSizeF owner(w, h);
        if (record->panelId)
            for (const Layout::Panel &panel : page.panels)
                if (panel.record.id == *record->panelId) {
                    const QTransform back = panel.toPage.inverted();
                    d = back.map(to) - back.map(from);
                    owner = panel.box.size();
                }
        ComicElementPatch patch;
        if (g.kind == Gesture::elementTurn) {
            g.turned += turnBetween(g.centre, from, to);
            // A start of 170 degrees turned by another 30 gives 200, stored as -160.
            patch.rotationDegrees = std::remainder(g.rotation + g.turned, 360.0);   // -180 to 180, as the inspector shows it
        }
        const NormalizedRect f = g.frame;
        if (g.kind == Gesture::elementMove)
            g.frame = NormalizedRect(f.x() + d.x() / owner.width(), f.y() + d.y() / owner.height(), f.width(), f.height()).clamp();
        else if (g.kind == Gesture::elementResize)
            g.frame = NormalizedRect(f.x(), f.y(), f.width() + d.x() / owner.width(), f.height() + d.y() / owner.height()).clamp();
        ComicElementData data;
        try {
            data = ComicElementData::fromRecord(*record);
        } catch (const std::exception &) {
            return;
        }
        patch.frame = g.frame;
        m_state.updateElement(data.copyWith(patch));
        return;
    }
    case Gesture::tapPage:
    case Gesture::pan:
        return;
    }
}

void ComicCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_gesture)
        return;
    finishGesture(true);
}

// A released pointer ends the gesture as it stands; a cancelled one keeps what it changed and
// has it saved, so that nothing stays changed without being either undone or sent.
void ComicCanvas::finishGesture(bool released)
{
    // Taken out of the member first, so that a second call, such as a hide after the release,
    // finds nothing to finish, and the repaint for a drawn panel no longer shows the rectangle.
    const std::unique_ptr<Gesture> gesture = std::move(m_gesture);
    if (!gesture)
        return;
    const Gesture &g = *gesture;
    const Layout l = layout();
    const Layout::Page *page = g.page < l.pages.size() ? &l.pages[g.page] : nullptr;
    switch (g.kind) {
    case Gesture::elementMove:
    case Gesture::elementResize:
    case Gesture::elementTurn:
    case Gesture::panelResize:
    case Gesture::panelTurn:
        // The records already hold the last step, so it remains only to announce the change. This
        // happens on release and on cancelling alike.
        m_state.changed();
        return;
    case Gesture::panelBody:
        // A panel that was dragged has changed. Otherwise it was a click, or a drag held back by a
        // selected element, and a release selects the panel and its page.
        if (g.started && !m_state.selectedElementId())
            m_state.changed();
        else if (released && page) {
            if (m_state.selectedPageId() != page->record.id)
                m_state.selectPage(page->record.id);
            m_state.selectPanel(Uuid::parse(g.panelId));
        }
        return;
    case Gesture::tapPage:
        if (released && page)
            m_state.selectPage(page->record.id);
        return;
    case Gesture::draw: {
        update();
        if (!released || !g.started || !page)
            return;
        const QRectF drawn = QRectF(g.drawStart, g.drawCurrent).normalized();
        // A rectangle too narrow or too low in page pixels is dropped, so a slip of the mouse does
        // not leave a tiny panel behind.
        if (drawn.width() < kDrawMinimum || drawn.height() < kDrawMinimum)
            return;
        const double w = l.pageWidth;
        const double h = l.pageHeight;
        // The drag may leave the page, and what lies outside is cut off. On a page 400 wide, a
        // drag from 300 to 450 becomes 300 to 400, stored as x 0.75 and width 0.25.
        const double left = std::clamp(drawn.left(), 0.0, w);
        const double right = std::clamp(drawn.right(), 0.0, w);
        const double top = std::clamp(drawn.top(), 0.0, h);
        const double bottom = std::clamp(drawn.bottom(), 0.0, h);
        // Serves as the next place in both orders, which count from 0: the fourth panel of a page
        // gets 3.
        const qint64 count = qint64(page->record.panels.value_or(RecordList<ComicPanel>()).size());
        ComicPanel panel;
        panel.id = Uuid::random();
        panel.pageId = page->record.id;
        panel.sortOrder = count;
        panel.readingOrder = count;
        panel.createdAt = Timestamp::now();
        common::Json geometry = comic_books::comicGeometryJson(NormalizedRect(left / w, top / h, (right - left) / w, (bottom - top) / h), 0);
        geometry["rotationDegrees"] = 0;   // a new panel is not turned: an integer, as its style's numbers are
        panel.geometryJson = comic_books::comicJsonText(geometry);
        panel.styleJson = kNewPanelStyle;
        m_state.createPanel(page->record.id, std::move(panel));
        return;
    }
    case Gesture::pan:
        return;
    }
}

void ComicCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // An exponential step makes equal turns of the wheel cancel out. One usual notch of 120
        // multiplies the zoom by about 1.2, and a notch back divides by the same. The point under
        // the pointer stays in place.
        setZoom(m_zoom * std::pow(1.0015, event->angleDelta().y()), event->position());
    } else {
        // Touchpads report exact pixels, which are used as they are. A plain wheel reports only
        // angles, and a notch of 120 scrolls 60 pixels.
        m_pan += QPointF(event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta());
        clampPan();
        update();
    }
    event->accept();
}

void ComicCanvas::keyPressEvent(QKeyEvent *event)
{
    // Escape is taken only while a gesture runs. Otherwise it goes on to QWidget, so that a parent
    // can react to it.
    if (event->key() == Qt::Key_Escape && m_gesture) {
        finishGesture(false);
        return;
    }
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Both keys count because plus shares its key with equals on many layouts and is reported as
    // either, depending on Shift. The factors 1.25 and 0.8 are inverses, so zooming in and out
    // once returns to the same zoom.
    if (command && (event->key() == Qt::Key_Equal || event->key() == Qt::Key_Plus)) {
        zoomBy(1.25);
    } else if (command && event->key() == Qt::Key_Minus) {
        zoomBy(0.8);
    } else if (command && event->key() == Qt::Key_0) {
        fitToView();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ComicCanvas::hideEvent(QHideEvent *event)
{
    // A hidden canvas may not see the button's release, so a running gesture is ended here as
    // cancelled and what it has changed is still announced.
    finishGesture(false);
    QWidget::hideEvent(event);
}

} // namespace brevadine::app

#include "moc_comic_canvas.cpp"
