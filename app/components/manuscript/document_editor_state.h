// app/components/manuscript/document_editor_state.h: the manuscript's writing surface without its
// widgets: a chapter's scenes (or one scene), each with its own controller, loaded from the scene's
// stored content, counted, marked dirty by the author's edits and saved through the project
// actions once the author has paused in it for the auto-save delay. Every scene has its own timer,
// so edits in one never postpone the save of another; at most one save per scene is in flight.
// Nothing typed is lost: edits made while their scene saves keep it dirty and go with the next
// save, a failed save keeps the scene dirty and tries again after the delay, and saveAll() waits
// until every scene is saved before a host closes the editor. With track changes on, the author's
// edits become marked insertions and struck deletions; after a pause in a scene its mentions of
// the project's world nodes are marked and reported to the server. In a chapter, a scene other than
// the first keeps its stored text unread until something asks for its controller or counts: a
// chapter of many scenes opens without reading every one. UI thread only.
#pragma once

#include "app/components/manuscript/change_tracking.h"
#include "app/components/manuscript/mention_reports.h"
#include "app/components/manuscript/scene_recovery.h"
#include "app/components/manuscript/scene_scan_timers.h"
#include "app/components/manuscript/world_node_mentions.h"
#include "app/providers/providers.h"
#include "app/spell_check/rich_spell_checker.h"
#include "common/lifetime_guard.h"
#include "protocol/clock.h"
#include "protocol/records.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"

#include <QCoroTask>
#include <QObject>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brevadine::app {

class DocumentEditorState;

// What the host shows. Chapter mode without a scene id: every scene of the chapter, in its order.
struct DocumentEditorInputs
{
    std::optional<protocol::Uuid> sceneId;
    std::optional<protocol::Chapter> chapter;
    std::optional<QString> tabId;   // other tabs showing a saved scene catch up, never this one
    bool readOnly = false;
    bool trackChanges = false;   // the author's edits become tracked changes
    // The project whose world nodes the scenes mention; none: the signed-in author's current one.
    // A shared book's view gives the book's own project.
    std::optional<protocol::Uuid> projectId;
    std::function<void(const protocol::Uuid &worldNodeId)> onOpenWorldNode;
    std::function<void(DocumentEditorState &)> onEditorCreated;    // the workspace registers the editor
    std::function<void(DocumentEditorState &)> onEditorDisposed;
};

using SaveSceneContent = std::function<QCoro::Task<std::optional<protocol::Timestamp>>(
    ProviderContainer &container, protocol::Uuid sceneId, QString content, qint64 wordCount, qint64 wordCountDiff,
    qint64 characterCount)>;

// What the editor works with besides its inputs; empty functions take the application's own.
struct DocumentEditorServices
{
    ProviderContainer *container = nullptr;
    std::shared_ptr<richtext::SharedClipboard> clipboard;
    protocol::Clock *clock = nullptr;            // the autosave timers'; none: the container's clock
    SaveSceneContent saveContent;                // none: ProjectActions::saveSceneContent
    SaveSceneContent queueContent;               // into the offline queue; none: ProjectActions::queueSceneContent
    RichSpellChecker::CheckText checkSpelling;   // none: the container's spell-check service
};

// What only the view can do for the state.
struct DocumentEditorViewHooks
{
    std::function<void(const protocol::Uuid &)> scrollToScene;
    std::function<void(const protocol::Uuid &)> focusScene;
    // The footnote dialog: the text as typed, none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString initial)> promptFootnoteText;
};

// A scene's text beyond its last save, with its counts.
struct UnsavedSceneWords
{
    QString content;   // Delta JSON text
    qint64 words = 0;
    qint64 wordsSinceSave = 0;   // for today's count
    qint64 characters = 0;
};

// A selected range of the focused scene: all three set, or none of them.
struct SceneSelection
{
    std::optional<qsizetype> start;
    std::optional<qsizetype> length;
    std::optional<QString> text;   // trimmed; start and length describe the untrimmed range
};

class DocumentEditorState : public QObject
{
    Q_OBJECT
public:
    DocumentEditorState(DocumentEditorServices services, DocumentEditorInputs inputs, QObject *parent = nullptr);
    // Saves nothing: hosts call saveAll() first. Pending autosaves end with their timers.
    ~DocumentEditorState() override;

    [[nodiscard]] const DocumentEditorInputs &inputs() const { return m_inputs; }
    // Another scene or chapter flushes the dirty scenes and loads the shown ones anew; the same
    // scene and chapter id change nothing but the flags.
    void setInputs(DocumentEditorInputs inputs);
    void setViewHooks(DocumentEditorViewHooks hooks) { m_hooks = std::move(hooks); }

