// app/shell/mobile_top_bar.h: the top bar of narrow windows: the drawer's menu button, the
// product name, and an overflow menu with the help entries and a small reload of the profile and projects.
#pragma once

#include "app/providers/provider_container.h"

#include <QWidget>

#include <functional>

class QMenu;
class QToolButton;

namespace brevadine::app {

class MobileTopBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 52;   // not scaled by the interface scale

    // `openDrawer` opens the page frame's drawer; empty when the frame has none.
    MobileTopBar(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent = nullptr);
    [[nodiscard]] QToolButton *menuButton() const { return m_menuButton; }
    [[nodiscard]] QToolButton *overflowButton() const { return m_overflowButton; }
    [[nodiscard]] QMenu *overflowMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProviderContainer &m_container;
    std::function<void()> m_openDrawer;
    QToolButton *m_menuButton;
    QToolButton *m_overflowButton;
    QMenu *m_menu;
};

} // namespace brevadine::app
