// app/dialogs/edit_project_dialog.h: a project's name and kind. Online only; answers true after a
// save, none when dismissed.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

class EditProjectDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    EditProjectDialog(ProviderContainer &container, protocol::Project project, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Project project);

protected:
    void setBusy(bool busy) override;

private:
    void save();

    protocol::Project m_project;
    protocol::ProjectType m_selectedType;
    DialogTextField *m_name;
    DialogChoiceField *m_type;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
