// app/state/deleted_scene_copies.h: the recovery copies on this device of scenes the server no
// longer has (another device deleted them while words typed here were not saved, or this one did
// offline in a run killed with them, or the words could be kept nowhere else). Each time the
// project's tree is read (when the project opens, and when an update from elsewhere or the
// catch-up reads it anew) the copies of scenes not in it are asked of the server; those it no
// longer has are offered to the author, who puts the words back in a new scene, through the same
// rescue as a scene deleted while open, or lets them go. A copy an open editor offers is offered
// there only, and here once that editor has gone unanswered.
#pragma once

#include "app/local/recovery_copies.h"
#include "app/providers/providers.h"
#include "app/state/deleted_scene_rescue.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

struct DeletedSceneCopy
{
    protocol::Uuid sceneId;
    RecoveryPlace place;
    QString content;   // the scene's Delta JSON text
    SceneDeletedBy deletedBy = SceneDeletedBy::anotherDevice;
};

// Published anew whenever a copy is found, restored or let go.
struct DeletedSceneCopies
{
    std::vector<DeletedSceneCopy> copies;
};

class DeletedSceneCopiesNotifier : public Notifier<DeletedSceneCopies>
{
public:
    DeletedSceneCopies build() override;
    // The words go into a new scene; the copy goes once they are on the server. Throws the
    // server's failure, the copy kept.
    // The counts are the copy's text's, as a scene is saved with them.
    QCoro::Task<RescuedWords> restore(protocol::Uuid sceneId, qint64 wordCount, qint64 characterCount);
    // The author let the words go.
    void discard(const protocol::Uuid &sceneId);
    // Ends when the copies of the last tree read have been looked at (tests).
    [[nodiscard]] bool looking() const { return m_looking; }

private:
    QCoro::Task<> look();
    [[nodiscard]] bool offered(const protocol::Uuid &sceneId) const;
    void drop(const protocol::Uuid &sceneId);

    ProviderContainer *m_container = nullptr;
    Subscription m_treeWatch;
    Subscription m_editorOffersWatch;
    bool m_looking = false;
    bool m_lookAgain = false;   // the tree was read anew while the copies were being looked at
    common::LifetimeGuard m_alive;
};

extern const NotifierProvider<DeletedSceneCopiesNotifier> deletedSceneCopiesProvider;

// "“Thaw” was deleted on another device; the words typed into it here were kept.", or "You
// deleted “Thaw” on this device while offline; ..." when this device's queue deleted it.
[[nodiscard]] QString deletedSceneCopyNotice(const DeletedSceneCopy &copy);

} // namespace brevadine::app
