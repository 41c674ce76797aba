// app/plot/canvas_nodes.cpp
#include "app/plot/canvas_nodes.h"

#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "app/plot/plot_structure.h"
#include "common/icons/icon.h"

#include <QPainter>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <tuple>

namespace brevadine::app {
namespace {

using G = CanvasGeometry;
// Draws the plot canvas: chapter cards, scene cards, and the grid and edges that go with them. The
// card classes define button rectangles in card-local coordinates and use the same ones for
// painting and for buttonAt, so what is drawn is what is hit; paint shifts them by the card's
// top-left corner. paintPlain draws a card as a few flat rectangles without text. CanvasPainter
// collects edges as axis-parallel segments, cut to the visible area, and draws them in batches.
// Nothing is stored between calls: looks, places and colors come in as arguments.
constexpr QRgb kCanvasNodesDanger = 0xFF8A4A4A;
constexpr double kDot = 14;
// Height of the connector dots below a chapter's top. CanvasPainter::paint ends the chain's edges
// at the same height with its own 90, so the two must change together.
constexpr double kChainY = 90;

QColor canvasNodesFaded(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QColor white(double opacity) { return canvasNodesFaded(Qt::white, opacity); }

QFont canvasNodesPixelFont(int pixels, QFont::Weight weight = QFont::Normal, double spacing = 0)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// Up to `maxLines` lines of the width, the last cut with an ellipsis; the height drawn.
double drawWrapped(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color, int maxLines)
{
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= box.width()) {
        painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), text);
        return metrics.height();
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    double y = box.top();
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before textLength is read: setting it is what breaks the line.
        line.setLineWidth(box.width());
        QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
        // On the last allowed line with text left over, everything from its start is elided, not
        // just the part that fitted; otherwise the cut would show no ellipsis. simplified() turns
        // line breaks in the rest into spaces, since it is drawn as one line.
        if (n + 1 == maxLines && line.textStart() + line.textLength() < text.size())
            shown = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, box.width());
        painter.drawText(QPointF(box.left(), y + metrics.ascent()), shown);
        y += metrics.height();
    }
    layout.endLayout();
    return y - box.top();
}

// A small accent chip with one line; answers its width.
double drawChip(QPainter &painter, QPointF at, const QString &text, const QColor &accent, double maxWidth)
{
    const QFont font = canvasNodesPixelFont(10, QFont::Bold, 0.6);
    const QFontMetricsF metrics(font);
    // The text gets 6 on each side. A maxWidth that is small or even negative, when the neighbours
    // leave no room, ends in the return of 0 with nothing drawn.
    const double w = std::min(metrics.horizontalAdvance(text) + 12, maxWidth);
    if (w < 16)
        return 0;
    const QRectF box(at, QSizeF(w, 18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(canvasNodesFaded(accent, 0.2));
    painter.drawRoundedRect(box, 4, 4);
    painter.setFont(font);
    painter.setPen(accent.lighter(140));
    painter.drawText(box.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(text, Qt::ElideRight, w - 12));
    return w;
}

// Paints twice: the fills passed in are almost transparent, so the opaque base under them keeps
// whatever lies beneath from showing through the card.
void drawCardBox(QPainter &painter, const QRectF &box, const QColor &fill, const QPen &border)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1C, 0x20, 0x4A));   // what the blur would show of the dark surface
    painter.drawRoundedRect(box, 12, 12);
    painter.setBrush(fill);
    painter.setPen(border);
    painter.drawRoundedRect(box, 12, 12);
}

// Left to right as shown. buttonRect places a button by its index here and counts back from 4, so
// a fifth entry needs that number changed too.
constexpr std::array kChapterButtons{CanvasChapterNode::Button::addScene, CanvasChapterNode::Button::rename,
                                     CanvasChapterNode::Button::actLabel, CanvasChapterNode::Button::remove};

const char *iconOf(CanvasChapterNode::Button button)
{
    switch (button) {
    case CanvasChapterNode::Button::addScene: return "add";
    case CanvasChapterNode::Button::rename: return "edit";
    case CanvasChapterNode::Button::actLabel: return "label";
    case CanvasChapterNode::Button::remove: return "delete_outline";
    default: return "add";
    }
}

