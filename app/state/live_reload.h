// app/state/live_reload.h: the live updates of the current project. The notifier keeps the
// project's update stream open, drops the echoes of this client's own saves, refreshes the
// state that holds a changed entity, waits for the fresh data, and then reloads the open tabs
// that show it, or reports a conflict for a tab with unsaved edits. After a dropped stream it
// reads the open tabs' data anew and does the same for those whose data changed meanwhile.
#pragma once

#include "app/local/stream_connection.h"
#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/client/one_shot.h"
#include "protocol/clock.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

// One reload or conflict, as the workspace shows it.
struct LiveReloadEvent
{
    QString tabId;
    QString label;       // the changed entity's kind, as the author reads it
    bool conflict = false;   // the tab holds unsaved edits and was left alone
    std::optional<protocol::Uuid> sceneId;   // a scene changed: the one, of those the tab shows
    QString sceneTitle;
    QString text;   // told as it is, and kept until dismissed, instead of the words of the kind
    bool inSnapshot = false;   // the words told of are in a snapshot of the scene: they go with it
};

// Published anew for every event, also one equal to the one before.
struct LiveReloadState
{
    std::optional<LiveReloadEvent> lastEvent;
};

class LiveReloadNotifier : public Notifier<LiveReloadState>
{
public:
    // Saved by this client when marked at most this long ago, inclusive.
    static constexpr qint64 kOwnSaveWindowMicroseconds = 5'000'000;

    LiveReloadState build() override;
    // Called first by every update action that the server will echo, with the echoed id.
    void markSelfSaved(const protocol::Uuid &id);
    // A save of `id` on its way, however long the server takes: its echo is this client's own
    // until the save ends and for the window after. Every start is ended, failed or not.
    void startOwnSave(const protocol::Uuid &id);
    void endOwnSave(const protocol::Uuid &id);
    [[nodiscard]] bool isSavedBySelf(const protocol::Uuid &id) const;
    // Grows with every save of `id` this client starts or ends: two equal marks mean no own
    // save of it came between them, however long ago the first was taken.
    [[nodiscard]] quint64 ownSaveMark(const protocol::Uuid &id) const { return m_ownSaveMarks.value(id); }

    // The Reload action of a conflict notice: the scene named reads anew in the tab, the other
    // scenes there keep their words; without a scene (or an editor of one scene at a time) the
    // whole tab does.
    void reloadTab(const QString &tabId, const std::optional<protocol::Uuid> &sceneId = std::nullopt);
    // The editor of a planning tab asked about a change made elsewhere holds no unsaved edits
    // any more: the tab reads the item anew (in place where its kind can), and the question
    // becomes the plain notice that it was reloaded. Any other tab is left as it is.
    void settledTab(const QString &tabId);
    // A notice of the tab's own (words kept elsewhere, a snapshot made), kept until dismissed;
    // of one of its scenes, when it names one.
    void tell(QString tabId, QString text, std::optional<protocol::Uuid> sceneId = std::nullopt, bool inSnapshot = false);
    // The current project's tree is known and no longer holds the scene.
    [[nodiscard]] bool sceneIsGone(const protocol::Uuid &sceneId) const;
    // Where the words written here into a scene the server would not take are kept: told of
    // the scene's open tabs as the workspace finds them, and kept for a workspace shown later.
    void tellOfScene(const protocol::Uuid &sceneId, QString text);
    [[nodiscard]] const std::vector<LiveReloadEvent> &toldOfScenes() const { return m_toldOfScenes; }
    // The author answered the question about a save made offline: each open tab of the scene
    // says which text it keeps and names the snapshot that holds the other.
    void tellOfflineConflictSettled(const protocol::Uuid &sceneId, bool keptMine);
    // The open tabs that show the scene: its own, and its chapter's.
    [[nodiscard]] QStringList openTabsForScene(const protocol::Uuid &sceneId) const;
    // After the editor saved a scene: the other open tabs that show it catch up.
    QCoro::Task<> reloadSiblingScene(protocol::Uuid sceneId, QString ownTabId);

