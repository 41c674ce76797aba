// app/support/feedback_dialog.cpp
#include "app/support/feedback_dialog.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/social/social_widgets.h"
#include "app/state/author_profile_state.h"
#include "app/state/session_state.h"
#include "app/support/attachment_upload.h"
#include "app/support/rich_editor_box.h"
#include "app/support/support_calls.h"
#include "app/support/support_description.h"
#include "app/support/support_texts.h"
#include "app/support/support_widgets.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/components/editor_providers.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

namespace brevadine::app {

using namespace protocol;

namespace {

// Runs a two-pane dialog whose right side holds either a form for a new report or the view of a
// chosen one. An empty m_selected means the form, a filled one the view. Choosing a report,
// starting a new one and going back change that state first, then redraw list, form and panes from
// it. Network work sits in coroutines that copy what they need before waiting. On resuming, the
// loaders compare the report's id with the current choice, because the author may have moved on
// meanwhile.
const QColor kFeedbackDialogIndigo = QColor::fromRgba(0xFF4F46E5);

// Shared by the title field and the comment field. QColor::name() writes #RRGGBB, so an alpha
// value in the primary colour would be dropped from the focus border.
QString fieldStyle(const SocialLook &look)
{
    return QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 8px 10px; }"
                          " QLineEdit:focus { border-color: %2; }")
        .arg(cssColor(look.rule), look.primary.name());
}

QLabel *fieldLabel(const SocialLook &look, const QString &text, QWidget *parent)
{
    return socialText(text, 12, look.muted, QFont::DemiBold, parent);
}

SupportTileNames reportTileNames()
{
    return {QStringLiteral("reportTile"), QStringLiteral("reportIcon"), QStringLiteral("reportTileTitle"), "reportId"};
}

// A report's list, or nothing where it could not be read.
template<typename List>
QCoro::Task<std::optional<List>> feedbackListOrNothing(QCoro::Task<List> call)
{
    try {
        // The await has to stand inside the try: handing the task back unawaited would let its
        // exception surface at the caller instead of in the catch below.
        co_return co_await std::move(call);
    } catch (...) {
        // An empty optional keeps a failed call apart from a successful call that returned an
        // empty list.
        co_return std::nullopt;
    }
}

} // namespace

// The order matters: the form and the list pane exist before the panes are set up, and layOutPanes
// needs the list pane, the divider, the item pane and the back arrow.
BugReportsDialog::BugReportsDialog(ProviderContainer &container, QWidget *parent)
    : SupportItemDialog(container, tr("Feedback"), QStringLiteral("feedbackDialog"), parent)
{
    const SocialLook look = SocialLook::of(container);
    QWidget *form = buildForm(look);   // first: the list's refresh looks at the form
    setUpPanes(form, buildListPane(look));
    // The refresh inside buildForm stopped early because the new-report button did not exist yet.
    // This second one gives that button its icon and style.
    refreshForm();
    connect(m_back, &QToolButton::clicked, this, &BugReportsDialog::backToList);
    layOutPanes();
    loadReports();   // runs on by itself
}

// Set on a whole pane, the sheet also reaches the children. Widgets with a sheet of their own,
// such as the title field, keep it where the two conflict. The colours are read at the call, so a
// later theme change needs another call.
void BugReportsDialog::styleAsDialog(QWidget *widget) const
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    widget->setStyleSheet(dialogStyleSheet(BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), colors), colors));
}

// Leaves 16 pixels of the window's width and 48 of its height free, up to a cap of 920 by 640. A
// 1280x800 window gives 920x640, a 600x400 one gives 584x352, and a 10x40 one gives 0x0 because
// negative results are raised to zero.
QSize BugReportsDialog::panelSizeIn(QSize window)
{
    return {std::max(std::min(920, window.width() - 16), 0), std::max(std::min(640, window.height() - 48), 0)};
}

