// app/support/support_item_dialog.h: what the support and feedback dialogs share inside their
// frame: the new-item form's rich description and files, the chosen item's view with its
// read-only description, the pane that shows one or the other, and the posting of a comment.
#pragma once

#include "app/social/social_widgets.h"
#include "app/support/pending_attachments.h"
#include "app/support/support_panel.h"
#include "protocol/client/notice_text.h"
#include "richtext/controller/rich_controller.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class RichEditorBox;

class SupportItemDialog : public SupportPanel
{
    Q_OBJECT
public:
    SupportItemDialog(ProviderContainer &container, const QString &title, const QString &name, QWidget *parent);
    ~SupportItemDialog() override;

    // What picking these files adds; refusals are told.
    void addFiles(const QStringList &paths);

    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] bool isUploading() const { return m_uploading; }
    [[nodiscard]] const std::vector<PendingFile> &pendingFiles() const { return m_pending->files(); }
    [[nodiscard]] richtext::RichController &descriptionController() const { return *m_description; }
    [[nodiscard]] richtext::RichController *viewDescription() const { return m_viewDescription.get(); }
    [[nodiscard]] RichEditorBox *descriptionBox() const { return m_descriptionBox; }
    [[nodiscard]] QPushButton *addAttachmentButton() const { return m_addAttachment; }

protected:
    // The form goes into the item pane, which stands beside the list.
    void setUpPanes(QWidget *form, QWidget *list);
    // The chosen item's view goes, before the description it shows.
    void dropView();
    // The read-only description of the item about to be shown.
    void describeChosen(const QString &description);
    // The view, shown in the item pane in place of the form.
    void showView(QWidget *view);
    // The chosen item's description box, of this height, at the end of the view's column.
    void addViewBox(QWidget *view, QVBoxLayout *column, int height);

    // Sends a comment by `send` with m_posting raised meanwhile and `refresh` run after each change of it.
    // The comment, or none when the dialog has gone or the call failed; a failure keeps the text
    // in the field and, with a `failure` prefix, is told.
    template<typename Comment>
    QCoro::Task<std::optional<Comment>> postedComment(std::function<QCoro::Task<Comment>()> send, std::function<void()> refresh, QString failure);

    std::unique_ptr<richtext::RichController> m_description;
    std::unique_ptr<richtext::RichController> m_viewDescription;
    bool m_submitting = false;
    bool m_uploading = false;
    bool m_posting = false;

    QStackedWidget *m_right;
    QWidget *m_form = nullptr;
    RichEditorBox *m_descriptionBox = nullptr;
    PendingAttachments *m_pending = nullptr;
    QPushButton *m_addAttachment = nullptr;
    QWidget *m_view = nullptr;   // rebuilt for each item
    RichEditorBox *m_viewBox = nullptr;
};

template<typename Comment>
QCoro::Task<std::optional<Comment>> SupportItemDialog::postedComment(std::function<QCoro::Task<Comment>()> send, std::function<void()> refresh, QString failure)
{
    QPointer self(this);
    m_posting = true;
    refresh();
    std::optional<Comment> comment;
    try {
        QCoro::Task<Comment> call = send();
        comment = co_await std::move(call);
    } catch (...) {
        if (self) {
            m_posting = false;
            refresh();
            if (!failure.isEmpty())
                showFailureNotice(this, failure + protocol::noticeText(std::current_exception()));
        }
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    m_posting = false;
    co_return comment;
}

} // namespace brevadine::app
