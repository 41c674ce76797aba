// app/components/manuscript/change_tracking.cpp
#include "app/components/manuscript/change_tracking.h"

namespace brevadine::app {

using richtext::ChangeSource;
using richtext::Delta;
using richtext::RichController;

namespace {

// Clears a flag however the scope is left: a failed compose must not stop tracking for good.
class FlagScope
{
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    // Writes false and not the earlier value, so two scopes on one flag must not nest; the
    // tracker's check of m_applying keeps its own scope out of settle()'s.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

ChangeTracking::ChangeTracking(bool trackChanges, Hooks hooks) : m_trackChanges(trackChanges), m_hooks(std::move(hooks)) {}

ChangeTracking::~ChangeTracking()
{
    // Each call erases the entry whose key it was given by reference, so removeScene() must not
    // use the id after its erase. The controllers must still be alive here.
    while (!m_scenes.empty())
        removeScene(m_scenes.begin()->first);
}

void ChangeTracking::setupScene(const QUuid &sceneId, RichController &controller)
{
    // Detaches the tracker and listener from the former controller before its entry is
    // overwritten. An untracked scene is recorded too, so that its existing marks can still be
    // listed and settled.
    removeScene(sceneId);
    Scene scene{.controller = &controller};
    if (m_trackChanges) {
        controller.setChangeTracker([this](const richtext::OperationChunks &before, const Delta &change) -> std::optional<Delta> {
            // Edits that settle() composes pass unmarked; otherwise settling a change could mark
            // it again.
            if (m_applying)
                return std::nullopt;
            FlagScope applying(m_applying);
            m_editPending = true;   // also an edit that adds no mark: the list is read again
            return trackingDelta(before, change, authorName());
        });
        // The controller tells its listeners once the edit and its marks are both in.
        scene.listener = controller.addListener([this] {
            if (m_editPending) {
                // Cleared before the hook runs, so a notification raised from within it does not
                // count the same edit twice.
                m_editPending = false;
                raiseRevision();
            }
        });
    }
    m_scenes[sceneId] = scene;
}

void ChangeTracking::removeScene(const QUuid &sceneId)
{
    const auto it = m_scenes.find(sceneId);
    if (it == m_scenes.end())
        return;
    // A listener of 0 means the scene was set up without tracking, and its controller was given
    // nothing to take back.
    if (it->second.listener != 0) {
        it->second.controller->setChangeTracker({});
        it->second.controller->removeListener(it->second.listener);
    }
    m_scenes.erase(it);
}

QString ChangeTracking::authorName() const
{
    const QString name = m_hooks.penName ? m_hooks.penName() : QString();
    return name.isEmpty() ? QStringLiteral("Author") : name;
}

RichController *ChangeTracking::controllerOf(const QUuid &sceneId) const
{
    if (m_hooks.reading)
        m_hooks.reading(sceneId);   // may set the scene up
    // Looked up only after the hook, which may have added or replaced the entry.
    const auto it = m_scenes.find(sceneId);
    return it == m_scenes.end() ? nullptr : it->second.controller;
}

QList<TrackedChange> ChangeTracking::getTrackedChanges(const QUuid &sceneId) const
{
    const RichController *controller = controllerOf(sceneId);
    return controller == nullptr ? QList<TrackedChange>() : trackedChanges(controller->document());
}

void ChangeTracking::acceptChange(const QUuid &sceneId, const TrackedChange &change)
{
    if (controllerOf(sceneId) != nullptr)
        settle(sceneId, acceptDelta, change);
}

void ChangeTracking::rejectChange(const QUuid &sceneId, const TrackedChange &change)
{
    if (controllerOf(sceneId) != nullptr)
        settle(sceneId, rejectDelta, change);
}

void ChangeTracking::acceptAllChanges(const QUuid &sceneId)
{
    settle(sceneId, acceptDelta, std::nullopt);
}

void ChangeTracking::rejectAllChanges(const QUuid &sceneId)
{
    settle(sceneId, rejectDelta, std::nullopt);
}

void ChangeTracking::settle(const QUuid &sceneId, const std::function<Delta(const TrackedChange &)> &settling,
                            const std::optional<TrackedChange> &only)
{
    {
        // The flag covers the edits alone: the inner scope ends before the hooks below, which
        // therefore find it down.
        FlagScope applying(m_applying);
        const QList<TrackedChange> changes = only ? QList<TrackedChange>{*only} : getTrackedChanges(sceneId);
        // Last first, so that the earlier changes' offsets still hold; one silent edit each, all
        // of them one step that the author may undo.
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            // Fetched anew for each change, since the reading hook runs each time and may set the
            // scene up again with another controller.
            RichController *controller = controllerOf(sceneId);
            if (controller == nullptr)
                break;
            // The reverse walk starts at the last change, which opens the undo step: three changes
            // give Step, FollowUp, FollowUp.
            const auto entry = it == changes.crbegin() ? richtext::HistoryEntry::Step : richtext::HistoryEntry::FollowUp;
            controller->compose(settling(*it), ChangeSource::Silent, entry);
        }
    }
    // Reached also when there was nothing to settle, so accepting all in a scene without changes
    // still calls the hook and raises the revision.
    if (m_hooks.settled)
        m_hooks.settled(sceneId);
    raiseRevision();
}

void ChangeTracking::raiseRevision()
{
    // Raised before the hook, so that trackedChangesRevision() already gives the new number inside
    // it.
    ++m_revision;
    if (m_hooks.revisionRaised)
        m_hooks.revisionRaised(m_revision);
}

} // namespace brevadine::app