    // Kept from the inputs: the view asks for it at every change.
    [[nodiscard]] const std::vector<protocol::Scene> &renderedScenes() const { return m_renderedScenes; }
    [[nodiscard]] bool isChapterMode() const { return !m_inputs.sceneId; }
    // The scene whose editor last had focus, else the given scene, else the first shown one.
    [[nodiscard]] std::optional<protocol::Uuid> focusedSceneId() const;
    void onSceneFocused(const protocol::Uuid &sceneId);   // the view, when a scene's editor takes focus

    // Per scene. A controller is made on first need; it is read-only until its scene has loaded.
    richtext::RichController &controllerFor(const protocol::Uuid &sceneId);
    [[nodiscard]] richtext::RichController *controller(const protocol::Uuid &sceneId) const;
    [[nodiscard]] bool isLoaded(const protocol::Uuid &sceneId) const;
    // The stored text of a loaded scene not read yet, which asking for the controller reads;
    // none once read.
    [[nodiscard]] const QString *unreadText(const protocol::Uuid &sceneId) const;
    [[nodiscard]] bool isDirty(const protocol::Uuid &sceneId) const;
    // Whether this editor holds the device's newest text of the scene (scene_text_holders.h).
    [[nodiscard]] bool holdsNewestText(const protocol::Uuid &sceneId) const;
    [[nodiscard]] bool isSaving(const protocol::Uuid &sceneId) const;
    [[nodiscard]] int wordCount(const protocol::Uuid &sceneId) const;
    [[nodiscard]] int wordCountDiff(const protocol::Uuid &sceneId) const;   // since the last successful save
    [[nodiscard]] int characterCount(const protocol::Uuid &sceneId) const;
    [[nodiscard]] std::optional<QString> lastSavedLabel(const protocol::Uuid &sceneId) const;
    [[nodiscard]] RichSpellChecker *spellCheckerFor(const protocol::Uuid &sceneId);   // none when read-only
    [[nodiscard]] RichSpellChecker *activeSpellChecker() const { return m_activeSpellChecker; }

    // Saving.
    [[nodiscard]] bool hasUnsavedChanges() const;
    void flushDirtyScenes();                           // starts a save of every dirty scene
    QCoro::Task<> saveScene(protocol::Uuid sceneId);   // nothing when clean or already saving
    void saveFocusedSceneNow();                        // Ctrl+S
    // Saves until every scene is clean, waiting for saves in flight: true when none is left
    // dirty. A scene whose save fails is tried once per call; it stays dirty and retries later.
    QCoro::Task<bool> saveAll();
    // The last resort before the editor goes: every unsaved scene's text goes to the offline
    // queue at once, saves still in flight included. A scene that cannot be queued either keeps
    // its recovery copy in the cache.
    QCoro::Task<> queueUnsaved();
    // Why the server refused the scene's last save; none once a save has gone through.
    [[nodiscard]] std::optional<QString> saveError(const protocol::Uuid &sceneId) const;
    [[nodiscard]] bool hasRefusedSave() const;
    void retryRefusedSaves();
    // A save the server refused because another device saved the scene since this editor read
    // it: the scene keeps its words and saves nothing until the author chooses (sceneConflicted).
    [[nodiscard]] bool hasConflict(const protocol::Uuid &sceneId) const;
    // keepMine: the other device's text becomes a snapshot and the author's is saved over it;
    // otherwise the author's text becomes a snapshot and the editor shows the other one. False
    // when the question stays open: keys typed after the answer keep the author's text shown.
    QCoro::Task<bool> resolveConflict(protocol::Uuid sceneId, bool keepMine);

    // The scene's text as stored now, read anew into this editor while the other scenes keep
    // theirs; the caret keeps its place in the text, moved through the change. A scene with
    // unsaved words is left as it is (false), unless the author asked to discard them: they
    // become the snapshot "My version" first, and stay when that fails.
    QCoro::Task<bool> reloadScene(protocol::Uuid sceneId, bool discardEdits = false);
    // For a host that keeps a scene's unsaved words elsewhere (another device deleted the scene):
    // its words beyond the last save, none when it has none. The scene then saves nothing until
    // released, but the author may go on typing. Once the words are kept in a new scene, the
    // scene goes on as that one (continueHeldAs); released otherwise, it is as before. Kept
    // elsewhere, it is clean unless the author typed on meanwhile. `savedToo` takes the words of
    // a clean scene as well (saved here moments before the other device deleted it unseen).
    std::optional<UnsavedSceneWords> holdUnsavedWords(const protocol::Uuid &sceneId, bool savedToo = false);
    [[nodiscard]] bool isHeld(const protocol::Uuid &sceneId) const;
    void releaseHeldWords(const protocol::Uuid &sceneId, bool keptElsewhere);
    // The held scene's words were kept in `made`: the same text, caret, edits and history go on
    // in place under its id and title, so the keyboard never changes hands. What was typed since
    // the words were taken is saved into the new scene at once; today's count starts
    // from the `keptWords` the new scene was given.
    void continueHeldAs(const protocol::Uuid &sceneId, const protocol::Scene &made, int keptWords,
                        std::optional<QString> tabId);