    [[nodiscard]] const StreamConnection<QString, protocol::ProjectEntityUpdate> &connection() const { return *m_connection; }
    // Ends when every update handled so far has made its tab decisions (tests).
    [[nodiscard]] int updatesInFlight() const { return m_inFlight; }

private:
    void connectFor(const protocol::Uuid &projectId);
    // `afterDrop`: from the catch-up, whose own-save check is its own; a tab this device saved
    // meanwhile is then not read anew under the author.
    QCoro::Task<> onUpdate(protocol::ProjectEntityUpdate update, bool afterDrop);
    // Within the window of this device's own save of a planning item: whether the server holds
    // the item as those saves left it, so that the update is their echo and no other device's.
    QCoro::Task<bool> serverHoldsOwnSave(protocol::ProjectEntityUpdate update);
    // Done, from the event loop, once no save of `id` is on its way.
    QCoro::Task<> ownSavesEnded(protocol::Uuid id);
    // An own save of `id` ended or began since `mark` was taken, or is still on its way.
    [[nodiscard]] bool savedHereSince(const protocol::Uuid &id, quint64 mark) const;
    // `afterDrop`: the stream was live before, and a clean tab may show less than the device knew.
    QCoro::Task<> catchUpOpenTabs(bool afterDrop);
    void onConnectivity(bool online);
    // A scene changed elsewhere, for one open tab that shows it: read anew where no unsaved
    // edit of the scene is in the way (only the scene when others in the tab have edits),
    // else a conflict; `before` is the scene's text as this device had it.
    void settleSceneTab(const QString &tabId, const protocol::Uuid &sceneId, const std::optional<QString> &before);
    // `asked`: the author's Reload; `quiet`: no notice unless the author's words went to a snapshot.
    QCoro::Task<> reloadSceneIn(QString tabId, protocol::Uuid sceneId, bool asked, std::optional<QString> before,
                                bool quiet = false);
    void publishSceneConflict(const QString &tabId, const protocol::Uuid &sceneId);
    // After a scene was read anew: the text it replaced may be a snapshot now, which is named.
    QCoro::Task<> tellOfSnapshot(QString tabId, protocol::Uuid sceneId, QString before);
    [[nodiscard]] QString sceneTitle(const protocol::Uuid &sceneId) const;
    [[nodiscard]] QStringList openTabsFor(const protocol::ProjectEntityUpdate &update) const;
    void publish(QString tabId, QString label, bool conflict);
    [[nodiscard]] qint64 nowMicroseconds() const;
    // The scene's text as this device last saved or read it.
    [[nodiscard]] std::optional<QString> cachedText(const protocol::Uuid &sceneId) const;

    ProviderContainer *m_container = nullptr;
    protocol::Clock *m_clock = nullptr;
    QHash<protocol::Uuid, qint64> m_ownSaves;   // id -> when marked; purged only by the next mark
    QHash<protocol::Uuid, int> m_ownSavesOut;    // id -> saves started and not ended yet
    QHash<protocol::Uuid, quint64> m_ownSaveMarks;   // id -> own saves marked so far
    QHash<QString, QString> m_askedTabs;        // planning tab -> its kind's label, while asked about a change
    QHash<protocol::Uuid, std::vector<protocol::OneShot<>>> m_ownSaveEnds;   // id -> waiting for its saves to end
    std::unique_ptr<StreamConnection<QString, protocol::ProjectEntityUpdate>> m_connection;
    std::optional<protocol::Uuid> m_key;        // the project the stream is open for
    Subscription m_projectWatch;
    Subscription m_connectivityWatch;
    bool m_online = true;
    bool m_wasLive = false;                     // the project's stream was taken before
    common::LifetimeGuard m_alive;              // ends with the notifier's cleanup
    int m_inFlight = 0;
    std::vector<LiveReloadEvent> m_toldOfScenes;
};

extern const NotifierProvider<LiveReloadNotifier> liveReloadProvider;

// Invalidates the state containers that hold the entity of one update.
void invalidateProvidersForProjectUpdate(ProviderContainer &container, const protocol::ProjectEntityUpdate &update);
// The kind of an update as the author reads it; "Item" for a kind nobody knows.
[[nodiscard]] QString liveReloadLabelFor(const QString &entityType);
// The chapter that holds the scene, walking the tree in stored order.
[[nodiscard]] std::optional<protocol::Uuid> chapterIdForScene(const protocol::Project &project, const protocol::Uuid &sceneId);

} // namespace brevadine::app
