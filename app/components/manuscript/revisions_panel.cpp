// app/components/manuscript/revisions_panel.cpp
#include "app/components/manuscript/revisions_panel.h"

#include "app/components/manuscript/revision_diff_dialog.h"
#include "app/components/manuscript/revision_restore.h"
#include "app/components/press_keys.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/state/scene_revisions.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::SceneRevision;

namespace {

// Lists a scene's snapshots as cards and runs the flows for taking, comparing, restoring and
// deleting them. A card only emits signals; the panel connects them to its coroutines, handing
// each a copy of the record. The flows never edit the list themselves: it is built anew when the
// provider reports a change. A flow can outlast the panel, so one that uses the panel after a wait
// first tests a QPointer to it.
QString errorNow()
{
    // std::current_exception() is null outside a handler, so this is to be called from within a
    // catch block.
    return protocol::noticeText(std::current_exception());
}

// "Take Snapshot": the trimmed name on "Save" or Enter; none otherwise.
QCoro::Task<std::optional<QString>> promptSnapshotName(ProviderContainer &container, QWidget *parent)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Take Snapshot"), BrevadineDialog::kSmallWidth, parent);
    auto *field = new DialogTextField(*dialog, FieldDecoration{.label = QObject::tr("Snapshot name"),
                                                               .hint = QObject::tr("e.g., Before the rewrite")});
    field->edit()->setObjectName(QStringLiteral("snapshotName"));
    dialog->setContent(field);
    dialog->setFirstFocus(field->edit());
    const auto typed = std::make_shared<QString>();   // outlives the dialog, which deletes itself
    // The text is copied out before the dialog closes, since the field belongs to the dialog and
    // may be gone once run() has returned. The button and Enter share this one path.
    const auto save = [dialog, field, typed] {
        *typed = field->text();
        dialog->closeWith(true);
    };
    QObject::connect(dialog->addAction(QObject::tr("Cancel"), false), &QPushButton::clicked, dialog,
                     [dialog] { dialog->closeWith(false); });
    QObject::connect(dialog->addAction(QObject::tr("Save"), true), &QPushButton::clicked, dialog, save);
    QObject::connect(field->edit(), &QLineEdit::returnPressed, dialog, save);
    const BrevadineDialog::Result result = co_await dialog->run();
    // Covers "Cancel", which closes with false, and an empty result alike.
    if (result != true)
        co_return std::nullopt;
    // A name of blanks only becomes an empty string, not none, so the caller has to test for both.
    co_return typed->trimmed();
}

QLabel *centredText(const QString &text, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("revisionsMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; padding: 24px 8px;").arg(cssColor(colour)));
    return label;
}

} // namespace

QString snapshotCountText(qsizetype count)
{
    // 1 gives "1 snapshot"; 0 and 2 give "0 snapshots" and "2 snapshots".
    return QObject::tr("%1 snapshot").arg(count) + (count == 1 ? QString() : QStringLiteral("s"));
}

