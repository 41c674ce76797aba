// app/support/feedback_dialog.h: the "Feedback" dialog: the author's own bug reports and feature
// requests beside either the new-report form (type, title, rich description, files; stamped with
// the application's version and the device's system) or a chosen report with its badges,
// description, files and comments, with a comment field. Below 600 pixels it shows one pane at a
// time with a back arrow. A report whose creation is under way when the dialog closes is still
// created and gets its files.
#pragma once

#include "app/support/support_item_dialog.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class DialogButton;
class ListPlace;
class RichEditorBox;
class SelectableTile;
struct SocialLook;

class BugReportsDialog : public SupportItemDialog
{
    Q_OBJECT
public:
    BugReportsDialog(ProviderContainer &container, QWidget *parent);

    void selectReport(const protocol::BugReport &report);
    void selectNew();
    void backToList();
    void setType(const QString &type);
    QCoro::Task<> pickFiles();
    QCoro::Task<> submit();
    QCoro::Task<> postComment();

    [[nodiscard]] static QSize panelSizeIn(QSize window);
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] bool isDetailShown() const { return m_detailShown; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const std::vector<protocol::BugReport> &reports() const { return m_reports; }
    [[nodiscard]] const std::optional<protocol::BugReport> &selectedReport() const { return m_selected; }
    [[nodiscard]] bool isLoadingReports() const { return m_loadingReports; }
    [[nodiscard]] bool isLoadingComments() const { return m_loadingComments; }
    [[nodiscard]] bool isLoadingAttachments() const { return m_loadingAttachments; }
    [[nodiscard]] bool isPostingComment() const { return m_posting; }
    [[nodiscard]] const std::vector<protocol::BugReportComment> &comments() const { return m_comments; }
    [[nodiscard]] const std::vector<protocol::BugReportAttachment> &attachments() const { return m_attachments; }
    [[nodiscard]] QLineEdit *titleField() const { return m_title; }
    [[nodiscard]] QPushButton *newReportButton() const { return m_newReport; }
    [[nodiscard]] QPushButton *bugChip() const { return m_bugChip; }
    [[nodiscard]] QPushButton *featureChip() const { return m_featureChip; }
    [[nodiscard]] DialogButton *submitButton() const { return m_submit; }
    [[nodiscard]] DialogButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QLineEdit *commentField() const { return m_comment; }
    [[nodiscard]] DialogButton *postButton() const { return m_post; }
    [[nodiscard]] ListPlace *reportList() const { return m_list; }
    [[nodiscard]] ListPlace *commentList() const { return m_commentsPlace; }

protected:
    [[nodiscard]] QSize panelSize(QSize window) const override { return panelSizeIn(window); }
    void layOutPanes() override;

private:
    QWidget *buildListPane(const SocialLook &look);
    QWidget *buildForm(const SocialLook &look);
    QWidget *buildReportView(const SocialLook &look);
    QCoro::Task<> loadReports();
    QCoro::Task<> loadComments(protocol::Uuid id);
    QCoro::Task<> loadAttachments(protocol::Uuid id);
    void showReports();
    void showComments();
    void showAttachments();
    void refreshForm();
    void refreshCommentFooter();
    void replaceView();
    [[nodiscard]] QString serverBase() const;
    void styleAsDialog(QWidget *widget) const;   // the dialogs' sheet, in the theme of the moment

    std::vector<protocol::BugReport> m_reports;
    bool m_loadingReports = true;
    std::optional<protocol::BugReport> m_selected;
    QString m_type = QStringLiteral("bug");
    bool m_detailShown = false;
    bool m_narrow = false;
    std::vector<protocol::BugReportComment> m_comments;
    bool m_loadingComments = false;
    std::vector<protocol::BugReportAttachment> m_attachments;
    bool m_loadingAttachments = false;

    QPushButton *m_newReport = nullptr;
    ListPlace *m_list = nullptr;
    QPushButton *m_bugChip = nullptr;
    QPushButton *m_featureChip = nullptr;
    QLineEdit *m_title = nullptr;
    DialogButton *m_cancel = nullptr;
    DialogButton *m_submit = nullptr;
    QWidget *m_attachmentSection = nullptr;
    QVBoxLayout *m_attachmentColumn = nullptr;
    ListPlace *m_commentsPlace = nullptr;
    QLineEdit *m_comment = nullptr;
    DialogButton *m_post = nullptr;
};

// Opens the dialog over `parent`'s window; completes when it closes.
QCoro::Task<> showFeedbackDialog(ProviderContainer &container, QWidget *parent);

} // namespace brevadine::app
