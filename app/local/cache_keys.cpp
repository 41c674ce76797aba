// app/local/cache_keys.cpp
#include "app/local/cache_keys.h"

namespace brevadine::app {

using protocol::Uuid;

// Builds the text keys that name cached items: a fixed lower-case prefix, then the id of the user,
// author, project, scene or document the item belongs to. The builders keep no state; the
// differing prefixes keep several kinds of data about one id apart. CacheStore::pathFor takes such
// a key only when the id is in its 36-character lower-case form and the prefix holds nothing but
// a-z and underscores, so a new builder must keep to that shape. The prefix also decides whether
// clearing the cache spares the file.
QString CK::profile(const Uuid &userId) { return QStringLiteral("profile_") + userId.toString(); }
QString CK::currentProject(const Uuid &authorId) { return QStringLiteral("current_project_") + authorId.toString(); }
QString CK::projectList(const Uuid &authorId) { return QStringLiteral("project_list_") + authorId.toString(); }
QString CK::sceneContent(const Uuid &sceneId) { return QStringLiteral("scene_") + sceneId.toString(); }
QString CK::plots(const Uuid &projectId) { return QStringLiteral("plots_") + projectId.toString(); }
QString CK::plot(const Uuid &plotId) { return QStringLiteral("plot_") + plotId.toString(); }
QString CK::worldNodes(const Uuid &projectId) { return QStringLiteral("world_nodes_") + projectId.toString(); }
QString CK::worldNodeTemplates(const Uuid &projectId) { return QStringLiteral("world_node_templates_") + projectId.toString(); }
QString CK::timelines(const Uuid &projectId) { return QStringLiteral("timelines_") + projectId.toString(); }
QString CK::researchBoards(const Uuid &projectId) { return QStringLiteral("research_boards_") + projectId.toString(); }
QString CK::mindMaps(const Uuid &projectId) { return QStringLiteral("mind_maps_") + projectId.toString(); }
QString CK::notes(const Uuid &projectId) { return QStringLiteral("notes_") + projectId.toString(); }
QString CK::planningFolders(const Uuid &projectId) { return QStringLiteral("planning_folders_") + projectId.toString(); }
QString CK::tasks(const Uuid &authorId) { return QStringLiteral("tasks_") + authorId.toString(); }
QString CK::screenplayDocument(const Uuid &documentId) { return QStringLiteral("screenplay_document_") + documentId.toString(); }
QString CK::sceneBase(const Uuid &sceneId) { return QStringLiteral("scene_base_") + sceneId.toString(); }
QString CK::sceneRecovery(const Uuid &sceneId) { return QStringLiteral("scene_recovery_") + sceneId.toString(); }
QString CK::comicBookRecovery(const Uuid &documentId) { return QStringLiteral("comic_book_recovery_") + documentId.toString(); }
QString CK::pictureBookRecovery(const Uuid &documentId) { return QStringLiteral("picture_book_recovery_") + documentId.toString(); }
// kOpQueue ends without an underscore, so the separator is added here. The result still starts
// with op_queue, which is how the store recognises a queue file.
QString CK::opQueue(const protocol::Uuid &userId) { return kOpQueue + u'_' + userId.toString(); }
QString CK::queueProgress(const protocol::Uuid &userId) { return kQueueProgress + u'_' + userId.toString(); }
// The time becomes plain decimal digits: 42 gives op_queue_unreadable_42. A negative time would
// bring in a minus sign, which the store's shape check refuses.
QString CK::setAsideQueue(qint64 us) { return kSetAsideQueuePrefix + QString::number(us); }

} // namespace brevadine::app