// Builds the card from its own copy of the record, so it doesn't depend on the list it came from.
// The card acts on nothing itself: its buttons, a click and a key press all end in signals.
RevisionCard::RevisionCard(const SceneRevision &revision, const BrevadineColors &colors, QWidget *parent)
    : QFrame(parent), m_revision(revision), m_title(new QLabel(this)), m_restore(new QToolButton(this)),
      m_delete(new QToolButton(this))
{
    setObjectName(QStringLiteral("revisionCard"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The frame rules name the object because QLabel is a QFrame too: a bare QFrame selector would
    // give the labels inside the card the same background and border.
    setStyleSheet(QStringLiteral("QFrame#revisionCard { background: %1; border-radius: 8px; }"
                                 "QFrame#revisionCard:focus { border: 1px solid %2; }"
                                 "QToolButton { border: none; padding: 4px; border-radius: 4px; }"
                                 "QToolButton:hover, QToolButton:focus { background: %3; }")
                      .arg(cssColor(QColor::fromRgba(colors.surface2)), cssColor(QColor::fromRgba(colors.info)),
                           cssColor(QColor::fromRgba(colors.surface3))));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 6, 10);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel *title = m_title;
    title->setObjectName(QStringLiteral("revisionTitle"));
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(cssColor(QColor::fromRgba(colors.mist))));
    title->setMinimumWidth(40);
    title->setText(revision.title);
    // The label's text gets cut to fit, so the tooltip is where the full title can still be read.
    title->setToolTip(revision.title);
    // One line, cut with an ellipsis to the card's width.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(title);
    const QString muted = QStringLiteral("color: %1; font-size: 11px;").arg(cssColor(QColor::fromRgba(colors.softInk)));
    auto *date = new QLabel(snapshotDateText(revision.createdAt), this);
    date->setObjectName(QStringLiteral("revisionDate"));
    date->setStyleSheet(muted);
    text->addWidget(date);
    // A count of zero gets no line at all, rather than "0 words".
    if (revision.wordCount > 0) {
        auto *words = new QLabel(tr("%1 words").arg(revision.wordCount), this);
        words->setObjectName(QStringLiteral("revisionWords"));
        words->setStyleSheet(muted);
        text->addWidget(words);
    }
    // The stretch gives the text column all the spare width; the two buttons keep their own size
    // at the right.
    row->addLayout(text, 1);
    m_restore->setObjectName(QStringLiteral("restoreRevision"));
    m_restore->setToolTip(tr("Restore this snapshot"));
    m_restore->setText(QStringLiteral("\u27F2"));
    m_restore->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(cssColor(QColor::fromRgba(colors.mist))));
    row->addWidget(m_restore);
    m_delete->setObjectName(QStringLiteral("deleteRevision"));
    m_delete->setToolTip(tr("Delete snapshot"));
    m_delete->setIcon(common::Icon("delete", QColor::fromRgba(colors.mist), 18, common::DisabledLook::Same));
    row->addWidget(m_delete);
    connect(m_restore, &QToolButton::clicked, this, &RevisionCard::restoreRequested);
    connect(m_delete, &QToolButton::clicked, this, &RevisionCard::deleteRequested);
}

void RevisionCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The cut starts from the record's title, not from the label's text, which may already be
    // shortened; otherwise a card made wider again could not get its lost letters back.
    m_title->setText(m_title->fontMetrics().elidedText(m_revision.title, Qt::ElideRight, std::max(0, m_title->width())));
}

void RevisionCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, even when the pointer has left it.
    // The bounds test lets the user drag off the card to call the click off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT openRequested();
    QFrame::mouseReleaseEvent(event);
}

void RevisionCard::keyPressEvent(QKeyEvent *event)
{
    if (pressesFocusedItem(*event)) {
        Q_EMIT openRequested();
        // Returning without the base class leaves the event accepted, so the key does not travel
        // on to the parent. Other keys take the normal way.
        return;
    }
    QFrame::keyPressEvent(event);
}

