// app/writing_panels/panel_chips.h: the chips of the writing tools' panels: a rounded label
// that a tap, Space or Enter presses, and optionally a delete mark at its end that removes what
// the chip stands for (its own button, so the keyboard reaches it too).
#pragma once

#include "app/writing_panels/toolbar_look.h"

#include <QAbstractButton>

namespace brevadine::app {

class PanelChip : public QAbstractButton
{
    Q_OBJECT
public:
    // Without a remove label there is no delete mark.
    PanelChip(const ToolbarLook &look, const QString &text, double points, const QString &removeLabel = {}, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QAbstractButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ToolbarLook m_look;
    QAbstractButton *m_remove = nullptr;
};

} // namespace brevadine::app
