// app/dialogs/new_project_dialog.h: the first thing an author makes: a named project of a kind.
// Online only; answers true when created, none when cancelled.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

class NewProjectDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewProjectDialog(ProviderContainer &container, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent);

protected:
    void setBusy(bool busy) override;

private:
    void create();

    DialogTextField *m_name;
    DialogChoiceField *m_type;
    DialogButton *m_cancel;
    DialogButton *m_create;
};

} // namespace brevadine::app
