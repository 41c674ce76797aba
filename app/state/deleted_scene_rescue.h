// app/state/deleted_scene_rescue.h: words written into a scene that the server no longer has
// (another device deleted it meanwhile, or this one offline, the words typed after the delete
// queued behind it) go into a new scene named after it, so that the author
// finds them in the tree: in the scene's chapter while the server has it, else in a chapter
// "Recovered scenes" of the scene's draft, else of the current project's first book's draft.
// The offline queue's replay calls it, and so may any view left holding such words.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace brevadine::app {

// Who deleted a scene, as the author is told: their own delete was deliberate, and calling it
// another device's would send them looking for a device that did nothing.
enum class SceneDeletedBy {
    anotherDevice,
    thisDevice,          // in this run, online
    thisDeviceOffline,   // queued here offline, sent as the connection came back
};

// The scene that is gone, and where it stood as far as this device knows.
struct DeletedScene
{
    protocol::Uuid id;
    std::optional<QString> title;
    std::optional<protocol::Uuid> chapterId;
    std::optional<protocol::Uuid> draftId;
    std::optional<protocol::Uuid> bookId;   // whose delete took the scene with it is told too
    SceneDeletedBy deletedBy = SceneDeletedBy::anotherDevice;
};

struct SceneWords
{
    QString content;   // the scene's Delta JSON text
    qint64 wordCount = 0;
    qint64 wordCountDiff = 0;   // the words written since the last save, for today's goal
    qint64 characterCount = 0;
};

struct RescuedWords
{
    protocol::Scene scene;   // the new scene, holding the words
    QString chapterTitle;
    QString notice;          // what the author is told: the scene gone and where its words are
};

// Where the scene stands in the tree this device cached last; the id alone when it is not there.
[[nodiscard]] DeletedScene cachedPlaceOf(ProviderContainer &container, const protocol::Uuid &sceneId);

// "Thaw (recovered)", also for "Thaw (recovered)"; "Recovered scene" for a scene whose title is not known.
[[nodiscard]] QString rescuedSceneTitle(const std::optional<QString> &title);

// Creates the new scene and saves the words into it. `learn` hears the new scene's id as soon as
// it exists. Throws the server's failure when no place could be found or the words not saved.
QCoro::Task<RescuedWords> rescueDeletedSceneWords(ProviderContainer &container, DeletedScene scene, SceneWords words,
                                                  std::function<void(const protocol::Uuid &)> learn = {});

// A scene open here with nothing to keep: "“Thaw” was deleted on another device."
[[nodiscard]] QString sceneDeletedElsewhereNotice(const std::optional<QString> &title);
// The same of a chapter open here: "“Snow” was deleted on another device."
[[nodiscard]] QString chapterDeletedElsewhereNotice(const std::optional<QString> &title);

// What the author is told when the words could be kept nowhere but in this device's recovery copy.
[[nodiscard]] QString deletedSceneRescueFailedNotice(const std::optional<QString> &title, const QString &reason,
                                                     SceneDeletedBy deletedBy = SceneDeletedBy::anotherDevice);

// The same two for a scene the author may no longer write in (its project no longer shared).
[[nodiscard]] QString forbiddenSceneRescuedNotice(const std::optional<QString> &title, const RescuedWords &rescued);
[[nodiscard]] QString forbiddenSceneRescueFailedNotice(const std::optional<QString> &title, const QString &reason);

// A save the server refused as it stands (too large, not a text it reads): the words wait in the
// recovery copy, which the scene offers when it opens.
[[nodiscard]] QString refusedSceneWordsNotice(const std::optional<QString> &title, const QString &reason);

} // namespace brevadine::app
