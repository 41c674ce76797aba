// app/dialogs/new_project_dialog.h: the first thing an author makes: a named project of a kind.
// Online only; answers true when created, none when cancelled.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <array>

namespace brevadine::app {

// The kinds of project in the order of the drop-downs, with their labels.
struct ProjectTypeChoice
{
    const char *label;
    protocol::ProjectType type;
};
inline constexpr std::array kProjectTypes{
    ProjectTypeChoice{"Fiction", protocol::ProjectType::fiction}, ProjectTypeChoice{"Non-Fiction", protocol::ProjectType::nonFiction},
    ProjectTypeChoice{"Screenplay", protocol::ProjectType::screenplay}, ProjectTypeChoice{"Poetry", protocol::ProjectType::poetry},
    ProjectTypeChoice{"Other", protocol::ProjectType::other}};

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
