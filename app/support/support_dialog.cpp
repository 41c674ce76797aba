// app/support/support_dialog.cpp
#include "app/support/support_dialog.h"

#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/social/social_widgets.h"
#include "app/state/session_state.h"
#include "app/support/attachment_upload.h"
#include "app/support/rich_editor_box.h"
#include "app/support/support_calls.h"
#include "app/support/support_description.h"
#include "app/support/support_texts.h"
#include "app/support/support_widgets.h"
#include "app/theme/brevadine_colors.h"
#include "app/components/editor_providers.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

namespace brevadine::app {

using namespace protocol;

namespace {

// Runs the support dialog: a list of the user's tickets beside either the new-ticket form or the
// view of one ticket. m_selected decides between the two, and when it is empty the form is the one
// in use. Methods change the state first and then have showTickets, refreshForm and showDetails
// redraw from it, so these can be called again at need. The server calls are coroutines that
// mostly run on unawaited, so an answer may arrive after the user has moved on or closed the
// dialog, and each checks what still holds before it touches the widgets. A successful submit ends
// in selectTicket, the same path as a click on a tile.
const QColor kIndigo = QColor::fromRgba(0xFF4F46E5);
const QColor kWebBlue = QColor::fromRgba(0xFF2563EB);

// The outlined button's padding is one pixel less at top and bottom than the filled one's, which
// makes up for its 1 px border: 7 + 1 against 8, so both are equally high in the footer.
QString buttonStyle(const SocialLook &look, bool filled)
{
    return filled ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 8px 16px;"
                                   " font-weight: 700; } QPushButton:disabled { background: %2; }"
                                   " QPushButton:focus { border: 2px solid %3; }")
                        .arg(look.primary.name(), cssColor(withOpacity(look.primary, 0.38)), look.ink.name())
                  : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
                                   " padding: 7px 14px; font-weight: 600; } QPushButton:focus, QPushButton:hover { background: %3; }")
                        .arg(look.ink.name(), cssColor(look.rule), cssColor(withOpacity(look.ink, 0.05)));
}

SupportTileNames ticketTileNames()
{
    return {QStringLiteral("ticketTile"), QStringLiteral("ticketIcon"), QStringLiteral("ticketTileSubject"), "ticketId"};
}

} // namespace

SupportDialog::SupportDialog(ProviderContainer &container, QWidget *parent)
    : SupportItemDialog(container, tr("Support"), QStringLiteral("supportDialog"), parent)
{
    const SocialLook look = SocialLook::of(container);
    QWidget *form = buildForm(look);   // first: the list's refresh looks at the form
    setUpPanes(form, buildListPane(look));
    // The call inside buildForm stopped early because the New Ticket button did not exist yet;
    // this one gives the button its colours.
    refreshForm();
    loadTickets();   // runs on by itself
}

// Keeps 32 px of the window's width and 48 px of its height free, up to 920 by 640. A window of
// 800 by 600 gives 768 by 552; one narrower than 32 px gives a width of 0 rather than a negative
// one.
QSize SupportDialog::panelSize(QSize window) const
{
    return {std::max(std::min(920, window.width() - 32), 0), std::max(std::min(640, window.height() - 48), 0)};
}

QString SupportDialog::serverBase() const
{
    return m_container.read(clientProvider)->supportTicket.client().baseUrl();
}

QWidget *SupportDialog::buildListPane(const SocialLook &look)
{
    const SupportListPane list = supportListPane(look, QStringLiteral("ticketListPane"), tr("New Ticket"), QStringLiteral("newTicketButton"),
                                                 tr("No tickets yet"), QStringLiteral("ticketList"), this);
    list.pane->setFixedWidth(kListWidth);
    m_newTicket = list.newButton;
    m_newTicket->setIcon(common::Icon("add_circle_outline", look.ink, 18));
    connect(m_newTicket, &QPushButton::clicked, this, &SupportDialog::selectNew);
    m_list = list.list;
    // Needs m_list, which is set just above, and gives the pane its first content before
    // loadTickets has an answer.
    showTickets();
    return list.pane;
}