RevisionsPanel::RevisionsPanel(ProviderContainer &container, std::optional<protocol::Uuid> sceneId,
                               std::shared_ptr<const DocumentEditorRef> editor, QWidget *parent)
    : QWidget(parent), m_container(container), m_sceneId(sceneId), m_editor(std::move(editor))
{
    const DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr;
    // Read once, here: a panel keeps this answer for its whole life. Without an editor state it
    // counts as not read-only.
    m_reader = state && state->inputs().readOnly;
    setObjectName(QStringLiteral("revisionsPanel"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // Without a scene the constructor stops at the message. The count, button, ring and list
    // pointers stay null and nothing is listened to, so rebuild and setSaving must not run on such
    // a panel; takeSnapshot returns early for it.
    if (!m_sceneId) {
        column->addWidget(centredText(tr("Select a scene to manage snapshots."), QColor::fromRgba(colors.softInk)), 1);
        return;
    }
    auto *header = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("snapshotCount"));
    m_count->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))));
    header->addWidget(m_count, 1);
    m_take = new QPushButton(common::Icon("add", QColor::fromRgba(colors.mist), 16, common::DisabledLook::Same), tr("Take Snapshot"), this);
    m_take->setObjectName(QStringLiteral("takeSnapshot"));
    m_take->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 6px; padding: 6px 10px; }"
                                         "QPushButton:focus { border: 1px solid %3; }")
                              .arg(cssColor(QColor::fromRgba(colors.mist)), cssColor(QColor::fromRgba(colors.surface3)),
                                   cssColor(QColor::fromRgba(colors.info))));
    header->addWidget(m_take);
    m_take->setVisible(!m_reader);
    m_savingRing = new ProgressRing(18, 2, QColor::fromRgba(colors.mist), this);
    m_savingRing->hide();
    header->addWidget(m_savingRing);
    column->addLayout(header);
    // The returned task is dropped: the coroutine starts at once and runs on by itself, which is
    // why it has to catch its own errors.
    connect(m_take, &QPushButton::clicked, this, [this] { takeSnapshot(); });

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // The listener ignores the values it is handed, as rebuild reads the provider itself. It is
    // set up only after the count label and the list exist, since rebuild uses both.
    m_watch = container.listen(sceneRevisionsProvider(m_sceneId), [this](const auto *, const auto &) { rebuild(); });
    // Fills the list at once instead of waiting for a first change.
    rebuild();
}

QList<RevisionCard *> RevisionsPanel::cards() const
{
    // The search goes through all descendants, as the cards sit inside the scroll area. It finds
    // just the present ones because clearList takes the old ones out of the tree immediately.
    return findChildren<RevisionCard *>();
}

void RevisionsPanel::clearList()
{
    // takeAt hands the layout item over, so it is deleted here. The loop also removes the stretch
    // at the end, which has no widget; left in place, one more would pile up with each rebuild.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        delete item;
    }
}

// Replaces the whole list with what the provider holds now: a ring, an error, a hint or the cards.
// Loading and error are tested before the value, so value() is read only when neither applies.
void RevisionsPanel::rebuild()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor muted = QColor::fromRgba(colors.softInk);
    clearList();
    const AsyncValue<SceneRevisionList> revisions = m_container.read(sceneRevisionsProvider(m_sceneId));
    // Cleared first, so no old count stands beside the ring or an error.
    m_count->clear();
    if (revisions.isLoading()) {
        m_list->addWidget(new ProgressRing(20, 2, QColor::fromRgba(colors.mist)), 0, Qt::AlignHCenter);
    } else if (revisions.hasError()) {
        m_list->addWidget(centredText(tr("Error loading snapshots: ") + protocol::noticeText(revisions.errorPtr()), muted));
    } else if (revisions.value().empty()) {
        m_count->setText(snapshotCountText(0));
        m_list->addWidget(centredText(tr("No snapshots yet.") + u'\n'
                                          + tr("Take a snapshot to save the current state of this scene."), muted));
    } else {
        m_count->setText(snapshotCountText(revisions.value().size()));
        for (const SceneRevision &revision : revisions.value()) {
            // The panel is the parent only until addWidget, which moves the card under the
            // scrolled list.
            auto *card = new RevisionCard(revision, colors, this);
            card->deleteButton()->setVisible(!m_reader);
            // Each lambda keeps its own copy of the record, and the flows take theirs by value,
            // because a rebuild during a wait destroys the card and the list it came from.
            connect(card, &RevisionCard::openRequested, this, [this, revision] { openDiff(revision); });
            connect(card, &RevisionCard::restoreRequested, this, [this, revision] { confirmRestore(revision); });
            connect(card, &RevisionCard::deleteRequested, this, [this, revision] { deleteRevision(revision); });
            m_list->addWidget(card);
        }
    }
    // Takes up the space left over, so that a few cards stay together at the top.
    m_list->addStretch(1);
}