QString BugReportsDialog::serverBase() const
{
    return m_container.read(clientProvider)->bugReport.client().baseUrl();
}

// In the wide layout list and item pane are both visible. In the narrow one exactly one is, chosen
// by m_detailShown. The method derives everything afresh from m_narrow and m_detailShown, so it
// can be called again after either changes.
void BugReportsDialog::layOutPanes()
{
    // Without a host the assumed 1280x800 leads to a panel 920 wide.
    const QSize window = m_host ? m_host->size() : QSize(1280, 800);
    // The panel's width is compared, not the window's: a window 600 wide is judged by its 584-wide
    // panel.
    m_narrow = panelSizeIn(window).width() < kMobileWidthLimit;
    const bool detailOnly = m_narrow && m_detailShown;
    m_back->setVisible(detailOnly);
    m_listPane->setVisible(!detailOnly);
    if (m_narrow) {
        // setFixedWidth in the other branch sets both minimum and maximum. Both must be released
        // here, or the list would keep its wide-layout width after the window shrinks.
        m_listPane->setMinimumWidth(0);
        m_listPane->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_listPane->setFixedWidth(kListWidth);
    }
    m_divider->setVisible(!m_narrow);
    m_itemPane->setVisible(!m_narrow || m_detailShown);
}

QWidget *BugReportsDialog::buildListPane(const SocialLook &look)
{
    const SupportListPane list = supportListPane(look, QStringLiteral("reportListPane"), tr("New Feedback"), QStringLiteral("newReportButton"),
                                                 tr("No reports yet"), QStringLiteral("reportList"), this);
    // Once this pointer is set, refreshForm no longer stops before styling the button.
    m_newReport = list.newButton;
    connect(m_newReport, &QPushButton::clicked, this, &BugReportsDialog::selectNew);
    m_list = list.list;
    // Needs m_list. During construction m_loadingReports is still true, so this draws the loading
    // state and no tiles.
    showReports();
    return list.pane;
}

// Builds the form once for the dialog's lifetime; later changes go through refreshForm. Widgets
// are created top to bottom, and refreshForm may run only after the submit button, the last one it
// needs, exists.
QWidget *BugReportsDialog::buildForm(const SocialLook &look)
{
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("newReportForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    const auto typeChip = [&](const QString &type, const char *name) {
        const ReportTypeLook chipLook = reportTypeLook(type, look.primary);
        auto *chip = new QPushButton(chipLook.chip, form);
        chip->setObjectName(QString::fromLatin1(name));
        chip->setCursor(Qt::PointingHandCursor);
        // The type is captured by value because the click comes long after the lambda's reference
        // parameter has gone.
        connect(chip, &QPushButton::clicked, this, [this, type] { setType(type); });
        chips->addWidget(chip);
        return chip;
    };
    m_bugChip = typeChip(QStringLiteral("bug"), "bugTypeChip");
    m_featureChip = typeChip(QStringLiteral("feature_request"), "featureTypeChip");
    chips->addStretch(1);
    column->addLayout(chips);
    column->addSpacing(4);
    column->addWidget(fieldLabel(look, tr("Title"), form));
    m_title = new QLineEdit(form);
    m_title->setObjectName(QStringLiteral("reportTitle"));
    m_title->setStyleSheet(fieldStyle(look));
    // The submit button depends on the title, so each edit runs refreshForm. That slot also
    // touches widgets made further down, so nothing may write to the title before they exist.
    connect(m_title, &QLineEdit::textChanged, this, &BugReportsDialog::refreshForm);
    column->addWidget(m_title);
    column->addWidget(fieldLabel(look, tr("Description"), form));
    // The box edits the document behind m_description, the same object that submit reads and
    // selectNew clears.
    m_descriptionBox = new RichEditorBox(m_container, *m_description, false, reportFormTexts(m_type).placeholder, form);
    column->addWidget(m_descriptionBox, 1);
    m_pending = new PendingAttachments(m_container, form);
    column->addWidget(m_pending);
    auto *footer = new QHBoxLayout;
    footer->setSpacing(12);
    m_addAttachment = new QPushButton(common::Icon("attach_file", look.ink, 16), tr("Add Attachment"), form);
    m_addAttachment->setObjectName(QStringLiteral("addAttachmentButton"));
    m_addAttachment->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
                                                  " padding: 7px 14px; font-weight: 600; } QPushButton:disabled { color: %3; }"
                                                  " QPushButton:focus, QPushButton:hover { background: %4; }")
                                       .arg(cssColor(look.ink), cssColor(look.rule), cssColor(look.muted), cssColor(withOpacity(look.ink, 0.05))));
    // The returned task is dropped. A QCoro task starts when called and runs on without an owner,
    // which the submit and comment handlers rely on too.
    connect(m_addAttachment, &QPushButton::clicked, this, [this] { pickFiles(); });
    footer->addWidget(m_addAttachment);
    footer->addStretch(1);
    m_cancel = new DialogButton(tr("Cancel"), false, form);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(m_cancel);
    m_submit = new DialogButton(reportFormTexts(m_type).submit, true, form);
    m_submit->setObjectName(QStringLiteral("submitReportButton"));
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    footer->addWidget(m_submit);
    column->addLayout(footer);
    styleAsDialog(form);   // the frame's buttons take their look from the dialogs' sheet
    // Fills in the chips' icons and colours, the placeholders and the button states, which the
    // code above leaves unset.
    refreshForm();
    return form;
}