// Makes the form once for the life of the dialog, unlike the ticket view, which is built anew for
// each choice. The text lives in m_description, which submit reads and selectNew clears; the box
// only displays and edits it.
QWidget *SupportDialog::buildForm(const SocialLook &look)
{
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("newTicketForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QLabel *heading = socialText(tr("NEW TICKET"), 11, look.muted, QFont::Bold, form);
    QFont spaced = heading->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    heading->setFont(spaced);
    column->addWidget(heading);
    m_subject = new QLineEdit(form);
    m_subject->setObjectName(QStringLiteral("ticketSubject"));
    m_subject->setPlaceholderText(tr("Subject"));
    m_subject->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 7px 10px; }"
                                            " QLineEdit:focus { border-color: %2; }")
                                 .arg(cssColor(look.rule), look.primary.name()));
    // refreshForm uses m_submit and m_submitStatus without a null check, so the subject must not
    // be given a text before both are made further down.
    connect(m_subject, &QLineEdit::textChanged, this, &SupportDialog::refreshForm);
    column->addWidget(m_subject);
    m_descriptionBox = new RichEditorBox(m_container, *m_description, false, tr("Describe your issue or question…"), form);
    column->addWidget(m_descriptionBox, 1);
    m_pending = new PendingAttachments(m_container, form);
    column->addWidget(m_pending);
    auto *footer = new QHBoxLayout;
    m_addAttachment = new QPushButton(common::Icon("attach_file", look.ink, 16), tr("Add Attachment"), form);
    m_addAttachment->setObjectName(QStringLiteral("addAttachmentButton"));
    m_addAttachment->setStyleSheet(buttonStyle(look, false));
    // The lambda drops the task that pickFiles returns. A QCoro task starts when it is called and
    // runs on without anyone awaiting it; the same holds for the submit and send buttons.
    connect(m_addAttachment, &QPushButton::clicked, this, [this] { pickFiles(); });
    footer->addWidget(m_addAttachment);
    footer->addStretch(1);
    m_submitStatus = socialText(QString(), 12, look.muted, QFont::Normal, form);
    m_submitStatus->setObjectName(QStringLiteral("submitStatus"));
    footer->addWidget(m_submitStatus);
    m_submit = new QPushButton(tr("Submit Ticket"), form);
    m_submit->setObjectName(QStringLiteral("submitTicketButton"));
    m_submit->setStyleSheet(buttonStyle(look, true));
    m_submit->setCursor(Qt::PointingHandCursor);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    footer->addWidget(m_submit);
    column->addLayout(footer);
    // Sets the button and status line only; the part for the list pane is skipped at this point.
    refreshForm();
    return form;
}

// Redraws the form's footer and the New Ticket button from m_submitting, m_uploading and
// m_selected. Whoever changes one of these has to call it afterwards, or the old state stays on
// screen.
void SupportDialog::refreshForm()
{
    const bool running = m_submitting || m_uploading;
    m_submit->setEnabled(!running);
    // Uploading is asked first because m_submitting stays set during the upload, so both flags are
    // true then.
    m_submitStatus->setText(running ? (m_uploading ? tr("Uploading…") : tr("Submitting…")) : QString());
    const SocialLook look = SocialLook::of(m_container);
    if (!m_newTicket)
        return;   // the list pane is built after the form
    // With no ticket chosen the button is filled with the ink, so it marks the current entry of
    // the list pane while no tile is selected.
    const bool onForm = !m_selected;
    m_newTicket->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                                              " padding: 8px 12px; text-align: left; font-weight: 600; }"
                                              " QPushButton:focus { border-color: %4; }")
                                   .arg(onForm ? cssColor(look.ink) : QStringLiteral("transparent"),
                                        onForm ? QStringLiteral("white") : cssColor(look.ink), cssColor(look.rule), look.primary.name()));
    // The icon is given its colour when it is made and does not follow the style sheet's text
    // colour, so it is replaced along with the style.
    m_newTicket->setIcon(common::Icon("add_circle_outline", onForm ? QColor(Qt::white) : look.ink, 18));
}

