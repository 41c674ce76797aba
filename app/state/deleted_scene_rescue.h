// app/state/deleted_scene_rescue.h: words typed into a scene that another device deleted before
// they were saved. They are saved as a new scene, in the same chapter when it is still there,
// else in another chapter of the project, so that the author finds them in the tree; the notice
// says what happened and where the words are.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace brevadine::app {

// The deleted scene and the words it held beyond its last save.
struct DeletedSceneWords
{
    protocol::Uuid sceneId;
    QString title;
    protocol::Uuid chapterId;
    std::optional<protocol::Uuid> draftId;   // where another chapter is looked for first
    QString content;                         // Delta JSON text
    qint64 words = 0;
    qint64 characters = 0;
};

// Where the words went.
struct RescuedSceneWords
{
    protocol::Uuid sceneId;
    QString sceneTitle;
    QString chapterTitle;
    bool sameChapter = true;
};

// Online or offline (the project actions queue what the server cannot take now). Throws when
// neither a scene nor its text could be stored; the scene's recovery copy then stays.
QCoro::Task<RescuedSceneWords> rescueDeletedSceneWords(ProviderContainer &container, DeletedSceneWords words);

// "Thaw" becomes "Thaw (recovered)".
[[nodiscard]] QString rescuedSceneTitle(const QString &deletedTitle);
// What the author is told of the delete and the new scene.
[[nodiscard]] QString deletedSceneRescueNotice(const QString &deletedTitle, const RescuedSceneWords &rescued);
// The same when the words could not be kept anywhere but in the recovery copy.
[[nodiscard]] QString deletedSceneRescueFailedNotice(const QString &deletedTitle, const QString &reason);

} // namespace brevadine::app
