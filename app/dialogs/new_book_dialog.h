// app/dialogs/new_book_dialog.h: a book inside a project: its title, an optional subtitle and one
// of the genres. Answers true when created, none when cancelled.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <array>
#include <string_view>

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

class NewBookDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    // Each genre's text is its stored value and its label.
    static const std::array<std::string_view, 21> kGenres;

    NewBookDialog(ProviderContainer &container, protocol::Project project, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Project project);

protected:
    void setBusy(bool busy) override;

private:
    void create();

    protocol::Project m_project;
    DialogTextField *m_title;
    DialogTextField *m_subtitle;
    DialogChoiceField *m_genre;
    DialogButton *m_cancel;
    DialogButton *m_create;
};

} // namespace brevadine::app