// Rebuilds all tiles from m_tickets, also when only the selection has changed.
void SupportDialog::showTickets()
{
    // Emptied before the early return, so no tile pointers are kept when the list has a loading,
    // empty or error state to show instead.
    m_tiles.clear();
    if (m_list->showUnlessItems(m_loadingTickets, m_tickets.empty(), m_ticketsError))
        return;
    const SocialLook look = SocialLook::of(m_container);
    const QColor softInk = QColor::fromRgba(m_container.read(brevadineColorsProvider).softInk);
    QVBoxLayout *items = m_list->items();
    for (const SupportTicket &ticket : m_tickets) {
        const bool selected = m_selected && m_selected->id == ticket.id;
        const SupportTileContent content{ticket.id.toString(), "confirmation_number", ticketStatusColor(ticket.status, softInk), ticket.subject,
                                         look.ink, kListWidth - 80};
        // The click handler holds its own copy of the ticket. A reference into m_tickets would
        // dangle once submit inserts a new ticket and the vector moves its elements.
        const SupportListTile tile = supportListTile(look, ticketTileNames(), content, selected, [this, ticket] { selectTicket(ticket); });
        const QString date = shortDate(ticket.createdAt);
        // A ticket without a number shows the date alone, with no leading dot.
        QLabel *line = socialText(ticket.ticketNumber ? *ticket.ticketNumber + QStringLiteral("  ·  ") + date : date, 11, look.muted,
                                  QFont::Normal, tile.tile);
        line->setObjectName(QStringLiteral("ticketTileLine"));
        tile.texts->addWidget(line);
        items->addWidget(tile.tile);
        m_tiles.push_back(tile.tile);
    }
    m_list->showItems();
}

// Switches the right side to one ticket. The old view goes first, then the state is set, and only
// then is the new view built, because buildTicketView reads m_selected. The lists are emptied and
// marked as loading before showDetails draws, so the previous ticket's replies and files never
// stand under the new subject while loadDetails waits for the server.
void SupportDialog::selectTicket(const SupportTicket &ticket)
{
    dropView();
    // The place was part of the view just dropped; postComment tests this pointer before it
    // scrolls.
    m_repliesPlace = nullptr;
    describeChosen(ticket.description);
    m_selected = ticket;
    m_replies.clear();
    m_attachments.clear();
    m_loadingDetails = true;
    m_detailsError.reset();
    const SocialLook look = SocialLook::of(m_container);
    showView(buildTicketView(look));
    showTickets();
    refreshForm();
    showDetails();
    loadDetails(ticket.id);   // runs on by itself
}

// Returns to an empty form. The view is dropped before m_viewDescription, since a description box
// must be gone before its controller. submit does not clear the form after a success, so the
// clearing here is what keeps a ticket just sent from being offered for sending again; a draft
// left behind while reading another ticket is emptied too.
void SupportDialog::selectNew()
{
    dropView();
    m_repliesPlace = nullptr;
    m_viewDescription.reset();
    m_selected.reset();
    m_subject->clear();
    m_description->clear();
    m_pending->clear();
    m_replies.clear();
    m_attachments.clear();
    m_right->setCurrentWidget(m_form);
    // With m_selected reset, the redraw leaves no tile marked, and refreshForm then marks the New
    // Ticket button.
    showTickets();
    refreshForm();
    m_subject->setFocus(Qt::OtherFocusReason);
}

