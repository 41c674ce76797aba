// app/dialogs/new_draft_dialog.h: a further draft of a book, empty or a copy of one of its drafts.
// Answers true when created, none when cancelled.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/providers/provider_container.h"
#include "protocol/records.h"

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

class NewDraftDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewDraftDialog(ProviderContainer &container, protocol::Uuid bookId, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid bookId);

protected:
    void setBusy(bool busy) override;

private:
    // The copy choice follows the book's drafts: shown only once they are known and not empty.
    void showDrafts(const AsyncValue<protocol::RecordList<protocol::Draft>> &drafts);
    void create();

    protocol::Uuid m_bookId;
    DialogTextField *m_name;
    DialogChoiceField *m_copyFrom;
    DialogButton *m_create;
    Subscription m_drafts;
};

} // namespace brevadine::app
