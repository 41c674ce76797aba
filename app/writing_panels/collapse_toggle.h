// app/writing_panels/collapse_toggle.h: the thin full-height strip at the writing toolbar's
// left edge that hides or shows rail and panel. It stays visible while they are hidden; a click,
// Space or Return flips it.
#pragma once

#include "app/writing_panels/toolbar_look.h"

#include <QAbstractButton>
#include <QTimer>
#include <QVariantAnimation>

namespace brevadine::app {

class ToolbarCollapseToggle : public QAbstractButton
{
    Q_OBJECT
public:
    ToolbarCollapseToggle(const ToolbarLook &look, bool mobile, QWidget *parent = nullptr);

    void setCollapsed(bool collapsed);   // the chevron's turn animates
    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }
    // "Expand toolbar" while collapsed, "Collapse toolbar" while expanded.
    [[nodiscard]] QString hint() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    ToolbarLook m_look;
    bool m_mobile;
    bool m_collapsed = false;
    double m_turn = 180;   // degrees: 0 points right (collapsed), 180 left (expanded)
    QVariantAnimation m_animation;
    QTimer m_hintDelay;
};

} // namespace brevadine::app
