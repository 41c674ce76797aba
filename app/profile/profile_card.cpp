// app/profile/profile_card.cpp
#include "app/profile/profile_card.h"

#include "app/components/press_keys.h"
#include "app/profile/avatar_circle.h"
#include "app/profile/edit_profile_dialog.h"
#include "app/profile/impersonate_author_dialog.h"
#include "app/profile/team_choices.h"
#include "app/components/closing_saves.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/presence.h"
#include "app/state/session_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QToolTip>

#include <utility>

namespace brevadine::app {

namespace {

// Shows the current profile as a card and runs its menu. A change in the profile, the own
// presence, the collapsed state or the menu's open state ends in refresh(), which reads the
// providers again and sets up the child widgets, while paintEvent() draws the frame and the dot
// from what was stored. A click or key goes through openMenu(), and each entry it adds leads to
// act(). Work that may outlast the card, such as saving the profile or logging out, holds the
// container and not the card.
constexpr QRgb kMenuText = 0xFFD4C9B8;
constexpr QRgb kDestructive = 0xFFCF7070;

// Takes the container and the id, not the card, because the dialog calls it later, when the card
// may be gone. Without a client it throws, so the caller sees a failed save and not a silent one.
QCoro::Task<> saveProfile(ProviderContainer &container, protocol::Uuid authorId, ProfileFields fields)
{
    protocol::Client *client = container.read(clientProvider);
    if (!client)
        throw StateError("Not connected to the server");
    co_await client->author.updateProfile(authorId, fields.penName, fields.avatarUrl, fields.bio, fields.websiteUrl, fields.isPublic);
    // Reached only when the update did not throw: a failed save leaves the held profile as it was.
    container.invalidate(authorProfileProvider);
}

} // namespace

ProfileMenu::ProfileMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("profileMenu"));
    // The sheet sets no text colour, since that differs from entry to entry and comes from
    // initStyleOption().
    setStyleSheet(QStringLiteral("QMenu { background: #181B34; border: 1px solid rgba(255, 255, 255, 20); padding: 4px; }"
                                 "QMenu::item { height: 48px; padding: 0 16px 0 12px; font-size: 13px; font-weight: 500; }"
                                 "QMenu::item:selected { background: rgba(255, 255, 255, 20); border-radius: 6px; }"));
}

// Colours each entry by its "destructive" property, which openMenu() sets on the action. An action
// without the property reads as false and gets the ordinary text colour.
void ProfileMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    const QColor color(action->property("destructive").toBool() ? kDestructive : kMenuText);
    // The colour goes into several roles because a style may take the text from a different one by
    // the item's state; a selected entry would otherwise lose its red.
    option->palette.setColor(QPalette::Text, color);
    option->palette.setColor(QPalette::WindowText, color);
    option->palette.setColor(QPalette::ButtonText, color);
    option->palette.setColor(QPalette::HighlightedText, color);
}

ProfileCard::ProfileCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container),
      m_avatar(new AvatarCircle(20, {"landscape", QColor(0xFF9CA0C0), QColor(255, 255, 255, 20), 22}, this)),
      m_name(new QLabel(this)), m_subtitle(new QLabel(tr("Author"), this)), m_arrow(new QLabel(this))
{
    setObjectName(QStringLiteral("profileCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(m_avatar);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    m_name->setObjectName(QStringLiteral("profileCardName"));
    m_name->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: #E8DFD0; background: transparent;"));
    m_name->setMinimumWidth(0);
    // With the width ignored, a long name cannot widen the card: the layout decides the label's
    // width and showName() cuts the text to it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->installEventFilter(this);
    m_subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #9CA0C0; background: transparent;"));
    column->addWidget(m_name);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
    row->addWidget(m_arrow);

    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(authorProfileProvider, again));
    m_watches.push_back(container.listen(presenceProvider, [this](const PresenceState *previous, const PresenceState &now) {
        // Presence can change in other ways than the own status; only a new own status, or the
        // first report, is worth a refresh.
        if (!previous || previous->ownStatus != now.ownStatus)
            refresh();
    }));
    refresh();
}

QString ProfileCard::penName() const
{
    const std::optional<protocol::AuthorProfile> &profile = appContext(m_container).authorProfile;
    // Until a pen name is set the card names the author by the role: "Unknown" was a word of the
    // code's, and did not fit the card whole.
    return penNameOrUnknown(profile ? profile->penName : std::nullopt, tr("Author"));
}

// A profile not there yet, a pen name not set and an empty one all count as having none.
bool ProfileCard::hasPenName() const
{
    const std::optional<protocol::AuthorProfile> &profile = appContext(m_container).authorProfile;
    return profile && profile->penName && !profile->penName->isEmpty();
}

// Any status but "active" and "idle", the empty one included, gets the soft ink.
QColor ProfileCard::statusColor(const QString &ownStatus)
{
    if (ownStatus == u"active")
        return QColor(0xFF4CAF50);
    if (ownStatus == u"idle")
        return QColor(0xFFFFEB3B);
    return QColor::fromRgba(BrevadineColors().softInk);
}

void ProfileCard::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    refresh();
}

