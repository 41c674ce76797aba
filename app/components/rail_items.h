// app/components/rail_items.h: the items of the navigation rail and the drawer: the main sections
// in rail order, the Social sub-menu and the version label. The drawer shows them expanded.
#pragma once

#include "app/components/inner_shadow.h"
#include "app/providers/provider_container.h"
#include "app/state/sections.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <vector>

namespace brevadine::app {

// The colours and sizes the frame's items are drawn with, read from the palette, the accent
// and the interface scale when the frame rebuilds.
struct FrameLook
{
    QColor primary;
    QColor mist;
    QColor interfaceBlue;
    QColor interfaceSecondary;
    QColor storm;
    QColor midnight;
    double scale = 1;
    static FrameLook read(ProviderContainer &container);
};

struct RailEntry
{
    BrevadineSection section;
    const char *icon;   // a Material icon name
};
// Rail and drawer order; which of them show depends on the author (railEntriesFor).
inline constexpr std::array kRailEntries{
    RailEntry{BrevadineSection::dashboard, "dashboard"}, RailEntry{BrevadineSection::projects, "eco"},
    RailEntry{BrevadineSection::workspace, "workspaces"}, RailEntry{BrevadineSection::tasks, "checklist"},
    RailEntry{BrevadineSection::collaboration, "handshake"}, RailEntry{BrevadineSection::social, "hub"},
    RailEntry{BrevadineSection::quests, "emoji_events"}, RailEntry{BrevadineSection::tools, "handyman"},
    RailEntry{BrevadineSection::importExport, "import_export"},
    RailEntry{BrevadineSection::settings, "settings"}};
// Quests only while quests are on for the author, Tools only while AI is.
[[nodiscard]] std::vector<RailEntry> railEntriesFor(bool questsEnabled, bool aiEnabled);

struct SubRailEntry
{
    SocialSubSection tab;
    const char *icon;   // a Material icon name
};
// The sub-menu's order; Moderation only for moderators.
[[nodiscard]] std::vector<SubRailEntry> socialEntriesFor(bool isModerator);

// A main item: painted by hand so that it can go icon-only while the rail narrows. Tab reaches
// it; Space, Enter or Return choose it like a click.
class RailItem : public QAbstractButton
{
    Q_OBJECT
public:
    RailItem(const QString &icon, const QString &label, QWidget *parent = nullptr);
    void present(bool selected, bool collapsed, const FrameLook &look);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isIconOnly() const { return m_collapsed || width() < 60; }
    [[nodiscard]] QString label() const { return m_label; }
    // The label as drawn beside the icon: whole, in a smaller type where the bold of the selected
    // item would not fit; cut with an ellipsis only below the smallest.
    [[nodiscard]] QString shownLabel() const;
    [[nodiscard]] const InnerShadowPainter &shadow() const { return m_shadow; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_icon;
    QString m_label;
    bool m_selected = false;
    [[nodiscard]] QRectF labelBox() const;
    [[nodiscard]] QFont labelFont() const;

    bool m_collapsed = false;
    FrameLook m_look;
    InnerShadowPainter m_shadow;
};

class SubRailItem : public QAbstractButton
{
    Q_OBJECT
public:
    SubRailItem(const QString &icon, const QString &label, QWidget *parent = nullptr);
    void present(bool selected, bool collapsed, const FrameLook &look);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_icon;
    QString m_label;
    bool m_selected = false;
    bool m_collapsed = false;
    FrameLook m_look;
};

// The Social tabs under the Social item; a tap sets the tab and leaves the section alone.
class SocialSubMenu : public QWidget
{
    Q_OBJECT
public:
    SocialSubMenu(ProviderContainer &container, QWidget *parent = nullptr);
    void present(bool collapsed, bool isModerator, const FrameLook &look);
    [[nodiscard]] const std::vector<SubRailItem *> &items() const { return m_items; }

private:
    ProviderContainer &m_container;
    std::vector<SubRailItem *> m_items;
    bool m_moderator = false;
    bool m_built = false;
};

// "Version " and the version when expanded, the bare version when collapsed; nothing until known.
class VersionLabel : public QLabel
{
    Q_OBJECT
public:
    VersionLabel(ProviderContainer &container, QWidget *parent = nullptr);
    void present(bool collapsed, const FrameLook &look);

private:
    ProviderContainer &m_container;
    bool m_collapsed = false;
    Subscription m_versionWatch;
};

// The flags the items depend on, read from the author's profile.
[[nodiscard]] bool readIsModerator(ProviderContainer &container);

} // namespace brevadine::app