// Segments along one axis that lie on the same line and overlap become one: the edges from a
// chapter to its stacked scenes share their vertical run, and each pixel is blended once.
QVector<QLineF> merged(QVector<QLineF> lines)
{
    const auto vertical = [](const QLineF &line) { return line.x1() == line.x2(); };
    // Orders by axis, then by the line the segment lies on, then by its start. Segments that can
    // join become neighbours, so comparing with the last result is enough.
    const auto key = [&](const QLineF &line) {
        return vertical(line) ? std::tuple(0, line.x1(), std::min(line.y1(), line.y2())) : std::tuple(1, line.y1(), std::min(line.x1(), line.x2()));
    };
    std::ranges::sort(lines, {}, key);
    QVector<QLineF> out;
    for (const QLineF &line : lines) {
        const auto [axis, across, start] = key(line);
        const double end = axis == 0 ? std::max(line.y1(), line.y2()) : std::max(line.x1(), line.x2());
        if (!out.isEmpty()) {
            QLineF &last = out.back();
            const auto [lastAxis, lastAcross, lastStart] = key(last);
            const double lastEnd = lastAxis == 0 ? last.y2() : last.x2();
            // Touching ends count as overlap. At x = 100, runs from 180 to 240 and from 180 to 400
            // become one from 180 to 400; a run that starts at 420 stays separate.
            if (lastAxis == axis && lastAcross == across && start <= lastEnd) {
                if (end > lastEnd)
                    axis == 0 ? last.setP2(QPointF(across, end)) : last.setP2(QPointF(end, across));
                continue;
            }
        }
        out << (axis == 0 ? QLineF(across, start, across, end) : QLineF(start, across, end, across));
    }
    return out;
}

} // namespace

// The origin is the card's top-left corner. The four buttons are right-aligned and 26 apart: the
// first starts 120 left of the card's right edge, the last 42. The addChapter area is a 20 by 20
// square centred on the right edge at height 90, so half of it lies outside the card. A button
// without a place gets an empty rectangle, which contains no point.
QRectF CanvasChapterNode::buttonRect(Button button)
{
    if (button == Button::addChapter)
        return QRectF(G::kChapterWidth - kDot / 2 - 3, kChainY - kDot / 2 - 3, kDot + 6, kDot + 6);   // a little larger than the dot
    const auto at = std::ranges::find(kChapterButtons, button);
    if (at == kChapterButtons.end())
        return {};
    const auto index = double(at - kChapterButtons.begin());
    return QRectF(G::kChapterWidth - 16 - 26 * (4 - index), 12, 24, 24);
}

// A hit on the connector can lie up to 10 beyond the card's right edge, so testing the card's
// bounds before calling this would lose it.
CanvasChapterNode::Button CanvasChapterNode::buttonAt(QPointF local)
{
    if (buttonRect(Button::addChapter).contains(local))
        return Button::addChapter;
    for (const Button button : kChapterButtons)
        if (buttonRect(button).contains(local))
            return button;
    return Button::none;
}

QString CanvasChapterNode::sceneCount(const protocol::PlotChapter &chapter)
{
    const qsizetype n = chapter.scenes ? chapter.scenes->size() : 0;
    return QString::number(n) + QObject::tr(" SCENE") + (n == 1 ? QString() : QStringLiteral("S"));
}

