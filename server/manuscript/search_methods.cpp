// server/manuscript/search_methods.cpp: search over the author's titles and scene texts.
// Matching ignores case; a hit in a scene's text is a hit on the scene.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

#include <set>

namespace brevadine::server {

using namespace protocol;
namespace search = protocol::methods::search;

namespace {

constexpr size_t kMaxResults = 50;

QString breadcrumb(const RecordStore &records, std::optional<Uuid> projectId, std::optional<Uuid> bookId,
                   std::optional<Uuid> chapterId)
{
    QStringList trail;
    if (projectId) {
        if (const std::optional<Project> project = records.find<Project>(*projectId))
            trail.append(project->name);
    }
    if (bookId) {
        if (const std::optional<Book> book = records.find<Book>(*bookId))
            trail.append(book->title);
    }
    if (chapterId) {
        if (const std::optional<Chapter> chapter = records.find<Chapter>(*chapterId))
            trail.append(chapter->title);
    }
    return trail.join(QStringLiteral(" / "));
}

std::optional<Uuid> bookOfDraft(const RecordStore &records, const Uuid &draftId)
{
    const std::optional<Draft> draft = records.find<Draft>(draftId);
    return draft ? std::optional(draft->bookId) : std::nullopt;
}

std::optional<SearchResult> resultFor(const RecordStore &records, const QString &className, const Uuid &id,
                                      const std::optional<Uuid> &projectId)
{
    const QString manuscript = QStringLiteral("manuscript");
    if (className == u"Project") {
        const std::optional<Project> project = records.find<Project>(id);
        if (!project)
            return std::nullopt;
        return SearchResult{.id = id, .resultType = QStringLiteral("project"), .title = project->name,
                            .sectionHint = QStringLiteral("projects"), .projectId = id};
    }
    if (className == u"Book") {
        const std::optional<Book> book = records.find<Book>(id);
        if (!book)
            return std::nullopt;
        return SearchResult{.id = id, .resultType = QStringLiteral("book"), .title = book->title,
                            .breadcrumb = breadcrumb(records, projectId, {}, {}), .sectionHint = manuscript,
                            .projectId = projectId};
    }
    if (className == u"Chapter") {
        const std::optional<Chapter> chapter = records.find<Chapter>(id);
        if (!chapter)
            return std::nullopt;
        return SearchResult{.id = id, .resultType = QStringLiteral("chapter"), .title = chapter->title,
                            .breadcrumb = breadcrumb(records, projectId, bookOfDraft(records, chapter->draftId), {}),
                            .sectionHint = manuscript, .projectId = projectId};
    }
    if (className == u"Scene") {
        const std::optional<Scene> scene = records.find<Scene>(id);
        if (!scene)
            return std::nullopt;
        const std::optional<Chapter> chapter = records.find<Chapter>(scene->chapterId);
        return SearchResult{.id = id, .resultType = QStringLiteral("scene"), .title = scene->title,
                            .breadcrumb = breadcrumb(records, projectId,
                                                     chapter ? bookOfDraft(records, chapter->draftId) : std::nullopt,
                                                     scene->chapterId),
                            .sectionHint = manuscript, .projectId = projectId};
    }
    return std::nullopt;
}

} // namespace

void addSearchMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<search::search>([&](CallContext &call, const search::search::Args &args) {
        call.requireAuthor(args.authorId);
        RecordList<SearchResult> results;
        const QString query = args.query.trimmed();
        if (query.isEmpty())
            return results;
        std::set<Uuid> found;
        for (const RecordStore::SearchRow &row : records.searchRows(args.authorId)) {
            if (!row.searchText.contains(query, Qt::CaseInsensitive))
                continue;
            QString className = row.className;
            Uuid id = row.id;
            if (className == u"SceneContent") {   // the text's row hangs from its scene
                const std::optional<RecordPlace> place = records.placeOf(row.id);
                if (!place || !place->parentId)
                    continue;
                className = QStringLiteral("Scene");
                id = *place->parentId;
            }
            if (found.contains(id))
                continue;
            if (std::optional<SearchResult> result = resultFor(records, className, id, row.projectId)) {
                found.insert(id);
                results.push_back(std::move(*result));
                if (results.size() == kMaxResults)
                    break;
            }
        }
        return results;
    });
}

} // namespace brevadine::server
