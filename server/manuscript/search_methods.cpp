// server/manuscript/search_methods.cpp: search over the titles and texts of the projects an
// author may read: their own, then those shared with a team they own or belong to. Matching
// ignores case; a hit in a scene's text is a hit on the scene, a hit in a script's line a hit on
// the script.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

#include <array>
#include <string_view>
#include <set>

namespace brevadine::server {

using namespace protocol;
namespace search = protocol::methods::search;

namespace {

// Answers a query by walking the search rows of each project the author may read and turning
// matching rows into results. A row that holds another record's text is first exchanged for that
// record, then the class table decides whether it is listed and under which kind. Ids already
// found are remembered for the whole call, so a record appears once however many of its rows
// match. Results keep the order of the walk, with no ranking, and the walk ends at this limit.
constexpr size_t kMaxResults = 50;

// One row per class that search lists: the kind the client groups by and the section that shows it.
struct SearchKind
{
    // Must equal the class name the store uses: it is compared with the row's class and also used
    // to load the record.
    const char *className;
    const char *resultType;
    const char *sectionHint;
};
constexpr std::array kSearchKinds{
    SearchKind{"Project", "project", "projects"},
    SearchKind{"Book", "book", "manuscript"},
    SearchKind{"Chapter", "chapter", "manuscript"},
    SearchKind{"Scene", "scene", "manuscript"},
    SearchKind{"WorldNode", "worldNode", "worldBuilding"},
    SearchKind{"Plot", "plot", "planning"},
    SearchKind{"ResearchBoard", "researchBoard", "planning"},
    SearchKind{"MindMap", "mindMap", "planning"},
    SearchKind{"Timeline", "timeline", "planning"},
    SearchKind{"Note", "note", "planning"},
    SearchKind{"PictureBookDocument", "pictureBook", "manuscript"},
    SearchKind{"ComicBookDocument", "comicBook", "manuscript"},
    SearchKind{"ScreenplayDocument", "screenplayDocument", "manuscript"},
};

// Null means the class is not listed in search: a matching Draft row, for one, gives no result of
// its own.
const SearchKind *kindOf(const QString &className)
{
    for (const SearchKind &kind : kSearchKinds)
        if (className == QLatin1String(kind.className))
            return &kind;
    return nullptr;
}

// Rows whose text is another record's: the scene's stored text, a script's lines.
QString ownerClassOf(const QString &className)
{
    if (className == u"SceneContent")
        return QStringLiteral("Scene");
    if (className == u"ScreenplayBlock")
        return QStringLiteral("ScreenplayDocument");
    return {};
}

// The author's own projects, then the ones shared with a team the author owns or has joined.
std::vector<Uuid> readableProjects(const RecordStore &records, const Uuid &authorId)
{
    std::vector<Uuid> projects;
    // The vector keeps the order and this set keeps out repeats: an author's own project that is
    // also shared with their team stays at its first place.
    std::set<Uuid> listed;
    for (const Project &own : records.ofOwner<Project>(authorId))
        if (listed.insert(own.id).second)
            projects.push_back(own.id);
    std::vector<Uuid> teams;
    for (const Team &team : records.ofOwner<Team>(authorId))
        teams.push_back(team.id);
    // Membership is found by going through the members of all teams, and one without an acceptance
    // time gives no access yet.
    for (const TeamMember &member : records.ofClass<TeamMember>())
        if (member.profileId == authorId && member.acceptedAt)
            teams.push_back(member.teamId);
    // A team can be in the list twice, as owned and as joined; the set of listed projects makes
    // that harmless. The project is looked up first, so a share that outlived its project adds
    // nothing.
    for (const Uuid &team : teams)
        for (const TeamProject &shared : records.children<TeamProject>(team))
            if (records.find<Project>(shared.projectId) && listed.insert(shared.projectId).second)
                projects.push_back(shared.projectId);
    return projects;
}

// Joins the names that can be found, outermost first, as in "Project / Book / Chapter". An id that
// is absent or finds no record is left out without failing the search.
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

// A chapter names its draft and not its book, so the way up to the book goes through the draft.
std::optional<Uuid> bookOfDraft(const RecordStore &records, const Uuid &draftId)
{
    const std::optional<Draft> draft = records.find<Draft>(draftId);
    return draft ? std::optional(draft->bookId) : std::nullopt;
}

// The title a stored record shows: its "title", else its "name".
std::optional<QString> storedTitle(const RecordStore &records, const char *className, const Uuid &id)
{
    // Reading the raw JSON lets one function serve all the listed classes, whichever of the two
    // keys they use.
    const std::optional<Json> json = records.findJson(className, id);
    if (!json || !json->is_object())
        return std::nullopt;
    for (const char *key : {"title", "name"})
        if (const auto it = json->find(key); it != json->end() && it->is_string())
            return QString::fromStdString(it->get<std::string>());
    // A record with neither key as a string still counts as found, with an empty title; only a
    // missing or malformed record gives none.
    return QString();
}

std::optional<SearchResult> resultFor(const RecordStore &records, const SearchKind &kind, const Uuid &id,
                                      const Uuid &projectId)
{
    const std::optional<QString> title = storedTitle(records, kind.className, id);
    if (!title)
        return std::nullopt;
    SearchResult result{.id = id, .resultType = QString::fromLatin1(kind.resultType), .title = *title,
                        .sectionHint = QString::fromLatin1(kind.sectionHint), .projectId = projectId};
    std::optional<Uuid> bookId;
    std::optional<Uuid> chapterId;
    // As a string_view the comparisons below look at the characters; on the bare pointers they
    // would compare addresses.
    const std::string_view className = kind.className;
    // A project gets no breadcrumb, which would only repeat its own title.
    if (className == "Project")
        return result;
    if (className == "Chapter") {
        if (const std::optional<Chapter> chapter = records.find<Chapter>(id))
            bookId = bookOfDraft(records, chapter->draftId);
    } else if (className == "Scene") {
        if (const std::optional<Scene> scene = records.find<Scene>(id)) {
            // Set even if the chapter cannot be loaded, as the breadcrumb skips what it cannot
            // find. In the chapter branch it stays unset, so a chapter's trail ends at its book.
            chapterId = scene->chapterId;
            if (const std::optional<Chapter> chapter = records.find<Chapter>(scene->chapterId))
                bookId = bookOfDraft(records, chapter->draftId);
        }
    }
    result.breadcrumb = breadcrumb(records, projectId, bookId, chapterId);
    return result;
}

} // namespace

void addSearchMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<search::search>([&](CallContext &call, const search::search::Args &args) {
        call.requireAuthor(args.authorId);
        RecordList<SearchResult> results;
        const QString query = args.query.trimmed();
        // An empty string is contained in any text, so without this a blank query would match all
        // rows.
        if (query.isEmpty())
            return results;
        std::set<Uuid> found;
        for (const Uuid &projectId : readableProjects(records, args.authorId)) {
            for (const RecordStore::SearchRow &row : records.searchRows(projectId)) {
                if (!row.searchText.contains(query, Qt::CaseInsensitive))
                    continue;
                QString className = row.className;
                Uuid id = row.id;
                if (const QString owner = ownerClassOf(className); !owner.isEmpty()) {
                    const std::optional<RecordPlace> place = records.placeOf(row.id);
                    // The parent must really be of the owner's class; a text row with no parent,
                    // or another kind of parent, is skipped.
                    if (!place || !place->parentId || records.classOf(*place->parentId) != owner)
                        continue;
                    className = owner;
                    id = *place->parentId;
                }
                const SearchKind *kind = kindOf(className);
                // Checked after the exchange for the owner: three matching lines of one script
                // share the script's id, so the second and third stop here before its title is
                // read again.
                if (!kind || found.contains(id))
                    continue;
                if (std::optional<SearchResult> result = resultFor(records, *kind, id, projectId)) {
                    // Marked only once a result exists, so a record that could not be loaded does
                    // not count as found.
                    found.insert(id);
                    results.push_back(std::move(*result));
                    // Results grow by one at a time, so equality is enough: the fiftieth is added
                    // and both loops end.
                    if (results.size() == kMaxResults)
                        return results;
                }
            }
        }
        return results;
    });
}

} // namespace brevadine::server
