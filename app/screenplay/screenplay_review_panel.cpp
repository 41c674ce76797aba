// app/screenplay/screenplay_review_panel.cpp
#include "app/screenplay/screenplay_review_panel.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/screenplay/screenplay_inks.h"
#include "app/state/creative_state.h"
#include "common/icons/icon.h"
#include "common/json_text.h"
#include "protocol/client/notice_text.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::CreativeReviewThread;
using protocol::CreativeRevision;

namespace {

// Shows the comments and the version history of one target, the active block or else the whole
// document, and sends new comments, replies, resolutions and snapshots for it. setInputs stores
// the block, target() describes it, and watch() listens to the two providers of that target, whose
// values reach showThreads and showRevisions. Those two rebuild their whole area from each value.
// The sending coroutines never touch the lists: a change appears when a provider delivers it.
// Their failures are caught and show nothing in the panel.
const QColor kScreenplayReviewPanelIcon(0xC8, 0xCB, 0xE0);

// The button shows its icon alone, so the tooltip is where its words appear.
QToolButton *iconButton(const char *icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, kScreenplayReviewPanelIcon, 18));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QString kindLabel(protocol::CreativeRevisionKind kind)
{
    // There is no default case, so a compiler that checks switches can point out a kind added
    // later. Restore leaves the switch and shares the last return, which also answers for a value
    // outside the enum.
    switch (kind) {
    case protocol::CreativeRevisionKind::manual: return QStringLiteral("Manual");
    case protocol::CreativeRevisionKind::automatic: return QStringLiteral("Automatic");
    case protocol::CreativeRevisionKind::restore: break;
    }
    return QStringLiteral("Restore");
}

QWidget *spinner(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    // An empty range makes the bar a busy indicator, with no percentage.
    bar->setRange(0, 0);
    bar->setMaximumWidth(120);
    return bar;
}

// The panel's own ground behind a scrolling list: a scroll area fills itself with the
// application's light window colour.
void showPanelGround(QScrollArea &scroll)
{
    scroll.viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches this fill on for the widget it is given, so this function
    // has to be called after setWidget. Called earlier, it would find no widget and the light
    // ground would come back.
    if (QWidget *inner = scroll.widget())
        inner->setAutoFillBackground(false);
}

// Replaces what an area shows, its texts in the panel's ink.
QWidget *replaced(QVBoxLayout *area, QWidget *&shown, const QColor &ink, QWidget *next)
{
    // The old widget goes at once and leaves its layout by being deleted, so the area holds one
    // widget at a time. A null pointer, with nothing shown yet, is fine here.
    delete shown;
    // Done on each replacement, because labels made after the constructor's own inkLabels call
    // would otherwise keep the application's ink.
    inkLabels(*next, ink);
    shown = next;
    area->addWidget(next);
    return next;
}

} // namespace