// Builds the frame of the view: badges, subject, description, files, replies and the reply field.
// m_selected must hold a ticket, as it is dereferenced without a check. The files and replies are
// left empty here; showDetails fills them through m_attachmentHolder and m_repliesPlace. The view
// is made without a parent and handed to showView by the caller.
QWidget *SupportDialog::buildTicketView(const SocialLook &look)
{
    const SupportTicket &ticket = *m_selected;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("ticketView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(8);
    auto *badges = new QHBoxLayout;
    badges->setSpacing(6);
    if (ticket.ticketNumber) {
        QLabel *number = supportBadge(*ticket.ticketNumber, kIndigo, false, QStringLiteral("ticketNumberChip"), view);
        // Rounds this badge more than the others by editing the text of its style sheet. It works
        // only while supportBadge writes exactly "border-radius: 6px"; with any other text the
        // replacement changes nothing and gives no error.
        number->setStyleSheet(number->styleSheet().replace(QStringLiteral("border-radius: 6px"), QStringLiteral("border-radius: 10px")));
        badges->addWidget(number);
    }
    const QColor softInk = QColor::fromRgba(m_container.read(brevadineColorsProvider).softInk);
    badges->addWidget(supportBadge(ticketStatusLabel(ticket.status), ticketStatusColor(ticket.status, softInk), false,
                                   QStringLiteral("ticketStatusBadge"), view));
    // Only the source "web" is marked; a ticket with another source, or none, gets no badge.
    if (ticket.source == u"web")
        badges->addWidget(supportBadge(tr("WEB"), kWebBlue, false, QStringLiteral("ticketSourceBadge"), view));
    badges->addStretch(1);
    column->addLayout(badges);
    QLabel *subject = socialText(ticket.subject, 20, look.ink, QFont::Bold, view);
    subject->setObjectName(QStringLiteral("ticketSubjectHeading"));
    subject->setWordWrap(true);
    column->addWidget(subject);
    QLabel *opened = socialText(tr("Opened ") + longDate(ticket.createdAt), 12, look.muted, QFont::Normal, view);
    opened->setObjectName(QStringLiteral("ticketOpened"));
    column->addWidget(opened);
    addViewBox(view, column, 140);
    m_attachmentHolder = new QWidget(view);
    m_attachmentHolder->setObjectName(QStringLiteral("ticketAttachments"));
    auto *holderColumn = new QVBoxLayout(m_attachmentHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    // Hidden until there are files, because a visible empty widget would still cost the column its
    // 8 px spacing. showDetails shows it when needed.
    m_attachmentHolder->hide();
    column->addWidget(m_attachmentHolder);
    auto *rule = new QFrame(view);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(look.rule)));
    column->addWidget(rule);
    m_repliesPlace = new ListPlace(look, tr("No replies yet"), QStringLiteral("replyList"), view);
    // The stretch of 1 gives the replies the height that the fixed parts leave over.
    column->addWidget(m_repliesPlace, 1);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(8);
    m_reply = new QPlainTextEdit(view);
    m_reply->setObjectName(QStringLiteral("replyField"));
    m_reply->setPlaceholderText(tr("Add a reply…"));
    m_reply->setTabChangesFocus(true);
    m_reply->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 4px 6px; }"
                                          " QPlainTextEdit:focus { border-color: %2; }")
                               .arg(cssColor(look.rule), look.primary.name()));
    // For a QPlainTextEdit the document's height is a count of lines, wrapped ones included, not
    // pixels. Five lines are held to 2; with a line spacing of 16 px the field is then 2 * 16 + 22
    // = 54 px high.
    const auto fitLines = [this] {
        // One line to start with, two at most; the field scrolls beyond.
        const int lines = std::clamp(int(m_reply->document()->size().height()), 1, 2);
        m_reply->setFixedHeight(lines * m_reply->fontMetrics().lineSpacing() + 22);
    };
    connect(m_reply, &QPlainTextEdit::textChanged, this, fitLines);
    // textChanged has not been emitted yet, so the starting height is set by hand.
    fitLines();
    // Lets eventFilter see the field's key presses before the field acts on them.
    m_reply->installEventFilter(this);
    footer->addWidget(m_reply, 1);
    m_send = new QToolButton(view);
    m_send->setObjectName(QStringLiteral("sendReplyButton"));
    m_send->setIcon(common::Icon("send", look.primary, 20));
    m_send->setIconSize(QSize(20, 20));
    m_send->setToolTip(tr("Send"));
    m_send->setAutoRaise(true);
    m_send->setCursor(Qt::PointingHandCursor);
    connect(m_send, &QToolButton::clicked, this, [this] { postComment(); });
    footer->addWidget(m_send);
    m_sendSpinner = new ProgressRing(18, 2, look.primary, view);
    m_sendSpinner->hide();
    footer->addWidget(m_sendSpinner);
    column->addLayout(footer);
    return view;
}

