// app/dialogs/starter_cards.cpp
#include "app/dialogs/starter_cards.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"

#include <QLabel>
#include <QVBoxLayout>

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {

// Lays out and paints a grid of cards to choose from. The grid works out the columns and the cell
// size from its width, and a card paints itself into whatever size it is given. A click goes out
// as picked() with the card's id; the selected look changes only through select() or the card's
// setSelected(). Height follows width, so adding a card or changing the width places the cards and
// has the layout ask for the height again.
constexpr int kGap = 8;
constexpr int kPadX = 8;
constexpr int kPadY = 10;

// Up to `maxLines` lines of the text wrapped to the width, the last one elided when it runs on.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last line allowed takes the whole rest of the text, not just what fits, so that
        // elidedText() can tell whether to cut it; a rest that fits comes back whole. With
        // maxLines 2 the first line is wrapped and the second comes from here.
        if (lines.size() == maxLines - 1) {
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space at the wrap, which would push a centred line off its middle.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

StarterCard::StarterCard(const BrevadineDialog &dialog, QString id, QString name, QString description, Picture picture,
                         int pictureHeight, QWidget *parent)
    : QAbstractButton(parent), m_id(std::move(id)), m_name(std::move(name)), m_description(std::move(description)),
      m_picture(std::move(picture)), m_pictureHeight(pictureHeight), m_primary(dialog.theme().primary),
      m_ink(QColor::fromRgba(dialog.colors().inkBlack)), m_softInk(QColor::fromRgba(dialog.colors().softInk))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);   // Tab reaches the cards, Space picks one
    setAccessibleName(m_name);
    setToolTip(m_description);
}

// The weight depends on the selection, so a name may wrap differently once its card is selected.
QFont StarterCard::nameFont() const
{
    QFont nameFont = font();
    nameFont.setPixelSize(12);
    nameFont.setWeight(m_selected ? QFont::Bold : QFont::DemiBold);
    return nameFont;
}

QStringList StarterCard::nameLines() const
{
    return wrappedLines(m_name, nameFont(), width() - 2 * kPadX, 2);
}

void StarterCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void StarterCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = m_selected ? 2 : 1;
    QPainterPath shape;
    // The pen is centred on its path, so the shape is drawn in by half the border, 1 px when
    // selected and 0.5 px otherwise. Without this the outer half of the stroke would be cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 10, 10);
    painter.fillPath(shape, m_selected ? withOpacity(m_primary, 0.06) : QColor(0xF8, 0xF9, 0xFA));
    QColor edge = m_selected ? m_primary : QColor(0xDD, 0xE1, 0xE7);
    if (hasFocus() && !m_selected)
        edge = withOpacity(m_primary, 0.5);
    painter.setPen(QPen(edge, border));
    painter.drawPath(shape);

    const QFont nameFont = this->nameFont();
    QFont descriptionFont = font();
    descriptionFont.setPixelSize(10);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics descriptionMetrics(descriptionFont);
    const int inner = width() - 2 * kPadX;
    const QStringList name = nameLines();
    const QStringList description = wrappedLines(m_description, descriptionFont, inner, 2);
    const int lineHeight = static_cast<int>(std::ceil(descriptionFont.pixelSize() * 1.3));
    const int nameHeight = nameMetrics.height() * static_cast<int>(name.size());
    const int textHeight = nameHeight + 3 + lineHeight * static_cast<int>(description.size());
    // What the paddings, the 8 px under the picture and the texts leave. At height 140, a 15 px
    // name line and two 13 px description lines make 44 px of text and room is 68; a picture
    // height of 40 then starts at 10 + 14 = 24. A negative room gives the picture no height, and
    // the texts spill evenly over both paddings.
    const int room = height() - 2 * kPadY - 8 - textHeight;
    const int pictureHeight = m_pictureHeight > 0 ? std::min(m_pictureHeight, std::max(room, 0)) : std::max(room, 0);
    // The column is centred in the card.
    int top = kPadY + (room - pictureHeight) / 2;

    // Saving and restoring keeps the shift and the clip away from the texts drawn afterwards. The
    // picture must hold a function, as calling an empty std::function throws.
    painter.save();
    painter.translate(kPadX, top);
    painter.setClipRect(QRect(0, 0, inner, pictureHeight));
    m_picture(painter, QSizeF(inner, pictureHeight), m_selected);
    painter.restore();
    top += pictureHeight + 8;

    painter.setFont(nameFont);
    painter.setPen(m_selected ? m_primary : m_ink);
    for (const QString &line : name) {
        painter.drawText(QRect(kPadX, top, inner, nameMetrics.height()), Qt::AlignCenter, line);
        top += nameMetrics.height();
    }
    top += 3;
    painter.setFont(descriptionFont);
    painter.setPen(withOpacity(m_softInk, 0.7));
    for (const QString &line : description) {
        painter.drawText(QRect(kPadX, top, inner, lineHeight), Qt::AlignCenter, line);
        top += lineHeight;
    }
}