// Builds the fixed parts once: title, scope, comment row, snapshot row and two empty areas. What
// the areas show comes later through replaced().
ScreenplayReviewPanel::ScreenplayReviewPanel(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid documentId,
                                             QWidget *parent)
    : QWidget(parent), m_container(container), m_projectId(projectId), m_documentId(documentId)
{
    setObjectName(QStringLiteral("screenplayReviewPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(common::Icon("rate_review", QColor(0x7C, 0x83, 0xFD), 18).pixmap(devicePixelRatioF()));
    header->addWidget(icon);
    header->addWidget(boldLabel(tr("Review & history"), this));
    header->addStretch(1);
    column->addLayout(header);
    // Under the title, not beside it: "Active block · sceneHeading" beside it made the panel wider
    // than the rail's 320 px, and cut its Send and snapshot buttons off at the right.
    m_scope = new QLabel(this);
    m_scope->setObjectName(QStringLiteral("reviewScope"));
    m_scope->setStyleSheet(QStringLiteral("color: #9698B4; font-size: 12px;"));
    m_scope->setWordWrap(true);
    column->addWidget(m_scope);

    auto *commentRow = new QHBoxLayout;
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("reviewComment"));
    m_comment->setPlaceholderText(tr("Add a review comment"));
    // Tab moves on to the next control instead of typing a tab into the comment.
    m_comment->setTabChangesFocus(true);
    // The field's height follows its font: a line spacing of 16 px gives at least 46 px and at
    // most 78 px, after which the text scrolls.
    const int line = QFontMetrics(m_comment->font()).lineSpacing();
    m_comment->setMinimumHeight(line * 2 + 14);
    m_comment->setMaximumHeight(line * 4 + 14);
    m_send = iconButton("send", tr("Send"), this);
    m_send->setObjectName(QStringLiteral("reviewSend"));
    connect(m_send, &QToolButton::clicked, this, [this] { addComment(); });
    commentRow->addWidget(m_comment, 1);
    commentRow->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(commentRow);

    auto *snapshotRow = new QHBoxLayout;
    // The default name is real text, not a placeholder, so a snapshot can be made without typing.
    // If it is erased, snapshot() puts the same name back.
    m_snapshotName = new QLineEdit(tr("Manual snapshot"), this);
    m_snapshotName->setObjectName(QStringLiteral("reviewSnapshotName"));
    m_snapshotName->setPlaceholderText(tr("Snapshot name"));
    m_snapshot = iconButton("bookmark", tr("Create snapshot"), this);
    m_snapshot->setObjectName(QStringLiteral("reviewSnapshot"));
    connect(m_snapshot, &QToolButton::clicked, this, [this] { snapshot(); });
    // Return goes through the button's click, so both ways of making a snapshot run the same code.
    connect(m_snapshotName, &QLineEdit::returnPressed, m_snapshot, &QToolButton::click);
    snapshotRow->addWidget(m_snapshotName, 1);
    snapshotRow->addWidget(m_snapshot);
    column->addLayout(snapshotRow);

    column->addWidget(boldLabel(tr("Comments"), this));
    m_threadArea = new QVBoxLayout;
    // The comments take the height that is left over, while the history below keeps its fixed 100
    // px and scrolls.
    column->addLayout(m_threadArea, 1);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(boldLabel(tr("Version history"), this));
    auto *history = new QScrollArea(this);
    history->setFrameShape(QFrame::NoFrame);
    history->setWidgetResizable(true);
    history->setFixedHeight(100);
    auto *historyHolder = new QWidget(history);
    m_historyArea = new QVBoxLayout(historyHolder);
    m_historyArea->setContentsMargins(0, 0, 0, 0);
    history->setWidget(historyHolder);
    showPanelGround(*history);
    column->addWidget(history);
    m_ink = ScreenplayInks::of(m_container.read(brevadineColorsProvider)).text;
    inkLabels(*this, m_ink);
    // This comes last because it starts the listeners, whose first values are drawn into both
    // areas in m_ink. It starts the panel on the whole document, with no blocks.
    setInputs(std::nullopt, {});
}

// Built anew from the active block at each call. It serves both as the key of the watched
// providers and as the address of what is sent, so a comment lands in the list on show. Without an
// active block the node is the document and nodeId stays empty.
protocol::CreativeTarget ScreenplayReviewPanel::target() const
{
    protocol::CreativeTarget target;
    target.projectId = m_projectId;
    target.assetType = protocol::CreativeAssetType::screenplay;
    target.assetId = m_documentId;
    target.nodeType = m_activeBlockId ? protocol::CreativeNodeType::block : protocol::CreativeNodeType::document;
    target.nodeId = m_activeBlockId;
    return target;
}

QString ScreenplayReviewPanel::scopeText() const
{
    return m_scope->text();
}

void ScreenplayReviewPanel::setInputs(const std::optional<protocol::Uuid> &activeBlockId,
                                      const protocol::RecordList<protocol::ScreenplayBlock> &blocks)
{
    m_activeBlockId = activeBlockId;
    // Kept for snapshot(), which writes its payload from the blocks last given here.
    m_blocks = blocks;
    QString scope = tr("Document");
    for (const protocol::ScreenplayBlock &block : blocks)
        if (activeBlockId && block.id == *activeBlockId) {
            scope = tr("Active block · ") + block.elementType;
            break;
        }
    m_scope->setText(scope);
    // May be called for every change of the blocks: watch() does nothing while the target is the
    // same.
    watch();
}

void ScreenplayReviewPanel::watch()
{
    const protocol::CreativeTarget now = target();
    // Listening again for an unchanged target would rebuild both lists for nothing and lose their
    // scroll positions.
    if (m_watched == now)
        return;
    m_watched = now;
    // The target is part of the provider's key, so another block means another provider. The new
    // subscription takes the former one's place in the member.
    m_threadsWatch = m_container.listen(
        creativeThreadsProvider(now), [this](const auto *, const auto &value) { showThreads(value); }, true);
    m_revisionsWatch = m_container.listen(
        creativeRevisionsProvider(now), [this](const auto *, const auto &value) { showRevisions(value); }, true);
}

void ScreenplayReviewPanel::showThreads(const AsyncValue<protocol::RecordList<CreativeReviewThread>> &value)
{
    // The spinner is for a first load only. While a list is being loaded again its former value is
    // still there, and the comments stay readable.
    if (value.isLoading() && !value.hasValue()) {
        replaced(m_threadArea, m_threads, m_ink, spinner(this));
        return;
    }
    // Likewise an error is shown only when there is no earlier value: a failed reload leaves the
    // last good list in place.
    if (value.hasError() && !value.hasValue()) {
        auto *failed = new QLabel(tr("Unable to load comments: ") + protocol::noticeText(value.errorPtr()), this);
        failed->setWordWrap(true);
        replaced(m_threadArea, m_threads, m_ink, failed);
        return;
    }
    const protocol::RecordList<CreativeReviewThread> threads = value.value();
    if (threads.empty()) {
        replaced(m_threadArea, m_threads, m_ink, new QLabel(tr("No comments on this target yet."), this));
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reviewThreads"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget(scroll);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    // Rows follow the order of the list and nothing is sorted here, so a reply stands under its
    // comment only if the provider delivers it there.
    for (const CreativeReviewThread &thread : threads) {
        auto *row = new QWidget(list);
        row->setObjectName(QStringLiteral("review-thread-") + thread.id.toString());
        auto *line = new QHBoxLayout(row);
        // Any thread with a parent is indented by the same 20 px, however deep it is. Replies get
        // no Reply button below, so answers made in this panel go one level deep.
        line->setContentsMargins(thread.parentId ? 20 : 0, 2, 0, 2);
        if (thread.parentId) {
            auto *arrow = new QLabel(row);
            arrow->setPixmap(common::Icon("subdirectory_arrow_right", kScreenplayReviewPanelIcon, 16).pixmap(devicePixelRatioF()));
            line->addWidget(arrow, 0, Qt::AlignTop);
        }
        auto *texts = new QVBoxLayout;
        auto *body = new QLabel(thread.body, row);
        body->setObjectName(QStringLiteral("threadBody"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *subtitle = new QLabel(row);
        subtitle->setObjectName(QStringLiteral("threadSubtitle"));
        // A style sheet of its own makes inkLabels pass over this label, which keeps the subtitle
        // muted when replaced() inks the rest.
        subtitle->setStyleSheet(QStringLiteral("color: #9698B4; font-size: 11px;"));
        // A thread without a pen name (allowed by the record) shows "Author".
        subtitle->setText(thread.authorPenName.value_or(tr("Author")) + QStringLiteral(" · ") + localTimeText(thread.createdAt)
                          + QStringLiteral(" · ") + (thread.resolvedAt ? tr("Resolved") : tr("Open")));
        subtitle->setWordWrap(true);
        texts->addWidget(body);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        if (!thread.parentId) {
            auto *reply = iconButton("reply", tr("Reply"), row);
            reply->setObjectName(QStringLiteral("reviewReply"));
            // The lambda holds a copy of the thread, since the list it came from is gone by the
            // time of a click.
            connect(reply, &QToolButton::clicked, this, [this, thread] { replyTo(thread); });
            // The button offers the opposite of the present state, and resolve() works out the
            // same opposite from resolvedAt. An open thread shows Resolve, a resolved one Reopen.
            const bool open = !thread.resolvedAt;
            auto *toggle = iconButton(open ? "check_circle" : "undo", open ? tr("Resolve") : tr("Reopen"), row);
            toggle->setObjectName(QStringLiteral("reviewResolve"));
            connect(toggle, &QToolButton::clicked, this, [this, thread] { resolve(thread); });
            line->addWidget(reply, 0, Qt::AlignTop);
            line->addWidget(toggle, 0, Qt::AlignTop);
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    scroll->setWidget(list);
    // After setWidget, which has just switched the list's own fill on.
    showPanelGround(*scroll);
    replaced(m_threadArea, m_threads, m_ink, scroll);
}

void ScreenplayReviewPanel::showRevisions(const AsyncValue<protocol::RecordList<CreativeRevision>> &value)
{
    // The same cases in the same order as in showThreads: spinner and error only without an
    // earlier value, then the empty text, then the list.
    if (value.isLoading() && !value.hasValue()) {
        replaced(m_historyArea, m_history, m_ink, spinner(this));
        return;
    }
    if (value.hasError() && !value.hasValue()) {
        auto *failed = new QLabel(tr("Unable to load history: ") + protocol::noticeText(value.errorPtr()), this);
        failed->setWordWrap(true);
        replaced(m_historyArea, m_history, m_ink, failed);
        return;
    }
    const protocol::RecordList<CreativeRevision> revisions = value.value();
    if (revisions.empty()) {
        replaced(m_historyArea, m_history, m_ink, new QLabel(tr("No snapshots yet."), this));
        return;
    }
    auto *list = new QWidget(this);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const CreativeRevision &revision : revisions) {
        auto *row = new QToolButton(list);
        row->setObjectName(QStringLiteral("review-revision-") + revision.id.toString());
        row->setAutoRaise(true);
        // The button grows to the width of the list, and its style sheet moves the text to the
        // left edge, so the rows read as a list.
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setText(revision.title + u'\n' + kindLabel(revision.kind) + QStringLiteral(" · ") + localTimeText(revision.createdAt));
        row->setStyleSheet(QStringLiteral("QToolButton { text-align: left; }"));
        // The copied revision carries its payload, so the dialog opens from it without another
        // request.
        connect(row, &QToolButton::clicked, this, [this, revision] { showRevision(revision); });
        column->addWidget(row);
    }
    // Takes up the spare height, so that a few rows stay together at the top.
    column->addStretch(1);
    replaced(m_historyArea, m_history, m_ink, list);
}

QCoro::Task<> ScreenplayReviewPanel::addComment()
{
    const QString body = m_comment->toPlainText().trimmed();
    // A comment of nothing but spaces or line breaks is not sent, and the field is left as it is.
    if (body.isEmpty())
        co_return;
    QPointer self(this);
    try {
        const protocol::CreativeTarget at = target();   // a named local: g++ 12 and temporaries across co_await
        QCoro::Task<protocol::CreativeReviewThread> creating = CreativeReviewActions::createThread(m_container, body, at);
        co_await std::move(creating);
        // Cleared only after the comment was created. The panel may have been closed during the
        // wait, and the field with it, so it is checked first.
        if (self)
            m_comment->clear();
    } catch (const std::exception &) {
        // No message here: the field keeps the comment for another try.
    }
}

// The thread is taken by value: the coroutine outlives the click and the list may be rebuilt while
// the dialog is open, so a reference could dangle.
QCoro::Task<> ScreenplayReviewPanel::replyTo(CreativeReviewThread thread)
{
    QPointer self(this);
    auto *dialog = new BrevadineDialog(m_container, tr("Reply to comment"), BrevadineDialog::kSmallWidth, this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(tr("Reply")));
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("reviewReplyField"));
    field->setTabChangesFocus(true);
    const int line = QFontMetrics(field->font()).lineSpacing();
    field->setMinimumHeight(line * 2 + 14);
    field->setMaximumHeight(line * 5 + 14);
    column->addWidget(field);
    dialog->setContent(content);
    dialog->setFirstFocus(field);
    // Shared by the Reply button's lambda and this coroutine. The text is copied at the click, so
    // nothing after the dialog's run has to read its field.
    auto text = std::make_shared<QString>();
    DialogButton *cancel = dialog->addAction(tr("Cancel"), false);
    DialogButton *send = dialog->addAction(tr("Reply"), true);
    send->setObjectName(QStringLiteral("submit-review-reply"));
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    connect(send, &QPushButton::clicked, dialog, [dialog, field, text] {
        *text = field->toPlainText();
        dialog->closeWith(true);
    });
    const BrevadineDialog::Result result = co_await dialog->run();
    const QString body = text->trimmed();
    // Only the Reply button closes with true. Cancel gives false, and both that and a result
    // without a value end here, as does a reply left blank.
    if (!self || result != std::optional(true) || body.isEmpty())
        co_return;
    try {
        const protocol::CreativeTarget at = target();
        QCoro::Task<protocol::CreativeReviewThread> replying = CreativeReviewActions::reply(m_container, body, thread.id, at);
        co_await std::move(replying);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> ScreenplayReviewPanel::resolve(CreativeReviewThread thread)
{
    try {
        const protocol::CreativeTarget at = target();
        // Sends the wanted state, not a toggle: a thread without resolvedAt sends true and is
        // resolved, one that has it sends false and is reopened. No member is used after the wait,
        // so no QPointer is needed.
        QCoro::Task<protocol::CreativeReviewThread> resolving = CreativeReviewActions::resolve(m_container, thread.id, !thread.resolvedAt, at);
        co_await std::move(resolving);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> ScreenplayReviewPanel::snapshot()
{
    QString title = m_snapshotName->text().trimmed();
    if (title.isEmpty())
        title = tr("Manual snapshot");
    try {
        const protocol::CreativeTarget at = target();
        // Written before the wait, so the snapshot holds the blocks as they were at the click. It
        // takes all of m_blocks, whichever block is active.
        const QString payload = snapshotPayload(m_blocks);
        QCoro::Task<protocol::CreativeRevision> saving = CreativeReviewActions::createRevision(m_container, payload, at, title);
        co_await std::move(saving);
    } catch (const std::exception &) {
        // The action wrote its diagnostic line.
    }
}

// The revision is taken by value because the history row it came from may be replaced while the
// dialog is open.
QCoro::Task<> ScreenplayReviewPanel::showRevision(CreativeRevision revision)
{
    auto *dialog = new BrevadineDialog(m_container, revision.title, 560, this);
    const QString pretty = prettyPayload(revision.payload);
    auto *text = new QLabel(kindLabel(revision.kind) + tr(" snapshot") + u'\n' + localTimeText(revision.createdAt) + QStringLiteral("\n\n")
                            + pretty);
    text->setObjectName(QStringLiteral("revisionText"));
    // Without this the label guesses the format, and script text that looks like markup would be
    // drawn as rich text instead of shown as written.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dialog->setContent(text);
    DialogButton *copy = dialog->addAction(tr("Copy payload"), false);
    copy->setObjectName(QStringLiteral("copy-snapshot-payload"));
    copy->setIcon(common::Icon("content_copy", kScreenplayReviewPanelIcon, 16).toQIcon());
    DialogButton *close = dialog->addAction(tr("Close"), true);
    QPointer<BrevadineDialog> shown(dialog);
    // The clipboard gets the indented text that the dialog shows, not the payload as stored. The
    // notice needs a dialog still on screen, which the QPointer tells.
    connect(copy, &QPushButton::clicked, dialog, [shown, pretty] {
        QApplication::clipboard()->setText(pretty);
        if (shown && shown->isShown())
            shown->showNotice(tr("Snapshot payload copied"));
    });
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    co_await dialog->run();
}

// Writes one object per block, in the blocks' order. An action block saying "Rain." with no
// metadata has elementType "action", text "Rain." and metadataJson null.
QString ScreenplayReviewPanel::snapshotPayload(const protocol::RecordList<protocol::ScreenplayBlock> &blocks)
{
    common::Json list = common::Json::array();
    for (const protocol::ScreenplayBlock &block : blocks) {
        common::Json entry = common::Json::object();
        entry["elementType"] = block.elementType.toStdString();
        entry["text"] = block.text.toStdString();
        // The metadata goes in as a string, not as parsed JSON, so its exact text is kept. Null
        // marks a block without any, which differs from one whose metadata is an empty string.
        entry["metadataJson"] = block.metadataJson ? common::Json(block.metadataJson->toStdString()) : common::Json(nullptr);
        list.push_back(std::move(entry));
    }
    return QString::fromStdString(common::writeJson(list));
}

QString ScreenplayReviewPanel::prettyPayload(const QString &payload)
{
    try {
        const common::Json json = common::parseJson(payload.toUtf8());
        // Indents by two spaces for reading. A payload that is not valid JSON throws in the
        // parsing and is returned unchanged, so the dialog can still show it.
        return QString::fromStdString(json.dump(2));
    } catch (const std::exception &) {
        return payload;
    }
}

QString ScreenplayReviewPanel::localTimeText(const protocol::Timestamp &time)
{
    const qint64 micros = time.microsecondsSinceEpoch();
    // Division truncates towards zero, so times before 1970 need one millisecond less to round
    // down: -1500 µs gives -1 and then -2 ms. A whole -2000 µs leaves no remainder and stays at
    // -2.
    const qint64 millis = micros / 1000 - (micros % 1000 < 0 ? 1 : 0);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::systemTimeZone());
    QString text = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The microseconds left above that millisecond, always 0 to 999: for -1500 µs the remainder
    // -500 becomes 500, and -2 ms plus 500 µs is -1500 µs again.
    const qint64 rest = ((micros % 1000) + 1000) % 1000;
    if (rest != 0)
        text += QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
    return text;
}

} // namespace brevadine::app

#include "moc_screenplay_review_panel.cpp"