// Fills the open view from m_attachments, m_replies, m_loadingDetails, m_detailsError and
// m_posting. Without a view it does nothing, which matters because the holder, the reply list and
// the send button are parts of the view, and a call can come after the user has gone back to the
// form.
void SupportDialog::showDetails()
{
    if (!m_view)
        return;
    const SocialLook look = SocialLook::of(m_container);
    // The files.
    for (QWidget *old : m_attachmentHolder->findChildren<QWidget *>(QStringLiteral("attachmentChips"), Qt::FindDirectChildrenOnly))
        delete old;
    // The former row of chips was deleted outright above, so repeated calls never leave two rows
    // in the holder.
    if (!m_attachments.empty())
        m_attachmentHolder->layout()->addWidget(attachmentChips(look, m_attachments, serverBase(), m_attachmentHolder));
    m_attachmentHolder->setVisible(!m_attachments.empty());
    // The replies.
    m_send->setVisible(!m_posting);
    // The ring takes the send button's place while a reply is on its way.
    m_sendSpinner->setVisible(m_posting);
    // While loading, after an error or without replies, the place shows that state instead and no
    // bubbles are made.
    if (m_repliesPlace->showUnlessItems(m_loadingDetails, m_replies.empty(), m_detailsError))
        return;
    QVBoxLayout *items = m_repliesPlace->items();
    items->setSpacing(10);
    for (const SupportTicketComment &reply : m_replies) {
        auto *bubble = new QWidget;
        bubble->setObjectName(QStringLiteral("commentBubble"));
        bubble->setProperty("staff", reply.isStaffReply);
        auto *column = new QVBoxLayout(bubble);
        column->setContentsMargins(0, 4, 8, 4);
        column->setSpacing(4);
        auto *header = new QHBoxLayout;
        header->setSpacing(6);
        auto *avatar = new QLabel(bubble);
        avatar->setFixedSize(22, 22);
        avatar->setAlignment(Qt::AlignCenter);
        const QColor circle = reply.isStaffReply ? kIndigo : withOpacity(look.ink, 0.35);
        avatar->setPixmap(common::Icon(reply.isStaffReply ? "headset_mic" : "person", Qt::white, 14).pixmap());
        // A radius of 11 px on a 22 px square makes the avatar a full circle.
        avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 11px;").arg(cssColor(circle)));
        QLabel *name = socialText(reply.authorName, 12, look.ink, QFont::DemiBold, bubble);
        QLabel *time = socialText(dateAndTime(reply.createdAt), 11, look.muted, QFont::Normal, bubble);
        time->setObjectName(QStringLiteral("commentTime"));
        // Staff replies read from the left and the user's own from the right, so the header is
        // laid out in mirrored order and the stretch goes on the opposite side.
        if (reply.isStaffReply) {
            header->addWidget(avatar);
            header->addWidget(name);
            header->addWidget(time);
            header->addStretch(1);
        } else {
            header->addStretch(1);
            header->addWidget(name);
            header->addWidget(time);
            header->addWidget(avatar);
        }
        column->addLayout(header);
        QLabel *body = socialText(reply.body, 13, look.ink, QFont::Normal, bubble);
        body->setObjectName(QStringLiteral("commentBody"));
        body->setWordWrap(true);
        body->setMaximumWidth(460);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The square corner is at the bottom on the writer's side: left for staff, right for the
        // user. It matches the alignment given to the body below.
        body->setStyleSheet(reply.isStaffReply
                                ? QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3; padding: 8px 10px;"
                                                 " border-top-left-radius: 10px; border-top-right-radius: 10px;"
                                                 " border-bottom-right-radius: 10px; border-bottom-left-radius: 0; }")
                                      .arg(cssColor(withOpacity(kIndigo, 0.07)), cssColor(withOpacity(kIndigo, 0.2)), cssColor(look.ink))
                                : QStringLiteral("QLabel { background: #FCFCFF; border: 1px solid %1; color: %2; padding: 8px 10px;"
                                                 " border-top-left-radius: 10px; border-top-right-radius: 10px;"
                                                 " border-bottom-left-radius: 10px; border-bottom-right-radius: 0; }")
                                      .arg(cssColor(look.rule), cssColor(look.ink)));
        column->addWidget(body, 0, reply.isStaffReply ? Qt::AlignLeft : Qt::AlignRight);
        items->addWidget(bubble);
    }
    m_repliesPlace->showItems();
}