    // A scene made offline got its server id: the same scene, text, edits and history under the
    // new id, in place, with nothing read anew; its tab, when it moved, is the one given. Saves in
    // flight under the old id land on the scene as it is called now.
    void renameScene(const protocol::Uuid &from, const protocol::Uuid &to, std::optional<QString> tabId);

    // The scene's text with the keys a question over the editor holds back, as `text` makes it:
    // its recovery copy takes that, within the copy's delay as for any key, and until the
    // author's next edit of the scene, which brings the keys in.
    void keepCopyWithHeldKeys(const protocol::Uuid &sceneId, std::function<richtext::OperationChunks()> text);
    // Words an earlier run typed into the scene and never saved, or that the server refused (as
    // Delta JSON text), found when the scene loaded: offered to the author, never applied by itself.
    [[nodiscard]] std::optional<RecoveryCopy> recoveryOffer(const protocol::Uuid &sceneId) const;
    // While the offer stands: its words less the words the scene shows.
    [[nodiscard]] std::optional<int> offeredWordCountDiff(const protocol::Uuid &sceneId) const;
    void acceptRecovery(const protocol::Uuid &sceneId);   // the words come back as an edit, saved as one
    void declineRecovery(const protocol::Uuid &sceneId);

    // The writing panels' operations, all on the focused scene; the two that write change nothing
    // in a read-only editor or a scene whose text has not arrived yet.
    [[nodiscard]] std::optional<QString> getSceneContentJson() const;
    [[nodiscard]] std::optional<QString> getPlainText() const;
    [[nodiscard]] SceneSelection getCurrentSelection() const;
    bool insertGeneratedText(const QString &text, bool replaceSelection);
    void restoreSceneContent(const QString &json);
    // The same for a given scene, which a snapshot names: false when the editor does not show it
    // loaded or may not change it. With track changes on, the text it replaces stays struck and
    // the restored text is marked, both for the owner to settle.
    bool restoreSceneContent(const protocol::Uuid &sceneId, const QString &json);
    // Whether the scene is shown, loaded and writable here; its Delta JSON text when shown.
    [[nodiscard]] bool canChangeScene(const protocol::Uuid &sceneId) const;
    [[nodiscard]] std::optional<QString> sceneContentJson(const protocol::Uuid &sceneId) const;
    void setPendingHighlight(const protocol::Uuid &sceneId, qsizetype start, qsizetype length);
    // Selects [start, start + length) clamped to the scene's text, scrolls to it and focuses it.
    void selectAndScrollToAnchor(qsizetype start, qsizetype length, std::optional<protocol::Uuid> sceneId = std::nullopt);

    [[nodiscard]] const DocumentEditorViewHooks &viewHooks() const { return m_hooks; }
    [[nodiscard]] protocol::Clock &clock() const { return *m_services.clock; }
    [[nodiscard]] common::LifetimeToken lifetime() const { return m_alive.token(); }
    // "HH:mm:ss" in local time; empty for none.
    [[nodiscard]] static QString formatDateTime(const std::optional<protocol::Timestamp> &time);

    // Track changes: the change list of a scene, accepting and rejecting (which save the scene).
    [[nodiscard]] ChangeTracking &changeTracking() { return m_tracking; }
    [[nodiscard]] const ChangeTracking &changeTracking() const { return m_tracking; }

