// app/plot_grid/board_buttons.h: the painted, focusable areas of the corkboard and the plot
// grid that act like buttons: a click, Space or Enter presses them.
#pragma once

#include <QPushButton>

namespace brevadine::app {

class ProviderContainer;

// The look of the dialogs' filled and text buttons, a size smaller, for the boards' own actions.
[[nodiscard]] QString boardActionStyleSheet(ProviderContainer &container);
// The theme's primary colour, for what has no colour of its own.
[[nodiscard]] QColor boardPrimaryColor(ProviderContainer &container);

class BoardButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BoardButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The thin ring of a button that has the keyboard's focus.
    void paintFocus(QPainter &painter, const QColor &color) const;
};

} // namespace brevadine::app