QCoro::Task<> SupportDialog::pickFiles()
{
    return m_pending->pick();
}

// Fetches the list once, when the dialog is built. After the wait, self is tested on both the
// success and the failure path before a member is touched, because the dialog may have been closed
// meanwhile.
QCoro::Task<> SupportDialog::loadTickets()
{
    QPointer self(this);
    Client *client = m_container.read(clientProvider);
    try {
        RecordList<SupportTicket> tickets = co_await client->supportTicket.listMyTickets();
        if (!self)
            co_return;
        m_tickets.assign(tickets.begin(), tickets.end());
    } catch (...) {
        if (!self)
            co_return;
        // An error leaves m_tickets as it was and only sets the text that showTickets hands to the
        // list.
        m_ticketsError = noticeText(std::current_exception());
    }
    m_loadingTickets = false;
    showTickets();
}

// Fetches one ticket's replies and files. The id is taken by value because the coroutine outlives
// the call that started it, and it is also what the answer is checked against at the end.
QCoro::Task<> SupportDialog::loadDetails(Uuid id)
{
    QPointer self(this);
    Client *client = m_container.read(clientProvider);
    QCoro::Task<RecordList<SupportTicketComment>> commentsCall = client->supportTicket.listComments(id);
    // Both calls are started before either is awaited, so they run side by side and the wait is
    // about that of the slower one.
    QCoro::Task<RecordList<SupportTicketAttachment>> attachmentsCall = client->supportTicket.listAttachments(id);
    std::optional<QString> error;
    RecordList<SupportTicketComment> comments;
    RecordList<SupportTicketAttachment> attachments;
    try {
        comments = co_await std::move(commentsCall);
    } catch (...) {
        error = noticeText(std::current_exception());
    }
    try {
        attachments = co_await std::move(attachmentsCall);
    } catch (...) {
        // The second call is awaited even if the first failed, and the first error is the one
        // kept.
        if (!error)
            error = noticeText(std::current_exception());
    }
    // A late answer for a ticket no longer shown is dropped: the lists belong to the one shown.
    if (!self || !m_selected || m_selected->id != id)
        co_return;
    m_loadingDetails = false;
    m_detailsError = error;
    // Both lists are filled or neither: if the replies arrive but the files fail, the view shows
    // the error and no replies.
    if (!error) {
        m_replies.assign(comments.begin(), comments.end());
        m_attachments.assign(attachments.begin(), attachments.end());
    }
    showDetails();
}