// Redraws the form from m_type, the two progress flags and the title text. It changes none of
// them, so it can be called after a change of state however often that happens.
void BugReportsDialog::refreshForm()
{
    const SocialLook look = SocialLook::of(m_container);
    const ReportFormTexts texts = reportFormTexts(m_type);
    m_title->setPlaceholderText(texts.titleHint);
    m_descriptionBox->setPlaceholder(texts.placeholder);
    // submit raises m_uploading while m_submitting is still set, so the form stays locked without
    // a gap between creating the report and sending its files.
    const bool running = m_submitting || m_uploading;
    m_addAttachment->setEnabled(!running);
    // DialogButton's loading keeps the label it was made with: the label goes first.
    m_submit->setLoading(false);
    m_submit->setText(m_uploading ? tr("Uploading…") : texts.submit);
    if (running)
        m_submit->setLoading(true);
    // The title is trimmed as in submit, so a title of blanks leaves the button disabled.
    m_submit->setEnabled(!running && !m_title->text().trimmed().isEmpty());
    for (QPushButton *chip : {m_bugChip, m_featureChip}) {
        const bool bug = chip == m_bugChip;
        // Comparing two booleans picks exactly one chip. With m_type "feature_request" the bug
        // chip gets true == false, so it is not selected, and the feature chip gets false ==
        // false, so it is.
        const bool selected = bug == (m_type == u"bug");
        const ReportTypeLook chipLook = reportTypeLook(bug ? QStringLiteral("bug") : QStringLiteral("feature_request"), look.primary);
        const QColor color = selected ? chipLook.color : look.muted;
        chip->setIcon(common::Icon(chipLook.icon, color, 16));
        chip->setProperty("selected", selected);
        chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
                                           " padding: 6px 12px; font-weight: 600; } QPushButton:focus { border-width: 2px; }")
                                .arg(cssColor(color), selected ? cssColor(withOpacity(color, 0.08)) : QStringLiteral("transparent"),
                                     cssColor(selected ? withOpacity(color, 0.35) : look.rule)));
    }
    if (!m_newReport)
        return;   // the list pane is built after the form
    // With no report chosen the right pane holds the form, so the button is drawn like the
    // selected entry of the list.
    const bool onForm = !m_selected;
    m_newReport->setIcon(common::Icon("add", onForm ? look.primary : look.ink, 18));
    m_newReport->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                                              " padding: 8px 12px; text-align: left; font-weight: 600; }"
                                              " QPushButton:hover { background: %4; } QPushButton:focus { border-color: %5; }")
                                   .arg(onForm ? cssColor(withOpacity(look.primary, 0.08)) : QStringLiteral("transparent"),
                                        cssColor(onForm ? look.primary : look.ink), cssColor(onForm ? withOpacity(look.primary, 0.35) : look.rule),
                                        cssColor(withOpacity(look.ink, 0.06)), look.primary.name()));
}

