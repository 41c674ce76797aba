// app/state/deleted_scene_rescue.cpp
#include "app/state/deleted_scene_rescue.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"

#include <QCoreApplication>

#include <stdexcept>

namespace brevadine::app {

using protocol::Chapter;
using protocol::Project;
using protocol::Uuid;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DeletedSceneRescue", text);
}

// The chapter the words go to: the deleted scene's own when it is still there, else the first
// chapter of the same draft, else the first of the project; none when the project has none.
std::optional<Chapter> chapterFor(const Project &project, const DeletedSceneWords &words)
{
    std::optional<Chapter> sameDraft;
    std::optional<Chapter> any;
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>()))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>()))
            for (const Chapter &chapter : draft.chapters.value_or(protocol::RecordList<Chapter>())) {
                if (chapter.id == words.chapterId)
                    return chapter;
                if (!sameDraft && words.draftId && chapter.draftId == *words.draftId)
                    sameDraft = chapter;
                if (!any)
                    any = chapter;
            }
    return sameDraft ? sameDraft : any;
}

std::optional<Project> currentTree(ProviderContainer &container)
{
    const AsyncValue<std::optional<Project>> tree = container.read(initialLoadProvider);
    return tree.valueOrNull() ? *tree.valueOrNull() : std::nullopt;
}

} // namespace

QString rescuedSceneTitle(const QString &deletedTitle)
{
    return deletedTitle + tr(" (recovered)");
}

QCoro::Task<RescuedSceneWords> rescueDeletedSceneWords(ProviderContainer &container, DeletedSceneWords words)
{
    const std::optional<Project> project = currentTree(container);
    const std::optional<Chapter> chapter = project ? chapterFor(*project, words) : std::nullopt;
    if (!chapter)
        throw std::runtime_error(tr("the project has no chapter left to hold them").toStdString());
    const QString title = rescuedSceneTitle(words.title);
    const protocol::NewSceneRequest request{.chapterId = chapter->id, .name = title};
    const std::optional<protocol::Scene> made = co_await ProjectActions::createScene(container, request);
    if (!made)
        throw std::runtime_error(tr("the new scene could not be made").toStdString());
    const Uuid madeId = made->id;
    co_await ProjectActions::saveSceneContent(container, madeId, words.content, words.words, words.words, words.characters);
    // The copy under the deleted id was the words' last place; nothing would ever offer it.
    try {
        container.read(cacheStoreProvider)->remove(CK::sceneRecovery(words.sceneId));
    } catch (const std::exception &) {
        // No cache: there was no copy either.
    }
    co_return RescuedSceneWords{.sceneId = madeId, .sceneTitle = title, .chapterTitle = chapter->title,
                                .sameChapter = chapter->id == words.chapterId};
}

QString deletedSceneRescueNotice(const QString &deletedTitle, const RescuedSceneWords &rescued)
{
    if (rescued.sameChapter)
        return tr("“%1” was deleted on another device. The words you had not saved yet are in the new scene “%2” "
                  "in chapter “%3”.")
            .arg(deletedTitle, rescued.sceneTitle, rescued.chapterTitle);
    return tr("“%1” and its chapter were deleted on another device. The words you had not saved yet are in the "
              "new scene “%2” in chapter “%3”.")
        .arg(deletedTitle, rescued.sceneTitle, rescued.chapterTitle);
}

QString deletedSceneRescueFailedNotice(const QString &deletedTitle, const QString &reason)
{
    return tr("“%1” was deleted on another device, and the words you had not saved yet could not be kept as a new "
              "scene: %2. They stay in this device's recovery copy.")
        .arg(deletedTitle, reason);
}

} // namespace brevadine::app
