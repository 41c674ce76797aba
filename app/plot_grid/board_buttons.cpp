// app/plot_grid/board_buttons.cpp
#include "app/plot_grid/board_buttons.h"

#include "app/dialogs/dialog_style.h"
#include "app/theme/appearance_state.h"

#include <QKeyEvent>
#include <QPainter>

namespace brevadine::app {

namespace {

// Gives the plot boards their button look and a base class for buttons that paint themselves. The
// style sheet and the primary colour both come from a theme built afresh here from the container,
// so they agree with each other, but a result already handed out doesn't follow a later change of
// accent.
BrevadineTheme boardTheme(ProviderContainer &container)
{
    return BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider));
}

} // namespace

QString boardActionStyleSheet(ProviderContainer &container)
{
    // The smaller sizes come last because, between equally specific rules, the later one wins.
    return dialogStyleSheet(boardTheme(container), container.read(brevadineColorsProvider))
           + QStringLiteral("QPushButton[dialogPrimary=\"true\"], QPushButton[dialogSecondary=\"true\"] { padding: 7px 14px; font-size: 13px; }"
                            "QPushButton[dialogPrimary=\"true\"]:focus { padding: 5px 12px; }");
}

QColor boardPrimaryColor(ProviderContainer &container)
{
    return boardTheme(container).primary;
}

BoardButton::BoardButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
}

void BoardButton::keyPressEvent(QKeyEvent *event)
{
    // Auto-default is off, so Enter is turned into a click here; Space goes on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void BoardButton::paintFocus(QPainter &painter, const QColor &color) const
{
    if (!hasFocus())
        return;
    QColor ring = color;
    ring.setAlphaF(0.6);
    painter.setPen(QPen(ring, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset keeps the 1.5-pixel line, centred on its path, inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
}

} // namespace brevadine::app