// Sets everything from the present state and does not apply a single change, so callers need no
// order among themselves and may call it again with nothing changed.
void ProfileCard::refresh()
{
    const std::optional<protocol::AuthorProfile> &profile = appContext(m_container).authorProfile;
    m_avatar->showAvatar(m_container, profile ? profile->avatarUrl : std::nullopt);
    m_status = m_container.read(presenceProvider).ownStatus;
    const QString name = penName();
    showName();
    m_name->setVisible(!m_collapsed);
    m_subtitle->setVisible(!m_collapsed && hasPenName());   // else the name line already says "Author"
    m_arrow->setVisible(!m_collapsed);
    // Half a turn while the menu is open.
    m_arrow->setPixmap(common::Icon("expand_more", QColor(0xFF9CA0C0), 18)
                           .pixmap()
                           .transformed(QTransform().rotate(m_menuOpen ? 180 : 0)));
    // The collapsed card hides its name, so the tooltip carries it. On the wide card the empty
    // string removes a tooltip set earlier, once there is a pen name.
    setToolTip(m_collapsed ? name : hasPenName() ? QString() : tr("Set a pen name in Edit Profile"));
    setAccessibleName(name);
    layout()->setContentsMargins(m_collapsed ? QMargins(4, 6, 4, 6) : QMargins(8, 8, 8, 8));
    layout()->setAlignment(m_avatar, m_collapsed ? Qt::AlignHCenter : Qt::Alignment());
    // The frame and the dot are painted by the card itself, so changed child widgets alone would
    // not redraw them.
    update();
}

bool ProfileCard::event(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        refresh();
    return QWidget::event(event);
}

// Only listens: the base class's answer is passed on, so the label still handles its own event. A
// font change counts as well, since the cut depends on the font's metrics.
bool ProfileCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        showName();
    return QWidget::eventFilter(watched, event);
}

// Cuts from the full pen name and not from the label's present text, so a label that grows wider
// gets its letters back.
void ProfileCard::showName()
{
    // The label's font is its style sheet's, larger and bolder than the card's; its width is the
    // layout's, known only once the label itself was resized.
    m_name->setText(m_name->fontMetrics().elidedText(penName(), Qt::ElideRight, m_name->width()));
}

void ProfileCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, m_menuOpen ? 20 : 10));
    painter.setPen(QPen(QColor(255, 255, 255, m_menuOpen || hasFocus() ? 41 : 20), 1));
    // The half pixel puts the one-pixel outline on pixel centres: a card 200 wide is outlined from
    // 0.5 to 199.5, sharp and wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The presence dot on the avatar's lower right, ringed in the rail's midnight.
    const QRectF avatar = m_avatar->geometry();
    const QRectF dot(avatar.right() - 10, avatar.bottom() - 10, 10, 10);
    painter.setPen(QPen(QColor::fromRgba(BrevadineColors().midnight), 2));
    painter.setBrush(statusColor(m_status));
    painter.drawEllipse(dot);
}

void ProfileCard::mousePressEvent(QMouseEvent *event)
{
    // Assigned and not merely set, so a press of another button clears a left press noted before.
    m_pressed = event->button() == Qt::LeftButton;
}

void ProfileCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared whatever follows. Qt sends the release to the widget that was pressed
    // even when the pointer has left it, hence the test of the position: dragging off the card
    // cancels the click.
    const bool pressed = std::exchange(m_pressed, false);
    if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openMenu();
}

