// app/profile/team_chat_panel.cpp
#include "app/profile/team_chat_panel.h"

#include "app/profile/chat_message_list.h"
#include "app/screens/startup_screens.h"
#include "app/state/team_chat.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Shared by the members icon while the column is shown and by the send icon, so that the two
// match.
const QColor kTeamChatPanelTeal(0x7E, 0xB8, 0xA4);

QIcon membersIcon(bool shown)
{
    return common::Icon("people", shown ? kTeamChatPanelTeal : QColor(255, 255, 255, 110), 18);
}

} // namespace

// Builds the strips, the stacked body and the send bar, then subscribes to the team's chat. The
// widgets come first because refresh() touches the strips, the body and the model, and the
// subscription calls refresh().
TeamChatPanel::TeamChatPanel(ProviderContainer &container, protocol::Uuid teamId, bool membersShown,
                             SetMembersShown setMembersShown, QWidget *parent)
    : QWidget(parent), m_container(container), m_teamId(teamId), m_membersShown(membersShown),
      m_setMembersShown(std::move(setMembersShown)), m_connecting(new QWidget(this)), m_error(new QLabel(tr("Connection error"), this)),
      m_body(new QStackedWidget(this)), m_list(new QListView), m_model(new ChatMessageModel(this)), m_field(new QLineEdit(this)),
      m_members(new QPushButton(this)), m_send(new QToolButton(this))
{
    setObjectName(QStringLiteral("teamChatPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strips: connecting while nothing is open or known, and a failure of the stream.
    m_connecting->setObjectName(QStringLiteral("connectingStrip"));
    m_connecting->setAttribute(Qt::WA_StyledBackground);
    // Selected by object name, so that the tint stays on the strip and is not repeated on the ring
    // and the label inside it.
    m_connecting->setStyleSheet(QStringLiteral("QWidget#connectingStrip { background: rgba(255, 255, 255, 8); }"));
    auto *connectingRow = new QHBoxLayout(m_connecting);
    connectingRow->setContentsMargins(12, 5, 12, 5);
    connectingRow->setSpacing(8);
    connectingRow->addWidget(new ProgressRing(12, 1.5, QColor(255, 255, 255, 100)));
    auto *connectingText = new QLabel(tr("Connecting…"));
    connectingText->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 110); font-size: 11px;"));
    connectingRow->addWidget(connectingText, 1);
    column->addWidget(m_connecting);
    m_error->setObjectName(QStringLiteral("connectionErrorStrip"));
    m_error->setStyleSheet(QStringLiteral("color: #FF8A8A; background: rgba(255, 80, 80, 20); font-size: 11px; padding: 5px 12px;"));
    column->addWidget(m_error);

    // The messages, or the line for a chat nobody has written in.
    auto *empty = new QLabel(tr("No messages yet.\nSay hello to your team!"));
    empty->setObjectName(QStringLiteral("noMessagesText"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 90); font-size: 12px;"));
    // Added first, so this text is page 0 and the list is page 1; refresh() and showsEmptyText()
    // rely on that order.
    m_body->addWidget(empty);
    m_list->setObjectName(QStringLiteral("chatMessages"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ChatBubbleDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab skips the list and a click on it takes no focus, so the keyboard stays with the send
    // bar.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A change of width lays the items out again instead of leaving them where the old width put
    // them.
    m_list->setResizeMode(QListView::Adjust);
    // Rows may differ in height, so the view asks for the size of each one and does not reuse the
    // first.
    m_list->setUniformItemSizes(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    // The send bar under a hairline.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("chatSendBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#chatSendBar { border-top: 1px solid rgba(255, 255, 255, 15); }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    m_members->setObjectName(QStringLiteral("chatMembersButton"));
    m_members->setIcon(membersIcon(m_membersShown));
    m_members->setIconSize(QSize(18, 18));
    m_members->setToolTip(m_membersShown ? tr("Hide members") : tr("Show members"));
    m_members->setAccessibleName(m_members->toolTip());
    m_members->setFixedSize(30, 30);
    m_members->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; border-radius: 15px; }"
                                            "QPushButton:focus, QPushButton:hover { background: rgba(255, 255, 255, 20); }"));
    // Tests the member, since the parameter was moved from in the initializer list. A panel made
    // with an empty callback has no members button.
    m_members->setVisible(bool(m_setMembersShown));
    row->addWidget(m_members);
    m_field->setObjectName(QStringLiteral("chatMessageField"));
    m_field->setPlaceholderText(tr("Message the team…"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 6px; color: white; }"));
    row->addWidget(m_field, 1);
    m_send->setObjectName(QStringLiteral("chatSendButton"));
    m_send->setIcon(common::Icon("send", kTeamChatPanelTeal, 18));
    m_send->setIconSize(QSize(18, 18));
    m_send->setToolTip(tr("Send"));
    m_send->setAutoRaise(true);
    m_send->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_send);
    column->addWidget(bar);

    connect(m_field, &QLineEdit::returnPressed, this, &TeamChatPanel::send);
    connect(m_send, &QToolButton::clicked, this, &TeamChatPanel::send);
    // A click only asks for the opposite of the current state: with the column hidden the callback
    // gets true. The flag, icon and tooltip here change when setMembersShown() is called.
    connect(m_members, &QPushButton::clicked, this, [this] {
        if (m_setMembersShown)
            m_setMembersShown(!m_membersShown);
    });
    m_watch = container.listen(chatProvider(teamId), [this](const auto *, const auto &) { refresh(); });
    // Fills the panel from the state as it is now, without waiting for a change to be announced.
    refresh();
}

// Reads the rows through the model's roles, so the text has the order of the list on screen. An
// unsent "Hi" by Ann gives "Ann: Hi (not sent)"; a chat without rows gives an empty string.
QString TeamChatPanel::transcript() const
{
    QStringList lines;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        lines << index.data(ChatMessageModel::NameRole).toString() + QStringLiteral(": ")
                     + index.data(ChatMessageModel::ContentRole).toString()
                     + (index.data(ChatMessageModel::UnsentRole).toBool() ? tr(" (not sent)") : QString());
    }
    return lines.join(u'\n');
}

// isHidden() tells what refresh() last set on the strip itself; isVisible() would also be false
// while the panel or its window is not on screen.
bool TeamChatPanel::showsConnecting() const
{
    return !m_connecting->isHidden();
}

bool TeamChatPanel::showsConnectionError() const
{
    return !m_error->isHidden();
}

bool TeamChatPanel::showsEmptyText() const
{
    return m_body->currentIndex() == 0;
}

// Does not call the callback back, so the callback may call this without starting a loop. The
// accessible name is copied from the tooltip and so has to be set after it.
void TeamChatPanel::setMembersShown(bool shown)
{
    m_membersShown = shown;
    m_members->setIcon(membersIcon(shown));
    m_members->setToolTip(shown ? tr("Hide members") : tr("Show members"));
    m_members->setAccessibleName(m_members->toolTip());
}

// Derives the whole view from the current state, so it can run at any time and more than once.
void TeamChatPanel::refresh()
{
    const ChatState chat = m_container.read(chatProvider(m_teamId));   // a copy: the model keeps its lists
    m_model->setChat(chat, chat.connected);
    // Both conditions are needed: when the connection drops with three messages known, they stay
    // on screen without this strip. The error strip is decided on its own, so both can show
    // together.
    m_connecting->setVisible(!chat.connected && chat.messages.empty());
    m_error->setVisible(chat.error.has_value());
    // Asks the model, after setChat() has filled it, and not chat.messages: unsent texts are rows
    // too, and a chat with nothing else must still show the list.
    m_body->setCurrentIndex(m_model->rowCount() == 0 ? 0 : 1);
    // A message that arrives while the chat is on screen is read: the badge stays clear. Told
    // from the event loop, not from inside the state change that called this.
    if (chat.unreadCount > 0 && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && m_container.read(chatProvider(m_teamId)).unreadCount > 0)
                chatProvider(m_teamId).notifier(m_container).markRead();
        });
    // Every new line brings the end into view, after the list has laid it out.
    if (m_model->rowCount() != m_lastCount) {
        m_lastCount = m_model->rowCount();
        QTimer::singleShot(0, m_list, [list = m_list] { list->scrollToBottom(); });
    }
}

// Serves both the Return key and the send button. Trimming is only for the test: "   " is not
// sent, while " hi " goes out with its spaces. The field is cleared right after the call, whatever
// becomes of the message.
void TeamChatPanel::send()
{
    if (m_field->text().trimmed().isEmpty())
        return;   // the box keeps what it holds
    chatProvider(m_teamId).notifier(m_container).send(m_field->text());
    m_field->clear();
}

} // namespace brevadine::app
