// app/social/new_post_dialog.h: the dialog that submits a discussion post for review: title,
// body and tags; a failure is told inside the dialog, which keeps its fields.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/values/uuid.h"

class QLabel;
class QPlainTextEdit;

namespace brevadine::app {

class DialogTextField;

class NewPostDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewPostDialog(ProviderContainer &container, protocol::Uuid authorId, QWidget *parent);
    // Opens the dialog and returns once it is closed in any way.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, protocol::Uuid authorId);

protected:
    void setBusy(bool busy) override;

private:
    QCoro::Task<> submit();
    void showError(const QString &text);

    protocol::Uuid m_authorId;
    QLabel *m_error;
    DialogTextField *m_title;
    QPlainTextEdit *m_body;
    DialogTextField *m_tags;
    DialogButton *m_submit;
};

} // namespace brevadine::app
