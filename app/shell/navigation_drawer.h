// app/shell/navigation_drawer.h: the slide-in navigation of narrow windows: the rail's items,
// always expanded, under the brand, with the version at its foot. It exists only while open;
// choosing a section closes it, choosing a Social tab leaves it open. Escape or a click on the
// dimmed page beside it closes it too.
#pragma once

#include "app/providers/provider_container.h"
#include "app/components/rail_items.h"
#include "app/state/sections.h"

#include <QPropertyAnimation>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace brevadine::app {

class BrevadineNavigationDrawer : public QWidget
{
    Q_OBJECT
public:
    using Select = std::function<void(BrevadineSection)>;
    static constexpr int kWidth = 280;

    // Covers `page` with the drawer at its left edge and the first item focused.
    BrevadineNavigationDrawer(ProviderContainer &container, BrevadineSection current, Select onSelect, QWidget *page);

    void setCurrentSection(BrevadineSection section);
    [[nodiscard]] BrevadineSection selectedSection() const { return m_selected; }
    [[nodiscard]] const std::vector<RailItem *> &items() const { return m_items; }
    [[nodiscard]] SocialSubMenu *socialSubMenu() const { return m_social; }
    [[nodiscard]] QWidget *panel() const { return m_panel; }
    // Closes and deletes the drawer.
    void close();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void select(BrevadineSection section);
    void refresh();

    ProviderContainer &m_container;
    Select m_onSelect;
    BrevadineSection m_current;
    BrevadineSection m_selected;
    QWidget *m_panel;
    std::vector<RailItem *> m_items;
    SocialSubMenu *m_social;
    VersionLabel *m_version;
    QPropertyAnimation m_slide;
    std::vector<Subscription> m_watches;
    bool m_closing = false;
};

} // namespace brevadine::app
