// app/local/recovery_copies.h: the copy of a scene's unsaved text that the manuscript editor keeps
// in the cache while the author types, so that a crash loses at most the last moment's words; the
// comic and picture-book studios keep their unsaved layout in the same kind of copy. The
// copy is written on the cache's writer thread (aside, then renamed into place, and synced to the
// disk after the rename: a kill loses nothing once it is in place), read back at the
// next start to be offered to the author, and removed once the text is saved or queued, or the
// author declines it.
#pragma once

#include "app/local/cache_store.h"
#include "protocol/values/uuid.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace brevadine::app {

// Where the scene stood when the copy was written: what names the scene, and where its words go
// back, should another device delete it meanwhile.
struct RecoveryPlace
{
    std::optional<QString> title;
    std::optional<protocol::Uuid> chapterId;
    std::optional<protocol::Uuid> draftId;
};

struct RecoveryCopy
{
    QString content;        // the scene's Delta JSON text
    qint64 writtenBy = 0;   // the process that wrote it: an editor never offers its own run's copy
    bool refused = false;   // words the server would not take, not words a run left unsaved
    RecoveryPlace place;
};

// Queues the write and returns at once; `content` runs on the writer thread, so it takes what it
// encodes by value; what `place` leaves out stays as the copy before knew it. Throws
// FileWriteError when the last background write of the copy failed.
void writeRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId, std::function<QString()> content,
                       RecoveryPlace place = {});
// Words the server will not take, kept for the author: written by no editor's run, so the next
// editor to load the scene offers them, in this run too.
void offerRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId, QString content,
                       RecoveryPlace place = {});
// None when there is no copy or it cannot be read: a copy is a second chance, never a new fault.
[[nodiscard]] std::optional<RecoveryCopy> readRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId);
void removeRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId);
// The scenes that have a copy on this device, as the cache folder holds them now.
[[nodiscard]] std::vector<protocol::Uuid> scenesWithRecoveryCopies(const CacheStore &store);

// A studio's whole layout, its `content` the studio's own JSON text. Each kind has its own key,
// so a layout's copy is never taken for a scene's.
enum class KeptLayout { comicBook, pictureBook };

// `left`: the studio went with the words unsaved, so no studio of this run is typing there and
// the next one to open the book offers them, in this run too.
void writeLayoutRecoveryCopy(const CacheStore &store, KeptLayout kind, const protocol::Uuid &documentId,
                             std::function<QString()> content, bool left = false);
[[nodiscard]] std::optional<RecoveryCopy> readLayoutRecoveryCopy(const CacheStore &store, KeptLayout kind,
                                                                 const protocol::Uuid &documentId);
void removeLayoutRecoveryCopy(const CacheStore &store, KeptLayout kind, const protocol::Uuid &documentId);

} // namespace brevadine::app
