// app/state/scene_revisions.h: a scene's snapshots. They live on the server only: no cached copy,
// no queued offline write; without a connection the calls fail and the caller shows the failure.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

using SceneRevisionList = protocol::RecordList<protocol::SceneRevision>;

// The server's list for the scene, in its order (newest first); none: the empty list.
extern const Family<FutureProvider<SceneRevisionList>, std::optional<protocol::Uuid>> sceneRevisionsProvider;

class SceneRevisionActions
{
public:
    // Saves a manual snapshot taken now, tells the activity log and reloads the scene's list; a
    // failed call does neither and reaches the caller.
    static QCoro::Task<protocol::SceneRevision> createRevision(ProviderContainer &container, std::optional<QString> content,
                                                               protocol::Uuid sceneId, QString title, qint64 wordCount);
    // The snapshot of this device's own words that another text replaced: the server keeps it
    // under the name every other device gives it, otherDeviceSnapshotTitle(), and this device
    // lists it as `ownTitle`.
    static QCoro::Task<protocol::SceneRevision> createSnapshotOfOwnWords(ProviderContainer &container,
                                                                         std::optional<QString> content, protocol::Uuid sceneId,
                                                                         QString ownTitle, qint64 wordCount);
    static QCoro::Task<> deleteRevision(ProviderContainer &container, protocol::Uuid revisionId, protocol::Uuid sceneId,
                                        QString title);
};

// The snapshot a device makes at a conflict of the text it did not keep, named as that device
// sees it; and the name the device whose text it is gives it instead, once it knows.
[[nodiscard]] QString otherDeviceSnapshotTitle();
[[nodiscard]] QString ownWordsSnapshotTitle();
// This device's text is in the snapshot another device made at a conflict: from now on this
// device lists it under `ownTitle`. Kept in the device's cache.
void markSnapshotOfOwnWords(ProviderContainer &container, const protocol::SceneRevision &revision,
                            const QString &ownTitle = ownWordsSnapshotTitle());

// The words of a scene's plain text: the non-empty pieces between runs of white space.
[[nodiscard]] qint64 snapshotWordCount(const std::optional<QString> &plainText);

} // namespace brevadine::app
