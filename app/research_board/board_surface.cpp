// app/research_board/board_surface.cpp
#include "app/research_board/board_surface.h"
#include "app/components/markdown/markdown_note_body.h"

#include "app/research_board/research_board_canvas.h"
#include "common/icons/icon.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>

namespace brevadine::app {

using namespace Qt::StringLiterals;

namespace {

// Paints the research board and turns presses, drags and keys into calls on the canvas, which owns
// the elements, the selection and the view's modes. Painting walks the canvas's elements once per
// layer, and the ground, the group frames and plain text notes are copied from kept pictures whose
// keys must name all that changes their look. A left press is remembered in m_press; a later move
// turns it into a drag or stretches a marquee, and the release settles whether it was a tap.
// Positions reach the canvas through toCanvas, while the drag threshold is measured in widget
// pixels. The card layout in paintCard and the hit areas in mouseReleaseEvent repeat the same
// offsets and must change together.
constexpr QRgb kConnectBlue = 0xFF2196F3;
constexpr QRgb kBoardDanger = 0xFF8A4A4A;
constexpr double kDragThreshold = 3;   // widget pixels before a press becomes a drag

// Sizes are in pixels, not points, so text keeps its proportion to the boxes drawn around it in
// canvas units. Fractions round to the nearest whole pixel, and bold wins over the weight
// argument.
QFont pixelFont(double pixels, bool bold = false, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPixelSize(int(std::lround(pixels)));
    font.setWeight(bold ? QFont::Bold : weight);
    return font;
}

// Both control points sit at the middle x, so the curve leaves and arrives horizontally. From (0,
// 0) to (100, 40) they are (50, 0) and (50, 40). With equal x at both ends the curve collapses
// into a straight vertical line.
QPainterPath boardCurve(QPointF a, QPointF b)
{
    const double mx = a.x() + (b.x() - a.x()) / 2;
    QPainterPath path(a);
    path.cubicTo(QPointF(mx, a.y()), QPointF(mx, b.y()), b);
    return path;
}

// An empty kind and a kind without a case both end at link_off. The switch has no default, so a
// compiler that checks enum switches can point out a kind that was added without an icon.
QString tileIcon(const std::optional<WorkspaceTabKind> &kind)
{
    if (!kind)
        return QStringLiteral("link_off");
    switch (*kind) {
    case WorkspaceTabKind::book: return QStringLiteral("menu_book");
    case WorkspaceTabKind::pictureBook: return QStringLiteral("auto_stories");
    case WorkspaceTabKind::comicBook: return QStringLiteral("view_quilt");
    case WorkspaceTabKind::screenplayProject:
    case WorkspaceTabKind::screenplayDocument: return QStringLiteral("theaters");
    case WorkspaceTabKind::scene: return QStringLiteral("description");
    case WorkspaceTabKind::chapter: return QStringLiteral("menu_book");
    case WorkspaceTabKind::worldNode: return QStringLiteral("public");
    case WorkspaceTabKind::mindMap: return QStringLiteral("account_tree");
    case WorkspaceTabKind::timeline: return QStringLiteral("history_edu");
    case WorkspaceTabKind::researchBoard: return QStringLiteral("dashboard_customize");
    case WorkspaceTabKind::plot: return QStringLiteral("timeline");
    case WorkspaceTabKind::note: return QStringLiteral("sticky_note_2");
    case WorkspaceTabKind::corkboard: return QStringLiteral("dashboard");
    case WorkspaceTabKind::plotGrid: return QStringLiteral("grid_on");
    case WorkspaceTabKind::blogPost: return QStringLiteral("rss_feed");
    }
    return QStringLiteral("link_off");
}

} // namespace

// The canvas is kept by reference, so it has to outlive the surface's painting and event handling.
BoardSurface::BoardSurface(ResearchBoardCanvas &canvas, QWidget *parent) : PanZoomLayer(parent), m_canvas(canvas)
{
    setObjectName(QStringLiteral("researchBoardSurface"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the line that follows the
    // pointer in connecting mode would stand still.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintGrid has to cover the whole
    // widget or old pixels would show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// --- painting --------------------------------------------------------------------------------

void BoardSurface::paintCanvas(QPainter &painter, const QRectF &visible)
{
    // The elements are walked once per layer instead of once in all, because their order in the
    // list must not lift a group frame above a card. Within a layer, a later element covers an
    // earlier one.
    painter.setRenderHint(QPainter::Antialiasing);
    paintGrid(painter, visible);
    const auto &elements = m_canvas.content().elements;
    for (const CanvasElement &e : elements)
        if (e.type == ElementType::group && elementRect(e).intersects(visible))
            paintCachedGroup(painter, e);
    // The extra 26 below is for lines and arrows, which paintShape draws at y + 12 whatever the
    // height. An arrow at y 100 with height 4 has its head reaching 118, yet the plain rectangle
    // ends at 104.
    for (const CanvasElement &e : elements)
        if (e.type == ElementType::shape && elementRect(e).adjusted(-2, -2, 2, 26).intersects(visible))
            paintShape(painter, e);
    paintConnections(painter);
    // The margin of 20 keeps a card whose outline has just left the view but whose shadow or
    // selected growth still shows. That growth is 2.5 percent on each side, so 7.5 units for a
    // card 300 wide.
    for (const CanvasElement &e : elements)
        if (ResearchBoardCanvas::isCard(e) && m_canvas.cardOutline(e).adjusted(-20, -20, 20, 20).intersects(visible))
            paintCachedCard(painter, e);
    paintToolbar(painter);
    if (!m_canvas.guides().empty()) {
        // A device pixel wide across the view, copied from a strip of the guide's colour: stroked,
        // a line the height of the view is hundreds of spans filled on other threads at each step.
        const double dpr = devicePixelRatioF();
        // Counted in device pixels, so that one image pixel meets one screen pixel once the ratio
        // is set on the strips below.
        const QSize device = (QSizeF(size()) * dpr).toSize();
        QImage across(QSize(1, device.height()), QImage::Format_ARGB32_Premultiplied);
        QImage down(QSize(device.width(), 1), QImage::Format_ARGB32_Premultiplied);
        across.fill(QColor::fromRgba(0x88E91E63));
        down.fill(QColor::fromRgba(0x88E91E63));
        across.setDevicePixelRatio(dpr);
        down.setDevicePixelRatio(dpr);
        const QTransform world = painter.worldTransform();
        // With the zoom taken off, the strips keep their thickness at any scale and their ends
        // meet the widget's edges.
        painter.setWorldTransform(QTransform());
        for (const AlignmentGuide &guide : m_canvas.guides()) {
            // The position goes into both coordinates because the branches below read just the one
            // across the guide. Flooring in device pixels stops the strip from smearing over two:
            // at a ratio of 1.5 a mapped x of 10.5 becomes 15.75, then 15, and is drawn at 10.
            const QPointF at = world.map(QPointF(guide.position, guide.position)) * dpr;
            if (guide.isVertical)
                painter.drawImage(QPointF(std::floor(at.x()) / dpr, 0), across);
            else
                painter.drawImage(QPointF(0, std::floor(at.y()) / dpr), down);
        }
        // The marquee is in canvas coordinates, so the view's transform must be back before it is
        // drawn.
        painter.setWorldTransform(world);
    }
    if (const std::optional<QRectF> box = m_canvas.marquee()) {
        painter.setPen(QPen(QColor::fromRgba(0xFF4FC3F7), 1.5));
        painter.setBrush(QColor::fromRgba(0x334FC3F7));
        painter.drawRect(*box);
    }
}

// The ground and its grid are the same in every frame until the view pans or zooms: drawn once
// into a picture of the widget's size, a frame of a drag copies them (the grid's long thin lines
// are the dearest fills of a frame).
void BoardSurface::paintGrid(QPainter &painter, const QRectF &visible)
{
    const double dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // Whatever drawGrid depends on has to be compared here, or an outdated ground stays on screen.
    // The first paint finds a null image, whose size differs from the widget's, and so fills it.
    if (m_ground.size() != pixels || m_groundScale != scale() || m_groundOffset != offset() || m_ground.devicePixelRatio() != dpr) {
        // A new QImage holds undefined pixels until drawGrid's opening fill covers them.
        m_ground = QImage(pixels, QImage::Format_RGB32);
        m_ground.setDevicePixelRatio(dpr);
        m_groundScale = scale();
        m_groundOffset = offset();
        QPainter into(&m_ground);
        into.setRenderHints(painter.renderHints());
        into.setTransform(transform());
        // The whole visible canvas is drawn, not the rectangle passed in, since later frames copy
        // this picture for whatever part they need.
        drawGrid(into, visibleCanvasRect());
    }
    painter.save();
    // The picture already contains the pan and zoom, so it is copied in widget coordinates; under
    // the view's transform they would be applied twice.
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), m_ground);
    painter.restore();
    Q_UNUSED(visible);
}

void BoardSurface::drawGrid(QPainter &painter, const QRectF &visible) const
{
    // The fill comes before the early return, so the ground is painted even when the grid is too
    // dense or the view lies wholly beside the board.
    painter.fillRect(visible, QColor::fromRgba(0xFF141838));
    QColor line(255, 255, 255, 13);
    painter.setPen(QPen(line, 1));
    const QRectF surface(0, 0, kBoardSurfaceSide, kBoardSurfaceSide);
    const QRectF area = visible.intersected(surface);
    if (area.isEmpty() || scale() < 0.25)
        return;   // lines closer than a dozen pixels would only grey the view
    // Lines start at a multiple of the step counted from the board's origin, not from the view's
    // edge, so they stay put on the board during a pan. If the step were 50, an area beginning at
    // 120 would get its first line at ceil(2.4) * 50 = 150.
    for (double x = std::ceil(area.left() / kBoardGrid) * kBoardGrid; x < area.right(); x += kBoardGrid)
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double y = std::ceil(area.top() / kBoardGrid) * kBoardGrid; y < area.bottom(); y += kBoardGrid)
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

void BoardSurface::paintCachedGroup(QPainter &painter, const CanvasElement &group)
{
    const bool editing = m_canvas.selectedId() == group.id && m_canvas.groupTitleField()->isVisible();
    const QColor c = group.color ? QColor::fromRgba(*group.color) : m_canvas.primary();
    // The look lists what paintGroup reads from the group and the canvas: title, colour,
    // selection, open title field and search match. A new input to paintGroup belongs here too, or
    // the kept picture goes on showing the old state.
    const QString look = u"group|"_s + group.content + u'|' + QString::number(c.rgba(), 16) + u'|'
                         + QLatin1Char(m_canvas.isSelected(group.id) ? 's' : '-') + QLatin1Char(editing ? 'e' : '-')
                         + QLatin1Char(boardElementMatches(group, m_canvas.searchQuery()) ? 'm' : '-');
    // The border is at most 2 wide and centred on the edge, so 1 unit falls outside the rectangle;
    // the margin of 2 keeps it and its smoothed rim inside the picture.
    m_sprites.paint(painter, elementRect(group).adjusted(-2, -2, 2, 2), look, [&](QPainter &into) { paintGroup(into, group); });
}

// A text note is the common card and the dearest to draw (its Markdown layout): it is copied from
// its picture while its text, size and marks stay the same. Other cards are drawn each time.
void BoardSurface::paintCachedCard(QPainter &painter, const CanvasElement &card)
{
    // These cards depend on things the look below does not record: an open note leaves out its
    // text, and a link card shows a picture that may finish loading while the text stays the same.
    if (card.type != ElementType::text || m_canvas.editingNoteId() == card.id || boardProperty(card, "link_url")) {
        paintCard(painter, card);
        return;
    }
    const QRectF outline = m_canvas.cardOutline(card);
    const double inset = ResearchBoardCanvas::kCardBorder + ResearchBoardCanvas::kCardMargin;
    const QSizeF text = m_canvas.noteDocument(card).size();
    // The shadow below, the selected card's growth about its centre and a text taller than the card.
    const QRectF ink = outline.united(QRectF(outline.left() + inset, outline.top() + inset, text.width(), text.height()))
                           .adjusted(-outline.width() * 0.03 - 3, -outline.height() * 0.03 - 2, outline.width() * 0.03 + 3,
                                     outline.height() * 0.03 + 8);
    // Width and height enter as whole 64ths, so 180.5 becomes 11552 and tiny rounding differences
    // do not force a new picture. The position is left out on purpose of reuse: a note looks the
    // same wherever it is dragged.
    const QString look = u"note|"_s + card.content + u'|' + QString::number(qRound64(outline.width() * 64)) + u'x' + QString::number(qRound64(outline.height() * 64))
                         + u'|' + QString::number(m_canvas.primary().rgba(), 16) + u'|'
                         + QLatin1Char(m_canvas.isSelected(card.id) ? 's' : '-')
                         + QLatin1Char(m_canvas.connectingFromId() == card.id ? 'c' : '-')
                         + QLatin1Char(boardElementMatches(card, m_canvas.searchQuery()) ? 'm' : '-');
    m_sprites.paint(painter, ink, look, [&](QPainter &into) { paintCard(into, card); });
}

void BoardSurface::paintGroup(QPainter &painter, const CanvasElement &group) const
{
    const QColor c = group.color ? QColor::fromRgba(*group.color) : m_canvas.primary();
    const bool selected = m_canvas.isSelected(group.id);
    painter.save();
    // Elements that do not match the search are faded, not hidden, so the board keeps its
    // arrangement.
    painter.setOpacity(boardElementMatches(group, m_canvas.searchQuery()) ? 1.0 : 0.25);
    QColor fill = c;
    fill.setAlphaF(0.1);
    QColor border = c;
    if (!selected)
        border.setAlphaF(0.2);
    painter.setBrush(fill);
    painter.setPen(QPen(border, selected ? 2 : 1));
    painter.drawRoundedRect(elementRect(group), 16, 16);
    // While the canvas's title field is open on this group the painted title is left out, or the
    // text would show twice. paintCachedGroup puts the same test into its key, so the two
    // conditions must stay alike.
    const bool editing = m_canvas.selectedId() == group.id && m_canvas.groupTitleField()->isVisible();
    if (!editing) {
        QColor ink = c;
        ink.setAlphaF(0.8);
        QFont font = pixelFont(12, true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(group.x + 8, group.y + 8, group.width - 16, 24), Qt::AlignCenter, group.content);
    }
    painter.restore();
}

void BoardSurface::paintShape(QPainter &painter, const CanvasElement &shape) const
{
    const QColor c = shape.color ? QColor::fromRgba(*shape.color) : m_canvas.primary();
    // A shape without the property is a rectangle, and so is one with an unknown value, because
    // the last branch below catches both.
    const QString kind = boardProperty(shape, "shape").value_or(QStringLiteral("rectangle"));
    painter.save();
    painter.setOpacity(m_canvas.isSelected(shape.id) ? 1.0 : 0.9);
    painter.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (kind == u"ellipse") {
        painter.drawEllipse(elementRect(shape));
    } else if (kind == u"line" || kind == u"arrow") {
        // Lines and arrows are horizontal and ignore the height. With x 100 and width 80 the tip
        // is at 180, and the two strokes of the head run back to 170, 6 above and 6 below the
        // line.
        const QPointF end(shape.x + shape.width, shape.y + 12);
        painter.drawLine(QPointF(shape.x, shape.y + 12), end);
        if (kind == u"arrow") {
            painter.drawLine(end, end + QPointF(-10, -6));
            painter.drawLine(end, end + QPointF(-10, 6));
        }
    } else {
        painter.drawRoundedRect(elementRect(shape), 6, 6);
    }
    painter.restore();
}

void BoardSurface::paintConnections(QPainter &painter) const
{
    QColor line = m_canvas.primary();
    line.setAlphaF(0.4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(line, 2));
    // Ends are looked up by id at each paint, so a curve follows its elements without being
    // stored. A connection with an end that no longer resolves is skipped. Curves run from centre
    // to centre, and the cards painted afterwards cover the parts beneath them.
    for (const CanvasConnection &c : m_canvas.content().connections) {
        const CanvasElement *from = m_canvas.element(c.fromId);
        const CanvasElement *to = m_canvas.element(c.toId);
        if (from && to)
            painter.drawPath(boardCurve(elementRect(*from).center(), elementRect(*to).center()));
    }
    const std::optional<QString> &source = m_canvas.connectingFromId();
    const CanvasElement *from = source ? m_canvas.element(*source) : nullptr;
    // The loose end needs a pointer position, which mouseMoveEvent supplies; until the first move
    // after connecting starts, there may be nothing to draw.
    if (from && m_canvas.hoverPosition()) {
        QColor drawn = QColor::fromRgba(kConnectBlue);
        drawn.setAlphaF(0.5);
        painter.setPen(QPen(drawn, 2));
        painter.drawPath(boardCurve(elementRect(*from).center(), *m_canvas.hoverPosition()));
    }
}

void BoardSurface::paintCard(QPainter &painter, const CanvasElement &card) const
{
    ResearchBoardCanvas &canvas = m_canvas;
    const QRectF outline = canvas.cardOutline(card);
    const bool selected = canvas.isSelected(card.id);
    const bool source = canvas.connectingFromId() == card.id;
    painter.save();
    if (!boardElementMatches(card, canvas.searchQuery()))
        painter.setOpacity(0.25);
    if (selected) {   // drawn larger about its centre; its layout stays
        // The last call applies first: the centre moves to the origin, the card is scaled and then
        // moved back. A card 200 wide appears 210 wide, while the code below goes on using the
        // unscaled outline.
        painter.translate(outline.center());
        painter.scale(1.05, 1.05);
        painter.translate(-outline.center());
    }
    // Shadow, then a translucent fill in place of a blur of the board behind the card.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 51));
    painter.drawRoundedRect(outline.translated(0, 4).adjusted(-2, -1, 2, 3), 9, 9);
    painter.setBrush(QColor(0x1F, 0x23, 0x45, 235));
    painter.drawRoundedRect(outline, 8, 8);
    painter.setBrush(QColor(255, 255, 255, 26));
    painter.drawRoundedRect(outline, 8, 8);
    // Being the source of a connection outranks being selected, so the blue border shows when both
    // hold.
    const QColor borderColor = source ? QColor::fromRgba(kConnectBlue) : selected ? canvas.primary() : QColor(255, 255, 255, 26);
    const double borderWidth = source || selected ? 2 : 1;
    painter.setPen(QPen(borderColor, borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so insetting by half its width keeps it within the outline:
    // 1 unit for a border of 2.
    painter.drawRoundedRect(outline.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 8, 8);

    const double border = ResearchBoardCanvas::kCardBorder;
    const double margin = ResearchBoardCanvas::kCardMargin;
    // From here y is a cursor that moves down as parts are drawn, and each part must advance it by
    // its own height. mouseReleaseEvent rebuilds the start of the body from the same border,
    // picture strip and margin.
    double y = outline.top() + border;
    const double left = outline.left() + border;
    const double width = outline.width() - 2 * border;
    const double inner = width - 2 * margin;
    const std::optional<QString> linkUrl = boardProperty(card, "link_url");
    if (linkUrl) {
        if (const std::optional<QString> image = boardProperty(card, "link_image")) {
            const BoardPicture *shown = canvas.picture(*image);
            if (shown && shown->state == BoardPicture::State::loaded) {
                const QRectF box(left, y, width, 80);
                painter.save();
                QPainterPath clip;
                clip.addRoundedRect(box, 8, 8);
                painter.setClipPath(clip);
                // The picture covers the strip and the clip cuts the overflow. A 400 by 200
                // picture in a strip of 200 by 80 is scaled to 200 by 100 and loses 10 at the top
                // and at the bottom.
                const QSizeF fill = QSizeF(shown->image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
                painter.drawImage(QRectF(box.center() - QPointF(fill.width() / 2, fill.height() / 2), fill), shown->image);
                painter.restore();
            }
            // The strip is reserved whether or not the picture has loaded, so the text below does
            // not jump when it arrives and the hit areas stay right.
            y += 80;
        }
    }
    y += margin;
    const double x = left + margin;
    switch (card.type) {
    case ElementType::text: {
        const bool editing = canvas.editingNoteId() == card.id;
        QTextDocument &document = canvas.noteDocument(card);
        // The open editor shows the text itself, so drawing it here as well would double it. The
        // document is still fetched, because its height moves y for the link section.
        if (!editing) {
            painter.save();
            painter.translate(x, y);
            QAbstractTextDocumentLayout::PaintContext context;
            const bool empty = card.content.trimmed().isEmpty();
            // Drawing through the layout with a palette colours the text that has no colour of its
            // own, without touching the document's formats.
            context.palette.setColor(QPalette::Text, empty ? QColor(255, 255, 255, 110) : QColor(255, 255, 255, 220));
            context.palette.setColor(QPalette::Link, QColor::fromRgba(0xFF81D4FA));
            document.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        y += document.size().height();
        break;
    }
    case ElementType::image:
        if (const std::optional<QString> url = boardProperty(card, "image_url")) {
            const BoardPicture *shown = canvas.picture(*url);
            if (shown && shown->state == BoardPicture::State::loaded && !shown->image.isNull()) {
                // The height follows from the card's inner width: 180 with a 600 by 400 picture
                // gives 120. The product starts with a double, so no fraction is lost, and max
                // keeps the divisor above zero.
                const double h = inner * shown->image.height() / std::max(1, shown->image.width());
                painter.save();
                QPainterPath clip;
                clip.addRoundedRect(QRectF(x, y, inner, h), 6, 6);
                painter.setClipPath(clip);
                painter.drawImage(QRectF(x, y, inner, h), shown->image);
                painter.restore();
                y += h;
            } else if (shown && shown->state == BoardPicture::State::loading) {
                painter.setPen(QColor(255, 255, 255, 120));
                painter.setFont(pixelFont(11));
                painter.drawText(QRectF(x, y, inner, 48), Qt::AlignCenter, QObject::tr("Loading picture..."));
                y += 48;
            } else {
                // This branch takes every other state, including no picture entry and a loaded but
                // null image. The icon has 24 above and 24 below it, which makes the 96 added to
                // y.
                common::Icon(QStringLiteral("broken_image"), QColor(255, 255, 255, 150), 48).paint(painter, QRectF(x + inner / 2 - 24, y + 24, 48, 48));
                y += 96;
            }
        } else if (boardFlag(card, "placeholder")) {
            // The height of 150 is also the clickable area that mouseReleaseEvent tests before
            // filling the placeholder.
            const QRectF box(x, y, inner, 150);
            painter.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 6, 6);
            common::Icon(QStringLiteral("add_photo_alternate"), QColor(255, 255, 255, 110), 32).paint(painter, QRectF(box.center().x() - 16, box.center().y() - 28, 32, 32));
            painter.setFont(pixelFont(11));
            painter.drawText(QRectF(box.left(), box.center().y() + 8, box.width(), 18), Qt::AlignCenter, QObject::tr("Add reference image"));
            y += 150;
        }
        break;
    case ElementType::entityLink: {
        const std::optional<WorkspaceTabKind> kind = tabKindForEntityKind(boardProperty(card, "entityKind").value_or(QString()));
        common::Icon(tileIcon(kind), Qt::white, 16).paint(painter, QRectF(x, y + 2, 16, 16));
        painter.setPen(Qt::white);
        painter.setFont(pixelFont(14, false, QFont::Medium));
        const QString title = boardProperty(card, "entityTitle").value_or(QObject::tr("Untitled"));
        // The title gives up 24 for the leading icon and its gap, 12 for the trailing icon and 6
        // between them, so an inner width of 200 leaves 158. The font has to be set first, since
        // the eliding measures with the painter's current font.
        const QRectF titleBox(x + 24, y, inner - 24 - 6 - 12, 20);
        painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft, painter.fontMetrics().elidedText(title, Qt::ElideRight, int(titleBox.width())));
        common::Icon(QStringLiteral("open_in_new"), QColor(255, 255, 255, 120), 12).paint(painter, QRectF(x + inner - 12, y + 4, 12, 12));
        y += 20;
        break;
    }
    default:
        break;
    }
    if (linkUrl) {
        y += 8;
        const QString title = boardProperty(card, "link_title").value_or(QObject::tr("No Title"));
        painter.setPen(Qt::white);
        painter.setFont(pixelFont(12, true));
        const QFontMetricsF titleMetrics(painter.font());
        // The title is measured in a box too tall to limit it, then cut to two lines. With a line
        // spacing of 15, a title wrapping to five lines measures about 75 and gets 30; drawText
        // clips the rest to its rectangle. The description below does the same with four lines.
        const double titleHeight = std::min(titleMetrics.boundingRect(QRectF(0, 0, inner, 100000), Qt::TextWordWrap, title).height(),
                                            titleMetrics.lineSpacing() * 2);
        painter.drawText(QRectF(x, y, inner, titleHeight), Qt::TextWordWrap, title);
        y += titleHeight + 4;
        painter.setPen(QColor(255, 255, 255, 153));
        painter.setFont(pixelFont(10));
        const QString description = boardProperty(card, "link_description").value_or(QString());
        const QFontMetricsF metrics(painter.font());
        const double descriptionHeight = std::min(metrics.boundingRect(QRectF(0, 0, inner, 100000), Qt::TextWordWrap, description).height(),
                                                  metrics.lineSpacing() * 4);
        painter.drawText(QRectF(x, y, inner, descriptionHeight), Qt::TextWordWrap, description);
    }
    painter.restore();
}

void BoardSurface::paintToolbar(QPainter &painter) const
{
    const QRectF bar = m_canvas.toolbarRect();
    if (bar.isEmpty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRoundedRect(bar.translated(0, 2), 12, 12);
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(bar, 12, 12);
    // Reading selectedId without a test relies on the canvas giving a non-empty bar just while an
    // element is selected, and the buttons below use the element on the same terms.
    const CanvasElement *e = m_canvas.element(*m_canvas.selectedId());
    for (const BoardToolbarButton button : m_canvas.toolbarButtons()) {
        // Taking 8 off each side of a button 36 wide would leave the 20 that the icons are given;
        // the palette loses 2 more per side and comes to 16.
        const QRectF box = m_canvas.toolbarButtonRect(button).adjusted(8, 8, -8, -8);
        switch (button) {
        case BoardToolbarButton::color: {
            // An element without a colour shows the first of the group colours, so that list must
            // not be empty.
            const QColor c = e->color ? QColor::fromRgba(*e->color) : m_canvas.groupColors().front();
            common::Icon(QStringLiteral("palette"), c, 16).paint(painter, box.adjusted(2, 2, -2, -2));
            break;
        }
        case BoardToolbarButton::connect:
            common::Icon(QStringLiteral("link"), Qt::white, 20).paint(painter, box);
            break;
        case BoardToolbarButton::group:
            common::Icon(e->groupId ? QStringLiteral("group_remove") : QStringLiteral("group_add"), Qt::white, 20).paint(painter, box);
            break;
        case BoardToolbarButton::remove:
            common::Icon(QStringLiteral("delete"), QColor::fromRgba(kBoardDanger), 20).paint(painter, box);
            break;
        }
    }
    painter.restore();
}

// --- input -----------------------------------------------------------------------------------

bool BoardSurface::pressStartsPan(const QMouseEvent &event) const
{
    // Either source is enough: the canvas's flag or the modifiers that came with the press. The
    // test comes first, so Shift also keeps the middle button from panning.
    if (m_canvas.shiftHeld() || event.modifiers().testFlag(Qt::ShiftModifier))
        return false;   // a Shift-drag draws a marquee
    if (event.button() == Qt::MiddleButton)
        return true;
    // A left press pans only over bare board. On an element it may become a drag, and on the bar
    // it belongs to the buttons.
    return event.button() == Qt::LeftButton && !m_canvas.elementAt(toCanvas(event.position()))
           && !m_canvas.toolbarRect().contains(toCanvas(event.position()));
}

void BoardSurface::mousePressEvent(QMouseEvent *event)
{
    // A press on the open note around its field (the strip of its format buttons, its margin)
    // comes on to the surface; the second press of a double-click that opened the note lands there
    // too. The keys stay in the field, or the words typed next would go nowhere.
    if (const MarkdownNoteBody *body = m_canvas.noteEditor();
        body && body->isVisible() && body->isEditing() && body->geometry().contains(event->position().toPoint())) {
        body->editor()->setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // Taking the focus draws the keys away from whatever field had them, and keyPressEvent needs
    // it here before Delete acts on the selection.
    setFocus();
    const QPointF p = toCanvas(event->position());
    if (event->button() != Qt::LeftButton) {
        PanZoomLayer::mousePressEvent(event);
        return;
    }
    const bool shift = m_canvas.shiftHeld() || event->modifiers().testFlag(Qt::ShiftModifier);
    if (shift) {
        // The element under the pointer is kept although a marquee starts, because a marquee that
        // stays too small is treated on release as a Shift-click on it.
        m_press = Press{event->position(), p, m_canvas.elementAt(p), false, true};
        m_canvas.startMarquee(p);
        return;
    }
    // The bar is painted above the cards, so it is tested before them; otherwise a press on a
    // button could pick up a card underneath.
    for (const BoardToolbarButton button : m_canvas.toolbarButtons())
        if (m_canvas.toolbarButtonRect(button).contains(p)) {
            m_canvas.pressToolbarButton(button, event->globalPosition().toPoint());
            return;
        }
    // A press on the bar between its buttons is swallowed, so it neither reaches the card below
    // nor clears the selection.
    if (m_canvas.toolbarRect().contains(p))
        return;
    const std::optional<QString> hit = m_canvas.elementAt(p);
    if (!hit) {
        // With no remembered press, the following moves go to the base class, which can then pan.
        // The tap on the empty board takes effect now, at the press, not at the release.
        m_press.reset();
        m_canvas.tapEmptyCanvas();
        PanZoomLayer::mousePressEvent(event);
        return;
    }
    // Nothing happens to the element yet: the next moves may make this a drag, and otherwise the
    // release makes it a tap.
    m_press = Press{event->position(), p, hit, false, false};
}

void BoardSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = toCanvas(event->position());
    if (m_canvas.connectingFromId() && event->buttons() == Qt::NoButton)
        m_canvas.setHoverPosition(p);
    if (!m_press || !m_press->elementId || m_press->marquee) {
        if (m_press && m_press->marquee)
            m_canvas.moveMarquee(p);
        PanZoomLayer::mouseMoveEvent(event);
        return;
    }
    if (!m_press->dragging) {
        // The distance is the sum of both axes, so 2 across and 1 down reaches the threshold.
        // lastBoardPoint stays at the press meanwhile, so the first step of the drag includes the
        // distance held back and the element does not trail the pointer.
        if ((event->position() - m_press->widgetPoint).manhattanLength() < kDragThreshold)
            return;
        m_press->dragging = true;
        // Called once per drag, ahead of the first position update; the release closes it with
        // endElementDrag.
        m_canvas.startElementDrag(*m_press->elementId);
    }
    // The step is the difference of two canvas points, so the element keeps up with the pointer at
    // any zoom: at half scale, 10 widget pixels move it 20 units.
    m_canvas.updateElementPosition(*m_press->elementId, p - m_press->lastBoardPoint);
    m_press->lastBoardPoint = p;
}

void BoardSurface::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared before the canvas is called, so events handled during those calls do
    // not find an old one.
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (!press || event->button() != Qt::LeftButton) {
        PanZoomLayer::mouseReleaseEvent(event);
        return;
    }
    if (press->marquee) {
        // The release can lie beyond the last move received, so the marquee is stretched to it
        // before it is finished.
        m_canvas.moveMarquee(toCanvas(event->position()));
        if (m_canvas.finishMarquee())
            return;
        if (press->elementId)   // too small: a Shift-click
            m_canvas.tapElement(*press->elementId, true);
        else
            m_canvas.tapEmptyCanvas();
        return;
    }
    if (!press->elementId) {
        PanZoomLayer::mouseReleaseEvent(event);
        return;
    }
    if (press->dragging) {
        m_canvas.endElementDrag();
        return;
    }
    // A tap: the controls inside an element act first.
    const CanvasElement *e = m_canvas.element(*press->elementId);
    // The element is looked up afresh because it may have gone from the board between the press
    // and the release.
    if (!e)
        return;
    // The id is copied because the calls below can change the board, after which the element
    // pointer might no longer hold.
    const QString id = e->id;
    // While a connection is being drawn, a tap anywhere on a card goes straight to tapElement, so
    // a note can be picked as the target without opening.
    if (!m_canvas.connectingFromId()) {
        const QRectF outline = m_canvas.cardOutline(*e);
        const double top = outline.top() + ResearchBoardCanvas::kCardBorder
                           + (boardProperty(*e, "link_url") && boardProperty(*e, "link_image") ? 80 : 0) + ResearchBoardCanvas::kCardMargin;
        // The floor of 20 keeps a low card clickable: with its top at 100 and the outline's bottom
        // at 125, the plain height would be just 13. As no drag took place, lastBoardPoint is
        // still the point of the press.
        const QRectF body(outline.left() + 13, top, outline.width() - 26, std::max(20.0, outline.bottom() - top - 12));
        if (e->type == ElementType::text && body.contains(press->lastBoardPoint) && m_canvas.editingNoteId() != id) {
            m_canvas.startEditingNote(id);
            return;
        }
        // A link whose kind has no tab falls through to the plain tap, so the card can still be
        // selected.
        if (e->type == ElementType::entityLink && body.contains(press->lastBoardPoint)
            && tabKindForEntityKind(boardProperty(*e, "entityKind").value_or(QString()))) {
            m_canvas.openLinkedEntity(id);
            return;
        }
        if (e->type == ElementType::image && !boardProperty(*e, "image_url") && boardFlag(*e, "placeholder")
            && QRectF(body.left(), body.top(), body.width(), 150).contains(press->lastBoardPoint)) {
            m_canvas.fillPlaceholder(id);
            return;
        }
    }
    // A press with Shift down became a marquee above, so Shift counts here when it went down
    // between the press and the release.
    m_canvas.tapElement(id, event->modifiers().testFlag(Qt::ShiftModifier));
}

void BoardSurface::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu needs both points: the global one to open at, and the canvas one for the place on
    // the board that was clicked.
    m_canvas.showCanvasContextMenu(event->globalPos(), toCanvas(event->pos()));
}

void BoardSurface::keyPressEvent(QKeyEvent *event)
{
    const bool command = event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Escape) {
        m_canvas.clearSelectionKeepEditing();
        return;
    }
    // Equal is accepted beside Plus because on many keyboards plus is the shifted equal key. The
    // factors 1.25 and 0.8 multiply to 1, so one step in and one step out cancel.
    if (command && (event->key() == Qt::Key_Equal || event->key() == Qt::Key_Plus)) {
        m_canvas.zoomBy(1.25);
        return;
    }
    if (command && event->key() == Qt::Key_Minus) {
        m_canvas.zoomBy(0.8);
        return;
    }
    if (command && event->key() == Qt::Key_0) {
        m_canvas.fitToView();
        return;
    }
    // Only while the surface itself has the keys: a key that a note's or a title's field passed on
    // (Backspace at the start of the text) must never delete the element being typed in.
    const QWidget *focus = QApplication::focusWidget();
    // With nothing selected the key is passed on to the base class instead of being swallowed.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && (!focus || focus == this)
        && (m_canvas.selectedId() || !m_canvas.selectedIds().empty())) {
        m_canvas.confirmAndDeleteSelection();
        return;
    }
    PanZoomLayer::keyPressEvent(event);
}

void BoardSurface::focusOutEvent(QFocusEvent *event)
{
    // pressStartsPan refuses to pan while this flag is set, so one left behind would keep turning
    // left drags into marquees.
    if (m_canvas.m_shiftHeld) {   // released elsewhere: panning comes back
        m_canvas.m_shiftHeld = false;
        update();
    }
    PanZoomLayer::focusOutEvent(event);
}

bool BoardSurface::event(QEvent *event)
{
    // Buttons and cards are painted, not widgets with tips of their own, so the tip is chosen from
    // the position. The bar is tested first, as in mousePressEvent.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPointF p = toCanvas(help->pos());
        for (const BoardToolbarButton button : m_canvas.toolbarButtons())
            if (m_canvas.toolbarButtonRect(button).contains(p)) {
                QToolTip::showText(help->globalPos(), m_canvas.toolbarTip(button), this);
                return true;
            }
        if (const std::optional<QString> hit = m_canvas.elementAt(p)) {
            const CanvasElement *e = m_canvas.element(*hit);
            if (e && e->type == ElementType::entityLink) {
                const QString kind = boardProperty(*e, "entityKind").value_or(QString());
                const QString title = boardProperty(*e, "entityTitle").value_or(QObject::tr("Untitled"));
                QToolTip::showText(help->globalPos(), title + u'\n'
                                   + (tabKindForEntityKind(kind) ? QStringLiteral("(%1)  \u2022  click to open").arg(kind)
                                                                : QObject::tr("Linked entity unavailable")), this);
                return true;
            }
        }
        // Over anything without a tip the old one is taken down, or it would linger after the
        // pointer had left its button or card.
        QToolTip::hideText();
        return true;
    }
    return PanZoomLayer::event(event);
}

} // namespace brevadine::app

#include "moc_board_surface.cpp"
