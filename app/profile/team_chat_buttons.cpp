// app/profile/team_chat_buttons.cpp
#include "app/profile/team_chat_buttons.h"

#include "app/profile/team_chat_panel.h"
#include "app/profile/team_choices.h"
#include "app/profile/team_members_panel.h"
#include "app/state/team_chat.h"
#include "app/state/team_state.h"
#include "common/icons/icon.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

namespace {

// Lists the author's teams as buttons and opens a team's chat over the window. The list is rebuilt
// when either team provider changes, and each button watches its own team's chat for the unread
// count. A click marks the chat read and opens the popup, which is a child covering the whole
// window with a card on it: beside the button in a wide window, a sheet along the bottom in a
// narrow one. The popup deletes itself when dismissed. Only the wide form has a header and a
// members column, which an animation opens and closes.
constexpr QRgb kTeamGreen = 0xFF7EB8A4;

} // namespace

// ---- popup

QRect TeamChatPopup::placeBeside(const QRect &buttonBox, const QSize &window)
{
    const int left = buttonBox.left() + buttonBox.width() + 12;
    // The largest distance from the window's bottom that still leaves 16 pixels free above the
    // popup.
    const int highest = window.height() - (kHeight + 16);
    // A window lower than the popup and its margin: the popup starts at the window's top.
    if (highest < 0)
        return {left, 0, kWidth, kHeight};
    // Lines up the popup's lower edge with the button's, within the window. Were kHeight 500 in a
    // window 800 high, a button from 700 to 740 gives 60 and a top of 240; one from 100 to 140
    // gives 660, cut to 284, and a top of 16. The return above also keeps the clamp's bounds in
    // order.
    const int bottom = std::clamp(window.height() - buttonBox.top() - buttonBox.height(), 0, highest);
    return {left, window.height() - bottom - kHeight, kWidth, kHeight};
}

TeamChatPopup *TeamChatPopup::open(ProviderContainer &container, const protocol::Team &team, QWidget *window, QRect buttonBox)
{
    if (window->width() >= kNarrowWindow)
        return new TeamChatPopup(container, team, window, placeBeside(buttonBox, window->size()), false);
    // The sheet takes 65 percent of the height: in a window 800 high it is 520 high and starts at
    // 280.
    const int height = int(window->height() * 0.65);
    return new TeamChatPopup(container, team, window, QRect(0, window->height() - height, window->width(), height), true);
}

TeamChatPopup::TeamChatPopup(ProviderContainer &container, const protocol::Team &team, QWidget *window, QRect place, bool sheet)
    : QWidget(window), m_card(new QWidget(this)), m_sheet(sheet), m_place(place)
{
    setObjectName(QStringLiteral("teamChatPopup"));
    setAccessibleName(tr("Close chat"));   // the layer around the popup: a click there closes it
    // Covers the whole window, so that a press beside the card arrives here and can close the
    // chat.
    setGeometry(window->rect());
    window->installEventFilter(this);
    m_card->setObjectName(QStringLiteral("teamChatCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(sheet ? QStringLiteral("QWidget#teamChatCard { background: #181B34; border-top-left-radius: 16px; "
                                                 "border-top-right-radius: 16px; }")
                                : QStringLiteral("QWidget#teamChatCard { background: #181B34; border-radius: 14px; "
                                                 "border: 1px solid rgba(255, 255, 255, 25); }"));
    // Placed by hand and not by a layout, because the animation below sets the card's width
    // itself.
    m_card->setGeometry(place);
    if (!sheet) {
        auto *shadow = new QGraphicsDropShadowEffect(m_card);
        shadow->setColor(QColor(0, 0, 0, 115));
        shadow->setBlurRadius(24);
        shadow->setOffset(4, 8);
        m_card->setGraphicsEffect(shadow);
    }
    auto *row = new QHBoxLayout(m_card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *chatColumn = new QVBoxLayout;
    chatColumn->setSpacing(0);
    const protocol::Uuid teamId = team.id;
    if (!sheet) {
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("teamChatHeader"));
        header->setAttribute(Qt::WA_StyledBackground);
        header->setStyleSheet(QStringLiteral("QWidget#teamChatHeader { border-bottom: 1px solid rgba(255, 255, 255, 15); }"));
        auto *headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(12, 10, 8, 10);
        auto *bubble = new QLabel;
        bubble->setPixmap(common::Icon("chat", QColor(kTeamGreen), 16).pixmap());
        headerRow->addWidget(bubble);
        auto *name = new QLabel(team.name);
        name->setObjectName(QStringLiteral("teamChatTitle"));
        name->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; color: #E8DFD0;"));
        // A long team name is cut off at its place in the row and does not push the close button
        // out.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        headerRow->addWidget(name, 1);
        auto *close = new QPushButton;
        close->setObjectName(QStringLiteral("closeChatButton"));
        close->setAccessibleName(tr("Close"));
        close->setIcon(common::Icon("close", QColor(255, 255, 255, 102), 16));
        close->setFixedSize(24, 24);
        close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; border-radius: 12px; }"
                                            "QPushButton:focus, QPushButton:hover { background: rgba(255, 255, 255, 20); }"));
        connect(close, &QPushButton::clicked, this, &TeamChatPopup::dismiss);
        headerRow->addWidget(close);
        chatColumn->addWidget(header);
    }
    // The sheet has no room for the members: its panel offers no button for them.
    m_chat = new TeamChatPanel(container, teamId, false,
                               sheet ? TeamChatPanel::SetMembersShown() : [this](bool shown) { setMembersShown(shown); });
    chatColumn->addWidget(m_chat, 1);
    row->addLayout(chatColumn, 1);
    if (!sheet) {
        m_membersColumn = new TeamMembersPanel(container, teamId);
        m_membersColumn->setObjectName(QStringLiteral("teamMembersColumn"));
        m_membersColumn->setStyleSheet(QStringLiteral("QWidget#teamMembersColumn { border-left: 1px solid rgba(255, 255, 255, 15); }"));
        // Built at once but with no width, so it stays unseen until setMembersShown() widens it.
        m_membersColumn->setFixedWidth(0);
        row->addWidget(m_membersColumn);
    }
    m_width.setDuration(200);
    m_width.setEasingCurve(QEasingCurve::InOutCubic);
    // Card and column change in the same step, so the chat between them keeps the width kWidth
    // throughout. The sheet has no column, but setMembersShown() returns before it could start the
    // animation.
    connect(&m_width, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const int width = value.toInt();
        m_card->setGeometry(m_place.x(), m_place.y(), width, m_place.height());
        m_membersColumn->setFixedWidth(width - kWidth);
    });
    // A child added to a window already on screen stays hidden until it is shown; raising it puts
    // it above the window's other children. The focus comes last, so typing goes straight to the
    // message.
    show();
    raise();
    m_chat->messageField()->setFocus();
}

