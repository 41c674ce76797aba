// app/profile/team_chat_panel.h: one team's chat as the chat window shows it: the connection
// strips, the messages as bubbles (the author's unsent texts last, marked), the line to write in,
// the send button and the button that shows or hides the members column.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class ChatMessageModel;

class TeamChatPanel : public QWidget
{
    Q_OBJECT
public:
    using SetMembersShown = std::function<void(bool shown)>;

    TeamChatPanel(ProviderContainer &container, protocol::Uuid teamId, bool membersShown, SetMembersShown setMembersShown,
                  QWidget *parent = nullptr);
    [[nodiscard]] QLineEdit *messageField() const { return m_field; }
    [[nodiscard]] QPushButton *membersButton() const { return m_members; }
    [[nodiscard]] QToolButton *sendButton() const { return m_send; }
    [[nodiscard]] QListView *messageList() const { return m_list; }
    [[nodiscard]] ChatMessageModel *messageModel() const { return m_model; }
    // "Name: text" per line, the unsent ones last with " (not sent)".
    [[nodiscard]] QString transcript() const;
    [[nodiscard]] bool showsConnecting() const;
    [[nodiscard]] bool showsConnectionError() const;
    [[nodiscard]] bool showsEmptyText() const;
    // What the members button offers next follows the popup's column.
    void setMembersShown(bool shown);

private:
    void refresh();
    void send();

    ProviderContainer &m_container;
    protocol::Uuid m_teamId;
    bool m_membersShown;
    SetMembersShown m_setMembersShown;
    QWidget *m_connecting;
    QLabel *m_error;
    QStackedWidget *m_body;
    QListView *m_list;
    ChatMessageModel *m_model;
    QLineEdit *m_field;
    QPushButton *m_members;
    QToolButton *m_send;
    int m_lastCount = 0;
    Subscription m_watch;
};

} // namespace brevadine::app