StarterCardGrid::StarterCardGrid(Shape shape, int expectedWidth, QWidget *parent)
    : QWidget(parent), m_shape(shape), m_expectedWidth(expectedWidth)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StarterCardGrid::addCard(StarterCard *card)
{
    // The grid owns the card from here on. setParent() also hides it, and placeCards() shows it
    // again.
    card->setParent(this);
    m_cards.push_back(card);
    connect(card, &QAbstractButton::clicked, this, [this, id = card->id()] { emit picked(id); });
    placeCards();
    updateGeometry();
}

// An id that no card has leaves nothing selected.
void StarterCardGrid::select(const QString &id)
{
    for (StarterCard *card : m_cards)
        card->setSelected(card->id() == id);
}

// With a columnWidth of 150 and bounds of 2 and 4, a width of 496 gives 3 columns and 200 gives 2.
// minColumns must be at least 1, because callers divide by the result.
int StarterCardGrid::columnsFor(int width) const
{
    return std::clamp(width / m_shape.columnWidth, m_shape.minColumns, m_shape.maxColumns);
}

int StarterCardGrid::heightForWidth(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Five cards in 3 columns at width 496 make 2 rows. The cells are (496 - 16) / 3 = 160 wide
    // and, with an aspect of 1.25, 128 high, so the height is 2 * 128 + 8 = 264.
    const double cellWidth = (width - kGap * (columns - 1)) / static_cast<double>(columns);
    const auto rows = static_cast<int>((m_cards.size() + columns - 1) / columns);
    return static_cast<int>(std::ceil(rows * cellWidth / m_shape.aspect + kGap * (rows - 1)));
}

QSize StarterCardGrid::sizeHint() const
{
    // Until it is laid out the grid's width is not yet its own.
    const int width = testAttribute(Qt::WA_Resized) && this->width() > 0 ? this->width() : m_expectedWidth;
    // The hint keeps the expected width; only its height follows the real one.
    return {m_expectedWidth, heightForWidth(width)};
}

void StarterCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCards();
    // A resize in height alone compares equal here, so the one that updateGeometry() may bring
    // about does not ask again.
    if (heightForWidth(event->size().width()) != heightForWidth(event->oldSize().width()))
        updateGeometry();   // another number of columns: the frame fits the card again
}

void StarterCardGrid::placeCards()
{
    const int columns = columnsFor(width());
    const double cellWidth = (width() - kGap * (columns - 1)) / static_cast<double>(columns);
    const double cellHeight = cellWidth / m_shape.aspect;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const auto column = static_cast<int>(i % columns);
        const auto row = static_cast<int>(i / columns);
        const QPointF topLeft(column * (cellWidth + kGap), row * (cellHeight + kGap));
        // Each card is rounded from its exact position, not from its neighbour's edge, so rounding
        // errors do not add up along a row.
        m_cards[i]->setGeometry(QRectF(topLeft, QSizeF(cellWidth, cellHeight)).toRect());
        m_cards[i]->show();
    }
}

// The form is returned without a parent. Its layout makes it the parent of the name field and the
// grid, so they are deleted with it.
QWidget *starterPickerForm(DialogTextField *name, const QString &section, StarterCardGrid *grid, const BrevadineColors &colors)
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(name);
    column->addSpacing(20);
    auto *label = new QLabel(section, form);
    label->setObjectName(QStringLiteral("sectionLabel"));
    QFont font = label->font();
    font.setPixelSize(10);
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel#sectionLabel { color: %1; font-size: 10px; font-weight: 800; }")
                             .arg(cssColor(QColor::fromRgba(colors.softInk))));
    column->addWidget(label);
    column->addSpacing(10);
    column->addWidget(grid);
    column->addStretch();
    return form;
}

int starterGridWidth(double dialogWidth)
{
    // The fraction is dropped before the subtraction: 560.5 gives 512.
    return static_cast<int>(dialogWidth) - 48;   // the body's inset on either side
}

} // namespace brevadine::app
