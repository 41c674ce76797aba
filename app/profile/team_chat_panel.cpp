// app/profile/team_chat_panel.cpp
#include "app/profile/team_chat_panel.h"

#include "app/profile/team_choices.h"
#include "app/state/team_chat.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {

TeamChatPanel::TeamChatPanel(ProviderContainer &container, protocol::Uuid teamId, bool membersShown,
                             SetMembersShown setMembersShown, QWidget *parent)
    : QWidget(parent), m_container(container), m_teamId(teamId), m_membersShown(membersShown),
      m_setMembersShown(std::move(setMembersShown)), m_messages(new QPlainTextEdit(this)), m_field(new QLineEdit(this)),
      m_members(new QPushButton(membersShown ? tr("Hide members") : tr("Members"), this))
{
    setObjectName(QStringLiteral("teamChatPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(8);
    m_messages->setReadOnly(true);
    m_messages->setObjectName(QStringLiteral("chatMessages"));
    m_messages->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; color: #E8DFD0; font-size: 12px; }"));
    column->addWidget(m_messages, 1);
    auto *row = new QHBoxLayout;
    m_field->setObjectName(QStringLiteral("chatMessageField"));
    m_field->setPlaceholderText(tr("Message the team"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255, 255, 255, 15); border: 1px solid rgba(255, 255, 255, 25); "
                                          "border-radius: 6px; padding: 6px; color: #E8DFD0; }"));
    row->addWidget(m_field, 1);
    m_members->setObjectName(QStringLiteral("chatMembersButton"));
    m_members->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #7EB8A4; font-size: 11px; padding: 4px 6px; }"
                                            "QPushButton:focus { background: rgba(255, 255, 255, 20); border-radius: 4px; }"));
    row->addWidget(m_members);
    m_members->setVisible(bool(m_setMembersShown));
    column->addLayout(row);
    connect(m_field, &QLineEdit::returnPressed, this, &TeamChatPanel::send);
    connect(m_members, &QPushButton::clicked, this, [this] {
        if (m_setMembersShown)
            m_setMembersShown(!m_membersShown);
    });
    m_watch = container.listen(chatProvider(teamId), [this](const auto *, const auto &) { refresh(); });
    refresh();
}

QString TeamChatPanel::transcript() const
{
    return m_messages->toPlainText();
}

void TeamChatPanel::setMembersShown(bool shown)
{
    m_membersShown = shown;
    m_members->setText(shown ? tr("Hide members") : tr("Members"));
}

void TeamChatPanel::refresh()
{
    QStringList lines;
    const ChatState chat = m_container.read(chatProvider(m_teamId));   // a copy: the loop reads its list
    for (const protocol::ChatMessage &message : chat.messages)
        lines << penNameOrUnknown(message.author ? message.author->penName : std::nullopt) + QStringLiteral(": ") + message.content;
    m_messages->setPlainText(lines.join(u'\n'));
}

void TeamChatPanel::send()
{
    chatProvider(m_teamId).notifier(m_container).send(m_field->text());
    m_field->clear();
}

} // namespace brevadine::app
