// app/profile/team_chat_buttons.h: at the foot of the rail and the drawer, one button per team
// the author owns or has joined, with the team's initial and its unread count; a click marks the
// chat read and opens it: beside the button on a wide window, as a sheet from the bottom on a
// narrow one.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QVBoxLayout;

namespace brevadine::app {

class TeamChatPanel;
class TeamMembersPanel;

// The chat window over a transparent layer that closes it on a click beside it.
class TeamChatPopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 460;
    static constexpr int kWidth = 320;
    static constexpr int kWidthWithMembers = 450;
    static constexpr int kMembersWidth = 130;
    static constexpr int kNarrowWindow = 500;

    // Placed beside the button's box on a window at least 500 wide, else as a bottom sheet.
    static TeamChatPopup *open(ProviderContainer &container, const protocol::Team &team, QWidget *window, QRect buttonBox);
    // The popup's box for a button at `buttonBox` in a window of `window` size.
    [[nodiscard]] static QRect placeBeside(const QRect &buttonBox, const QSize &window);

    [[nodiscard]] bool isBottomSheet() const { return m_sheet; }
    [[nodiscard]] QWidget *card() const { return m_card; }
    [[nodiscard]] bool membersShown() const { return m_membersShown; }
    [[nodiscard]] TeamChatPanel *chatPanel() const { return m_chat; }
    void setMembersShown(bool shown);
    void dismiss();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TeamChatPopup(ProviderContainer &container, const protocol::Team &team, QWidget *window, QRect place, bool sheet);

    QWidget *m_card;
    TeamChatPanel *m_chat;
    QWidget *m_membersColumn = nullptr;
    bool m_sheet;
    bool m_membersShown = false;
    QRect m_place;
    QVariantAnimation m_width;
};

class TeamChatNavButton : public QAbstractButton
{
    Q_OBJECT
public:
    TeamChatNavButton(ProviderContainer &container, protocol::Team team, bool collapsed, QWidget *parent = nullptr);
    [[nodiscard]] QString badgeText() const;
    [[nodiscard]] const protocol::Team &team() const { return m_team; }
    [[nodiscard]] QSize sizeHint() const override;
    void open();
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    ProviderContainer &m_container;
    protocol::Team m_team;
    bool m_collapsed;
    qint64 m_unread = 0;
    Subscription m_watch;
};

class TeamChatButtons : public QWidget
{
    Q_OBJECT
public:
    explicit TeamChatButtons(ProviderContainer &container, QWidget *parent = nullptr);
    void setCollapsed(bool collapsed);
    [[nodiscard]] QList<TeamChatNavButton *> buttons() const;
private:
    void rebuild();

    ProviderContainer &m_container;
    bool m_collapsed = false;
    QVBoxLayout *m_column;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
