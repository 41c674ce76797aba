// app/shell/navigation_rail.h: the vertical navigation at the window's left on desktop widths:
// the main sections, the Social sub-menu under Social, the team chats, the profile card and the
// version at its foot, and a toggle that collapses it to icons ("nav_rail_collapsed" remembers
// the choice).
#pragma once

#include "app/providers/provider_container.h"
#include "app/components/rail_items.h"
#include "app/state/sections.h"

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace brevadine::app {

class InnerShadowContainer;
class ProfileCard;
class TeamChatButtons;

// The strip right of the rail with its tab and chevron.
class CollapseToggle : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CollapseToggle(QWidget *parent = nullptr);
    void present(bool collapsed, const FrameLook &look);
    [[nodiscard]] QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
private:
    bool m_collapsed = false;
    FrameLook m_look;
};

class BrevadineNavigationRail : public QWidget
{
    Q_OBJECT
public:
    using Select = std::function<void(BrevadineSection)>;
    static constexpr int kCollapsedWidth = 58;
    static constexpr int kExpandedWidth = 200;
    static constexpr auto kCollapsedKey = "nav_rail_collapsed";

    BrevadineNavigationRail(ProviderContainer &container, BrevadineSection current, Select onSelect,
                            QWidget *parent = nullptr);

    // The shell's section: adopted when it differs from the one passed before.
    void setCurrentSection(BrevadineSection section);
    // Drops the rail's own selection for the shell's section, as after a section change the
    // shell refused.
    void showCurrentSection();
    [[nodiscard]] BrevadineSection selectedSection() const { return m_selected; }
    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }
    [[nodiscard]] const std::vector<RailItem *> &items() const { return m_items; }
    [[nodiscard]] SocialSubMenu *socialSubMenu() const { return m_social; }
    [[nodiscard]] CollapseToggle *collapseToggle() const { return m_toggle; }
    [[nodiscard]] ProfileCard *profileCard() const { return m_profileCard; }
    [[nodiscard]] TeamChatButtons *teamChatButtons() const { return m_chatButtons; }
    [[nodiscard]] int panelWidth() const;
    void toggle();
    // Reads the palette, the scale and the author's flags again.
    void refresh();

private:
    void select(BrevadineSection section);
    void rebuildItems();
    QCoro::Task<> readCollapsed();
    void revealSelected();

    ProviderContainer &m_container;
    Select m_onSelect;
    BrevadineSection m_current;
    BrevadineSection m_selected;
    bool m_collapsed = false;
    InnerShadowContainer *m_shade;
    QWidget *m_panel;
    QScrollArea *m_scroll;
    QVBoxLayout *m_itemColumn;
    std::vector<RailItem *> m_items;
    SocialSubMenu *m_social;
    TeamChatButtons *m_chatButtons;
    ProfileCard *m_profileCard;
    VersionLabel *m_version;
    CollapseToggle *m_toggle;
    QVariantAnimation m_widthAnimation;
    bool m_quests = true;
    bool m_ai = false;
    bool m_itemsBuilt = false;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