void CanvasChapterNode::paint(QPainter &painter, const protocol::PlotChapter &chapter, QPointF at, const Look &look)
{
    const QRectF box(at, QSizeF(G::kChapterWidth, G::kChapterHeight));
    drawCardBox(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), white(look.hovered ? 0.09 : 0.06), QPen(white(look.hovered ? 0.22 : 0.14), 1));
    {
        const QFont number = canvasNodesPixelFont(13, QFont::Black);
        const QString numberText = u'#' + QString::number(chapter.chapterNumber);
        painter.setFont(number);
        painter.setPen(look.accent.lighter(130));
        painter.drawText(QRectF(at.x() + 16, at.y() + 12, 60, 24), Qt::AlignVCenter | Qt::AlignLeft, numberText);
        const double numberWidth = QFontMetricsF(number).horizontalAdvance(numberText);
        // The chip may take the space from 8 after the number to 8 before the first button. With a
        // number 20 wide it starts at 44 and ends no later than 128 before the card's right edge.
        if (!look.bookLabel.isEmpty())
            drawChip(painter, QPointF(at.x() + 16 + numberWidth + 8, at.y() + 15), look.bookLabel, look.accent,
                     buttonRect(Button::addScene).left() - 16 - numberWidth - 8 - 8);
        for (const Button button : kChapterButtons)
            common::Icon(iconOf(button), button == Button::remove ? QColor::fromRgba(kCanvasNodesDanger) : white(0.6), 16)
                .paint(painter, buttonRect(button).translated(at));
        double y = at.y() + 44;
        y += drawWrapped(painter, QRectF(at.x() + 16, y, G::kChapterWidth - 32, 60), chapter.title, displayFont(15), Qt::white, 2);
        if (chapter.actLabel && !chapter.actLabel->isEmpty())
            drawChip(painter, QPointF(at.x() + 16, y + 6), chapter.actLabel->toUpper(), look.accent, G::kChapterWidth - 32);
        painter.fillRect(QRectF(at.x() + 16, box.bottom() - 34, G::kChapterWidth - 32, 1), white(0.08));
        painter.setFont(canvasNodesPixelFont(10, QFont::Bold, 1.2));
        painter.setPen(white(0.45));
        painter.drawText(QRectF(at.x() + 16, box.bottom() - 32, G::kChapterWidth - 32, 30), Qt::AlignVCenter | Qt::AlignLeft, sceneCount(chapter));
    }
    // The connector dots sit on the edges, level with the chapter chain.
    if (!look.first) {
        painter.setPen(QPen(look.accent, 2));
        painter.setBrush(QColor(0x14, 0x18, 0x38));
        painter.drawEllipse(QPointF(at.x(), at.y() + kChainY), kDot / 2 - 1, kDot / 2 - 1);
    }
    // The same centre as the addChapter rectangle, so the dot is also the button; hovered, it
    // turns white and shows a plus.
    const QPointF out(box.right(), at.y() + kChainY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.connectorHovered ? QColor(Qt::white) : look.accent);
    painter.drawEllipse(out, kDot / 2, kDot / 2);
    if (look.connectorHovered) {
        painter.setPen(QPen(look.accent, 1.6));
        painter.drawLine(out + QPointF(-3.5, 0), out + QPointF(3.5, 0));
        painter.drawLine(out + QPointF(0, -3.5), out + QPointF(0, 3.5));
    }
}

QRectF CanvasSceneNode::buttonRect(Button button)
{
    switch (button) {
    case Button::edit: return QRectF(G::kSceneWidth - 12 - 48, 8, 22, 22);
    case Button::remove: return QRectF(G::kSceneWidth - 12 - 22, 8, 22, 22);
    default: return {};
    }
}

CanvasSceneNode::Button CanvasSceneNode::buttonAt(QPointF local)
{
    for (const Button button : {Button::edit, Button::remove})
        if (buttonRect(button).contains(local))
            return button;
    return Button::none;
}

// Sizes are fractions of the box, multiplied before dividing because these are integers: at a
// height of 18 the title bar starts at 18 * 5 / 18 = 5. The lower bounds keep the bar and the dot
// visible in tiny boxes; there the dot's 18 * 14 / 180 = 1 is raised to 2.
void CanvasChapterNode::paintPlain(QPainter &painter, const QRect &box, const QColor &accent)
{
    painter.fillRect(box, QColor(0x2A, 0x2E, 0x58));
    painter.fillRect(QRect(box.left() + box.width() / 20, box.top() + box.height() * 5 / 18, box.width() * 3 / 5, std::max(1, box.height() / 10)),
                     QColor(0x5F, 0x62, 0x82));
    const int dot = std::max(2, box.height() * 14 / 180);
    painter.fillRect(QRect(box.right() - dot / 2, box.top() + box.height() / 2 - dot / 2, dot, dot), accent);
}

// With no border to show it, selection fills the whole box with the accent.
void CanvasSceneNode::paintPlain(QPainter &painter, const QRect &box, const QColor &accent, bool selected)
{
    painter.fillRect(box, selected ? accent : QColor(0x24, 0x28, 0x50));
    painter.fillRect(QRect(box.left() + box.width() / 18, box.top() + box.height() * 44 / 140, box.width() * 11 / 20, std::max(1, box.height() / 10)),
                     QColor(0x52, 0x55, 0x78));
}

QString CanvasSceneNode::targetText(const protocol::PlotScene &scene)
{
    return scene.targetWordCount ? compactCount(*scene.targetWordCount) + QObject::tr(" WORDS") : QStringLiteral("—");
}

