// app/support/support_dialog.h: the support dialog: the author's own tickets beside either the
// new-ticket form (subject, rich description, files) or a chosen ticket with its number, status,
// description, files and the replies of the author and of support staff, with a reply field.
// Everything comes from the server when the dialog opens or a ticket is chosen and goes with the
// dialog. Every failure is told. A ticket whose creation is under way when the dialog closes is
// still created and gets its files.
#pragma once

#include "app/support/support_item_dialog.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class ListPlace;
class RichEditorBox;
class SelectableTile;
struct SocialLook;

class SupportDialog : public SupportItemDialog
{
    Q_OBJECT
public:
    SupportDialog(ProviderContainer &container, QWidget *parent);

    void selectTicket(const protocol::SupportTicket &ticket);
    void selectNew();
    QCoro::Task<> pickFiles();
    QCoro::Task<> submit();
    QCoro::Task<> postComment();

    [[nodiscard]] const std::vector<protocol::SupportTicket> &tickets() const { return m_tickets; }
    [[nodiscard]] const std::optional<protocol::SupportTicket> &selectedTicket() const { return m_selected; }
    [[nodiscard]] bool isLoadingTickets() const { return m_loadingTickets; }
    [[nodiscard]] bool isLoadingDetails() const { return m_loadingDetails; }
    [[nodiscard]] ListPlace *ticketList() const { return m_list; }
    [[nodiscard]] ListPlace *replyList() const { return m_repliesPlace; }
    [[nodiscard]] bool isPostingReply() const { return m_posting; }
    [[nodiscard]] const std::vector<protocol::SupportTicketComment> &replies() const { return m_replies; }
    [[nodiscard]] const std::vector<protocol::SupportTicketAttachment> &attachments() const { return m_attachments; }
    [[nodiscard]] QLineEdit *subjectField() const { return m_subject; }
    [[nodiscard]] QPushButton *newTicketButton() const { return m_newTicket; }
    [[nodiscard]] QPushButton *submitButton() const { return m_submit; }
    [[nodiscard]] QPlainTextEdit *replyField() const { return m_reply; }
    [[nodiscard]] QToolButton *sendButton() const { return m_send; }

protected:
    [[nodiscard]] QSize panelSize(QSize window) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildListPane(const SocialLook &look);
    QWidget *buildForm(const SocialLook &look);
    QWidget *buildTicketView(const SocialLook &look);
    QCoro::Task<> loadTickets();
    QCoro::Task<> loadDetails(protocol::Uuid id);
    void showTickets();
    void showTicket();
    void showDetails();
    void refreshForm();
    [[nodiscard]] QString serverBase() const;

    std::vector<protocol::SupportTicket> m_tickets;
    bool m_loadingTickets = true;
    std::optional<QString> m_ticketsError;
    std::optional<protocol::SupportTicket> m_selected;
    std::vector<protocol::SupportTicketComment> m_replies;
    std::vector<protocol::SupportTicketAttachment> m_attachments;
    bool m_loadingDetails = false;
    std::optional<QString> m_detailsError;

    QPushButton *m_newTicket = nullptr;
    ListPlace *m_list = nullptr;
    std::vector<SelectableTile *> m_tiles;
    QLineEdit *m_subject = nullptr;
    QLabel *m_submitStatus = nullptr;
    QPushButton *m_submit = nullptr;
    QWidget *m_attachmentHolder = nullptr;
    ListPlace *m_repliesPlace = nullptr;
    QPlainTextEdit *m_reply = nullptr;
    QToolButton *m_send = nullptr;
    QWidget *m_sendSpinner = nullptr;
};

// Opens the dialog over `parent`'s window; completes when it closes.
QCoro::Task<> showSupportDialog(ProviderContainer &container, QWidget *parent);

} // namespace brevadine::app