// Anything other than exactly "bug" becomes "feature_request", so m_type holds one of these two
// values. The comparison is case-sensitive: "Bug" would give "feature_request".
void BugReportsDialog::setType(const QString &type)
{
    m_type = type == u"bug" ? QStringLiteral("bug") : QStringLiteral("feature_request");
    refreshForm();   // the title, the description and the files stay as they are
}

// Rebuilds the list from m_reports, in that order. It has to run again after a change of selection
// as well as of the reports, because the highlight is part of the tiles.
void BugReportsDialog::showReports()
{
    // While the reports load, or when there are none, the list shows its own message and no tiles
    // are built.
    if (m_list->showUnlessItems(m_loadingReports, m_reports.empty()))
        return;
    const SocialLook look = SocialLook::of(m_container);
    QVBoxLayout *items = m_list->items();
    for (const BugReport &report : m_reports) {
        // m_selected is a copy, not a pointer into m_reports, so the match goes by id.
        const bool selected = m_selected && m_selected->id == report.id;
        const SupportTileContent content{report.id.toString(), reportListIcon(report.type), reportStatusLook(report.status, look.ink).listIconColor,
                                         report.title, selected ? look.ink : withOpacity(look.ink, 0.7), m_narrow ? 360 : kListWidth - 80};
        // The click handler carries its own copy of the report, so it does not depend on positions
        // in m_reports, which shift when submit inserts at the front.
        const SupportListTile tile = supportListTile(look, reportTileNames(), content, selected, [this, report] { selectReport(report); });
        tile.icon->setProperty("icon", QString::fromLatin1(reportListIcon(report.type)));
        tile.texts->addWidget(socialText(shortDate(report.createdAt), 11, look.muted, QFont::Normal, tile.tile));
        items->addWidget(tile.tile);
    }
    m_list->showItems();
}

// The pointers cleared here belong to the view being dropped. Their null value is what makes
// showComments, showAttachments, refreshCommentFooter and postComment return early, so a late
// answer does not reach widgets of an old view.
void BugReportsDialog::replaceView()
{
    dropView();
    m_attachmentSection = nullptr;
    m_attachmentColumn = nullptr;
    m_commentsPlace = nullptr;
    m_comment = nullptr;
    m_post = nullptr;
}

// Replaces the view and fetches comments and files anew, even when the same report is chosen
// again. The state is complete before the view is built, and the view exists before its lists are
// filled.
void BugReportsDialog::selectReport(const BugReport &report)
{
    replaceView();
    describeChosen(report.description);
    // Must precede buildReportView, which dereferences m_selected.
    m_selected = report;
    // The previous report's comments and files are emptied at once; otherwise a failed load would
    // leave them standing under the new report.
    m_comments.clear();
    m_attachments.clear();
    m_loadingComments = true;
    m_loadingAttachments = true;
    m_detailShown = true;
    showView(buildReportView(SocialLook::of(m_container)));
    showReports();
    refreshForm();
    // These two do nothing until buildReportView has created their widgets, so they follow
    // showView. With both loading flags set they draw the loading state.
    showComments();
    showAttachments();
    layOutPanes();
    loadComments(report.id);      // both run on by themselves
    loadAttachments(report.id);
}

