// app/components/manuscript/change_tracking.h: track changes for the scenes of one document editor.
// With tracking on, each scene's controller marks every local edit within the editing call that
// makes it (track_changes.h), so the next edit already sees the marks; the change list's accept and
// reject settle marks with silent edits. The editor hands over each scene's controller and hears
// back which scene to mark changed and save, and when the change list is due for a new reading.
#pragma once

#include "app/components/manuscript/track_changes.h"
#include "richtext/controller/rich_controller.h"

#include <QUuid>

#include <functional>
#include <map>

namespace brevadine::app {

class ChangeTracking
{
public:
    struct Hooks
    {
        std::function<QString()> penName;                   // the signed-in author's; empty for none
        std::function<void(const QUuid &sceneId)> settled;  // after accept or reject: mark changed, save
        std::function<void(int revision)> revisionRaised;   // the change list is due for a new reading
        // Before a scene's changes are read or settled: its text, kept unread so far, is read then.
        std::function<void(const QUuid &sceneId)> reading;
    };

    ChangeTracking(bool trackChanges, Hooks hooks);
    ChangeTracking(const ChangeTracking &) = delete;
    ChangeTracking &operator=(const ChangeTracking &) = delete;
    ~ChangeTracking();   // lets every scene's controller go

    // A scene's controller, each time it is made again; it must stay until removeScene or the end
    // of this object. Whether the scene is tracked is decided here.
    void setupScene(const QUuid &sceneId, richtext::RichController &controller);
    void removeScene(const QUuid &sceneId);
    void sceneLoaded() { raiseRevision(); }

    [[nodiscard]] bool trackChanges() const { return m_trackChanges; }
    // For the scenes set up from now on; those set up already keep what they were given.
    void setTrackChanges(bool trackChanges) { m_trackChanges = trackChanges; }
    // While set, the editor's own scans leave the scenes alone.
    [[nodiscard]] bool applyingTrackedChanges() const { return m_applying; }
    [[nodiscard]] int trackedChangesRevision() const { return m_revision; }
    // The name new marks carry: the pen name, or "Author" without one.
    [[nodiscard]] QString authorName() const;

    [[nodiscard]] QList<TrackedChange> getTrackedChanges(const QUuid &sceneId) const;
    // The change comes from a current listing; its offset and length are used as they are.
    void acceptChange(const QUuid &sceneId, const TrackedChange &change);
    void rejectChange(const QUuid &sceneId, const TrackedChange &change);
    void acceptAllChanges(const QUuid &sceneId);
    void rejectAllChanges(const QUuid &sceneId);

private:
    struct Scene
    {
        richtext::RichController *controller = nullptr;
        richtext::RichController::ListenerId listener = 0;
    };
    [[nodiscard]] richtext::RichController *controllerOf(const QUuid &sceneId) const;
    void settle(const QUuid &sceneId, const std::function<richtext::Delta(const TrackedChange &)> &settling,
                const std::optional<TrackedChange> &only);
    void raiseRevision();

    bool m_trackChanges;
    Hooks m_hooks;
    std::map<QUuid, Scene> m_scenes;
    bool m_applying = false;
    bool m_editPending = false;   // a tracked edit whose call has not yet told its listeners
    int m_revision = 0;
};

} // namespace brevadine::app
