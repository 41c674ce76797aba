// app/workspace/tree/section_bars.cpp
#include "app/workspace/tree/section_bars.h"

#include "app/theme/brevadine_colors.h"
#include "app/workspace/tree/tree_icons.h"
#include "common/icons/icon.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>
#include <tuple>

namespace brevadine::app {
namespace {

// Paints a section's title as an upright strip or a lying bar, and a turning busy ring.
// SectionTitle keeps title, colour and the "+" button; the strip and the bar each say where the
// button goes and paint themselves. Changes of look or button end in refreshAddButton, which
// redraws the icon and asks for a repaint, because a visible button takes room from the title. The
// strip measures its lines with the font it paints them in, so both must stay alike.
QFont titleFont(const QFont &base, double pixels, double spacing)
{
    QFont font = base;
    // Pixel sizes are whole numbers and halves round up here: 10.5 becomes 11 and 11.5 becomes 12.
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

} // namespace

SectionTitle::SectionTitle(WSSection section, QWidget *parent) : QWidget(parent), m_section(section)
{
    setCursor(Qt::PointingHandCursor);
}

void SectionTitle::setLook(const QString &title, const QColor &color)
{
    m_title = title;
    m_color = color;
    setAccessibleName(title);
    // The colour is painted into the button's pixmap and the title is part of its tooltip, so both
    // are made anew.
    refreshAddButton();
    update();
}

void SectionTitle::setAddButtonShown(bool shown)
{
    // The button is made when first shown; hiding one that does not exist does nothing.
    if (!m_add && !shown)
        return;
    if (!m_add) {
        m_add = new QToolButton(this);
        m_add->setObjectName(QStringLiteral("sectionAddButton"));
        m_add->setAutoRaise(true);
        m_add->setFocusPolicy(Qt::NoFocus);
        m_add->setCursor(Qt::PointingHandCursor);
        m_add->setIconSize(QSize(15, 15));
        m_add->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        // The position is worked out at the click, in screen coordinates, so it follows a moved
        // window or a resized title.
        connect(m_add, &QToolButton::clicked, this, [this] { emit addTapped(m_add->mapToGlobal(m_add->rect().bottomLeft())); });
    }
    m_add->setVisible(shown);
    refreshAddButton();
}

void SectionTitle::refreshAddButton()
{
    if (!m_add)
        return;
    // 30 device pixels at a ratio of 2 make 15 logical ones, the button's icon size; the painter
    // below works in logical units.
    QPixmap plus(30, 30);
    plus.setDevicePixelRatio(2);
    plus.fill(Qt::transparent);
    QPainter painter(&plus);
    common::Icon("add", m_color).paint(painter, QRectF(0, 0, 15, 15));
    // Painting must have ended before the pixmap is handed to the icon.
    painter.end();
    m_add->setIcon(QIcon(plus));
    m_add->setToolTip(QStringLiteral("Add to ") + m_title);
    m_add->setAccessibleName(m_add->toolTip());
    // A button made after the last resize has not been placed yet.
    m_add->setGeometry(addButtonRect());
    update();
}

void SectionTitle::resizeEvent(QResizeEvent *)
{
    if (m_add)
        m_add->setGeometry(addButtonRect());
}

// The strip's last column is its edge line, so the button is centred in the width less 1: at 40
// wide it starts at 8.
QRect SectionStrip::addButtonRect() const { return {(width() - 1 - 22) / 2, height() - 22 - 4, 22, 22}; }
QRect SectionBar::addButtonRect() const { return {width() - 22 - 8, (height() - 22) / 2, 22, 22}; }

void SectionTitle::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the title does not count, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

namespace {
// Both titleRoom and paintEvent measure from here, so icon and text move together.
constexpr double kStripIconTop = 5;
constexpr double kStripLineGap = 3;   // between the capitals of two lines
QFont stripFont(const QFont &base) { return titleFont(base, 10.5, 1.2); }
} // namespace

QRectF SectionStrip::titleRoom() const
{
    // With a height of 200 the title gets 174, or 150 while the button is visible.
    const double bottom = m_add && m_add->isVisible() ? 4 + 22 + 2 : 4;   // the "+" button stands below the title
    return {0, kStripIconTop + 13 + 4, width() - 1.0, height() - (kStripIconTop + 13 + 4) - bottom};
}

QStringList SectionStrip::shownLines() const
{
    const QFontMetrics metrics(stripFont(font()));
    const QString text = m_title.toUpper();
    const QRectF room = titleRoom();
    // The text is turned, so the room's height limits the length of a line and its width the
    // number of lines.
    const int length = static_cast<int>(room.height());
    if (metrics.horizontalAdvance(text) <= length)
        return {text};
    // Two lines of capitals fit across the strip: split where the longer of them is shortest.
    QStringList best;
    int bestLength = 0;
    if (2 * metrics.capHeight() + kStripLineGap <= room.width())
        for (qsizetype at = text.indexOf(u' '); at > 0; at = text.indexOf(u' ', at + 1)) {
            const QStringList lines{text.left(at), text.mid(at + 1)};
            const int longer = std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
            // The strict comparison keeps the earlier split on a tie. Splits measuring 30 and 90,
            // then 62 and 55, compare as 90 and 62, so the second wins.
            if (best.isEmpty() || longer < bestLength)
                std::tie(best, bestLength) = std::pair(lines, longer);
        }
    // Reached when the title has no space to split at or the strip is too narrow for two lines.
    if (best.isEmpty())
        return {metrics.elidedText(text, Qt::ElideRight, length)};
    // Even the best split may be too long, so each line is shortened by itself.
    for (QString &line : best)
        line = metrics.elidedText(line, Qt::ElideRight, length);
    return best;
}

void SectionStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), withAlpha(m_color, 0.12));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), withAlpha(m_color, 0.40));
    common::Icon(sectionIcon(m_section), m_color).paint(painter, QRectF((width() - 1 - 13) / 2.0, kStripIconTop, 13, 13));

    const QFont font = stripFont(this->font());
    const QRectF free = titleRoom();
    const QStringList lines = shownLines();
    painter.save();
    // With the origin at the room's centre and the quarter turn, x runs up the strip and y to the
    // right. That is why width and height change places in the rectangle below.
    painter.translate(free.center());
    painter.rotate(-90);   // reads from bottom to top
    painter.setFont(font);
    painter.setPen(m_color);
    if (lines.size() == 1) {
        painter.drawText(QRectF(-free.height() / 2, -free.width() / 2, free.height(), free.width()), Qt::AlignCenter, lines.front());
    } else {
        // Capitals alone: the lines stand a cap height and a gap apart, centred across the strip.
        const QFontMetricsF metrics(font);
        const double pitch = metrics.capHeight() + kStripLineGap;
        // The block of lines is centred on 0. With a cap height of 8, two lines take 19: the block
        // starts at -9.5, and the baselines lie at -1.5 and 9.5.
        double baseline = -(lines.size() * metrics.capHeight() + (lines.size() - 1) * kStripLineGap) / 2 + metrics.capHeight();
        for (const QString &line : lines) {
            painter.drawText(QPointF(-metrics.horizontalAdvance(line) / 2, baseline), line);
            baseline += pitch;
        }
    }
    painter.restore();
}

void SectionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), withAlpha(m_color, 0.10));
    painter.fillRect(QRect(0, 0, 3, height()), m_color);
    // x moves on past each piece and its gap: chevron at 9, icon at 27, text at 49.
    double x = 3 + 6;
    const double middle = height() / 2.0;
    common::Icon("chevron_right", m_color).paint(painter, QRectF(x, middle - 8, 16, 16));
    x += 16 + 2;
    common::Icon(sectionIcon(m_section), m_color).paint(painter, QRectF(x, middle - 7, 14, 14));
    x += 14 + 8;
    const QFont font = titleFont(this->font(), 11.5, 1.0);
    painter.setFont(font);
    painter.setPen(m_color);
    // The button's 22 and a gap of 4 are left free while it is visible: a bar 300 wide gives the
    // text 217 instead of 243.
    const QRectF text(x, 0, width() - x - 8 - (m_add && m_add->isVisible() ? 22 + 4 : 0), height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(m_title.toUpper(), Qt::ElideRight, static_cast<int>(text.width())));
}

BusyRing::BusyRing(QWidget *parent) : QWidget(parent) { setFixedSize(22, 22); }

void BusyRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(0xFF9698B4), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt's positive angles run counter-clockwise, so the minus makes a growing m_angle turn the
    // ring clockwise. The arc covers 270 degrees and leaves a quarter open.
    painter.drawArc(QRectF(2, 2, 18, 18), -m_angle * 16, 270 * 16);
}

void BusyRing::timerEvent(QTimerEvent *)
{
    // 30 steps make a full turn, about a second at 33 ms each.
    m_angle = (m_angle + 12) % 360;
    update();
}

// The timer runs from show to hide, so a hidden ring causes no wake-ups.
void BusyRing::showEvent(QShowEvent *) { m_timer = startTimer(33); }

void BusyRing::hideEvent(QHideEvent *)
{
    // Zero means no timer, which is also what startTimer returns when it fails.
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
}

} // namespace brevadine::app
