// richtext/toolbar/theme/toolbar_icons.cpp
#include "richtext/toolbar/theme/toolbar_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace brevadine::richtext {

namespace {

// Each icon is drawn in a 24 by 24 box.
void letter(QPainter &p, const QString &text, bool bold, bool italic, bool underline, bool strike, QRectF box = {4, 2, 16, 18})
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size ties the letter to the 24-unit box, so the painter's scale alone decides its
    // final size. The default box, 18 high, gives 16. The box must be at least 3 high, as Qt needs
    // a pixel size above zero.
    font.setPixelSize(int(box.height() - 2));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strike);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, text);
}

// Each inner list is x1, y1, x2, y2. Segments are drawn separately, so corners such as those of
// the chevrons are closed by the pen's round caps, not by its join style.
void lines(QPainter &p, std::initializer_list<QLineF> segments)
{
    for (const QLineF &line : segments)
        p.drawLine(line);
}

// Fills a triangle with its point at tip, facing along dir. It is 4 long and 7 wide when dir has
// length 1; dir is not normalised, so a longer one enlarges the head. For DropDown, tip (12, 15)
// and dir (0, 1) put the base corners at (8.5, 11) and (15.5, 11), as y grows downwards.
void arrow(QPainter &p, QPointF tip, QPointF dir)
{
    const QPointF side(-dir.y(), dir.x());
    QPainterPath head(tip);
    head.lineTo(tip - dir * 4 + side * 3.5);
    head.lineTo(tip - dir * 4 - side * 3.5);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// Expects the pen to carry the icon's colour and the brush to be empty, as paint sets them.
// Several cases change the font or brush and leave them changed, so the caller must save and
// restore the painter.
void draw(QPainter &p, ToolbarIcon icon)
{
    switch (icon) {
    case ToolbarIcon::Bold: letter(p, QStringLiteral("B"), true, false, false, false); break;
    case ToolbarIcon::Italic: letter(p, QStringLiteral("I"), false, true, false, false); break;
    case ToolbarIcon::Underline:
        // The bar is a separate line at y 21, so the font's own underline stays off; the letter's
        // box ends at 18 to leave room for it.
        letter(p, QStringLiteral("U"), false, false, false, false, {4, 1, 16, 17});
        lines(p, {{5, 21, 19, 21}});
        break;
    case ToolbarIcon::Strikethrough:
        letter(p, QStringLiteral("S"), false, false, false, false);
        lines(p, {{3, 12, 21, 12}});
        break;
    case ToolbarIcon::Code: lines(p, {{8, 7, 3, 12}, {3, 12, 8, 17}, {16, 7, 21, 12}, {21, 12, 16, 17}}); break;
    case ToolbarIcon::Subscript:
        // Boxes are x, y, width, height, unlike the end points given to lines. The letter's box
        // spans y 2 to 19 and the digit's 12 to 23, with font sizes 15 and 9.
        letter(p, QStringLiteral("x"), false, false, false, false, {2, 2, 13, 17});
        letter(p, QStringLiteral("2"), true, false, false, false, {13, 12, 9, 11});
        break;
    case ToolbarIcon::Superscript:
        letter(p, QStringLiteral("x"), false, false, false, false, {2, 6, 13, 17});
        letter(p, QStringLiteral("2"), true, false, false, false, {13, 1, 9, 11});
        break;
    case ToolbarIcon::FormatSize:
        letter(p, QStringLiteral("T"), true, false, false, false, {1, 3, 14, 18});
        letter(p, QStringLiteral("T"), false, false, false, false, {12, 9, 10, 12});
        break;
    case ToolbarIcon::TextDirection:
        lines(p, {{10, 4, 10, 16}, {14, 4, 14, 16}, {8, 4, 16, 4}, {20, 20, 5, 20}});
        arrow(p, {4, 20}, {-1, 0});
        break;
    case ToolbarIcon::NumberedList:
        letter(p, QStringLiteral("1"), false, false, false, false, {1, 2, 6, 8});
        letter(p, QStringLiteral("2"), false, false, false, false, {1, 9, 6, 8});
        letter(p, QStringLiteral("3"), false, false, false, false, {1, 16, 6, 8});
        lines(p, {{9, 6, 21, 6}, {9, 13, 21, 13}, {9, 20, 21, 20}});
        break;
    case ToolbarIcon::BulletedList:
        for (double y : {6.0, 13.0, 20.0}) {
            p.setBrush(p.pen().color());
            p.drawEllipse(QPointF(4.5, y), 1.6, 1.6);
            p.drawLine(QLineF(9, y, 21, y));
        }
        break;
    case ToolbarIcon::CheckBox:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        lines(p, {{7.5, 12, 10.5, 15}, {10.5, 15, 16.5, 9}});
        break;
    case ToolbarIcon::Quote:
        // The mark sits high in its line, so the box runs down to y 28, beyond the icon's 24, to
        // bring it towards the middle.
        letter(p, QStringLiteral("\u201D"), true, false, false, false, {2, 2, 20, 26});
        break;
    case ToolbarIcon::AlignLeft: lines(p, {{4, 5, 20, 5}, {4, 9.5, 14, 9.5}, {4, 14, 20, 14}, {4, 18.5, 14, 18.5}}); break;
    case ToolbarIcon::AlignCenter: lines(p, {{4, 5, 20, 5}, {7, 9.5, 17, 9.5}, {4, 14, 20, 14}, {7, 18.5, 17, 18.5}}); break;
    case ToolbarIcon::AlignRight: lines(p, {{4, 5, 20, 5}, {10, 9.5, 20, 9.5}, {4, 14, 20, 14}, {10, 18.5, 20, 18.5}}); break;
    case ToolbarIcon::AlignJustify: lines(p, {{4, 5, 20, 5}, {4, 9.5, 20, 9.5}, {4, 14, 20, 14}, {4, 18.5, 20, 18.5}}); break;
    case ToolbarIcon::IndentIncrease:
    case ToolbarIcon::IndentDecrease:
        // The two middle lines start at x 11 and leave the left side to the arrowhead, which
        // covers x 4 to 8 in either direction.
        lines(p, {{4, 4, 20, 4}, {11, 9, 20, 9}, {11, 14, 20, 14}, {4, 19, 20, 19}});
        if (icon == ToolbarIcon::IndentIncrease)
            arrow(p, {8, 11.5}, {1, 0});
        else
            arrow(p, {4, 11.5}, {-1, 0});
        break;
    case ToolbarIcon::FormatClear:
        letter(p, QStringLiteral("T"), false, false, false, false, {2, 2, 14, 17});
        lines(p, {{4, 4, 20, 20}});
        break;
    case ToolbarIcon::Undo:
    case ToolbarIcon::Redo: {
        // Redo is undo mirrored about x 12: each x becomes 24 - x, so 6 turns into 18 and 10 into
        // 14.
        const bool undo = icon == ToolbarIcon::Undo;
        QPainterPath path;
        path.moveTo(undo ? 6 : 18, 10);
        path.cubicTo(undo ? 10 : 14, 6, undo ? 20 : 4, 7, undo ? 18 : 6, 17);
        p.drawPath(path);
        arrow(p, {undo ? 4.0 : 20.0, 11.5}, {undo ? -0.8 : 0.8, 0.6});
        break;
    }
    case ToolbarIcon::Palette: {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        // Set only after the outline is drawn, so the outline stays hollow and the spots are
        // filled. The paint bucket depends on the same order.
        p.setBrush(p.pen().color());
        for (const QPointF &spot : {QPointF(8, 9), QPointF(12, 7), QPointF(16, 9), QPointF(8, 14)})
            p.drawEllipse(spot, 1.5, 1.5);
        break;
    }
    case ToolbarIcon::PaintBucket: {
        QPolygonF bucket({{5, 11}, {11, 5}, {18, 12}, {12, 18}});
        p.drawPolygon(bucket);
        p.setBrush(p.pen().color());
        p.drawEllipse(QPointF(19.5, 17), 1.8, 2.2);
        lines(p, {{3, 21.5, 21, 21.5}});
        break;
    }
    case ToolbarIcon::Link:
        p.drawRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        break;
    case ToolbarIcon::Search:
        p.drawEllipse(QRectF(4, 4, 11, 11));
        lines(p, {{13.5, 13.5, 20, 20}});
        break;
    case ToolbarIcon::DropDown: arrow(p, {12, 15}, {0, 1}); break;
    case ToolbarIcon::ArrowLeft: lines(p, {{15, 5, 8, 12}, {8, 12, 15, 19}}); break;
    case ToolbarIcon::ArrowRight: lines(p, {{9, 5, 16, 12}, {16, 12, 9, 19}}); break;
    case ToolbarIcon::ArrowUp: lines(p, {{12, 5, 12, 19}, {6, 11, 12, 5}, {12, 5, 18, 11}}); break;
    case ToolbarIcon::ArrowDown: lines(p, {{12, 5, 12, 19}, {6, 13, 12, 19}, {12, 19, 18, 13}}); break;
    case ToolbarIcon::Close: lines(p, {{6, 6, 18, 18}, {18, 6, 6, 18}}); break;
    case ToolbarIcon::MoreVertical:
        p.setBrush(p.pen().color());
        for (double y : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(12, y), 1.8, 1.8);
        break;
    }
}

// Holds only the icon's kind and colour and draws afresh for each request, so no bitmap is ever
// stretched to another size.
class ToolbarIconEngine final : public QIconEngine
{
public:
    ToolbarIconEngine(ToolbarIcon icon, QColor color) : m_icon(icon), m_color(std::move(color)) {}
    // The on and off states look alike, and of the modes only Disabled changes the drawing.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Maps the 24-unit box onto rect, after the move so that the offset itself is not scaled.
        // Each axis has its own factor, so a rect that is not square stretches the icon.
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        QColor color = m_color;
        // Multiplying keeps a translucent colour's proportion: an alpha of 0.5 becomes 0.19.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);   // the usual disabled look
        // The width is in box units and scales too: in an 18-pixel icon the stroke is 1.35 pixels.
        QPen pen(color, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        draw(*painter, m_icon);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's contents are undefined, and the drawing covers only part of it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QIconEngine *clone() const override { return new ToolbarIconEngine(m_icon, m_color); }

private:
    ToolbarIcon m_icon;
    QColor m_color;
};

} // namespace

QIcon toolbarIcon(ToolbarIcon icon, const QColor &color)
{
    return QIcon(new ToolbarIconEngine(icon, color));   // the icon owns its engine
}

} // namespace brevadine::richtext