    // World-node mentions.
    [[nodiscard]] std::optional<protocol::Uuid> worldNodeProjectId() const;
    [[nodiscard]] WorldNodeLinksVisibility worldNodeLinksVisibility() const;
    [[nodiscard]] bool ctrlPressed() const { return m_ctrlPressed; }
    // Whether mentions show as links (and get hover cards) now.
    [[nodiscard]] bool worldNodeLinksVisible() const;
    void scheduleWorldNodeScan(const protocol::Uuid &sceneId);   // after the quiet time
    [[nodiscard]] bool isWorldNodeScanPending(const protocol::Uuid &sceneId) const;
    // Marks the scene's mentions anew and reports them; nothing while a scan could not be right.
    void applyWorldNodeAnnotations(const protocol::Uuid &sceneId);
    // A click on a mention: opens its first node.
    void showWorldNodePopup(const QString &value);

Q_SIGNALS:
    // Counts, dirty, saving, loaded, labels or focus changed; told once per turn of the event loop.
    void changed();
    // The scene's stored text has arrived (told at once, not once per turn).
    void sceneLoaded(const protocol::Uuid &sceneId);
    // The server refused the scene's save over another device's newer text.
    void sceneConflicted(const protocol::Uuid &sceneId);
    // The change list is due for a new reading.
    void trackedChangesRevisionChanged(int revision);
    // Links turned visible or hidden (the setting, or a Ctrl key): the scenes' look follows.
    void worldNodeLinksVisibleChanged(bool visible);
    // A Ctrl key was released or the setting hid the links: a shown hover card goes.
    void worldNodeHoverCardDismissed();

protected:
    // The Ctrl keys, for the whole application while the editor exists; never consumes a key.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The device's newest text of the scene, with its unsaved words, from the editor that holds
    // it, when this one shows an older one and holds no words of its own there.
    void takeNewestText(const protocol::Uuid &sceneId);
    // Whether an editor other than this one holds unsaved words in the scene.
    [[nodiscard]] bool unsavedInAnotherEditor(const protocol::Uuid &sceneId) const;
    void takeRenderedScenes();   // after every change of m_inputs
    struct Scene;
    struct SaveEnded;

    Scene &sceneSlot(const protocol::Uuid &sceneId);
    // The id a scene has now, after any renames since the given one was taken.
    [[nodiscard]] protocol::Uuid currentId(protocol::Uuid sceneId) const;
    // Reads a scene's stored text, kept unread since it arrived, into its document.
    void readStoredText(const protocol::Uuid &sceneId) const;
    [[nodiscard]] const Scene *findScene(const protocol::Uuid &sceneId) const;
    // The scene's title and chapter as the editor shows them, kept with its recovery copy.
    [[nodiscard]] RecoveryPlace placeOf(const protocol::Uuid &sceneId) const;
    void loadShownScenes();
    void watchContent(const protocol::Uuid &sceneId);
    void watchLastUpdated();
    void showStamp(const protocol::Uuid &sceneId, const std::optional<QString> &stamp);   // as "Last Saved"

    void onSceneDataLoaded(const protocol::Uuid &sceneId, const std::optional<QString> &content);
    void setupDocumentListeners(const protocol::Uuid &sceneId);
    void onLocalChange(const protocol::Uuid &sceneId);
    void recount(Scene &scene);
    void triggerAutosave(const protocol::Uuid &sceneId);
    QCoro::Task<bool> saveSceneOnce(protocol::Uuid sceneId);
    void bindSpellChecker(const protocol::Uuid &sceneId);
    void applyReadOnly(Scene &scene) const;
    void notifyChanged();
    void publishConflicts();
    void wakeSaveWaiters();
    void watchWorldNodes();
    void onVisibilityChanged(WorldNodeLinksVisibility visibility);
    void onTrackedChangeSettled(const protocol::Uuid &sceneId);
    QCoro::Task<> sendMentions(MentionReport report);

    DocumentEditorServices m_services;
    DocumentEditorInputs m_inputs;
    std::vector<protocol::Scene> m_renderedScenes;   // of m_inputs
    DocumentEditorViewHooks m_hooks;
    std::map<protocol::Uuid, std::unique_ptr<Scene>> m_scenes;
    std::map<protocol::Uuid, protocol::Uuid> m_renamed;   // temporary or gone id -> the id it goes on under
    std::optional<protocol::Uuid> m_focusedScene;
    RichSpellChecker *m_activeSpellChecker = nullptr;
    std::optional<protocol::Uuid> m_pendingHighlightScene;
    std::optional<qsizetype> m_pendingHighlightStart;
    std::optional<qsizetype> m_pendingHighlightLength;
    Subscription m_lastUpdatedWatch;
    std::vector<std::coroutine_handle<>> m_saveWaiters;   // saveAll() waiting for a save in flight
    bool m_notifyDue = false;
    std::set<protocol::Uuid> m_conflictsPublished;   // as sceneConflictsWaitingProvider has them from here
    std::set<protocol::Uuid> m_unsavedPublished;     // as unsavedScenesProvider has them from here
    std::set<protocol::Uuid> m_offersPublished;      // as recoveryOffersShownProvider has them from here
    // After the scenes: it lets their controllers go when it ends.
    ChangeTracking m_tracking;
    std::unique_ptr<SceneScanTimers> m_scanTimers;
    MentionReports m_mentionReports;
    bool m_annotatingWorldNodes = false;   // composing the editor's own marks
    bool m_ctrlPressed = false;
    bool m_linksVisible = true;            // as last told
    std::optional<protocol::Uuid> m_watchedProject;
    Subscription m_worldNodesWatch;
    Subscription m_visibilityWatch;
    Subscription m_underlinesWatch;
    std::unique_ptr<SceneRecovery> m_recovery;
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::app
