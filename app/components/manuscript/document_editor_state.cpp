// app/components/manuscript/document_editor_state.cpp
#include "app/components/manuscript/document_editor_state.h"

#include "app/components/manuscript/rich_document_parser.h"
#include "app/components/manuscript/save_in_top_bar.h"
#include "app/components/manuscript/scene_counts.h"
#include "app/components/manuscript/scene_text_holders.h"
#include "app/components/manuscript/world_node_links_visibility.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/local/operation_replay.h"
#include "app/local/swapped_ids.h"
#include "app/spell_check/spell_check_service.h"
#include "app/spell_check/spell_underlines.h"
#include "app/state/app_context.h"
#include "app/state/auto_save_delay.h"
#include "app/state/live_reload.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/scene_bases.h"
#include "app/state/scenes_held.h"
#include "app/state/scene_revisions.h"
#include "app/state/session_state.h"
#include "app/state/world_state.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"
#include "richtext/controller/text_diff.h"
#include "richtext/document/app_attributes.h"
#include "richtext/document/stored_format.h"

#include <QCoroSignal>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QtNumeric>

#include <algorithm>
#include <chrono>
#include <set>

namespace brevadine::app {

using protocol::Timestamp;
using protocol::Uuid;
using richtext::ChangeSource;
using richtext::Delta;
using richtext::DocChange;
using richtext::Document;
using richtext::RichController;
using richtext::TextSelection;

// One scene's share of the editor.
struct DocumentEditorState::Scene
{
    std::unique_ptr<RichController> controller;
    std::unique_ptr<RichSpellChecker> spellChecker;   // before the controller it watches goes
    richtext::ChangeStream::Subscription changes;
    Subscription contentWatch;       // until the stored content has arrived
    Subscription lastUpdatedWatch;   // keeps the server's stamp known: an offline save's baseline
    bool watchingStamp = false;
    std::unique_ptr<protocol::ClockTimer> autosave;
    bool loaded = false;
    // Loaded, its stored text not read into the document yet; never dirty while it is.
    std::optional<QString> unread;
    bool read = false;   // its document has held a stored text
    bool dirty = false;
    bool saving = false;
    // Raised by every edit of the author: a save that began at an older one leaves the scene dirty.
    quint64 generation = 0;
    SceneTally tally;   // follows every change of the document, silent ones too
    int words = 0;
    int baselineWords = 0;   // when loaded or last saved
    int characters = 0;
    std::optional<QString> lastSavedLabel;
    std::optional<QString> saveError;       // the server's refusal of the last save
    bool conflict = false;                  // refused over another device's text: the author chooses
    bool held = false;                      // its words are being kept elsewhere: no edits, no saves
    // Held while its words go to a new scene: the author types on, and the edit at which the
    // words were taken tells whether anything is new.
    std::optional<quint64> heldAt;
    std::optional<TextSelection> caretAfterLoad;   // a text read anew keeps the author's place
    quint64 textVersion = 0;   // of the device's newest text of the scene (SceneTextHolders), as shown here
    std::optional<RecoveryCopy> recoveryOffer;   // unsaved or refused words, waiting for the author
    int offeredWords = 0;                        // counted once: an offer may run to megabytes
    // The text with keys a question over the editor holds back, for the recovery copy until the next edit.
    std::function<richtext::OperationChunks()> withHeldKeys;

