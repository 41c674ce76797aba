// app/book_details/invite_collaborator_dialog.h: "Share "<title>"": one e-mail address or exact
// pen name and the role to give. Sending invites through the collaborator actions; it closes on
// success and stays open with a notice on failure. Answers nothing.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

class QLabel;

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

class InviteCollaboratorDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    InviteCollaboratorDialog(ProviderContainer &container, protocol::Book book, QWidget *parent);
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, protocol::Book book);

    [[nodiscard]] protocol::BookCollaboratorRole chosenRole() const { return m_role; }

protected:
    void setBusy(bool busy) override;

private:
    void chooseRole(protocol::BookCollaboratorRole role);
    QCoro::Task<> submit();

    protocol::Book m_book;
    protocol::BookCollaboratorRole m_role = protocol::BookCollaboratorRole::editor;
    DialogTextField *m_identifier;
    DialogChoiceField *m_roleChoice;
    QLabel *m_roleNote;
    DialogButton *m_cancel;
    DialogButton *m_send;
};

// The error's text with its first "Exception: " taken out, as the invite's notice shows it.
[[nodiscard]] QString withoutExceptionPrefix(QString text);

} // namespace brevadine::app
