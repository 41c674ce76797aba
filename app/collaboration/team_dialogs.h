// app/collaboration/team_dialogs.h: the dialogs that create a team, rename and describe it, and
// invite an author to it by e-mail or exact pen name. Online only; each closes once its write
// has succeeded and tells a failure in a notice, keeping what was typed.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

// Creating and editing share the form: a name sent as typed, a description sent only when it
// holds more than white space.
class TeamFormDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    // A new team when `team` is none; otherwise that team's edit.
    TeamFormDialog(ProviderContainer &container, std::optional<protocol::Team> team, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, std::optional<protocol::Team> team = std::nullopt);

    [[nodiscard]] DialogTextField *nameField() const { return m_name; }
    [[nodiscard]] DialogTextField *descriptionField() const { return m_description; }

protected:
    void setBusy(bool busy) override;

private:
    void submit();

    std::optional<protocol::Team> m_team;
    DialogTextField *m_name;
    DialogTextField *m_description;
    DialogButton *m_cancel;
    DialogButton *m_confirm;
};

class InviteMemberDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    InviteMemberDialog(ProviderContainer &container, protocol::Uuid teamId, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid teamId);

protected:
    void setBusy(bool busy) override;

private:
    void submit();

    protocol::Uuid m_teamId;
    DialogTextField *m_identifier;
    DialogChoiceField *m_role;
    DialogButton *m_cancel;
    DialogButton *m_send;
};

} // namespace brevadine::app