void ProfileCard::keyPressEvent(QKeyEvent *event)
{
    if (pressesFocusedItem(*event)) {
        openMenu();
        return;
    }
    // Other keys go on to the base class, which leaves them to the parent.
    QWidget::keyPressEvent(event);
}

// Does nothing while the menu is open or the card is hidden. popup() returns at once, so the open
// state ends in the aboutToHide handler and not here.
void ProfileCard::openMenu()
{
    if (m_menuOpen || !isVisible())
        return;
    m_menuOpen = true;
    refresh();
    m_menu = new ProfileMenu(this);
    // The menu deletes itself on closing; m_menu is a QPointer and turns null with it.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this](const QString &icon, const QString &label, MenuAction result, bool destructive) {
        QAction *action = m_menu->addAction(common::Icon(icon, QColor(destructive ? kDestructive : kMenuText), 17), label);
        action->setProperty("destructive", destructive);
        // The name carries the enum's number, "profileMenu_2" for logOut, so reordering MenuAction
        // renames the entries.
        action->setObjectName(QStringLiteral("profileMenu_") + QString::number(int(result)));
        connect(action, &QAction::triggered, this, [this, result] { act(result); });
    };
    add("person", tr("Edit Profile"), MenuAction::editProfile, false);
    // The check's value as it stands: the menu does not wait for a check still running.
    const AsyncValue<bool> admin = m_container.read(isAdminProvider);
    if (admin.hasData() && admin.value())
        add("supervisor_account", tr("Impersonate Author"), MenuAction::impersonateAuthor, false);
    add("logout", tr("Log Out"), MenuAction::logOut, true);
    // Comes both when an entry is chosen and when the menu is left without a choice, so the arrow
    // turns back in either case.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        refresh();
    });
    // Above the card, its left edge on the card's.
    const QPoint top = mapToGlobal(QPoint(0, 0));
    const QSize size = m_menu->sizeHint();
    // With the card's top at 700 and a menu 160 high, the menu starts at 532 and ends 8 pixels
    // above the card.
    m_menu->popup(QPoint(top.x(), top.y() - 8 - size.height()));
}

void ProfileCard::act(MenuAction action)
{
    switch (action) {
    case MenuAction::editProfile:
        showEditProfileDialog();
        break;
    case MenuAction::impersonateAuthor:
        ImpersonateAuthorDialog::show(m_container, window());
        break;
    case MenuAction::logOut:
        // The task is not kept: the coroutine starts at once and goes on by itself after act()
        // returns.
        logOut();
        break;
    }
}

// Without a loaded profile no dialog opens. A missing pen name becomes empty text, while the other
// optional fields stay unset, and missing works leave the input's list as it was built.
void ProfileCard::showEditProfileDialog()
{
    const std::optional<protocol::AuthorProfile> profile = appContext(m_container).authorProfile;
    if (!profile)
        return;
    EditProfileInput input;
    input.authorId = profile->id;
    input.penName = profile->penName.value_or(QString());
    input.avatarUrl = profile->avatarUrl;
    input.bio = profile->bio;
    input.websiteUrl = profile->websiteUrl;
    input.isPublic = profile->isPublic;
    if (profile->publishedWorks)
        input.works = *profile->publishedWorks;
    // The callback holds the container and the id, never `this`, so it does not depend on the card
    // still being there.
    ProviderContainer &container = m_container;
    const protocol::Uuid authorId = profile->id;
    EditProfileDialog::show(container, window(), std::move(input),
                            [&container, authorId](ProfileFields fields) { return saveProfile(container, authorId, std::move(fields)); });
}

QCoro::Task<> ProfileCard::logOut()
{
    // Taken before the first wait: the card may be gone when the coroutine goes on, so nothing
    // after that may touch a member.
    ProviderContainer &container = m_container;
    // The words typed last go under the session they were typed in, to the server or its queue.
    co_await saveEveryEditor(window());
    invalidateAllProviders(container);
    protocol::SessionManager *sessions = container.read(sessionManagerProvider);
    // Comes after the editors were saved, since their words need the session that ends here.
    if (sessions)
        co_await sessions->signOut();   // the session ends here even when the server cannot be told
}

} // namespace brevadine::app