// Deleted later and not at once, because the call comes from inside the popup's own event handlers
// or its close button's click.
void TeamChatPopup::dismiss()
{
    deleteLater();
}

// Ignored for the sheet and when nothing changes. The chat panel is told as well, so that both
// hold the same state.
void TeamChatPopup::setMembersShown(bool shown)
{
    if (m_sheet || !m_membersColumn || shown == m_membersShown)
        return;
    m_membersShown = shown;
    m_chat->setMembersShown(shown);
    m_width.stop();
    // Starts from the card's present width, so a change of mind halfway turns back from there
    // without a jump.
    m_width.setStartValue(m_card->width());
    m_width.setEndValue(shown ? kWidthWithMembers : kWidth);
    m_width.start();
}

void TeamChatPopup::mousePressEvent(QMouseEvent *event)
{
    // Presses that the card's widgets leave unhandled climb up to this layer too, so the position
    // decides: only one outside the card closes the chat.
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}

// Escape reaches this layer from the focused field inside it, as long as the field does not take
// the key itself.
void TeamChatPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The layer is in no layout, so it follows the window's size from here. The event is passed on for
// the window to handle as usual.
bool TeamChatPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// ---- one team's button

TeamChatNavButton::TeamChatNavButton(ProviderContainer &container, protocol::Team team, bool collapsed, QWidget *parent)
    : QAbstractButton(parent), m_container(container), m_team(std::move(team)), m_collapsed(collapsed)
{
    setObjectName(QStringLiteral("teamChatButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The name is painted by hand and is no button text, so assistive tools would have nothing to
    // read without this.
    setAccessibleName(m_team.name + tr(" — Chat"));
    if (collapsed)
        setToolTip(m_team.name + tr(" — Chat"));
    // Watching the chat keeps its state, and its stream, while the button is on screen.
    m_watch = container.listen(chatProvider(m_team.id), [this](const ChatState *, const ChatState &state) {
        // The chat's state also changes in ways the button does not show; only a new count needs a
        // repaint.
        if (state.unreadCount != m_unread) {
            m_unread = state.unreadCount;
            update();
        }
    });
    m_unread = container.read(chatProvider(m_team.id)).unreadCount;
    connect(this, &QAbstractButton::clicked, this, &TeamChatNavButton::open);
}

QString TeamChatNavButton::badgeText() const
{
    return unreadBadgeText(m_unread);
}

// The width is 44 pixels when collapsed and 180 otherwise, with the same height of 40.
QSize TeamChatNavButton::sizeHint() const
{
    return {m_collapsed ? 44 : 180, 40};
}

void TeamChatNavButton::open()
{
    // Where the button is, taken first: marking read may rebuild the list this button is in.
    QPointer<QWidget> window = this->window();
    // In the window's coordinates, which are those placeBeside() counts in.
    const QRect box(mapTo(window, QPoint(0, 0)), size());
    // Local copies, because marking read may take this button away: after that call no member may
    // be used.
    ProviderContainer &container = m_container;
    const protocol::Team team = m_team;
    chatProvider(team.id).notifier(container).markRead();
    if (window)
        TeamChatPopup::open(container, team, window, box);
}

void TeamChatNavButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, hasFocus() ? 26 : 14));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 0, -2, 0), m_collapsed ? 12 : 4, m_collapsed ? 12 : 4);
    }
    const double radius = m_collapsed ? 13 : 11;
    // Collapsed, the circle sits in the middle; otherwise its centre is at 12 + 11 = 23 from the
    // left, and the name and badge are placed from there.
    const QPointF centre = m_collapsed ? QPointF(width() / 2.0, height() / 2.0) : QPointF(12 + radius, height() / 2.0);
    QColor fill(kTeamGreen);
    fill.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    QFont font = this->font();
    font.setPixelSize(m_collapsed ? 11 : 9);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(kTeamGreen));
    painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2), Qt::AlignCenter, teamInitial(m_team.name));
    if (!m_collapsed) {
        QFont nameFont = this->font();
        nameFont.setPixelSize(13);
        painter.setFont(nameFont);
        QColor mist(0xFF9CA0C0);
        mist.setAlphaF(0.75f);
        painter.setPen(mist);
        // In a button 180 wide the name starts at 23 + 11 + 10 = 44 and has 106 pixels; the 30
        // kept free on the right hold the chat icon, drawn from 154 to 168.
        const QRectF nameBox(centre.x() + radius + 10, 0, width() - (centre.x() + radius + 10) - 30, height());
        painter.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(nameFont).elidedText(m_team.name, Qt::ElideRight, int(nameBox.width())));
        common::Icon("chat", QColor(kTeamGreen)).paint(painter, QRectF(width() - 26, height() / 2.0 - 7, 14, 14));
    }
    if (const QString badge = badgeText(); !badge.isEmpty()) {
        QFont small = this->font();
        small.setPixelSize(9);
        small.setWeight(QFont::Bold);
        // At least as wide as it is high, so one digit sits in a full circle; a text 16 wide makes
        // a pill of 22.
        const double w = std::max(14.0, QFontMetrics(small).horizontalAdvance(badge) + 6.0);
        // Over the circle's upper right. Collapsed at 44 by 40, a badge 14 wide runs from 27 to 41
        // across and from 3 to 17 down.
        const QRectF box(centre.x() + radius - w / 2 - 1, centre.y() - radius - 4, w, 14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFFE05252));
        painter.drawRoundedRect(box, 7, 7);
        painter.setFont(small);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, badge);
    }
}