void CanvasSceneNode::paint(QPainter &painter, const protocol::PlotScene &scene, QPointF at, const Look &look)
{
    const QRectF box(at, QSizeF(G::kSceneWidth, G::kSceneHeight));
    // Selection outranks hover. Each box is inset by half its pen width, 1 for the pen of 2 and
    // 0.5 for the pen of 1, so the border stays inside the card.
    if (look.selected)
        drawCardBox(painter, box.adjusted(1, 1, -1, -1), canvasNodesFaded(look.accent, 0.16), QPen(look.accent, 2));
    else
        drawCardBox(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), white(look.hovered ? 0.08 : 0.05), QPen(white(look.hovered ? 0.24 : 0.12), 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(plotSceneStatusColor(scene.status, BrevadineColors{}));
    painter.drawEllipse(QRectF(at.x() + 14, at.y() + 16, 7, 7));
    const QFont caps = canvasNodesPixelFont(10, QFont::Bold, 1.0);
    const QString number = QObject::tr("SCENE ") + QString::number(scene.sceneNumber);
    painter.setFont(caps);
    painter.setPen(white(0.45));
    painter.drawText(QRectF(at.x() + 28, at.y() + 8, 90, 22), Qt::AlignVCenter | Qt::AlignLeft, number);
    if (scene.beatTag) {
        const double x = at.x() + 28 + QFontMetricsF(caps).horizontalAdvance(number) + 8;
        // x is in painter coordinates while buttonRect is card-local, so at.x() is added before
        // taking the difference. The tag may reach up to 6 before the edit button, and drawChip
        // leaves it out if that is under 16.
        drawChip(painter, QPointF(x, at.y() + 10), scene.beatTag->toUpper(), look.accent, at.x() + buttonRect(Button::edit).left() - x - 6);
    }
    common::Icon("edit", white(0.6), 15).paint(painter, buttonRect(Button::edit).translated(at));
    common::Icon("delete_outline", QColor::fromRgba(kCanvasNodesDanger), 15).paint(painter, buttonRect(Button::remove).translated(at));
    drawWrapped(painter, QRectF(at.x() + 14, at.y() + 38, G::kSceneWidth - 28, 40), scene.title, canvasNodesPixelFont(13, QFont::Bold), Qt::white, 2);
    painter.fillRect(QRectF(at.x() + 14, box.bottom() - 34, G::kSceneWidth - 28, 1), white(0.08));
    const QRectF footer(at.x() + 14, box.bottom() - 32, G::kSceneWidth - 28, 30);
    painter.setFont(canvasNodesPixelFont(10, QFont::Bold, 1.0));
    painter.setPen(white(0.45));
    const QString target = targetText(scene);
    painter.drawText(footer, Qt::AlignVCenter | Qt::AlignLeft, target);
    if (scene.povCharacter) {
        const QFont font = canvasNodesPixelFont(11);
        // Measured while the painter still has the footer font that target was drawn in, so this
        // must come before the setFont below. The 30 covers the person icon, which starts 17 left
        // of the name, and a gap to the target.
        const double room = footer.width() - QFontMetricsF(painter.font()).horizontalAdvance(target) - 30;
        const QString pov = QFontMetricsF(font).elidedText(*scene.povCharacter, Qt::ElideRight, std::max(0.0, room));
        const double w = QFontMetricsF(font).horizontalAdvance(pov);
        painter.setFont(font);
        painter.setPen(white(0.65));
        painter.drawText(QRectF(footer.right() - w, footer.top(), w + 1, footer.height()), Qt::AlignVCenter | Qt::AlignLeft, pov);
        common::Icon("person", white(0.45), 13).paint(painter, QRectF(footer.right() - w - 17, footer.center().y() - 6.5, 13, 13));
    }
}

// Adds an edge as up to three pieces: across to the middle, down or up, and across again. From
// (100, 50) to (300, 200) that is y = 50 from x 100 to 200, x = 200 from y 50 to 200, and y = 200
// from x 200 to 300. A piece wholly outside clip adds nothing.
void CanvasPainter::addOrthogonal(QVector<QLineF> &lines, QPointF a, QPointF b, const QRectF &clip)
{
    const double mx = (a.x() + b.x()) / 2;
    // Each segment runs along an axis: cut to what is seen, so that a long edge far out of view
    // costs the rasterizer nothing.
    const auto add = [&](QPointF from, QPointF to) {
        if (from.y() == to.y()) {
            if (from.y() < clip.top() || from.y() > clip.bottom())
                return;
            const double left = std::max(std::min(from.x(), to.x()), clip.left());
            const double right = std::min(std::max(from.x(), to.x()), clip.right());
            if (left <= right)
                lines << QLineF(left, from.y(), right, from.y());
        } else {
            if (from.x() < clip.left() || from.x() > clip.right())
                return;
            const double top = std::max(std::min(from.y(), to.y()), clip.top());
            const double bottom = std::min(std::max(from.y(), to.y()), clip.bottom());
            if (top <= bottom)
                lines << QLineF(from.x(), top, from.x(), bottom);
        }
    };
    add(a, QPointF(mx, a.y()));
    add(QPointF(mx, a.y()), QPointF(mx, b.y()));
    add(QPointF(mx, b.y()), b);
}

// Draws the grid, then the chain from chapter to chapter, then the edges from chapters to scenes.
// visible is in canvas units, and sceneIds[i] belongs to chapterIds[i]. An id without a place
// loses its edges: in a chain A, B, C without a place for B, neither A to B nor B to C is drawn,
// and no edge goes from A to C.
void CanvasPainter::paint(QPainter &painter, const QRectF &visible, const std::vector<QString> &chapterIds,
                          const std::vector<std::vector<QString>> &sceneIds, const CanvasPlacement &placement, const QColor &accent,
                          const QColor &gridColor)
{
    // Widths in canvas units, drawn as cosmetic pens of the scaled width: the same lines, without
    // the outline the stroker would build for each of thousands of thin segments.
    const double scale = painter.transform().m11();
    // m11 is the horizontal scale alone, which fits a painter that is zoomed evenly and not
    // rotated. At a zoom of 0.5 a width of 1.5 becomes 0.75 device pixels.
    const auto pen = [scale](const QColor &color, double width) {
        QPen made(color, width * scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        made.setCosmetic(true);
        return made;
    };
    // Every line here runs along an axis: smoothing its edges would only blur it, at a high price.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The grid, 48 apart, over the area, drawn only where it is seen.
    const QRectF area(0, 0, G::kAreaWidth, G::kAreaHeight);
    const QRectF seen = visible.intersected(area);
    if (!seen.isEmpty()) {
        painter.setPen(pen(gridColor, 1));
        QVector<QLineF> lines;
        // Starts on the first multiple of 48 inside the view, so the grid stays fixed to the
        // canvas while the view moves: a left edge at 100 gives ceil(100 / 48) * 48 = 144.
        for (double x = std::ceil(seen.left() / 48) * 48; x <= seen.right(); x += 48)
            lines << QLineF(x, seen.top(), x, seen.bottom());
        for (double y = std::ceil(seen.top() / 48) * 48; y <= seen.bottom(); y += 48)
            lines << QLineF(seen.left(), y, seen.right(), y);
        painter.drawLines(lines);
    }
    const QRectF clip = visible.adjusted(-4, -4, 4, 4);
    // normalized() handles an edge that runs left or up. A level or upright edge has a rectangle
    // without height or width, and such a rectangle intersects nothing, so it is widened by 2
    // first.
    const auto meets = [&](QPointF a, QPointF b) { return QRectF(a, b).normalized().adjusted(-2, -2, 2, 2).intersects(visible); };
    QVector<QLineF> chain;
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < chapterIds.size(); ++i) {
        const auto from = placement.position(chapterIds[i]);
        const auto to = placement.position(chapterIds[i + 1]);
        if (!from || !to)
            continue;
        const QPointF a = *from + QPointF(G::kChapterWidth, 90);
        const QPointF b = *to + QPointF(0, 90);
        if (meets(a, b))
            addOrthogonal(chain, a, b, clip);
    }
    QVector<QLineF> down;
    for (size_t i = 0; i < chapterIds.size() && i < sceneIds.size(); ++i) {
        const auto from = placement.position(chapterIds[i]);
        if (!from)
            continue;
        const QPointF a = *from + QPointF(G::kChapterWidth / 2, G::kChapterHeight);
        for (const QString &id : sceneIds[i]) {
            const auto to = placement.position(id);
            if (!to)
                continue;
            const QPointF b = *to + QPointF(G::kSceneWidth / 2, 0);
            if (meets(a, b))
                addOrthogonal(down, a, b, clip);
        }
    }
    painter.setPen(pen(canvasNodesFaded(accent, 0.75), 1.5));
    painter.drawLines(chain);
    painter.setPen(pen(canvasNodesFaded(accent, 0.25), 1));
    painter.drawLines(merged(std::move(down)));
    painter.restore();
}

} // namespace brevadine::app
