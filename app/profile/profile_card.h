// app/profile/profile_card.h: the card at the foot of the rail and the drawer: the profile in use
// (the impersonated one while an administrator views as another author), the own presence as a
// dot, and the menu with "Edit Profile", "Impersonate Author" (administrators, once the check has
// answered) and "Log Out".
#pragma once

#include "app/providers/provider_container.h"

#include <QCoroTask>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace brevadine::app {

class AvatarCircle;

// The profile menu: the destructive entry drawn in red.
class ProfileMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ProfileMenu(QWidget *parent);
protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

class ProfileCard : public QWidget
{
    Q_OBJECT
public:
    enum class MenuAction { editProfile, impersonateAuthor, logOut };

    ProfileCard(ProviderContainer &container, QWidget *parent = nullptr);
    void setCollapsed(bool collapsed);

    [[nodiscard]] bool isMenuOpen() const { return m_menuOpen; }
    [[nodiscard]] QMenu *menu() const { return m_menu; }
    // The pen name, or "Author" until one is set.
    [[nodiscard]] QString penName() const;
    [[nodiscard]] bool hasPenName() const;
    // The status dot's fill for the own presence.
    [[nodiscard]] static QColor statusColor(const QString &ownStatus);
    void openMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;   // the name's own resizes and font changes

private:
    void refresh();
    void act(MenuAction action);
    void showEditProfileDialog();
    QCoro::Task<> logOut();

    ProviderContainer &m_container;
    bool m_collapsed = false;
    bool m_menuOpen = false;
    bool m_pressed = false;   // a release opens the menu only after a press on the card
    QString m_status;
    AvatarCircle *m_avatar;
    void showName();   // cut with an ellipsis to the name label's width, in its own font
    QLabel *m_name;
    QLabel *m_subtitle;
    QLabel *m_arrow;
    QPointer<ProfileMenu> m_menu;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