void RevisionsPanel::setSaving(bool saving)
{
    m_saving = saving;
    // The ring takes the button's place while saving. The reader test keeps the button hidden when
    // saving ends.
    m_take->setVisible(!saving && !m_reader);
    m_savingRing->setVisible(saving);
}

QCoro::Task<> RevisionsPanel::takeSnapshot()
{
    // The flag stops a second save while one is under way, even if this is called without the
    // button.
    if (!m_sceneId || m_saving || m_reader || !m_editor->currentState())
        co_return;
    QPointer self(this);
    const std::optional<QString> label = co_await promptSnapshotName(m_container, this);
    // The panel is tested first, as it may have been destroyed while the prompt was open. Cancel
    // and an empty name both end here without a message.
    if (!self || !label || label->isEmpty())
        co_return;
    setSaving(true);
    // Fetched anew, because the editor may have changed while the prompt was open. The scene's
    // text is thus that of the moment the name was confirmed, and a null state is allowed for.
    DocumentEditorState *state = m_editor->currentState();
    const std::optional<QString> content = state ? state->getSceneContentJson() : std::nullopt;
    const qint64 words = snapshotWordCount(state ? state->getPlainText() : std::nullopt);
    try {
        co_await SceneRevisionActions::createRevision(m_container, content, *m_sceneId, *label, words);
    } catch (const std::exception &) {
        // The message needs the panel as its place; if the panel is gone, the error is dropped.
        if (self)
            SnackBar::show(this, tr("Error saving snapshot: ") + errorNow());
    }
    // Reached after success and after a caught error alike, so the button comes back in both
    // cases.
    if (self)
        setSaving(false);
}

QCoro::Task<> RevisionsPanel::confirmRestore(SceneRevision revision)
{
    // Nothing to put back, or a reader's view of a shared book: no question to ask.
    if (!canRestoreRevision(*m_editor, revision))
        co_return;
    QPointer self(this);
    // The app:: prefix is needed: inside the class the bare name would find this member instead of
    // the free function that asks.
    const bool confirmed = co_await app::confirmRestore(m_container, this, revision.title);
    if (!self || !confirmed)
        co_return;
    try {
        // The shared reference is passed by value, so the restore can finish even if the panel
        // goes away. restoreRevision checks again for itself; a false result shows no message.
        co_await restoreRevision(m_container, m_editor, revision);
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error restoring snapshot: ") + errorNow());
    }
}

QCoro::Task<> RevisionsPanel::deleteRevision(SceneRevision revision)
{
    if (!m_sceneId || m_reader)
        co_return;
    QPointer self(this);
    // The scene id and the container are taken out of the panel here, so that the removal below
    // needs no access to it, however long the question stays open.
    const protocol::Uuid sceneId = *m_sceneId;
    ProviderContainer &container = m_container;
    const auto remove = [&container, revision, sceneId]() -> QCoro::Task<> {
        return SceneRevisionActions::deleteRevision(container, revision.id, sceneId, revision.title);
    };
    try {
        co_await ConfirmDeleteDialog::run(m_container, this, remove, tr("Delete snapshot?"),
                                          tr("\"%1\" will be permanently removed.").arg(revision.title));
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error deleting snapshot: ") + errorNow());
    }
}

QCoro::Task<> RevisionsPanel::openDiff(SceneRevision revision)
{
    const DocumentEditorState *state = m_editor->currentState();
    // The text is captured as the dialog is opened, and is none when there is no editor state.
    std::optional<QString> current = state ? state->getSceneContentJson() : std::nullopt;
    // Nothing of the panel is used after this wait, so no QPointer is needed here.
    co_await RevisionDiffDialog::show(m_container, this, std::move(revision), std::move(current), m_editor);
}

} // namespace brevadine::app
