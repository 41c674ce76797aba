// app/picture_studio/picture_book_autosave.cpp: the studio's save cycle (900 ms after the last
// change, one save at a time, the payload a copy taken when it starts), the conflict when the
// book was saved elsewhere, undo and redo over the layout history, new data from the server, and
// what closing the tab sends.
#include "app/picture_studio/loaded_picture_book_studio.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/fixed_layout/merge_notice.h"
#include "app/state/visual_books.h"
#include "app/picture_studio/picture_book_canvas.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QPushButton>

namespace brevadine::app {
namespace {

using picture_books::Spreads;
using protocol::PictureBookDocument;

constexpr double kConflictDialogWidth = 560;   // three actions in one row, none of them cut
constexpr char kConflictText[] = "This book changed elsewhere. Resolve to merge the two versions before saving.";

// The close save nobody waits for: its failure has nowhere to go but the recovery copy, which
// stays for the next studio to offer.
QCoro::Task<> sendDetached(ProviderContainer &container, std::shared_ptr<LayoutRecovery> recovery, qint64 revision,
                           PictureBookDocument document, Spreads spreads)
{
    try {
        co_await PictureBookActions::saveLayout(container, std::move(document), std::move(spreads));
        recovery->landedAfterLeaving(revision);
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Could not save the picture book as its tab closed: ")
                                    + protocol::noticeText(std::current_exception());
    }
}

} // namespace

LoadedPictureBookStudio::~LoadedPictureBookStudio()
{
    m_saveTimer.stop();
    m_recovery->leave(m_editRevision);   // what is unsaved stays on disk until a save of it lands
    if (m_dirty && !m_saving && !m_hasConflict)
        sendDetached(m_container, m_recovery, m_editRevision, m_document, m_spreads);   // runs on by itself
    m_saveWaiters->studioGone = true;
    m_saveWaiters->wake();   // nobody waits for a studio that is gone
}

void LoadedPictureBookStudio::checkpoint() { m_history.checkpoint(m_spreads); }

void LoadedPictureBookStudio::markDirty()
{
    m_saveTimer.stop();
    m_dirty = true;
    ++m_editRevision;
    m_recovery->noteEdit();
    if (!m_hasConflict)
        m_statusMessage.reset();
    refreshView();
    if (!m_hasConflict)
        m_saveTimer.start();
}

QCoro::Task<> LoadedPictureBookStudio::save()
{
    if (!m_dirty || m_saving)
        co_return;   // a timer that fires while a save runs: the save's end starts the next one
    QPointer self(this);
    ProviderContainer &container = m_container;
    const qint64 revision = m_editRevision;
    const Spreads spreads = m_spreads;           // the copy that travels; later edits never reach it
    const PictureBookDocument document = m_document;
    m_saving = true;
    refreshStatus();
    std::optional<PictureBookDocument> saved;
    std::optional<QString> failure;
    bool conflict = false;
    try {
        saved = co_await PictureBookActions::saveLayout(container, document, spreads);
    } catch (const std::exception &error) {
        conflict = isChangedElsewhere(error);
        failure = protocol::noticeText(std::current_exception());
    } catch (...) {
        failure = protocol::noticeText(std::current_exception());
    }
    if (!self)
        co_return;
    if (saved) {
        m_baseDocument = *saved;
        m_baseSpreads = spreads;   // what the server now holds: the next merge tells changes by it
        m_document.updatedAt = saved->updatedAt;
        if (m_editRevision == revision) {
            m_dirty = false;
            m_recovery->discard();
        }
        m_statusMessage.reset();
        m_hasConflict = false;
    } else {
        m_hasConflict = conflict;
        m_statusMessage = conflict ? tr(kConflictText) : tr("Changes are still local. Save failed: ") + failure.value_or(QString());
    }
    m_saving = false;
    refreshStatus();
    if (m_dirty && !m_statusMessage) {
        m_saveTimer.stop();
        if (m_flushing)
            save();   // the tab is closing: what changed during the save goes now
        else
            m_saveTimer.start();
    }
    m_saveWaiters->wake();
}

QCoro::Task<bool> LoadedPictureBookStudio::askResolveChoice(std::optional<bool> &choice)
{
    QPointer self(this);
    auto *dialog = new BrevadineDialog(m_container, tr("Resolve editing conflict"), kConflictDialogWidth, this);
    dialog->setObjectName(QStringLiteral("resolveConflictDialog"));
    auto *message = new QLabel(tr("This book was saved elsewhere, on another device or by another editor. Both versions are merged; where "
                                  "both changed one item, choose whose stays. The other's words are kept beside it."));
    message->setObjectName(QStringLiteral("resolveConflictMessage"));
    message->setWordWrap(true);
    dialog->setContent(message);
    // Closes with false (the latest stands where both changed an item), true (mine does) or none.
    DialogButton *cancel = dialog->addAction(tr("Cancel"), false);
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    DialogButton *reload = dialog->addAction(tr("Reload latest"), false);
    connect(reload, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    DialogButton *keep = dialog->addAction(tr("Keep my changes"), true);
    connect(keep, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setFirstFocus(keep);
    choice = co_await dialog->run();
    co_return bool(self);
}

QCoro::Task<> LoadedPictureBookStudio::resolveConflict()
{
    if (m_saving)
        co_return;
    QPointer self(this);
    ProviderContainer &container = m_container;
    const protocol::Uuid documentId = m_document.id;
    m_saving = true;
    refreshStatus();
    bool toSave = false;
    try {
        const PictureBookLayout latest = co_await PictureBookActions::fetchLatest(container, documentId);
        if (!self)
            co_return;
        std::optional<bool> choice;
        QCoro::Task<bool> asking = askResolveChoice(choice);
        if (!co_await std::move(asking))
            co_return;
        if (choice) {
            const picture_books::PictureBookMergePreference preference =
                *choice ? picture_books::PictureBookMergePreference::mine : picture_books::PictureBookMergePreference::theirs;
            toSave = mergeWithLatest(latest.document, latest.spreads, preference);
        }
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (!self)
            co_return;
        m_statusMessage = tr("Conflict refresh failed: ") + failure;
    }
    m_saving = false;
    refreshView();
    m_saveWaiters->wake();
    if (toSave)
        co_await save();
}

bool LoadedPictureBookStudio::mergeWithLatest(const PictureBookDocument &latestDocument, const Spreads &latestSpreads,
                                              picture_books::PictureBookMergePreference preference)
{
    const picture_books::PictureBookLayoutVersion base{m_baseDocument, m_baseSpreads};
    const picture_books::PictureBookLayoutVersion mine{m_document, m_spreads};
    const picture_books::PictureBookLayoutVersion theirs{latestDocument, latestSpreads};
    picture_books::PictureBookLayoutMerge merged = picture_books::mergePictureBookLayouts(base, mine, theirs, preference);
    m_saveTimer.stop();
    m_history.clear();   // its steps were taken on a version without the other side's work
    m_baseDocument = latestDocument;
    m_baseSpreads = picture_books::sortedSpreads(latestSpreads);
    m_document = std::move(merged.document);
    m_spreads = picture_books::sortedSpreads(std::move(merged.spreads));
    ++m_editRevision;
    m_dirty = merged.differsFromTheirs;
    if (m_dirty)
        m_recovery->noteEdit();   // the merged copy is what a crash before its save would lose
    else
        m_recovery->discard();   // the stored version holds every word
    m_hasConflict = false;
    m_statusMessage.reset();
    repairSelection();
    publishPage();
    if (merged.changedOnBothSides > 0) {
        SnackBar::show(this, layoutMergeNotice(preference == picture_books::PictureBookMergePreference::mine, merged.copiesKept > 0));
    }
    return merged.differsFromTheirs;
}

void LoadedPictureBookStudio::acceptRecovery()
{
    if (!m_recoveryOffer)
        return;
    const std::optional<PictureBookLayout> layout =
        layoutFromCopyText<PictureBookDocument, protocol::PictureBookSpread>(std::exchange(m_recoveryOffer, std::nullopt)->content);
    m_recovery->answered();
    if (!layout || layout->document.id != m_document.id) {
        m_recovery->discard();
        refreshView();
        return;
    }
    checkpoint();
    // Over the version loaded, as an edit of it: the author chose the copy seeing that version.
    const std::optional<protocol::Timestamp> base = m_document.updatedAt;
    m_document = layout->document;
    m_document.updatedAt = base;
    m_spreads = picture_books::sortedSpreads(layout->spreads);
    repairSelection();
    markDirty();   // saved like any edit, its copy with it
}

void LoadedPictureBookStudio::declineRecovery()
{
    if (!m_recoveryOffer)
        return;
    m_recoveryOffer.reset();
    m_recovery->answered();
    if (m_dirty)
        m_recovery->writeNow();   // over the declined copy: what is unsaved now
    else
        m_recovery->discard();
    refreshView();
}

void LoadedPictureBookStudio::undo()
{
    std::optional<Spreads> previous = m_history.undo(m_spreads);
    if (!previous)
        return;
    m_spreads = std::move(*previous);
    repairSelection();
    markDirty();
}

void LoadedPictureBookStudio::redo()
{
    std::optional<Spreads> next = m_history.redo(m_spreads);
    if (!next)
        return;
    m_spreads = std::move(*next);
    repairSelection();
    markDirty();
}

void LoadedPictureBookStudio::takeIn(const PictureBookDocument &document, const Spreads &spreads)
{
    if (m_dirty || m_saving)
        return;   // the working copy has what the author did; the next save meets what changed
    // The reload after this studio's own save carries the stamp the save returned: the history
    // stays. Any other stamp is another writer's book, and the steps no longer apply to it.
    const bool elsewhere = document.updatedAt != m_document.updatedAt;
    m_document = document;
    m_spreads = picture_books::sortedSpreads(spreads);
    m_baseDocument = m_document;
    m_baseSpreads = m_spreads;
    if (elsewhere)
        m_history.clear();
    repairSelection();
    refreshView();
}

void LoadedPictureBookStudio::setAssets(const protocol::RecordList<protocol::IllustrationAsset> &assets)
{
    m_assets = assets;
    indexAssets();
    refreshView();
}

// ---- closing

void LoadedPictureBookStudio::flushPendingSaves()
{
    m_flushing = true;
    m_saveTimer.stop();
    if (m_hasConflict && m_dirty) {
        mergeAtClose();   // asked first: the author chose to keep the layout
        return;
    }
    if (m_dirty && !m_saving)
        save();
}

QCoro::Task<> LoadedPictureBookStudio::mergeAtClose()
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const protocol::Uuid documentId = m_document.id;
    m_saving = true;
    try {
        const PictureBookLayout latest = co_await PictureBookActions::fetchLatest(container, documentId);
        if (!self)
            co_return;
        // The author chose to keep this layout; what the other side did stays beside it.
        mergeWithLatest(latest.document, latest.spreads, picture_books::PictureBookMergePreference::mine);
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (!self)
            co_return;
        m_statusMessage = tr("Conflict refresh failed: ") + failure;
    }
    m_saving = false;
    refreshView();
    if (!m_hasConflict)
        co_await save();
    if (self)
        m_saveWaiters->wake();
}

QCoro::Task<> LoadedPictureBookStudio::savesLanded()
{
    const std::shared_ptr<StudioSaveWaiters> waiters = m_saveWaiters;   // outlives the studio
    QPointer self(this);
    // Done once nothing runs and nothing is left to send, or what is left was refused and shown.
    while (self && !waiters->studioGone && (m_saving || (m_dirty && !m_statusMessage && !m_hasConflict)))
        co_await waiters->next();
}

void LoadedPictureBookStudio::discardUnsavedChanges()
{
    m_saveTimer.stop();
    m_dirty = false;
    m_recovery->discard();
    m_hasConflict = false;
    m_statusMessage.reset();
}

} // namespace brevadine::app
