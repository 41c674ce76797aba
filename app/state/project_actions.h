// app/state/project_actions.h: every write to a project and its manuscript. Each method decides
// once whether the device is online: online it calls the server, fires its event and
// invalidates what changed; offline the manuscript writes patch the cached tree and queue an
// entry for the write queue, and items made offline carry a temporary id until it replays.
// The project, book and author settings work online only, and so does a draft copied from
// another (the copy is the server's). Errors reach the caller.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace brevadine::protocol { class Client; }

namespace brevadine::app {

class ProviderContainer;

// A write that has no offline form, asked for while offline; its text is the author's.
class NeedsConnectionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file the author picked: where it is on disk and the name to send.
struct PickedFile
{
    QString path;
    QString name;
};

class ProjectActions
{
public:
    // The scene's text: the server's save time online, the device's time offline. Online the save
    // names the stamp the text was based on; a scene changed since fails with SceneConflictError
    // and nothing is written.
    static QCoro::Task<std::optional<protocol::Timestamp>> saveSceneContent(
        ProviderContainer &container, protocol::Uuid sceneId, QString content, qint64 wordCount, qint64 wordCountDiff,
        qint64 characterCount);
    // The same text straight into the offline queue, without trying the server: what an editor
    // about to go could not save in time. Yields the device's time.
    static QCoro::Task<std::optional<protocol::Timestamp>> queueSceneContent(
        ProviderContainer &container, protocol::Uuid sceneId, QString content, qint64 wordCount, qint64 wordCountDiff,
        qint64 characterCount);

    // Structure, online and offline.
    static QCoro::Task<protocol::Book> createBook(ProviderContainer &container, protocol::NewBookRequest request,
                                                  protocol::Uuid projectId);
    static QCoro::Task<protocol::Draft> createDraft(ProviderContainer &container, protocol::NewDraftRequest request);
    static QCoro::Task<> createPart(ProviderContainer &container, protocol::Uuid draftId, QString title);
    static QCoro::Task<> createChapter(ProviderContainer &container, protocol::NewChapterRequest request);
    static QCoro::Task<> createChapterInPart(ProviderContainer &container, protocol::Uuid draftId, protocol::Uuid partId);
    static QCoro::Task<std::optional<protocol::Scene>> createScene(ProviderContainer &container, protocol::NewSceneRequest request);

    static QCoro::Task<> renameBook(ProviderContainer &container, protocol::Uuid bookId, QString title);
    static QCoro::Task<> renameDraft(ProviderContainer &container, protocol::Uuid draftId, QString name);
    static QCoro::Task<> renameChapter(ProviderContainer &container, protocol::Uuid chapterId, QString title);
    static QCoro::Task<> renameScene(ProviderContainer &container, protocol::Uuid sceneId, QString name);
    static QCoro::Task<> renamePart(ProviderContainer &container, protocol::Uuid partId, QString title,
                                    std::optional<QString> subtitle);

    static QCoro::Task<> deleteBook(ProviderContainer &container, protocol::Uuid bookId, QString title, QString projectName,
                                    std::optional<protocol::Uuid> projectId);
    static QCoro::Task<> deleteDraft(ProviderContainer &container, protocol::Uuid draftId, QString name);
    static QCoro::Task<> deleteChapter(ProviderContainer &container, protocol::Uuid chapterId, QString title);
    static QCoro::Task<> deleteScene(ProviderContainer &container, protocol::Uuid sceneId, QString title);
    static QCoro::Task<> deletePart(ProviderContainer &container, protocol::Uuid partId);

    static QCoro::Task<> reorderParts(ProviderContainer &container, std::vector<protocol::Uuid> orderedIds);
    static QCoro::Task<> moveChapterToPart(ProviderContainer &container, protocol::Uuid chapterId,
                                           std::optional<protocol::Uuid> partId);

    // Projects and books, online only.
    static QCoro::Task<protocol::Project> createProject(ProviderContainer &container, protocol::NewProjectRequest request);
    static QCoro::Task<protocol::Project> updateProject(ProviderContainer &container, protocol::UpdateProjectRequest request);
    static QCoro::Task<> deleteProject(ProviderContainer &container, protocol::Project project);
    static QCoro::Task<> togglePinProject(ProviderContainer &container, protocol::Uuid projectId);
    static QCoro::Task<> updateBook(ProviderContainer &container, protocol::Book book, std::optional<protocol::Project> project);
    static QCoro::Task<QString> uploadBookCover(ProviderContainer &container, PickedFile file, protocol::Book book);
    static QCoro::Task<> assignBookFormat(ProviderContainer &container, protocol::Uuid bookId, std::optional<protocol::Uuid> formatId);
    static QCoro::Task<> setDraftActive(ProviderContainer &container, protocol::Uuid draftId);
    // A scene card's synopsis or status, straight to the server and refused offline; a field
    // given as none stays as stored. The caller refreshes what shows the card.
    static QCoro::Task<> updateSceneSynopsis(ProviderContainer &container, protocol::Uuid sceneId,
                                             std::optional<QString> summary, std::optional<QString> status);
};

} // namespace brevadine::app