// ---- the list

TeamChatButtons::TeamChatButtons(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("teamChatButtons"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    // Both lists feed the buttons, so a change in either builds them anew.
    const auto again = [this](const auto *, const auto &) { rebuild(); };
    m_watches.push_back(container.listen(teamsIOwnProvider, again));
    m_watches.push_back(container.listen(myTeamMembershipsProvider, again));
    rebuild();
}

void TeamChatButtons::setCollapsed(bool collapsed)
{
    // An unchanged value must not rebuild, which would replace all the buttons and their chat
    // watches for nothing.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    rebuild();
}

// Searches the present children, so buttons that rebuild() has detached are left out even before
// they are deleted.
QList<TeamChatNavButton *> TeamChatButtons::buttons() const
{
    return findChildren<TeamChatNavButton *>();
}

void TeamChatButtons::rebuild()
{
    // The layout gives up only its item, so the widget has to be removed separately. The spacing
    // at the end is an item without a widget.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // a button may be inside its own click: deleted once it returns
            widget->deleteLater();
        }
        delete item;
    }
    const AsyncValue<protocol::RecordList<protocol::Team>> owned = m_container.read(teamsIOwnProvider);
    const AsyncValue<protocol::RecordList<protocol::TeamMember>> memberships = m_container.read(myTeamMembershipsProvider);
    // A list still loading or failed adds nothing.
    const protocol::RecordList<protocol::Team> teams =
        authorTeams(owned.hasData() ? *owned.valueOrNull() : protocol::RecordList<protocol::Team>{},
                    memberships.hasData() ? *memberships.valueOrNull() : protocol::RecordList<protocol::TeamMember>{});
    // Without teams the whole widget hides, so neither a divider nor a gap remains.
    setVisible(!teams.empty());
    if (teams.empty())
        return;
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 15);"));
    m_column->addWidget(divider);
    // A button gets its collapsed state only when it is built, which is why setCollapsed()
    // rebuilds the list.
    for (const protocol::Team &team : teams)
        m_column->addWidget(new TeamChatNavButton(m_container, team, m_collapsed, this));
    m_column->addSpacing(6);
}

} // namespace brevadine::app