// Starts from a blank draft: type, title, description and files are reset, unlike in backToList,
// which leaves them as they were.
void BugReportsDialog::selectNew()
{
    replaceView();
    m_viewDescription.reset();
    m_selected.reset();
    m_type = QStringLiteral("bug");
    // Clearing a filled title fires textChanged and with it refreshForm, which by now finds no
    // chosen report and the type already back at "bug".
    m_title->clear();
    m_description->clear();
    m_pending->clear();
    // In the narrow layout this flag is what brings the form forward in place of the list.
    m_detailShown = true;
    m_right->setCurrentWidget(m_form);
    showReports();
    refreshForm();
    layOutPanes();
    // Focus is set after layOutPanes, once the pane holding the title has been made visible.
    m_title->setFocus(Qt::OtherFocusReason);
}

// Drops the chosen report but keeps an unfinished draft in the form.
void BugReportsDialog::backToList()
{
    m_detailShown = false;
    replaceView();
    m_viewDescription.reset();
    m_selected.reset();
    // The right pane is hidden in the narrow layout, yet it gets the form back, so that widening
    // the window shows the form beside the list.
    m_right->setCurrentWidget(m_form);
    showReports();
    refreshForm();
    layOutPanes();
    // layOutPanes has just hidden the back arrow, so the keyboard focus needs a new place.
    m_newReport->setFocus(Qt::OtherFocusReason);
}

