// app/comic_studio/comic_studio_state.cpp: the working copy, the selection, saving, conflicts,
// undo and closing. The layout commands are in comic_studio_commands.cpp.
#include "app/comic_studio/comic_studio_state.h"

#include "app/comic_studio/comic_studio_dialogs.h"
#include "app/components/snack_bar.h"
#include "app/fixed_layout/merge_notice.h"
#include "app/state/visual_books.h"
#include "protocol/client/notice_text.h"

#include <QWidget>

#include <algorithm>

namespace brevadine::app {

using namespace protocol;
using comic_books::ComicPageData;
using comic_books::ComicPanelData;

namespace {

// Holds a comic as a working copy, the base it was loaded or last saved as, and a recovery copy of
// unsaved work. An edit runs from checkpoint() through the change to changed(), which raises
// m_revision and schedules a snapshot; saveSnapshot sends it and reports to onSaved or
// onSaveFailed. A conflict pauses the autosave until resolveConflict has merged base, working copy
// and latest. Saves can outlive this object, so they reach it through a QPointer. Spreads coming
// in are sorted by sortOrder, ties keeping their order.
ComicSpreads sortedCopy(const ComicSpreads &spreads)
{
    ComicSpreads copy = copyComicSpreads(spreads);
    std::ranges::stable_sort(copy, {}, &ComicBookSpread::sortOrder);
    return copy;
}

} // namespace

// Two pages make a facing spread; 0, 1, 3 or more make a custom one.
QString comicSpreadLayoutAfterPageEdit(qsizetype pageCount)
{
    return pageCount == 2 ? QStringLiteral("facing") : QStringLiteral("custom");
}

// The base gets a copy of its own, so edits to m_spreads leave it as loaded; the merge needs it to
// tell which side changed an item. m_recovery has to be made before m_autosave, whose sender takes
// a share in it.
ComicStudioState::ComicStudioState(ProviderContainer &container, const ComicBookDocument &document, const ComicSpreads &spreads, QWidget *host,
                                   std::chrono::milliseconds saveDelay)
    : m_container(container), m_host(host), m_document(document), m_spreads(sortedCopy(spreads)), m_baseDocument(document),
      m_baseSpreads(sortedCopy(spreads)), m_history(copyComicSpreads)
{
    const QPointer<ComicStudioState> self(this);
    ProviderContainer *shared = &container;
    // The source works in two stages. The outer lambda reads this state and returns nothing when
    // there is no unsaved work or it was discarded. The inner one owns copies, so the text can be
    // made later without touching the state.
    m_recovery = std::make_shared<LayoutRecovery>(container, KeptLayout::comicBook, document.id,
                                                  [this]() -> std::optional<std::function<QString()>> {
                                                      if (!m_dirty || m_discarded)
                                                          return std::nullopt;
                                                      return [document = m_document, spreads = copyComicSpreads(m_spreads)] {
                                                          return layoutCopyText(document, spreads);
                                                      };
                                                  });
    // The sender holds the state weakly and the recovery strongly: a save may end after the state
    // is destroyed, and the recovery must still hear of it. The container is held by bare pointer
    // and has to outlive such a save.
    m_autosave = std::make_shared<ComicAutosave>(
        [shared, self, recovery = m_recovery](ComicSnapshot sent) { return saveSnapshot(*shared, self, recovery, std::move(sent)); }, saveDelay);
    m_recoveryOffer = m_recovery->offerFor([this] { return layoutCopyText(m_document, m_spreads); });
    selectFirstPage();
}

// The order matters. settle() has to read the pending snapshot while the members still stand, and
// leave() is told the last revision before the flush starts a save that may later report its own
// through landedAfterLeaving. After a discard nothing is sent.
ComicStudioState::~ComicStudioState()
{
    m_shown = false;
    m_autosave->settle();   // its source reads this state
    m_recovery->leave(m_revision);   // what is unsaved stays on disk until the save below lands: it may not
    if (!m_discarded)
        m_autosave->flush();   // runs on by itself: the autosave keeps itself while it sends
}

void ComicStudioState::acceptRecovery()
{
    if (!m_recoveryOffer)
        return;
    // The offer is taken out as it is read, so a second call stops at the test above.
    const std::optional<ComicBookLayout> layout =
        layoutFromCopyText<ComicBookDocument, ComicBookSpread>(std::exchange(m_recoveryOffer, std::nullopt)->content);
    m_recovery->answered();
    // A copy that cannot be decoded, or that belongs to another document, is dropped and the
    // loaded version stays as it is.
    if (!layout || layout->document.id != m_document.id) {
        m_recovery->discard();
        rebuild();
        return;
    }
    checkpoint();
    // Over the version loaded, as an edit of it: the author chose the copy seeing that version.
    const std::optional<protocol::Timestamp> base = m_document.updatedAt;
    m_document = layout->document;
    m_document.updatedAt = base;
    m_spreads = sortedCopy(layout->spreads);
    selectFirstPage();
    changed();   // dirty: saved like any edit, its copy with it
}

// The author may have edited while the offer stood open, so declining it must not throw away the
// protection of that newer work.
void ComicStudioState::declineRecovery()
{
    if (!m_recoveryOffer)
        return;
    m_recoveryOffer.reset();
    m_recovery->answered();
    if (m_dirty)
        m_recovery->writeNow();   // over the declined copy: what is unsaved now
    else
        m_recovery->discard();
    rebuild();
}

// ---- derived selection

const ComicBookSpread *ComicStudioState::currentSpread() const
{
    if (m_spreads.empty())
        return nullptr;
    // A selected id that no spread has any more falls through to the first spread, so null means
    // that the comic has no spreads. A caller that needs exactly the selected one must compare
    // ids, as selectSpread does.
    if (m_selectedSpreadId)
        for (const ComicBookSpread &spread : m_spreads)
            if (spread.id == *m_selectedSpreadId)
                return &spread;
    return &m_spreads.front();
}

// Looks only inside the current spread: a selected page that lies in another spread gives the
// first page of this one.
const ComicBookPage *ComicStudioState::currentPage() const
{
    const ComicBookSpread *spread = currentSpread();
    if (!spread || !spread->pages || spread->pages->empty())
        return nullptr;
    if (m_selectedPageId)
        for (const ComicBookPage &page : *spread->pages)
            if (page.id == *m_selectedPageId)
                return &page;
    return &spread->pages->front();
}

ComicBookSpread *ComicStudioState::mutableSpread()
{
    // The spreads are not const themselves, so the cast only lifts the const added by the shared
    // search. The pointer is good until m_spreads is replaced or spreads are added or removed.
    return const_cast<ComicBookSpread *>(currentSpread());
}

ComicBookPage *ComicStudioState::mutablePage()
{
    return const_cast<ComicBookPage *>(currentPage());
}

// Searches all spreads, whichever is selected. The pages list is dereferenced untested, so a
// spread put into m_spreads must carry one, even if empty.
ComicBookPage *ComicStudioState::pageById(const Uuid &pageId)
{
    for (ComicBookSpread &spread : m_spreads)
        for (ComicBookPage &page : *spread.pages)
            if (page.id == pageId)
                return &page;
    return nullptr;
}

// Has no fallback, unlike currentPage(): without a selected page, or with an id that is gone,
// there is no model. The search covers all spreads, not just the current one.
std::optional<ComicPageData> ComicStudioState::selectedPageData() const
{
    if (!m_selectedPageId)
        return std::nullopt;
    for (const ComicBookSpread &spread : m_spreads)
        for (const ComicBookPage &page : *spread.pages)
            if (page.id == *m_selectedPageId) {
                try {
                    return m_layoutCache.page(page);
                } catch (const std::exception &) {
                    // A stored text the decoder refuses: the views that need the model stay empty, the rest works.
                    return std::nullopt;
                }
            }
    return std::nullopt;
}

// Looks on the current page only, so a selected panel that lies on another page gives null.
const ComicPanel *ComicStudioState::selectedPanel() const
{
    const ComicBookPage *page = currentPage();
    if (!page || !m_selectedPanelId)
        return nullptr;
    for (const ComicPanel &panel : *page->panels)
        if (panel.id == *m_selectedPanelId)
            return &panel;
    return nullptr;
}

// Finds the panel in the decoded model, where ids are strings. Since the page comes from
// selectedPageData(), a cleared page selection gives nothing here, while selectedPanel() would
// still search the first page.
std::optional<ComicPanelData> ComicStudioState::selectedPanelData() const
{
    const std::optional<ComicPageData> page = selectedPageData();
    if (!page || !m_selectedPanelId)
        return std::nullopt;
    for (const ComicPanelData &panel : page->panels)
        if (panel.id == m_selectedPanelId->toString())
            return panel;
    return std::nullopt;
}

const ComicElement *ComicStudioState::selectedElement() const
{
    const ComicBookPage *page = currentPage();
    if (!page || !m_selectedElementId)
        return nullptr;
    for (const ComicElement &element : *page->elements)
        if (element.id == *m_selectedElementId)
            return &element;
    return nullptr;
}

// ---- selection

void ComicStudioState::selectFirstPage()
{
    m_selectedSpreadId.reset();
    m_selectedPageId.reset();
    if (!m_spreads.empty()) {
        m_selectedSpreadId = m_spreads.front().id;
        if (m_spreads.front().pages && !m_spreads.front().pages->empty())
            m_selectedPageId = m_spreads.front().pages->front().id;
    }
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
}

void ComicStudioState::selectSpread(const Uuid &spreadId)
{
    m_selectedSpreadId = spreadId;
    m_selectedPageId.reset();
    // currentSpread() falls back to the first spread, hence the comparison: without it an unknown
    // id would select a page of a different spread.
    if (const ComicBookSpread *spread = currentSpread(); spread && spread->id == spreadId && !spread->pages->empty())
        m_selectedPageId = spread->pages->front().id;
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    rebuild();
}

// Leaves the selected spread alone. For a page in another spread, selectSpread() has to be called
// first, as it picks that spread's first page and would undo a page chosen earlier.
void ComicStudioState::selectPage(const Uuid &pageId)
{
    m_selectedPageId = pageId;
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    rebuild();
}

void ComicStudioState::selectPanel(const Uuid &panelId)
{
    m_selectedPanelId = panelId;
    m_selectedElementId.reset();
    rebuild();
}

// The panel selection follows the element, whereas selectPanel() clears the element.
void ComicStudioState::selectElement(const ComicElement &element)
{
    m_selectedPanelId = element.panelId;
    m_selectedElementId = element.id;
    rebuild();
}

void ComicStudioState::toggleDrawMode()
{
    m_drawMode = !m_drawMode;
    rebuild();
}

void ComicStudioState::toggleGuides()
{
    m_showGuides = !m_showGuides;
    rebuild();
}

// ---- edit protocol

void ComicStudioState::checkpoint()
{
    // Has to run before the change, since it records the spreads as they stand. Only spreads are
    // recorded, so undo does not bring back fields of m_document.
    m_history.checkpoint(m_spreads);
}

ComicSnapshot ComicStudioState::snapshot() const
{
    // The revision travels with the copy so that onSaved can tell whether edits were made after
    // it.
    return ComicSnapshot{m_document, m_revision, copyComicSpreads(m_spreads)};
}

void ComicStudioState::scheduleAutosave()
{
    // Has to rise with each edit: onSaved compares it with the revision sent, and an edit that
    // left it unchanged would be taken for saved.
    ++m_revision;
    m_recovery->noteEdit();
    // Copied when sent: a copy per command would cost more than most commands.
    m_autosave->scheduleFrom([this] { return snapshot(); });
}

// Ends an edit that checkpoint() began: marks the work unsaved, clears the old message and queues
// the save.
void ComicStudioState::changed()
{
    m_dirty = true;
    m_message.reset();
    rebuild();
    scheduleAutosave();
}

// ---- saving

QCoro::Task<> ComicStudioState::saveSnapshot(ProviderContainer &container, QPointer<ComicStudioState> state,
                                              std::shared_ptr<LayoutRecovery> recovery, ComicSnapshot snapshot)
{
    std::exception_ptr failure;
    try {
        const ComicBookDocument stored = co_await ComicBookActions::saveLayout(container, snapshot.document, snapshot.spreads);
        // A state still shown takes the result itself. If it has been destroyed, the recovery
        // learns which revision landed. A state that exists but is no longer shown gets no call,
        // and neither does the recovery.
        if (stillShown(state))
            state->onSaved(stored, std::move(snapshot));
        else if (!state)
            recovery->landedAfterLeaving(snapshot.revision);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (stillShown(state))
        state->onSaveFailed(snapshot, failure);
    std::rethrow_exception(failure);   // the autosave records it
}

// What was sent becomes the new base. If revision 7 was sent and m_revision is still 7, the work
// is clean and the recovery copy goes. If it is 9 by now, m_dirty stays set and the newer edits
// are scheduled again.
void ComicStudioState::onSaved(const ComicBookDocument &stored, ComicSnapshot sent)
{
    const qint64 sentRevision = sent.revision;
    m_baseDocument = stored;
    m_baseSpreads = std::move(sent.spreads);
    // Only the new stamp: publication, cover and other document edits made during the save stay.
    m_document.updatedAt = stored.updatedAt;
    if (m_revision == sentRevision) {
        m_dirty = false;
        m_recovery->discard();
    }
    m_message.reset();
    rebuild();
    if (m_revision != sentRevision)
        m_autosave->scheduleFrom([this] { return snapshot(); });   // on a timer again: it may have run out during this save
}

// A conflict pauses the autosave, as the version this work rests on is no longer the stored one;
// other failures only set the message here. m_dirty stays set in both cases, so the work still
// counts as unsaved.
void ComicStudioState::onSaveFailed(const ComicSnapshot &sent, const std::exception_ptr &error)
{
    if (isComicSaveConflict(error)) {
        m_autosave->pauseForConflict(ComicSnapshot{sent.document, m_revision, copyComicSpreads(m_spreads)});
        m_message = kConflictMessage;
    } else {
        m_message = kSaveFailedPrefix + noticeText(error);
    }
    rebuild();
}

// Sends the unsaved work now instead of waiting for the timer. m_saving keeps a second call out
// and is cleared after a failure too.
QCoro::Task<> ComicStudioState::save()
{
    if (m_saving || !m_dirty)
        co_return;
    const QPointer<ComicStudioState> self(this);
    const std::shared_ptr<ComicAutosave> autosave = m_autosave;
    m_saving = true;
    rebuild();
    // Without a queued snapshot the flush would have nothing to send. Queuing raises m_revision,
    // but the snapshot is copied later and carries the raised number, so onSaved still finds the
    // two equal.
    if (!autosave->hasPending())
        scheduleAutosave();
    co_await autosave->flush();
    if (!stillShown(self))
        co_return;
    m_saving = false;
    // Asked of the autosave, which records what saveSnapshot throws.
    if (const std::exception_ptr error = autosave->lastError())
        m_message = autosave->hasConflict() ? kConflictMessage : kSaveFailedPrefix + noticeText(error);
    rebuild();
}

// Fetches the stored version, asks whose changes win, merges, and saves if the result differs from
// what is stored. No choice leaves both the working copy and the conflict as they were.
QCoro::Task<std::optional<ComicConflictChoice>> ComicStudioState::resolveConflict()
{
    if (m_saving)
        co_return std::nullopt;
    const QPointer<ComicStudioState> self(this);
    const std::shared_ptr<ComicAutosave> autosave = m_autosave;
    ProviderContainer &container = m_container;
    const Uuid documentId = m_document.id;
    // Stays set while the question is open, so save() and a second call of this method return at
    // once.
    m_saving = true;
    rebuild();
    std::optional<ComicConflictChoice> choice;
    try {
        const ComicBookLayout latest = co_await ComicBookActions::fetchLatest(container, documentId);
        if (!stillShown(self))
            co_return std::nullopt;
        QCoro::Task<std::optional<ComicConflictChoice>> asking = askComicConflict(container, m_host);
        choice = co_await std::move(asking);
        if (!stillShown(self))
            co_return std::nullopt;
        if (choice) {
            const comic_books::ComicMergePreference preference =
                *choice == ComicConflictChoice::overwrite ? comic_books::ComicMergePreference::mine : comic_books::ComicMergePreference::theirs;
            // The merge reads the working copy only now, so edits made while the question was open
            // are part of it.
            if (!mergeWithLatest(latest.document, latest.spreads, preference)) {
                autosave->discardConflict();   // the stored version holds all of it
            } else {
                // Needs a fresh snapshot, because the merge has just replaced the working copy and
                // raised the revision.
                co_await autosave->resolveConflict(snapshot());
                if (!stillShown(self))
                    co_return choice;
                if (const std::exception_ptr error = autosave->lastError())
                    m_message = kSaveFailedPrefix + noticeText(error);
            }
        }
    } catch (...) {
        const QString text = noticeText(std::current_exception());
        if (stillShown(self))
            m_message = QStringLiteral("Conflict refresh failed: ") + text;
    }
    if (!stillShown(self))
        co_return choice;
    m_saving = false;
    rebuild();
    // Tells what the author picked, not that the merged copy was stored; a failure is in
    // m_message.
    co_return choice;
}

// Merges three ways: the base shows which side changed an item, and the preference decides where
// both did. Returns true when the result differs from the stored version and so still has to be
// saved.
bool ComicStudioState::mergeWithLatest(const ComicBookDocument &latestDocument, const ComicSpreads &latestSpreads,
                                       comic_books::ComicMergePreference preference)
{
    const comic_books::ComicLayoutVersion base{m_baseDocument, m_baseSpreads};
    const comic_books::ComicLayoutVersion mine{m_document, m_spreads};
    const comic_books::ComicLayoutVersion theirs{latestDocument, latestSpreads};
    comic_books::ComicLayoutMerge merged = comic_books::mergeComicLayouts(base, mine, theirs, preference);
    m_history.clear();   // its steps were taken on a version without the other side's work
    // Only after the merge, which needed the old base. From here on the stored version is what
    // both sides have in common.
    m_baseDocument = latestDocument;
    m_baseSpreads = sortedCopy(latestSpreads);
    m_document = std::move(merged.document);
    m_spreads = sortedCopy(merged.spreads);   // items taken whole from the stored side get their empty lists too
    // Keeps a save sent before the merge from marking the merged copy as saved.
    ++m_revision;
    m_dirty = merged.differsFromTheirs;
    if (m_dirty)
        m_recovery->noteEdit();   // the merged copy is what a crash before its save would lose
    else
        m_recovery->discard();   // the stored version holds every word
    m_message.reset();
    keepSelectionWhereItIs();
    rebuild();
    if (merged.changedOnBothSides > 0 && m_host) {
        SnackBar::show(m_host, layoutMergeNotice(preference == comic_books::ComicMergePreference::mine, merged.copiesKept > 0));
    }
    return merged.differsFromTheirs;
}

// Keeps the selection as deep as it still exists after a merge. A lost spread leads to the comic's
// first page, a lost page to the first page of its spread, and a lost panel or element is cleared
// on its own. Ids are compared because currentSpread() and currentPage() fall back to a first
// item.
void ComicStudioState::keepSelectionWhereItIs()
{
    const ComicBookSpread *spread = m_selectedSpreadId ? currentSpread() : nullptr;
    if (!spread || spread->id != *m_selectedSpreadId) {
        selectFirstPage();
        return;
    }
    const ComicBookPage *page = m_selectedPageId ? currentPage() : nullptr;
    if (!page || page->id != *m_selectedPageId) {
        m_selectedPageId = spread->pages->empty() ? std::nullopt : std::optional(spread->pages->front().id);
        m_selectedPanelId.reset();
        m_selectedElementId.reset();
        return;
    }
    if (m_selectedPanelId && std::ranges::find(*page->panels, *m_selectedPanelId, &ComicPanel::id) == page->panels->end())
        m_selectedPanelId.reset();
    if (m_selectedElementId && std::ranges::find(*page->elements, *m_selectedElementId, &ComicElement::id) == page->elements->end())
        m_selectedElementId.reset();
}

// Makes the given version both working copy and base, and drops the undo steps and the recovery
// copy, which belong to the replaced one. It neither schedules a save nor rebuilds the views.
void ComicStudioState::replaceWorkingCopy(const ComicBookDocument &document, const ComicSpreads &spreads)
{
    m_history.clear();
    m_document = document;
    m_spreads = sortedCopy(spreads);
    m_baseDocument = document;
    m_baseSpreads = sortedCopy(spreads);
    m_dirty = false;
    m_recovery->discard();
    m_message.reset();
    selectFirstPage();
}

// ---- undo

void ComicStudioState::undo()
{
    std::optional<ComicSpreads> restored = m_history.undo(std::move(m_spreads));   // moved only when there is a step
    if (!restored)
        return;
    m_spreads = std::move(*restored);
    // An undo is an edit like others and gets saved. Unlike changed(), it leaves m_message
    // standing. The selected panel is cleared because the restored spreads may not have it.
    m_dirty = true;
    m_selectedPanelId.reset();
    rebuild();
    scheduleAutosave();
}

// Mirrors undo(): the present spreads are handed to the history in exchange for the step ahead,
// and without such a step nothing changes.
void ComicStudioState::redo()
{
    std::optional<ComicSpreads> restored = m_history.redo(std::move(m_spreads));
    if (!restored)
        return;
    m_spreads = std::move(*restored);
    m_dirty = true;
    m_selectedPanelId.reset();
    rebuild();
    scheduleAutosave();
}

// ---- closing

void ComicStudioState::flushPendingSaves()
{
    // During a conflict nothing is sent, as the author has to choose first.
    if (!hasUnsavedChanges() || m_autosave->hasConflict())
        return;
    if (!m_autosave->hasPending())
        scheduleAutosave();
    m_autosave->flush();   // runs on by itself
}

// Returns when no save is running and none waits on an armed timer. If revision 7 lands while 9 is
// pending, the loop sends 9 and looks again. Pending work without a timer is not waited for, since
// the loop would otherwise never end. The shared pointer keeps the autosave alive if the state
// goes meanwhile.
QCoro::Task<> ComicStudioState::savesLanded() const
{
    const std::shared_ptr<ComicAutosave> autosave = m_autosave;
    // A save that returned with newer changes pending left them on a timer: they go now.
    for (;;) {
        if (autosave->isSaving())
            co_await autosave->idle();
        else if (autosave->hasPending() && autosave->isTimerArmed())
            co_await autosave->flush();
        else
            co_return;
    }
}

// True tells the caller that it may close. Saves are sent and awaited first; if a conflict
// remains, the author is asked, and without a choice the answer is false. The second wait covers
// edits that were left on the timer while the merge was being saved.
QCoro::Task<bool> ComicStudioState::settleBeforeClose()
{
    const QPointer<ComicStudioState> self(this);
    flushPendingSaves();
    co_await savesLanded();
    if (!stillShown(self))
        co_return false;
    if (!m_autosave->hasConflict())
        co_return true;
    const std::optional<ComicConflictChoice> choice = co_await resolveConflict();
    if (!stillShown(self) || !choice)
        co_return false;
    co_await savesLanded();
    co_return stillShown(self);
}

void ComicStudioState::discardUnsavedChanges()
{
    // Set first, so the recovery source already reports nothing to keep when discard() runs. The
    // destructor reads it too and then skips its last flush.
    m_discarded = true;
    m_autosave->discardConflict();
    m_recovery->discard();
}

} // namespace brevadine::app

#include "moc_comic_studio_state.cpp"
