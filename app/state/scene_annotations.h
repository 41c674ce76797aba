// app/state/scene_annotations.h: the comments on a scene (threads with replies, optionally
// anchored to a stretch of its text) and the project's scene tags, and the actions that change
// them. Online only: a write made without a connection is refused before any call.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

// In the server's order, replies included.
extern const Family<FutureProvider<protocol::RecordList<protocol::SceneComment>>, protocol::Uuid> sceneCommentsProvider;
// The tags linked to the scene; a panel without a scene reads an empty list without a call.
extern const Family<FutureProvider<protocol::RecordList<protocol::SceneTag>>, std::optional<protocol::Uuid>> sceneTagsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::SceneTag>>, protocol::Uuid> projectTagsProvider;

// Where a new comment hangs in the scene's plain text: none of the three without a selection.
struct CommentAnchor
{
    std::optional<qint64> index;
    std::optional<qint64> length;
    std::optional<QString> quote;
};

// The writer of a comment or reply is the signed-in author of the app context.
class CommentActions
{
public:
    static QCoro::Task<protocol::SceneComment> createComment(ProviderContainer &container, protocol::Uuid sceneId,
                                                             CommentAnchor anchor, QString body);
    static QCoro::Task<protocol::SceneComment> reply(ProviderContainer &container, protocol::Uuid parentId, QString body,
                                                     protocol::Uuid sceneId);
    // False when the server deleted nothing: then nothing is refreshed or fired.
    static QCoro::Task<bool> remove(ProviderContainer &container, protocol::SceneComment comment);   // `delete` is a keyword
    static QCoro::Task<protocol::SceneComment> resolve(ProviderContainer &container, protocol::SceneComment comment);
    static QCoro::Task<protocol::SceneComment> unresolve(ProviderContainer &container, protocol::SceneComment comment);
};

// Each refreshes the scene's tags and the project tree (whose project lists its tags).
class SceneTagActions
{
public:
    static QCoro::Task<> addTagToScene(ProviderContainer &container, protocol::Uuid sceneId, protocol::Uuid tagId);
    // A tag stored but then not linked stays in the project, and nothing is refreshed.
    static QCoro::Task<> createAndLinkTag(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid sceneId,
                                          QString name);
    static QCoro::Task<> removeTagFromScene(ProviderContainer &container, protocol::Uuid sceneId, protocol::Uuid tagId);
};

} // namespace brevadine::app
