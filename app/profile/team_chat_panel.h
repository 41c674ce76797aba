// app/profile/team_chat_panel.h: one team's chat as the chat window shows it: the messages that
// arrived, a line to write in, and the button that shows or hides the members column.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevadine::app {

class TeamChatPanel : public QWidget
{
    Q_OBJECT
public:
    using SetMembersShown = std::function<void(bool shown)>;
    TeamChatPanel(ProviderContainer &container, protocol::Uuid teamId, bool membersShown, SetMembersShown setMembersShown,
                  QWidget *parent = nullptr);
    [[nodiscard]] QLineEdit *messageField() const { return m_field; }
    [[nodiscard]] QPushButton *membersButton() const { return m_members; }
    [[nodiscard]] QString transcript() const;
    // What the members button offers next follows the popup's column.
    void setMembersShown(bool shown);

private:
    void refresh();
    void send();

    ProviderContainer &m_container;
    protocol::Uuid m_teamId;
    bool m_membersShown;
    SetMembersShown m_setMembersShown;
    QPlainTextEdit *m_messages;
    QLineEdit *m_field;
    QPushButton *m_members;
    Subscription m_watch;
};

} // namespace brevadine::app