// Sends the form as a new ticket, then its files, then opens the ticket. What is needed later is
// copied out before the first wait, since the user can go on editing or close the dialog while it
// runs. A failed submission ends here, as files can only be attached to a ticket that has an id.
QCoro::Task<> SupportDialog::submit()
{
    if (m_submitting || m_uploading)
        co_return;
    QPointer self(this);
    Client *client = m_container.read(clientProvider);
    const QString subject = m_subject->text().trimmed();
    const QString description = descriptionText(m_description->document());
    std::vector<PendingFile> files = m_pending->files();   // the pass's own: the chips stay active meanwhile
    // Set before the first wait, so a second click meanwhile stops at the check at the top.
    m_submitting = true;
    refreshForm();
    SupportTicket ticket;
    try {
        ticket = co_await submitTicket(client, subject, description);
    } catch (...) {
        if (self) {
            m_submitting = false;
            refreshForm();   // the form keeps everything for another try
            showFailureNotice(this, tr("Failed to submit ticket: ") + noticeText(std::current_exception()));
        }
        co_return;
    }
    // Stays empty when there are no files, so the call at the end has no failures to tell.
    UploadOutcome uploads;
    if (!files.empty()) {
        if (self) {
            m_uploading = true;
            refreshForm();
        }
        // Whether or not the dialog is still there: the ticket is made and gets its files.
        uploads = co_await uploadAttachments(client, AttachmentTarget::supportTicket, ticket.id, std::move(files));
    }
    if (!self)
        co_return;
    // Put at the front of the list without loading it again; the redraw in selectTicket then shows
    // it as the chosen tile.
    m_tickets.insert(m_tickets.begin(), ticket);
    m_submitting = false;
    m_uploading = false;
    refreshForm();
    // Comes after the uploads, so the details it loads can already include the new files, and
    // before the notice about failed ones, which then appears over the opened ticket.
    selectTicket(ticket);
    tellFailedUploads(this, uploads.failed);
}

// Sends the reply field's text to the ticket on view. Nothing happens without a ticket, while
// another reply is under way, or when the text is only white space. The ticket's id is noted
// before the wait, because the user may have chosen another one by the time the answer comes.
QCoro::Task<> SupportDialog::postComment()
{
    if (!m_selected || m_posting)
        co_return;
    const QString body = m_reply->toPlainText().trimmed();
    if (body.isEmpty())
        co_return;
    Client *client = m_container.read(clientProvider);
    const Uuid ticketId = m_selected->id;
    // Captures the client, id and text by value, so the call does not depend on what the dialog
    // shows when it is made.
    std::function<QCoro::Task<SupportTicketComment>()> send = [client, ticketId, body] { return client->supportTicket.addComment(ticketId, body); };
    QCoro::Task<std::optional<SupportTicketComment>> posting = postedComment(std::move(send), [this] { showDetails(); }, tr("Could not send reply: "));
    const std::optional<SupportTicketComment> reply = co_await std::move(posting);
    // No reply means it was not sent; the field is not cleared, so the text is still there for
    // another try.
    if (!reply)
        co_return;
    // The user has moved on, so the reply must not be added to the list now shown. The redraw only
    // brings the send button up to date; the reply itself is fetched when its ticket is opened
    // again.
    if (!m_selected || m_selected->id != ticketId || !m_view) {
        showDetails();
        co_return;
    }
    m_replies.push_back(*reply);
    // Clearing emits textChanged, which also shrinks the field back to one line.
    m_reply->clear();
    showDetails();
    // Only after showDetails has made the new bubble, or the end would still be the reply before
    // it.
    if (m_repliesPlace)
        m_repliesPlace->slideToEnd(300);
}

bool SupportDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Enter sends the reply; Enter alone starts a new line.
    if (watched == m_reply && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad. Ctrl is tested as
        // one bit, so Ctrl with Shift sends too.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            postComment();
            // Swallows the key, so the field does not also act on it.
            return true;
        }
    }
    return SupportPanel::eventFilter(watched, event);
}

// Opens the dialog and completes when it is finished. It uses show rather than exec, so no nested
// event loop runs and the caller's coroutine is simply suspended. The focus is set after the
// window is shown and active, so typing starts in the subject.
QCoro::Task<> showSupportDialog(ProviderContainer &container, QWidget *parent)
{
    QPointer<SupportDialog> dialog = new SupportDialog(container, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->subjectField()->setFocus(Qt::OtherFocusReason);
    co_await qCoro(dialog.data(), &QDialog::finished);
}

} // namespace brevadine::app

#include "moc_support_dialog.cpp"
