// app/components/manuscript/scene_recovery.h: the recovery copies of one editor's dirty scenes.
// The autosave waits for the author's pause (seconds); the copy follows the keys much closer, at
// most kCopyDelay after an edit, so that a crash or a kill loses at most that moment's words. The
// encoding and the file work run on the cache's writer thread; the editor only hands over the
// scene's operation list, an immutable tree that is shared, not copied, however long the scene.
#pragma once

#include "app/local/recovery_copies.h"
#include "protocol/clock.h"
#include "protocol/values/uuid.h"
#include "richtext/document/operation_chunks.h"

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace brevadine::app {

class CacheStore;

class SceneRecovery
{
public:
    static constexpr std::chrono::milliseconds kCopyDelay{500};
    // The text is taken this much before kCopyDelay ends, for its encoding and its file: a scene
    // of 5,000,000 characters takes about 40 ms (bench/recovery_copy_bench). The file is synced
    // after its rename, so a slow disk's sync is not in it.
    static constexpr std::chrono::milliseconds kWriteAllowance{100};
    // The scene's text now and where it stands; none when the scene has nothing unsaved any more.
    struct SceneText
    {
        richtext::OperationChunks operations;
        RecoveryPlace place;
    };
    using Snapshot = std::function<std::optional<SceneText>(const protocol::Uuid &sceneId)>;

    // Without a store (an editor built without the cache) nothing is kept.
    SceneRecovery(std::shared_ptr<CacheStore> store, protocol::Clock &clock, Snapshot snapshot);
    ~SceneRecovery();

    // An edit of the author: the copy is written within kCopyDelay, and at that rate while the
    // author goes on typing.
    void noteEdit(const protocol::Uuid &sceneId);
    // Writes the copy at once (the words could not be saved nor queued).
    void writeNow(const protocol::Uuid &sceneId);
    // The text is saved or queued, or the author declined the copy: it goes.
    void discard(const protocol::Uuid &sceneId);
    // A copy left by an earlier run, or of words the server refused, whose text differs from what
    // the scene loaded with (as Delta JSON text, asked for only when there is a copy); a copy equal
    // to it was saved after all and goes.
    // Until the author answers it, an offered copy stays where it is: the copies of what is typed
    // meanwhile would write over it, and the save of those words would remove it.
    [[nodiscard]] std::optional<RecoveryCopy> offerFor(const protocol::Uuid &sceneId, const std::function<QString()> &loaded);
    // The author took the offered copy or declined it: the scene's copies follow its keys again.
    void answered(const protocol::Uuid &sceneId);

private:
    void write(const protocol::Uuid &sceneId);

    std::shared_ptr<CacheStore> m_store;
    protocol::Clock &m_clock;
    Snapshot m_snapshot;
    std::map<protocol::Uuid, std::unique_ptr<protocol::ClockTimer>> m_pending;
    std::set<protocol::Uuid> m_offered;   // scenes whose copy is an earlier run's, not answered yet
};

} // namespace brevadine::app