// Requires a chosen report. The view is made without a parent and handed to showView by the
// callers. Comments and files are left to showComments and showAttachments, which fill the places
// created here.
QWidget *BugReportsDialog::buildReportView(const SocialLook &look)
{
    const BugReport &report = *m_selected;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("reportView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    QLabel *title = socialText(report.title, 17, look.ink, QFont::DemiBold, view);
    title->setObjectName(QStringLiteral("reportTitleHeading"));
    title->setWordWrap(true);
    top->addWidget(title, 1);
    const ReportTypeLook typeLook = reportTypeLook(report.type, look.primary);
    top->addWidget(supportBadge(typeLook.badge, typeLook.color, true, QStringLiteral("reportTypeBadge"), view), 0, Qt::AlignTop);
    const ReportStatusLook statusLook = reportStatusLook(report.status, look.ink);
    top->addWidget(supportBadge(statusLook.label, statusLook.color, true, QStringLiteral("bugStatusBadge"), view), 0, Qt::AlignTop);
    column->addLayout(top);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(4);
    const auto fact = [&](const char *icon, const QString &text, const char *name) {
        auto *mark = new QLabel(view);
        mark->setPixmap(common::Icon(icon, look.muted, 14).pixmap());
        facts->addWidget(mark);
        QLabel *label = socialText(text, 12, look.muted, QFont::Normal, view);
        label->setObjectName(QString::fromLatin1(name));
        facts->addWidget(label);
        facts->addSpacing(10);
    };
    // The platform is optional; without it the row starts with the date.
    if (report.platform)
        fact("computer", *report.platform, "reportPlatform");
    fact("schedule", longDate(report.createdAt), "reportDate");
    facts->addStretch(1);
    column->addLayout(facts);
    addViewBox(view, column, 150);
    m_attachmentSection = new QWidget(view);
    m_attachmentSection->setObjectName(QStringLiteral("reportAttachments"));
    m_attachmentColumn = new QVBoxLayout(m_attachmentSection);
    m_attachmentColumn->setContentsMargins(0, 0, 0, 0);
    m_attachmentColumn->setSpacing(6);
    // This heading stays at index 0 of the column; showAttachments counts on that when it clears
    // what follows.
    m_attachmentColumn->addWidget(socialSectionLabel(look, tr("ATTACHMENTS")));
    column->addWidget(m_attachmentSection);
    column->addWidget(socialSectionLabel(look, tr("COMMENTS")));
    m_commentsPlace = new ListPlace(look, tr("No comments yet"), QStringLiteral("commentList"), view);
    column->addWidget(m_commentsPlace, 1);
    auto *footer = new QHBoxLayout;
    footer->setSpacing(8);
    m_comment = new QLineEdit(view);
    m_comment->setObjectName(QStringLiteral("commentField"));
    m_comment->setPlaceholderText(tr("Add a comment"));
    m_comment->setStyleSheet(fieldStyle(look));
    connect(m_comment, &QLineEdit::textChanged, this, &BugReportsDialog::refreshCommentFooter);
    // Enter bypasses the Post button and its disabled state, so postComment itself has to turn
    // away blank text and a second post while one is running.
    connect(m_comment, &QLineEdit::returnPressed, this, [this] { postComment(); });
    footer->addWidget(m_comment, 1);
    m_post = new DialogButton(tr("Post"), true, view);
    m_post->setObjectName(QStringLiteral("postCommentButton"));
    connect(m_post, &QPushButton::clicked, this, [this] { postComment(); });
    footer->addWidget(m_post);
    column->addLayout(footer);
    styleAsDialog(view);
    // The new field is empty, so Post starts disabled. m_posting belongs to the dialog and not to
    // the view, so a post still running for the previous report shows here as loading.
    refreshCommentFooter();
    return view;
}

void BugReportsDialog::refreshCommentFooter()
{
    // The footer can be refreshed when a post ends, by which time its view may have been replaced
    // by the form.
    if (!m_post)
        return;
    m_post->setLoading(m_posting);
    m_post->setEnabled(!m_posting && !m_comment->text().trimmed().isEmpty());
}

void BugReportsDialog::showAttachments()
{
    if (!m_attachmentSection)
        return;
    // Removes everything after the heading. With heading and chips the count is 2, item 1 is
    // taken, and the loop ends at 1. A layout item does not own its widget, so both are deleted.
    while (m_attachmentColumn->count() > 1) {
        QLayoutItem *item = m_attachmentColumn->takeAt(1);
        delete item->widget();
        delete item;
    }
    // Once loading is over, an empty list hides the whole section with its heading; there is no
    // "nothing here" text as there is for comments.
    m_attachmentSection->setVisible(m_loadingAttachments || !m_attachments.empty());
    if (m_loadingAttachments) {
        QLabel *loading = socialText(tr("Loading…"), 12, SocialLook::of(m_container).muted, QFont::Normal, m_attachmentSection);
        loading->setObjectName(QStringLiteral("attachmentsLoading"));
        m_attachmentColumn->addWidget(loading);
        return;
    }
    m_attachmentColumn->addWidget(attachmentChips(SocialLook::of(m_container), m_attachments, serverBase(), m_attachmentSection));
}

void BugReportsDialog::showComments()
{
    if (!m_commentsPlace)
        return;
    if (m_commentsPlace->showUnlessItems(m_loadingComments, m_comments.empty()))
        return;
    const SocialLook look = SocialLook::of(m_container);
    QVBoxLayout *items = m_commentsPlace->items();
    items->setSpacing(10);
    for (const BugReportComment &comment : m_comments) {
        auto *tile = new QWidget;
        tile->setObjectName(QStringLiteral("bugCommentTile"));
        auto *grid = new QHBoxLayout(tile);
        grid->setContentsMargins(0, 2, 8, 2);
        grid->setSpacing(8);
        // The name is trimmed before its first letter is taken: " ada" gives "A", while an empty
        // or blank name gives "?".
        const QString trimmedName = comment.authorName.trimmed();
        auto *circle = new QLabel(trimmedName.isEmpty() ? QStringLiteral("?") : trimmedName.left(1).toUpper(), tile);
        circle->setObjectName(QStringLiteral("commentInitial"));
        // A side of 24 with the radius of 12 in the style below makes a full circle; the two
        // numbers must change together.
        circle->setFixedSize(24, 24);
        circle->setAlignment(Qt::AlignCenter);
        circle->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 12px; font-size: 11px; font-weight: 700;").arg(cssColor(kFeedbackDialogIndigo)));
        grid->addWidget(circle, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *header = new QHBoxLayout;
        header->setSpacing(6);
        header->addWidget(socialText(comment.authorName, 12, look.ink, QFont::DemiBold, tile));
        header->addWidget(socialText(longDate(comment.createdAt), 11, look.muted, QFont::Normal, tile));
        header->addStretch(1);
        texts->addLayout(header);
        QLabel *body = socialText(comment.body, 13, look.ink, QFont::Normal, tile);
        body->setObjectName(QStringLiteral("commentBody"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        texts->addWidget(body);
        grid->addLayout(texts, 1);
        items->addWidget(tile);
    }
    m_commentsPlace->showItems();
}

QCoro::Task<> BugReportsDialog::pickFiles()
{
    // submit has already copied the files it will send and empties the pending list when it ends,
    // so a file added meanwhile would vanish without being sent.
    if (m_submitting || m_uploading)
        co_return;
    co_await m_pending->pick();
}

QCoro::Task<> BugReportsDialog::loadReports()
{
    // The dialog can be destroyed while the call is under way. The QPointer lives in the
    // coroutine's frame and turns null then, so it is tested before a member is touched.
    QPointer self(this);
    Client *client = m_container.read(clientProvider);
    try {
        RecordList<BugReport> reports = co_await client->bugReport.listMyReports();
        if (!self)
            co_return;
        m_reports.assign(reports.begin(), reports.end());
    } catch (...) {
        if (!self)
            co_return;   // a failed list shows "No reports yet"
    }
    // Reached after success and failure alike, so a failed call does not leave the list loading
    // forever.
    m_loadingReports = false;
    showReports();
}

// The id is taken by value because the coroutine outlives the caller's argument, and it is needed
// again after the wait.
QCoro::Task<> BugReportsDialog::loadComments(Uuid id)
{
    QPointer self(this);
    Client *client = m_container.read(clientProvider);
    auto call = client->bugReport.listComments(id);
    const auto comments = co_await feedbackListOrNothing(std::move(call));   // nothing: "No comments yet"
    // A late answer for a report no longer shown is dropped.
    if (!self || !m_selected || m_selected->id != id)
        co_return;
    // Assigning instead of appending matters when the author chooses A, then B, then A again: two
    // answers for A can pass the check, and appending would show the comments twice.
    if (comments)
        m_comments.assign(comments->begin(), comments->end());
    m_loadingComments = false;
    showComments();
}

QCoro::Task<> BugReportsDialog::loadAttachments(Uuid id)
{
    QPointer self(this);
    Client *client = m_container.read(clientProvider);
    auto call = client->bugReport.listAttachments(id);
    const auto attachments = co_await feedbackListOrNothing(std::move(call));   // nothing: the section goes
    // The order of the tests matters: m_selected is a member and may be read only once self is
    // known to be alive. The id test drops an answer for A that arrives after B was chosen.
    if (!self || !m_selected || m_selected->id != id)
        co_return;
    if (attachments)
        m_attachments.assign(attachments->begin(), attachments->end());
    m_loadingAttachments = false;
    showAttachments();
}

// Creates the report, uploads its files, then shows it as the chosen one. If creating fails, the
// form is unlocked again; once it has succeeded, a failed upload no longer undoes it and is just
// told at the end.
QCoro::Task<> BugReportsDialog::submit()
{
    const QString title = m_title->text().trimmed();
    if (title.isEmpty() || m_submitting || m_uploading)
        co_return;
    QPointer self(this);
    Client *client = m_container.read(clientProvider);
    // Description, type and files are copied before the first wait, so the report carries what
    // stood in the form at the click, whatever is edited later and even if the dialog closes.
    const QString description = descriptionText(m_description->document());
    const QString type = m_type;
    std::vector<PendingFile> files = m_pending->files();   // the pass's own: the chips' close marks stay active
    m_submitting = true;
    refreshForm();
    BugReport report;
    try {
        // Inside the try as well: if the version cannot be read, no report is sent and the author
        // gets the same notice.
        const QString version = co_await futureOf(m_container, appVersionProvider);
        report = co_await submitReport(client, title, description, type, version);
    } catch (...) {
        if (self) {
            m_submitting = false;
            refreshForm();   // the form keeps its type, title, description and files
            showFailureNotice(this, tr("Failed to submit. Please try again."));
        }
        co_return;
    }
    std::vector<BugReportAttachment> stored;
    UploadOutcome uploads;
    if (!files.empty()) {
        if (self) {
            m_uploading = true;
            refreshForm();
        }
        // Whether or not the dialog is still there: the report is made and gets its files.
        uploads = co_await uploadAttachments(client, AttachmentTarget::bugReport, report.id, std::move(files));
        // The stored files are read back from the server for display. The report already exists,
        // so a failure here must not end in the failure notice above.
        try {
            RecordList<BugReportAttachment> listed = co_await client->bugReport.listAttachments(report.id);
            stored.assign(listed.begin(), listed.end());
        } catch (...) {
            // Shown without its files; choosing the report again fetches them.
        }
    }
    if (!self)
        co_return;
    // The author may have opened another report during the upload; that view is dropped in favour
    // of the new report.
    replaceView();
    describeChosen(report.description);
    // Puts the new report at the top of the list without loading the list again.
    m_reports.insert(m_reports.begin(), report);
    m_selected = report;
    m_comments.clear();
    m_loadingComments = false;   // a new report has no comments yet
    m_attachments = std::move(stored);
    m_loadingAttachments = false;
    m_submitting = false;
    m_uploading = false;
    // The flags are lowered before this because clearing the title triggers refreshForm, which
    // then already draws the unlocked form.
    m_title->clear();
    m_description->clear();
    m_pending->clear();
    showView(buildReportView(SocialLook::of(m_container)));
    showReports();
    refreshForm();
    showComments();
    showAttachments();
    // m_detailShown is left alone: in the narrow layout an author who went back to the list during
    // the upload stays there.
    layOutPanes();
    tellFailedUploads(this, uploads.failed);
}

QCoro::Task<> BugReportsDialog::postComment()
{
    if (!m_selected || m_posting || !m_comment)
        co_return;
    const QString body = m_comment->text().trimmed();
    if (body.isEmpty())
        co_return;
    // Kept for the comparison after the wait, when m_selected may be another report or none.
    const Uuid reportId = m_selected->id;
    Client *client = m_container.read(clientProvider);
    // Captures the client, the id and the text by value and not the dialog, so the call itself
    // uses no dialog member.
    std::function<QCoro::Task<BugReportComment>()> send = [client, reportId, body] { return client->bugReport.addComment(reportId, body); };
    // A failed comment is not told: the button comes back and the text stays.
    QCoro::Task<std::optional<BugReportComment>> posting = postedComment(std::move(send), [this] { refreshCommentFooter(); }, QString());
    const std::optional<BugReportComment> comment = co_await std::move(posting);
    if (!comment)
        co_return;
    // If another report is shown by now, the comment is not added to its list. It is already
    // stored and comes with the next load of its own report.
    if (m_selected && m_selected->id == reportId && m_comment) {
        m_comments.push_back(*comment);
        m_comment->clear();
        showComments();
        if (m_commentsPlace)
            m_commentsPlace->slideToEnd(200);
    }
    // Runs whether or not the comment was added, since the button on view may belong to another
    // report and still show the post as running.
    refreshCommentFooter();
}

// show() returns at once, unlike exec(), so the wait hangs on the finished signal, which QDialog
// also emits when Cancel calls reject().
QCoro::Task<> showFeedbackDialog(ProviderContainer &container, QWidget *parent)
{
    QPointer<BugReportsDialog> dialog = new BugReportsDialog(container, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    co_await qCoro(dialog.data(), &QDialog::finished);
}

} // namespace brevadine::app

#include "moc_feedback_dialog.cpp"