    // Ends the hold; true when the author typed on while the words were held.
    bool endHold()
    {
        const bool typedOn = heldAt && *heldAt != generation;
        held = false;
        heldAt.reset();
        return typedOn;
    }
};

namespace {

// The caret of the text `shownBefore` placed through the change to the controller's text now, not
// at the same offset: that may be mid-word in text that moved under it.
void placeCaretThroughChange(RichController &controller, const QString &shownBefore, const TextSelection &caret)
{
    const QString shownNow = controller.document().toPlainText();
    const qsizetype last = std::max<qsizetype>(shownNow.size() - 1, 0);   // before the final line break
    const auto place = [&](qsizetype offset) {
        return std::clamp<qsizetype>(richtext::caretThroughChange(shownBefore, shownNow, offset), 0, last);
    };
    controller.updateSelection(caret.withOffsets(place(caret.base()), place(caret.extent())));
}

// What the author reads of a refusal: the server's own reason, in plain words.
QString refusalText(const std::exception_ptr &failure)
{
    return protocol::noticeText(failure);
}

// The cache holds the recovery copies; an editor built without one (a test's) keeps none.
std::shared_ptr<CacheStore> recoveryStoreOf(ProviderContainer &container)
{
    try {
        return container.read(cacheStoreProvider);
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

// Resumes a coroutine of saveAll() when a save in flight ends.
struct DocumentEditorState::SaveEnded
{
    DocumentEditorState &state;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) { state.m_saveWaiters.push_back(handle); }
    void await_resume() const {}
};

DocumentEditorState::DocumentEditorState(DocumentEditorServices services, DocumentEditorInputs inputs, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_inputs(std::move(inputs)),
      m_tracking(m_inputs.trackChanges,
                 ChangeTracking::Hooks{
                     .penName = [this] {
                         const std::optional<protocol::AuthorProfile> &profile = appContext(*m_services.container).authorProfile;
                         return profile && profile->penName ? *profile->penName : QString();
                     },
                     .settled = [this](const QUuid &sceneId) { onTrackedChangeSettled(Uuid(sceneId)); },
                     .revisionRaised = [this](int revision) { Q_EMIT trackedChangesRevisionChanged(revision); },
                     .reading = [this](const QUuid &sceneId) { readStoredText(Uuid(sceneId)); }})
{
    takeRenderedScenes();
    if (!m_services.clock)
        m_services.clock = m_services.container->read(clockProvider);
    if (!m_services.saveContent)
        m_services.saveContent = &ProjectActions::saveSceneContent;
    if (!m_services.queueContent)
        m_services.queueContent = &ProjectActions::queueSceneContent;
    m_recovery = std::make_unique<SceneRecovery>(recoveryStoreOf(*m_services.container), *m_services.clock,
                                                 [this](const Uuid &sceneId) -> std::optional<SceneRecovery::SceneText> {
                                                     const Scene *scene = findScene(sceneId);
                                                     if (!scene || (!scene->dirty && !scene->withHeldKeys))
                                                         return std::nullopt;
                                                     if (scene->withHeldKeys)
                                                         return SceneRecovery::SceneText{scene->withHeldKeys(), placeOf(sceneId)};
                                                     return SceneRecovery::SceneText{scene->controller->document().operations(), placeOf(sceneId)};
                                                 });
    if (!m_services.checkSpelling) {
        ProviderContainer *container = m_services.container;
        m_services.checkSpelling = [container](QString text) {
            return container->read(spellCheckServiceProvider)->check(std::move(text));
        };
    }
    m_scanTimers = std::make_unique<SceneScanTimers>(*m_services.clock, [this](const QUuid &sceneId) {
        applyWorldNodeAnnotations(Uuid(sceneId));
    });
    m_ctrlPressed = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    m_visibilityWatch = m_services.container->listen(
        worldNodeLinksVisibilityProvider,
        [this](const WorldNodeLinksVisibility *, WorldNodeLinksVisibility visibility) { onVisibilityChanged(visibility); });
    m_linksVisible = worldNodeLinksVisible();
    // The author's switch may change while the editor is open, and its stored value arrives late.
    m_underlinesWatch = m_services.container->listen(spellUnderlinesProvider, [this](const bool *, bool enabled) {
        for (auto &[id, scene] : m_scenes)
            if (scene->spellChecker)
                scene->spellChecker->setUnderlinesEnabled(enabled);
    });
    loadShownScenes();
    watchLastUpdated();
    watchWorldNodes();
    if (m_inputs.onEditorCreated)
        m_inputs.onEditorCreated(*this);
}

RecoveryPlace DocumentEditorState::placeOf(const Uuid &sceneId) const
{
    RecoveryPlace place;
    const auto shown = std::ranges::find(m_renderedScenes, sceneId, &protocol::Scene::id);
    if (shown != m_renderedScenes.end())
        place.title = shown->title;
    if (m_inputs.chapter) {
        place.chapterId = m_inputs.chapter->id;
        place.draftId = m_inputs.chapter->draftId;
    }
    return place;
}

DocumentEditorState::~DocumentEditorState()
{
    if (m_inputs.onEditorDisposed)
        m_inputs.onEditorDisposed(*this);
    m_alive.end();
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
    for (std::coroutine_handle<> waiter : std::exchange(m_saveWaiters, {}))
        waiter.resume();   // each sees the editor gone and gives up
    // Words still refused here go to the queue with their host, which the top bar reads from there.
    for (const Uuid &id : std::exchange(m_conflictsPublished, {}))
        sceneConflictsWaitingProvider.notifier(*m_services.container).remove(id);
    for (const Uuid &id : std::exchange(m_unsavedPublished, {}))
        unsavedScenesProvider.notifier(*m_services.container).remove(id);
    for (const Uuid &id : std::exchange(m_offersPublished, {}))
        recoveryOffersShownProvider.notifier(*m_services.container).remove(id);   // the workspace offers them now
    m_activeSpellChecker = nullptr;
    m_scanTimers->cancelAll();
    // Hosts save first; words still unsaved here keep their copy, up to the last key.
    for (auto &[id, scene] : m_scenes)
        if (scene->dirty)
            m_recovery->writeNow(id);
    m_recovery.reset();
    for (auto &[id, scene] : m_scenes) {
        m_tracking.removeScene(id.toQUuid());
        scene->autosave.reset();
        scene->changes.cancel();
        if (scene->spellChecker)
            scene->spellChecker->dispose();
        scene->spellChecker.reset();
        scene->controller->dispose();
    }
}

void DocumentEditorState::setInputs(DocumentEditorInputs inputs)
{
    // An item made offline is the same under the id the server gave it.
    const SwappedIds swapped = m_services.container->read(swappedIdsProvider);
    const auto serverId = [&swapped](const std::optional<Uuid> &id) {
        return id ? std::optional<Uuid>(serverIdOf(swapped, *id)) : std::nullopt;
    };
    const auto chapterId = [](const DocumentEditorInputs &of) {
        return of.chapter ? std::optional<Uuid>(of.chapter->id) : std::nullopt;
    };
    const bool sameTarget = serverId(inputs.sceneId) == serverId(m_inputs.sceneId)
                            && serverId(chapterId(inputs)) == serverId(chapterId(m_inputs));
    m_inputs = std::move(inputs);
    takeRenderedScenes();
    m_tracking.setTrackChanges(m_inputs.trackChanges);
    for (auto &[id, scene] : m_scenes)
        applyReadOnly(*scene);
    watchWorldNodes();
    if (sameTarget) {
        // A scene gone from the chapter (the author deleted it) no longer speaks for the tab: the
        // status line counted its words under a chapter that no longer shows them. One that holds
        // words not saved yet keeps the focus until they are kept elsewhere.
        if (m_focusedScene && !isDirty(*m_focusedScene) && !isSaving(*m_focusedScene)
            && std::ranges::none_of(m_renderedScenes, [&](const protocol::Scene &scene) { return scene.id == *m_focusedScene; }))
            m_focusedScene.reset();
        loadShownScenes();   // a scene added to the chapter meanwhile gets its text and takes typing
        notifyChanged();
        return;
    }
    flushDirtyScenes();
    // A scene with unsaved words keeps them: its stored content is older than what it holds.
    for (auto &[id, scene] : m_scenes) {
        if (scene->dirty)
            continue;
        scene->loaded = false;
        scene->unread.reset();   // read anew
        scene->changes.cancel();
        applyReadOnly(*scene);
    }
    m_activeSpellChecker = nullptr;
    m_focusedScene.reset();
    if (m_inputs.sceneId) {
        const OptionalId sceneId = m_inputs.sceneId;
        if (!isDirty(*sceneId))
            m_services.container->invalidate(sceneContentProvider(sceneId));
        if (m_hooks.scrollToScene)
            QTimer::singleShot(0, this, [this, id = *sceneId] { m_hooks.scrollToScene(id); });
    }
    loadShownScenes();
    watchLastUpdated();
    notifyChanged();
}

void DocumentEditorState::takeRenderedScenes()
{
    m_renderedScenes.clear();
    if (!m_inputs.chapter || !m_inputs.chapter->scenes)
        return;
    for (const protocol::Scene &scene : *m_inputs.chapter->scenes)
        if (!m_inputs.sceneId || scene.id == *m_inputs.sceneId)
            m_renderedScenes.push_back(scene);
}

std::optional<Uuid> DocumentEditorState::focusedSceneId() const
{
    if (m_focusedScene)
        return m_focusedScene;
    if (m_inputs.sceneId)
        return m_inputs.sceneId;
    const std::vector<protocol::Scene> &shown = renderedScenes();
    return shown.empty() ? std::nullopt : std::optional<Uuid>(shown.front().id);
}

void DocumentEditorState::onSceneFocused(const Uuid &sceneId)
{
    takeNewestText(sceneId);   // before the first key typed here
    if (m_focusedScene == sceneId)
        return;
    m_focusedScene = sceneId;
    bindSpellChecker(sceneId);
    notifyChanged();
}

void DocumentEditorState::takeNewestText(const Uuid &sceneId)
{
    const auto holders = m_services.container->read(sceneTextHoldersProvider);
    const std::optional<SceneTextHolders::Newest> newest = holders->newest(sceneId);
    const auto mineAt = m_scenes.find(sceneId);
    if (!newest || newest->holder == this || mineAt == m_scenes.end() || m_inputs.readOnly)
        return;
    Scene &mine = *mineAt->second;
    // Words of its own stay: two editors that both hold some are settled by their saves' question.
    if (!mine.loaded || mine.textVersion >= newest->version || mine.dirty || mine.held || mine.conflict)
        return;
    DocumentEditorState &other = *newest->holder;
    const auto theirsAt = other.m_scenes.find(sceneId);
    if (theirsAt == other.m_scenes.end() || other.m_inputs.readOnly)
        return;
    Scene &theirs = *theirsAt->second;
    if (!theirs.read || theirs.unread || theirs.held || theirs.conflict)
        return;
    const QString shownBefore = mine.read && !mine.unread ? mine.controller->document().toPlainText() : QString();
    const TextSelection caret = mine.controller->selection();
    mine.unread.reset();
    mine.read = true;
    mine.controller->setDocument(std::make_shared<Document>(Document::fromDelta(theirs.controller->document().toDelta())));
    placeCaretThroughChange(*mine.controller, shownBefore, caret);
    setupDocumentListeners(sceneId);
    recount(mine);
    mine.baselineWords = theirs.baselineWords;
    mine.lastSavedLabel = theirs.lastSavedLabel;
    if (theirs.dirty) {
        // The unsaved words come along: saved from here, and no more from there, where a save in
        // flight ends without retrying or asking.
        theirs.dirty = false;
        theirs.autosave.reset();
        ++theirs.generation;
        mine.dirty = true;
        ++mine.generation;
        triggerAutosave(sceneId);
        m_recovery->noteEdit(sceneId);
        other.notifyChanged();
    }
    mine.textVersion = holders->changed(sceneId, this);
    notifyChanged();
}

// ---- per scene

DocumentEditorState::Scene &DocumentEditorState::sceneSlot(const Uuid &sceneId)
{
    std::unique_ptr<Scene> &slot = m_scenes[sceneId];
    if (!slot) {
        slot = std::make_unique<Scene>();
        slot->controller = std::make_unique<RichController>(std::make_shared<Document>(), m_services.clipboard, true);
        applyReadOnly(*slot);
    }
    return *slot;
}

const DocumentEditorState::Scene *DocumentEditorState::findScene(const Uuid &sceneId) const
{
    const auto it = m_scenes.find(sceneId);
    return it == m_scenes.end() ? nullptr : it->second.get();
}

RichController &DocumentEditorState::controllerFor(const Uuid &sceneId)
{
    Scene &scene = sceneSlot(sceneId);
    readStoredText(sceneId);
    return *scene.controller;
}

RichController *DocumentEditorState::controller(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    if (!scene)
        return nullptr;
    readStoredText(sceneId);
    return scene->controller.get();
}

void DocumentEditorState::readStoredText(const Uuid &sceneId) const
{
    // Reading the text changes what the scene shows, not what it holds: asked for by const
    // readers too.
    auto *self = const_cast<DocumentEditorState *>(this);
    const auto it = self->m_scenes.find(sceneId);
    if (it == self->m_scenes.end() || !it->second->unread)
        return;
    Scene &scene = *it->second;
    const QString content = *std::exchange(scene.unread, std::nullopt);
    scene.read = true;
    scene.controller->setDocument(std::make_shared<Document>(content.isEmpty() ? Document() : parseRichDocument(content)));
    self->setupDocumentListeners(sceneId);
    self->recount(scene);
    scene.baselineWords = scene.words;
}

bool DocumentEditorState::isLoaded(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene && scene->loaded;
}

const QString *DocumentEditorState::unreadText(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene && scene->unread ? &*scene->unread : nullptr;
}

bool DocumentEditorState::isDirty(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene && scene->dirty;
}

bool DocumentEditorState::isSaving(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene && scene->saving;
}

int DocumentEditorState::wordCount(const Uuid &sceneId) const
{
    readStoredText(sceneId);
    const Scene *scene = findScene(sceneId);
    return scene ? scene->words : 0;
}

int DocumentEditorState::wordCountDiff(const Uuid &sceneId) const
{
    readStoredText(sceneId);
    const Scene *scene = findScene(sceneId);
    return scene ? scene->words - scene->baselineWords : 0;
}

int DocumentEditorState::characterCount(const Uuid &sceneId) const
{
    readStoredText(sceneId);
    const Scene *scene = findScene(sceneId);
    return scene ? scene->characters : 0;
}

std::optional<QString> DocumentEditorState::lastSavedLabel(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene ? scene->lastSavedLabel : std::nullopt;
}

RichSpellChecker *DocumentEditorState::spellCheckerFor(const Uuid &sceneId)
{
    if (m_inputs.readOnly)
        return nullptr;
    Scene &scene = sceneSlot(sceneId);
    readStoredText(sceneId);   // the checker reads the text it watches
    if (!scene.spellChecker) {
        scene.spellChecker = std::make_unique<RichSpellChecker>(*scene.controller, m_services.checkSpelling, *m_services.clock);
        scene.spellChecker->setUnderlinesEnabled(m_services.container->read(spellUnderlinesProvider));
    }
    return scene.spellChecker.get();
}

void DocumentEditorState::bindSpellChecker(const Uuid &sceneId)
{
    m_activeSpellChecker = m_inputs.readOnly ? nullptr : spellCheckerFor(sceneId);
}

void DocumentEditorState::applyReadOnly(Scene &scene) const
{
    // Until its text has arrived a scene shows an empty document: what is typed there would be
    // replaced by the stored text and never saved.
    scene.controller->setReadOnly(m_inputs.readOnly || !scene.loaded || (scene.held && !scene.heldAt));
}

// ---- loading

void DocumentEditorState::loadShownScenes()
{
    for (const protocol::Scene &shown : renderedScenes()) {
        Scene &scene = sceneSlot(shown.id);
        if (!scene.loaded)
            watchContent(shown.id);
        if (!std::exchange(scene.watchingStamp, true)) {
            const OptionalId id = shown.id;
            // Also "Last Saved" of each scene of a chapter: another device's save, or this
            // device's queued one reaching the server, is its last save too. A time already
            // known, fetched for another editor of the scene, shows at once: no change may follow.
            scene.lastUpdatedWatch = m_services.container->listen(
                sceneLastUpdatedProvider(id),
                [this, sceneId = shown.id](const AsyncValue<std::optional<QString>> *,
                                           const AsyncValue<std::optional<QString>> &value) {
                    if (value.hasData() && m_scenes.contains(sceneId))
                        showStamp(sceneId, value.value());
                },
                true);
        }
    }
}

void DocumentEditorState::watchContent(const Uuid &sceneId)
{
    const OptionalId id = sceneId;
    // The newest text come so far: a later save that arrives before the deferred load runs is
    // the one shown, not the text that turn was set for.
    const auto latest = std::make_shared<std::optional<QString>>();
    const auto onValue = [this, sceneId, latest](const AsyncValue<std::optional<QString>> *,
                                                 const AsyncValue<std::optional<QString>> &value) {
        if (!value.hasData())
            return;   // loading, or failed: the scene stays empty and unsaved until a value comes
        *latest = value.value();
        QTimer::singleShot(0, this, [this, sceneId, latest] {
            if (!isLoaded(sceneId))
                onSceneDataLoaded(sceneId, *latest);
        });
    };
    sceneSlot(sceneId).contentWatch = m_services.container->listen(sceneContentProvider(id), onValue, true);
}

void DocumentEditorState::watchLastUpdated()
{
    m_lastUpdatedWatch = {};
    if (!m_inputs.sceneId)
        return;
    const OptionalId id = m_inputs.sceneId;
    const Uuid sceneId = *m_inputs.sceneId;
    m_lastUpdatedWatch = m_services.container->listen(
        sceneLastUpdatedProvider(id),
        [this, sceneId](const AsyncValue<std::optional<QString>> *, const AsyncValue<std::optional<QString>> &value) {
            if (value.hasData())
                showStamp(sceneId, value.value());
        },
        true);
}

void DocumentEditorState::showStamp(const Uuid &sceneId, const std::optional<QString> &stamp)
{
    std::optional<QString> label;
    try {
        if (stamp)
            label = formatDateTime(Timestamp::parse(*stamp));
    } catch (const std::exception &) {
        // An unreadable stamp shows no label.
    }
    sceneSlot(sceneId).lastSavedLabel = label;
    notifyChanged();
}

void DocumentEditorState::onSceneDataLoaded(const Uuid &sceneId, const std::optional<QString> &content)
{
    Scene &scene = sceneSlot(sceneId);
    scene.contentWatch = {};
    scene.unread.reset();
    const QString text = content.value_or(QString());
    const std::vector<protocol::Scene> &shown = renderedScenes();
    // Read later, on first need, when nothing shows it yet: a scene whose document never held a
    // text, away from where the author is, while the author's edits are not being tracked.
    const bool later = isChapterMode() && !scene.read && !shown.empty() && shown.front().id != sceneId
                       && m_focusedScene != sceneId && m_pendingHighlightScene != sceneId && !m_tracking.trackChanges();
    if (later) {
        scene.unread = text;
    } else {
        scene.read = true;
        const QString shownBefore = scene.caretAfterLoad ? scene.controller->document().toPlainText() : QString();
        scene.controller->setDocument(std::make_shared<Document>(text.isEmpty() ? Document() : parseRichDocument(text)));
        if (const std::optional<TextSelection> caret = std::exchange(scene.caretAfterLoad, std::nullopt))
            placeCaretThroughChange(*scene.controller, shownBefore, *caret);
    }
    scene.loaded = true;
    scene.dirty = false;
    applyReadOnly(scene);
    if (!later) {
        setupDocumentListeners(sceneId);
        recount(scene);
        scene.baselineWords = scene.words;
    }
    // What its saves write over. Another editor of this device holding unsaved words in the scene
    // keeps the older base: their save must ask about this text, not write over it unseen. Their
    // words stay the newest text here too.
    if (!m_inputs.readOnly && !unsavedInAnotherEditor(sceneId)) {
        m_services.container->read(sceneBasesProvider)->adoptRead(sceneId);
        scene.textVersion = m_services.container->read(sceneTextHoldersProvider)->changed(sceneId, this);
    }
    if (!m_inputs.readOnly)
        scene.recoveryOffer = m_recovery->offerFor(sceneId, [this, &scene, sceneId] {
            readStoredText(sceneId);
            return QString::fromStdString(richtext::writeStoredDelta(scene.controller->document().toDelta()));
        });
    if (scene.recoveryOffer)
        scene.offeredWords = countWords(parseRichDocument(scene.recoveryOffer->content).toPlainText());

    if (!m_focusedScene && (shown.empty() || shown.front().id == sceneId)) {
        m_focusedScene = sceneId;
        bindSpellChecker(sceneId);
    }
    std::optional<std::pair<qsizetype, qsizetype>> highlight;
    if (m_pendingHighlightScene == sceneId && m_pendingHighlightStart) {
        highlight = std::pair(*m_pendingHighlightStart, m_pendingHighlightLength.value_or(1));
        m_pendingHighlightScene.reset();
        m_pendingHighlightStart.reset();
        m_pendingHighlightLength.reset();
    }
    if (later) {
        // No view lays out a text kept unread: nothing to wait for.
        m_tracking.sceneLoaded();
        scheduleWorldNodeScan(sceneId);
    } else {
        // After the view has laid the new text out.
        QTimer::singleShot(0, this, [this, sceneId, highlight] {
            m_tracking.sceneLoaded();
            scheduleWorldNodeScan(sceneId);
            if (highlight)
                selectAndScrollToAnchor(highlight->first, highlight->second, sceneId);
            else if (!isChapterMode() && m_hooks.scrollToScene)
                m_hooks.scrollToScene(sceneId);
        });
    }
    notifyChanged();
    Q_EMIT sceneLoaded(sceneId);
}

// ---- editing

void DocumentEditorState::setupDocumentListeners(const Uuid &sceneId)
{
    Scene &scene = sceneSlot(sceneId);
    scene.changes.cancel();
    scene.tally.reset(scene.controller->document());
    // In step with the change, so that the edit generation a save compares with is never behind
    // the text the save encodes.
    scene.changes = scene.controller->changes().listenInStep([this, sceneId](const DocChange &change) {
        Scene &changed = sceneSlot(sceneId);
        changed.tally.applyChange(changed.controller->document(), change.change());
        if (change.source() == ChangeSource::Silent)
            return;   // the program's own marks: neither dirty nor saved for them, nor scanned
        onLocalChange(sceneId);
        scheduleWorldNodeScan(sceneId);
    });
    m_tracking.setupScene(sceneId.toQUuid(), *scene.controller);
}

void DocumentEditorState::keepCopyWithHeldKeys(const Uuid &sceneId, std::function<richtext::OperationChunks()> text)
{
    if (!findScene(sceneId))
        return;
    sceneSlot(sceneId).withHeldKeys = std::move(text);   // worked out as the copy is written, not at each key
    m_recovery->noteEdit(sceneId);
}

void DocumentEditorState::onLocalChange(const Uuid &sceneId)
{
    Scene &scene = sceneSlot(sceneId);
    scene.withHeldKeys = {};   // the document has them now, or the author typed past them
    scene.dirty = true;
    ++scene.generation;
    scene.textVersion = m_services.container->read(sceneTextHoldersProvider)->changed(sceneId, this);
    recount(scene);
    triggerAutosave(sceneId);
    m_recovery->noteEdit(sceneId);
    notifyChanged();
}

void DocumentEditorState::recount(Scene &scene)
{
    scene.words = scene.tally.words();
    scene.characters = scene.tally.characters();
}

void DocumentEditorState::triggerAutosave(const Uuid &sceneId)
{
    Scene &scene = sceneSlot(sceneId);
    scene.autosave.reset();
    const std::chrono::seconds delay(m_services.container->read(autoSaveDelayProvider));
    scene.autosave = m_services.clock->startTimer(delay, [this, sceneId] { saveScene(sceneId); });
}

// ---- saving

bool DocumentEditorState::hasUnsavedChanges() const
{
    return std::ranges::any_of(m_scenes, [](const auto &entry) { return entry.second->dirty; });
}

void DocumentEditorState::flushDirtyScenes()
{
    std::vector<Uuid> dirty;
    for (const auto &[id, scene] : m_scenes)
        if (scene->dirty)
            dirty.push_back(id);
    for (const Uuid &id : dirty)
        saveScene(id);   // runs on by itself
}

QCoro::Task<> DocumentEditorState::saveScene(Uuid sceneId)
{
    co_await saveSceneOnce(sceneId);
}

void DocumentEditorState::saveFocusedSceneNow()
{
    if (const std::optional<Uuid> focused = focusedSceneId())
        saveScene(*focused);
}

QCoro::Task<bool> DocumentEditorState::saveSceneOnce(Uuid sceneId)
{
    const common::LifetimeToken alive = m_alive.token();
    Scene *scene = m_scenes.contains(sceneId) ? m_scenes[sceneId].get() : nullptr;
    if (!scene)
        co_return true;
    scene->autosave.reset();
    if (!scene->dirty || scene->saving || scene->conflict || scene->held)
        co_return !scene->dirty;
    scene->saving = true;
    notifyChanged();

    // Values only from here: the editor may close while the server answers.
    ProviderContainer &container = *m_services.container;
    // Another editor of this device is sending its older text of the scene: this one goes on the
    // base that save makes. Handed over meanwhile, the words are saved from there.
    const std::shared_ptr<SceneTextHolders> holders = container.read(sceneTextHoldersProvider);
    while (holders->savesOnTheirWay(sceneId) > 0) {
        co_await qCoro(holders.get(), &SceneTextHolders::aSaveEnded);
        if (alive.expired())
            co_return false;
        sceneId = currentId(sceneId);
    }
    if (!m_scenes.contains(sceneId))
        co_return false;
    scene = m_scenes.at(sceneId).get();
    if (!scene->dirty) {
        scene->saving = false;
        notifyChanged();
        wakeSaveWaiters();
        co_return true;
    }
    holders->saveSent(sceneId);
    auto sent = qScopeGuard([holders, sceneId] { holders->saveEnded(sceneId); });
    const SaveSceneContent save = m_services.saveContent;
    const QString tabId = m_inputs.tabId.value_or(QString());
    const quint64 generation = scene->generation;
    const int words = scene->words;
    const int diff = scene->words - scene->baselineWords;
    const int characters = scene->characters;
    bool saved = false;
    bool conflicted = false;
    std::optional<Timestamp> savedAt;
    QString refusal;
    try {
        const QString content = QString::fromStdString(richtext::writeStoredDelta(scene->controller->document().toDelta()));
        savedAt = co_await save(container, sceneId, content, words, diff, characters);
        saved = true;
    } catch (const SceneConflictError &) {
        conflicted = true;
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Error saving scene: ") + QString::fromUtf8(error.what());
        refusal = refusalText(std::current_exception());
    }
    if (saved) {
        const OptionalId id = sceneId;
        showSaveInTopBar(container, sceneId, savedAt);   // runs on by itself
        container.invalidate(sceneContentProvider(id));
        container.invalidate(projectWordCountProvider);
        liveReloadProvider.notifier(container).reloadSiblingScene(sceneId, tabId);   // runs on by itself
    }
    if (alive.expired())
        co_return saved;

    sceneId = currentId(sceneId);   // given its server id meanwhile
    scene = m_scenes.at(sceneId).get();
    scene->saving = false;
    if (saved) {
        scene->baselineWords = words;
        scene->lastSavedLabel = formatDateTime(savedAt);
        scene->saveError.reset();
        if (scene->generation == generation) {
            scene->dirty = false;
            m_recovery->discard(sceneId);
        } else {
            triggerAutosave(sceneId);   // typed while it saved: those words go with the next save
        }
    } else if (scene->dirty) {
        // Not dirty, nothing is retried or asked: its words went on in another editor of this
        // device meanwhile, whose save takes them.
        if (conflicted) {
            scene->conflict = true;   // no retry: it would be refused again until the author chooses
            Q_EMIT sceneConflicted(sceneId);
        } else {
            scene->saveError = refusal;
            triggerAutosave(sceneId);   // the words stay and are tried again after the delay
        }
    }
    notifyChanged();
    wakeSaveWaiters();
    co_return saved;
}

bool DocumentEditorState::hasConflict(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene && scene->conflict;
}

QCoro::Task<bool> DocumentEditorState::resolveConflict(Uuid sceneId, bool keepMine)
{
    const common::LifetimeToken alive = m_alive.token();
    Scene *scene = m_scenes.contains(sceneId) ? m_scenes[sceneId].get() : nullptr;
    if (!scene || !scene->conflict)
        co_return false;
    ProviderContainer &container = *m_services.container;
    protocol::Client &client = *container.read(clientProvider);
    const std::shared_ptr<SceneBases> bases = container.read(sceneBasesProvider);
    const QString mine = QString::fromStdString(richtext::writeStoredDelta(scene->controller->document().toDelta()));
    const int myWords = scene->words;
    const quint64 answeredAt = scene->generation;
    // A failure leaves the question open: the next save is refused again and asks anew.
    auto reopen = qScopeGuard([this, alive, sceneId] {
        if (alive.expired() || !m_scenes.contains(sceneId))
            return;
        m_scenes.at(sceneId)->conflict = false;
        triggerAutosave(sceneId);
        notifyChanged();
    });
    // The stamp first: the text read after it is at least as new.
    const std::optional<QString> stamp = co_await client.projects.getSceneLastUpdated(sceneId);
    const std::optional<QString> theirs = co_await client.projects.getSceneContent(sceneId);
    if (keepMine) {
        const qint64 theirWords = theirs ? snapshotWordCount(parseRichDocument(*theirs).toPlainText()) : 0;
        co_await SceneRevisionActions::createRevision(container, theirs, sceneId, otherDeviceSnapshotTitle(), theirWords);
    } else {
        co_await SceneRevisionActions::createSnapshotOfOwnWords(container, mine, sceneId, ownWordsSnapshotTitle(), myWords);
    }
    if (alive.expired() || !m_scenes.contains(sceneId))
        co_return false;
    scene = m_scenes.at(sceneId).get();
    // Typed on after the answer, while the other text was on its way: those keys are in no
    // snapshot, so the scene keeps them, and its next save asks again.
    if (!keepMine && scene->generation != answeredAt)
        co_return false;
    if (!keepMine) {
        m_recovery->discard(sceneId);   // the author's words are the snapshot now
        scene->caretAfterLoad = scene->controller->selection();
        onSceneDataLoaded(sceneId, theirs);
        container.invalidate(sceneContentProvider(OptionalId(sceneId)));
        // The manuscript counts the text now shown, not this device's refused one; the tree may
        // not have the other device's count yet (its echo came while this device was saving).
        sceneWordCountOverridesProvider.notifier(container).set(sceneId, scene->words);
    }
    if (stamp)
        bases->set(sceneId, *stamp);   // the text now shown or written over is that one
    reopen.dismiss();
    scene->conflict = false;
    if (keepMine)
        saveScene(sceneId);   // runs on by itself; a newer save elsewhere meanwhile asks again
    notifyChanged();
    co_return true;
}

QCoro::Task<bool> DocumentEditorState::reloadScene(Uuid sceneId, bool discardEdits)
{
    const common::LifetimeToken alive = m_alive.token();
    Scene *scene = m_scenes.contains(sceneId) ? m_scenes[sceneId].get() : nullptr;
    if (!scene || !scene->loaded || scene->saving || scene->held || (scene->dirty && !discardEdits))
        co_return false;   // one not loaded yet reads the stored text by itself; a save in flight decides first
    ProviderContainer &container = *m_services.container;
    const OptionalId id = sceneId;
    const bool discarding = scene->dirty;
    if (discarding) {
        // The author's words become a snapshot before they leave the scene. The author may type
        // on meanwhile: a key after the snapshot was taken keeps the scene as it is, every word.
        scene->held = true;
        scene->heldAt = scene->generation;
        scene->autosave.reset();
        applyReadOnly(*scene);
        notifyChanged();
    }
    auto release = qScopeGuard([this, alive, sceneId, discarding] {
        if (!discarding || alive.expired() || !m_scenes.contains(sceneId))
            return;
        Scene &kept = *m_scenes.at(sceneId);
        kept.endHold();
        applyReadOnly(kept);
        triggerAutosave(sceneId);
        notifyChanged();
    });
    if (discarding) {
        const QString mine = QString::fromStdString(richtext::writeStoredDelta(scene->controller->document().toDelta()));
        co_await SceneRevisionActions::createSnapshotOfOwnWords(container, mine, sceneId, ownWordsSnapshotTitle(), scene->words);
        if (alive.expired())
            co_return false;
    }
    container.invalidate(sceneContentProvider(id));
    container.invalidate(sceneLastUpdatedProvider(id));
    const std::optional<QString> stored = co_await futureOf(container, sceneContentProvider(id));
    if (alive.expired() || !m_scenes.contains(sceneId))
        co_return false;
    scene = m_scenes.at(sceneId).get();
    if (scene->dirty && (!discarding || scene->heldAt != scene->generation))
        co_return false;   // typed meanwhile: those words stay, and their save asks about the other text
    if (!discarding && scene->read && !scene->unread
        && QString::fromStdString(richtext::writeStoredDelta(scene->controller->document().toDelta())) == stored.value_or(QString()))
        co_return true;   // shows that text already: its history and marks stay
    release.dismiss();
    scene->endHold();
    scene->autosave.reset();
    scene->conflict = false;
    scene->saveError.reset();
    m_recovery->discard(sceneId);
    scene->caretAfterLoad = scene->controller->selection();
    onSceneDataLoaded(sceneId, stored);
    co_return true;
}

std::optional<UnsavedSceneWords> DocumentEditorState::holdUnsavedWords(const Uuid &sceneId, bool savedToo)
{
    const auto it = m_scenes.find(sceneId);
    if (it == m_scenes.end() || it->second->held)
        return std::nullopt;
    Scene &scene = *it->second;
    const bool showsStoredText = scene.read && !scene.unread;
    if (!scene.dirty && !(savedToo && showsStoredText))
        return std::nullopt;
    scene.held = true;
    scene.heldAt = scene.generation;
    scene.autosave.reset();
    applyReadOnly(scene);
    // Up to the last key, until the words are kept elsewhere; a copy still offered holds an
    // earlier run's words instead, which nothing typed here has replaced.
    if (scene.dirty || !scene.recoveryOffer)
        m_recovery->writeNow(sceneId);
    notifyChanged();
    return UnsavedSceneWords{
        .content = QString::fromStdString(richtext::writeStoredDelta(scene.controller->document().toDelta())),
        .words = scene.words,
        .wordsSinceSave = scene.words - scene.baselineWords,
        .characters = scene.characters};
}

bool DocumentEditorState::holdsNewestText(const Uuid &sceneId) const
{
    const std::optional<SceneTextHolders::Newest> newest = m_services.container->read(sceneTextHoldersProvider)->newest(sceneId);
    return newest && newest->holder == this;
}

bool DocumentEditorState::unsavedInAnotherEditor(const Uuid &sceneId) const
{
    const int here = m_unsavedPublished.contains(sceneId) ? 1 : 0;
    return m_services.container->read(unsavedScenesProvider).value(sceneId) > here;
}

bool DocumentEditorState::isHeld(const Uuid &sceneId) const
{
    const auto it = m_scenes.find(sceneId);
    return it != m_scenes.end() && it->second->held;
}

void DocumentEditorState::releaseHeldWords(const Uuid &sceneId, bool keptElsewhere)
{
    const auto it = m_scenes.find(sceneId);
    if (it == m_scenes.end() || !it->second->held)
        return;
    Scene &scene = *it->second;
    const bool typedOn = scene.endHold();
    if (keptElsewhere && !typedOn) {
        scene.dirty = false;
        scene.conflict = false;
        scene.saveError.reset();
        scene.autosave.reset();
        m_recovery->discard(sceneId);
    }
    applyReadOnly(scene);
    notifyChanged();
}

void DocumentEditorState::continueHeldAs(const Uuid &sceneId, const protocol::Scene &made, int keptWords,
                                         std::optional<QString> tabId)
{
    const auto it = m_scenes.find(sceneId);
    if (it == m_scenes.end() || !it->second->held || sceneId == made.id)
        return;
    Scene &scene = *it->second;
    const bool typedOn = scene.endHold();
    scene.dirty = typedOn;
    scene.conflict = false;
    scene.saveError.reset();
    scene.baselineWords = keptWords;
    // A dirty scene's copy follows it to the new id; one still offered stays for the scene gone,
    // where the copies of deleted scenes are offered from.
    if (!typedOn && !scene.recoveryOffer)
        m_recovery->discard(sceneId);
    renameScene(sceneId, made.id, std::move(tabId));
    // Under the title the tree gives it: the chapter read anew finds the scenes it shows.
    if (m_inputs.chapter && m_inputs.chapter->scenes)
        for (protocol::Scene &shown : *m_inputs.chapter->scenes)
            if (shown.id == made.id)
                shown.title = made.title;
    takeRenderedScenes();
    applyReadOnly(*m_scenes.at(made.id));
    notifyChanged();
    // Now, not after the pause: the author is told the words are kept in the new scene.
    if (typedOn)
        saveScene(made.id);   // runs on by itself
}

void DocumentEditorState::renameScene(const Uuid &from, const Uuid &to, std::optional<QString> tabId)
{
    if (from == to || !m_scenes.contains(from))
        return;
    m_renamed[from] = to;
    m_services.container->read(sceneTextHoldersProvider)->renamed(from, to);
    if (const auto taken = m_scenes.find(to); taken != m_scenes.end()) {
        // A slot the refreshed chapter made for the new id meanwhile: the old one holds the words.
        m_tracking.removeScene(to.toQUuid());
        taken->second->autosave.reset();
        taken->second->changes.cancel();
        if (taken->second->spellChecker)
            taken->second->spellChecker->dispose();
        taken->second->controller->dispose();
        m_scenes.erase(taken);
    }
    std::unique_ptr<Scene> moved = std::move(m_scenes.at(from));
    m_scenes.erase(from);
    Scene &scene = *moved;
    m_scenes.emplace(to, std::move(moved));
    m_tracking.removeScene(from.toQUuid());
    m_scanTimers->cancel(from.toQUuid());
    // Whatever waits under the old id follows the new one.
    const bool timed = scene.autosave != nullptr;
    scene.autosave.reset();
    scene.lastUpdatedWatch = {};
    scene.watchingStamp = false;
    if (scene.read && !scene.unread)
        setupDocumentListeners(to);
    if (!scene.loaded)
        watchContent(to);
    if (timed)
        triggerAutosave(to);
    if (scene.dirty) {
        m_recovery->discard(from);
        m_recovery->noteEdit(to);
    }
    if (m_focusedScene == from)
        m_focusedScene = to;
    if (m_pendingHighlightScene == from)
        m_pendingHighlightScene = to;
    if (m_inputs.sceneId == from)
        m_inputs.sceneId = to;
    if (m_inputs.chapter && m_inputs.chapter->scenes)
        for (protocol::Scene &shown : *m_inputs.chapter->scenes)
            if (shown.id == from)
                shown.id = to;
    if (tabId)
        m_inputs.tabId = tabId;
    takeRenderedScenes();
    loadShownScenes();   // the stamp is watched under the new id
    if (m_inputs.sceneId == to)
        watchLastUpdated();
    notifyChanged();
}

Uuid DocumentEditorState::currentId(Uuid sceneId) const
{
    for (auto it = m_renamed.find(sceneId); it != m_renamed.end(); it = m_renamed.find(sceneId))
        sceneId = it->second;
    return sceneId;
}

QCoro::Task<bool> DocumentEditorState::saveAll()
{
    const common::LifetimeToken alive = m_alive.token();
    std::set<Uuid> failed;
    for (;;) {
        if (std::ranges::any_of(m_scenes, [](const auto &entry) { return entry.second->saving; })) {
            co_await SaveEnded{*this};
            if (alive.expired())
                co_return false;
            continue;
        }
        std::vector<Uuid> due;
        for (const auto &[id, scene] : m_scenes)
            if (scene->dirty && !failed.contains(id))
                due.push_back(id);
        if (due.empty())
            co_return !hasUnsavedChanges();
        for (const Uuid &id : due) {
            const bool saved = co_await saveSceneOnce(id);
            if (alive.expired())
                co_return false;
            if (!saved && !isSaving(id))
                failed.insert(id);
        }
    }
}

QCoro::Task<> DocumentEditorState::queueUnsaved()
{
    const common::LifetimeToken alive = m_alive.token();
    std::vector<Uuid> dirty;
    for (const auto &[id, scene] : m_scenes)
        if (scene->dirty)
            dirty.push_back(id);
    ProviderContainer &container = *m_services.container;
    const SaveSceneContent queue = m_services.queueContent;
    for (const Uuid &listed : dirty) {
        const Uuid id = currentId(listed);
        if (!m_scenes.contains(id))
            continue;
        Scene *scene = m_scenes.at(id).get();
        scene->autosave.reset();
        const quint64 generation = scene->generation;
        const int words = scene->words;
        const int diff = scene->words - scene->baselineWords;
        const int characters = scene->characters;
        bool queued = false;
        try {
            const QString content = QString::fromStdString(richtext::writeStoredDelta(scene->controller->document().toDelta()));
            co_await queue(container, id, content, words, diff, characters);
            queued = true;
        } catch (const std::exception &error) {
            qWarning().noquote() << QStringLiteral("Could not queue a scene's words: ") + QString::fromUtf8(error.what());
        }
        if (alive.expired())
            co_return;
        const Uuid now = currentId(id);
        scene = m_scenes.at(now).get();
        if (!queued) {
            m_recovery->writeNow(now);   // the cache's copy is then the one left
            continue;
        }
        scene->baselineWords = words;
        scene->saveError.reset();
        if (scene->generation == generation) {
            scene->dirty = false;
            m_recovery->discard(now);
        }
    }
    notifyChanged();
}

std::optional<QString> DocumentEditorState::saveError(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene ? scene->saveError : std::nullopt;
}

bool DocumentEditorState::hasRefusedSave() const
{
    return std::ranges::any_of(m_scenes, [](const auto &entry) { return entry.second->dirty && entry.second->saveError; });
}

void DocumentEditorState::retryRefusedSaves()
{
    std::vector<Uuid> refused;
    for (const auto &[id, scene] : m_scenes)
        if (scene->dirty && scene->saveError)
            refused.push_back(id);
    for (const Uuid &id : refused)
        saveScene(id);   // runs on by itself
}

std::optional<RecoveryCopy> DocumentEditorState::recoveryOffer(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    return scene ? scene->recoveryOffer : std::nullopt;
}

std::optional<int> DocumentEditorState::offeredWordCountDiff(const Uuid &sceneId) const
{
    const Scene *scene = findScene(sceneId);
    if (!scene || !scene->recoveryOffer)
        return std::nullopt;
    return scene->offeredWords - wordCount(sceneId);
}

void DocumentEditorState::acceptRecovery(const Uuid &sceneId)
{
    Scene *scene = m_scenes.contains(sceneId) ? m_scenes[sceneId].get() : nullptr;
    if (!scene || !scene->recoveryOffer || !canChangeScene(sceneId))
        return;
    const QString words = std::exchange(scene->recoveryOffer, std::nullopt)->content;
    m_recovery->answered(sceneId);
    restoreSceneContent(sceneId, words);   // dirty now: saved like any edit, its copy with it
    notifyChanged();
}

void DocumentEditorState::declineRecovery(const Uuid &sceneId)
{
    Scene *scene = m_scenes.contains(sceneId) ? m_scenes[sceneId].get() : nullptr;
    if (!scene || !scene->recoveryOffer)
        return;
    scene->recoveryOffer.reset();
    m_recovery->answered(sceneId);
    if (!scene->dirty)
        m_recovery->discard(sceneId);
    else
        m_recovery->writeNow(sceneId);   // over the declined copy: what is typed now
    notifyChanged();
}

void DocumentEditorState::wakeSaveWaiters()
{
    for (std::coroutine_handle<> waiter : std::exchange(m_saveWaiters, {}))
        waiter.resume();
}

QString DocumentEditorState::formatDateTime(const std::optional<Timestamp> &time)
{
    if (!time)
        return {};
    return time->toDateTime().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

void DocumentEditorState::notifyChanged()
{
    if (std::exchange(m_notifyDue, true))
        return;
    // Once per turn: an edit tells it from inside the document's change, where a view must not
    // read the controller yet.
    QTimer::singleShot(0, this, [this] {
        m_notifyDue = false;
        publishConflicts();
        Q_EMIT changed();
    });
}

namespace {
void publishTally(ScenesHeld &shared, std::set<Uuid> &published, std::set<Uuid> now)
{
    if (now == published)
        return;
    for (const Uuid &id : published)
        if (!now.contains(id))
            shared.remove(id);
    for (const Uuid &id : now)
        if (!published.contains(id))
            shared.add(id);
    published = std::move(now);
}
} // namespace

void DocumentEditorState::publishConflicts()
{
    std::set<Uuid> waiting;
    std::set<Uuid> unsaved;
    std::set<Uuid> offers;
    for (const auto &[id, scene] : m_scenes) {
        if (scene->conflict)
            waiting.insert(id);
        if (scene->dirty)
            unsaved.insert(id);
        if (scene->recoveryOffer)
            offers.insert(id);
    }
    ProviderContainer &container = *m_services.container;
    publishTally(sceneConflictsWaitingProvider.notifier(container), m_conflictsPublished, std::move(waiting));
    publishTally(unsavedScenesProvider.notifier(container), m_unsavedPublished, std::move(unsaved));
    publishTally(recoveryOffersShownProvider.notifier(container), m_offersPublished, std::move(offers));
}

// ---- the writing panels' operations

std::optional<QString> DocumentEditorState::getSceneContentJson() const
{
    const std::optional<Uuid> focused = focusedSceneId();
    const RichController *focusedController = focused ? controller(*focused) : nullptr;
    if (!focusedController)
        return std::nullopt;
    return QString::fromStdString(richtext::writeStoredDelta(focusedController->document().toDelta()));
}

std::optional<QString> DocumentEditorState::getPlainText() const
{
    const std::optional<Uuid> focused = focusedSceneId();
    const RichController *focusedController = focused ? controller(*focused) : nullptr;
    if (!focusedController)
        return std::nullopt;
    return focusedController->document().toPlainText();
}

SceneSelection DocumentEditorState::getCurrentSelection() const
{
    const std::optional<Uuid> focused = focusedSceneId();
    const RichController *focusedController = focused ? controller(*focused) : nullptr;
    if (!focusedController)
        return {};
    const TextSelection &selection = focusedController->selection();
    if (selection.start() < 0 || selection.end() < 0 || selection.start() == selection.end())
        return {};
    const QString plain = focusedController->document().toPlainText();
    const qsizetype a = std::clamp<qsizetype>(selection.start(), 0, plain.size());
    const qsizetype b = std::clamp<qsizetype>(selection.end(), 0, plain.size());
    if (a >= b)
        return {};
    return SceneSelection{.start = a, .length = b - a, .text = plain.mid(a, b - a).trimmed()};
}

bool DocumentEditorState::insertGeneratedText(const QString &text, bool replaceSelection)
{
    const std::optional<Uuid> focused = focusedSceneId();
    RichController *focusedController = focused ? controller(*focused) : nullptr;
    if (!focusedController || m_inputs.readOnly || !isLoaded(*focused))
        return false;   // a scene's stored text, arriving later, would replace what went in
    const TextSelection selection = focusedController->selection();
    qsizetype position = 0;
    qsizetype replaced = 0;
    if (selection.start() < 0 || selection.end() < 0) {
        position = std::max<qsizetype>(focusedController->document().length() - 1, 0);
    } else if (replaceSelection) {
        position = selection.start();
        replaced = selection.end() - selection.start();
    } else {
        position = selection.end();
    }
    focusedController->replaceText(position, replaced, text, TextSelection::collapsed(position + text.size()));
    if (m_hooks.focusScene)
        m_hooks.focusScene(*focused);
    return true;
}

void DocumentEditorState::restoreSceneContent(const QString &json)
{
    if (const std::optional<Uuid> focused = focusedSceneId())
        restoreSceneContent(*focused, json);
}

bool DocumentEditorState::canChangeScene(const Uuid &sceneId) const
{
    return controller(sceneId) && !m_inputs.readOnly && isLoaded(sceneId);
}

std::optional<QString> DocumentEditorState::sceneContentJson(const Uuid &sceneId) const
{
    const RichController *sceneController = controller(sceneId);
    if (!sceneController)
        return std::nullopt;
    return QString::fromStdString(richtext::writeStoredDelta(sceneController->document().toDelta()));
}

bool DocumentEditorState::restoreSceneContent(const Uuid &sceneId, const QString &json)
{
    if (!canChangeScene(sceneId))
        return false;
    Scene &scene = sceneSlot(sceneId);
    if (m_tracking.trackChanges()) {
        // One local edit over the whole text, so that the tracker strikes the old text and marks
        // the new: an editor's restore is a proposal like any other edit of theirs.
        const Delta restored = parseRichDocument(json).toDelta();
        Delta change = restored.slice(0, restored.length() - 1);   // the final line break stays the scene's
        change.remove(scene.controller->document().length() - 1);
        scene.controller->compose(change, ChangeSource::Local);
        scene.controller->updateSelection(TextSelection::collapsed(0));
        return true;
    }
    scene.controller->setDocument(std::make_shared<Document>(parseRichDocument(json)));
    setupDocumentListeners(sceneId);
    onLocalChange(sceneId);   // not an edit of the text, but saved like one
    return true;
}

void DocumentEditorState::setPendingHighlight(const Uuid &sceneId, qsizetype start, qsizetype length)
{
    m_pendingHighlightScene = sceneId;
    m_pendingHighlightStart = start;
    m_pendingHighlightLength = length;
}

void DocumentEditorState::selectAndScrollToAnchor(qsizetype start, qsizetype length, std::optional<Uuid> sceneId)
{
    const std::optional<Uuid> target = sceneId ? sceneId : focusedSceneId();
    RichController *targetController = target ? controller(*target) : nullptr;
    if (!targetController)
        return;
    if (m_hooks.scrollToScene)
        m_hooks.scrollToScene(*target);
    const qsizetype documentLength = targetController->document().length();
    const qsizetype s = std::clamp<qsizetype>(start, 0, documentLength);
    // A stored anchor is whatever the server holds: its end may not even fit in a number.
    qsizetype end = 0;
    if (qAddOverflow(start, length, &end))
        end = length > 0 ? documentLength : s;
    const qsizetype e = std::clamp<qsizetype>(end, s, documentLength);
    targetController->updateSelection(TextSelection(s, e));
    if (m_hooks.focusScene)
        m_hooks.focusScene(*target);
}

// ---- track changes

void DocumentEditorState::onTrackedChangeSettled(const Uuid &sceneId)
{
    // Settling is the program's silent edit, yet it changes the stored text: saved at once.
    Scene &scene = sceneSlot(sceneId);
    scene.dirty = true;
    ++scene.generation;
    recount(scene);
    notifyChanged();
    saveScene(sceneId);   // runs on by itself
}

// ---- world-node mentions

std::optional<Uuid> DocumentEditorState::worldNodeProjectId() const
{
    if (m_inputs.projectId)
        return m_inputs.projectId;
    const std::optional<protocol::AuthorProfile> &profile = appContext(*m_services.container).authorProfile;
    return profile ? profile->currentProjectId : std::nullopt;
}

WorldNodeLinksVisibility DocumentEditorState::worldNodeLinksVisibility() const
{
    return m_services.container->read(worldNodeLinksVisibilityProvider);
}

bool DocumentEditorState::worldNodeLinksVisible() const
{
    return app::worldNodeLinksVisible(worldNodeLinksVisibility(), m_ctrlPressed);
}

void DocumentEditorState::watchWorldNodes()
{
    const std::optional<Uuid> projectId = worldNodeProjectId();
    if (projectId == m_watchedProject)
        return;
    m_watchedProject = projectId;
    m_worldNodesWatch = {};
    if (!projectId)
        return;
    // Also keeps the list at hand for the scans: nothing else may be listening to it.
    m_worldNodesWatch = m_services.container->listen(
        worldNodesProvider(*projectId), [this](const AsyncValue<WorldNodeList> *, const AsyncValue<WorldNodeList> &nodes) {
            if (!nodes.hasData())
                return;
            for (const protocol::Scene &shown : renderedScenes())
                if (isLoaded(shown.id))
                    scheduleWorldNodeScan(shown.id);
        });
}

void DocumentEditorState::onVisibilityChanged(WorldNodeLinksVisibility visibility)
{
    m_scanTimers->cancelAll();
    const bool visible = worldNodeLinksVisible();
    if (!visible)
        Q_EMIT worldNodeHoverCardDismissed();
    if (visible != std::exchange(m_linksVisible, visible))
        Q_EMIT worldNodeLinksVisibleChanged(visible);
    if (visibility == WorldNodeLinksVisibility::Off)
        return;
    QTimer::singleShot(0, this, [this] {
        for (const auto &[id, scene] : m_scenes)
            if (scene->loaded)
                applyWorldNodeAnnotations(id);
    });
}

bool DocumentEditorState::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() != Qt::Key_Control)
        return false;
    // The event says what is held once it is delivered; the application's state lags behind it.
    const bool held = event->type() == QEvent::KeyPress;
    if (held == m_ctrlPressed)
        return false;
    m_ctrlPressed = held;
    if (!held)
        Q_EMIT worldNodeHoverCardDismissed();
    const bool visible = worldNodeLinksVisible();
    if (visible != std::exchange(m_linksVisible, visible))
        Q_EMIT worldNodeLinksVisibleChanged(visible);
    return false;
}

void DocumentEditorState::scheduleWorldNodeScan(const Uuid &sceneId)
{
    m_scanTimers->cancel(sceneId.toQUuid());
    if (worldNodeLinksVisibility() != WorldNodeLinksVisibility::Off)
        m_scanTimers->schedule(sceneId.toQUuid());
}

bool DocumentEditorState::isWorldNodeScanPending(const Uuid &sceneId) const
{
    return m_scanTimers->isPending(sceneId.toQUuid());
}

void DocumentEditorState::applyWorldNodeAnnotations(const Uuid &sceneId)
{
    if (worldNodeLinksVisibility() == WorldNodeLinksVisibility::Off || m_annotatingWorldNodes
        || m_tracking.applyingTrackedChanges())
        return;
    // A viewer's editor neither marks nor reports: the record is the writers' to keep.
    if (m_inputs.readOnly)
        return;
    const Scene *scene = findScene(sceneId);
    if (!scene || !scene->loaded)
        return;
    watchWorldNodes();   // the signed-in author may have moved to another project meanwhile
    const std::optional<Uuid> projectId = m_watchedProject;
    if (!projectId)
        return;
    const AsyncValue<WorldNodeList> nodes = m_services.container->read(worldNodesProvider(*projectId));
    if (!nodes.hasValue() || nodes.value().empty())
        return;
    const std::vector<protocol::WorldNode> flat = flattenWorldNodes(nodes.value());
    readStoredText(sceneId);
    const QString text = scene->controller->document().toPlainText();
    if (flat.empty() || text.size() <= 1)
        return;   // an empty scene is only its final line break

    const QList<WorldNodeMentionMatch> matches = findWorldNodeMentionMatches(text, flat);
    {
        // Silent: neither autosave nor tracking nor another scan; the marks go with the next save.
        m_annotatingWorldNodes = true;
        const auto clear = qScopeGuard([this] { m_annotatingWorldNodes = false; });
        scene->controller->compose(worldNodeMarks(text, matches), ChangeSource::Silent);
    }
    if (std::optional<MentionReport> report = m_mentionReports.prepare(sceneId, *projectId, matches, m_services.clock->currentTime()))
        sendMentions(std::move(*report));   // runs on by itself
}

QCoro::Task<> DocumentEditorState::sendMentions(MentionReport report)
{
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = *m_services.container;
    const protocol::Client *client = container.read(clientProvider);
    if (!client)
        co_return;
    const bool sent = co_await sendMentionReport(*client, report);
    if (sent && report.changed && !alive.expired()) {
        // The lists of the nodes a scene mentions read the server's record anew.
        const std::optional<Uuid> sceneId = report.sceneId;
        container.invalidate(linkedWorldNodesProvider(sceneId));
    }
}

void DocumentEditorState::showWorldNodePopup(const QString &value)
{
    const QList<QUuid> ids = richtext::worldNodeIds(value);
    if (!ids.isEmpty() && m_inputs.onOpenWorldNode)
        m_inputs.onOpenWorldNode(Uuid(ids.front()));
}

} // namespace brevadine::app
