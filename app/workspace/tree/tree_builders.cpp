// app/workspace/tree/tree_builders.cpp
#include "app/workspace/tree/tree_builders.h"

#include <algorithm>
#include <functional>

namespace brevadine::app {
namespace {

using protocol::Uuid;

// The list, or an empty one: a reference either way, so that pointers into it stay good.
template<typename Record>
const protocol::RecordList<Record> &listOf(const std::optional<protocol::RecordList<Record>> &list)
{
    // One empty list for each record type, kept until the program ends; a local one would leave
    // the caller a dangling reference.
    static const protocol::RecordList<Record> empty;
    return list ? *list : empty;
}

// The prefix keeps keys apart when rows share an id: a book's row uses the plain id, its two
// matter groups "fm:" and "bm:" before the same id.
QString keyed(const char *prefix, const Uuid &id) { return QString::fromLatin1(prefix) + id.toString(); }

// The parents of entries that all live in one list, as indexes into it.
constexpr int kTopLevel = -1;
// For a parent id that isn't in the list. Being below kTopLevel, it makes childrenByParent leave
// the entry out, and with it everything beneath.
constexpr int kNotListed = -2;

// Parent links that run in a circle would keep every member of the circle from the tree (none
// reaches the top), or loop forever in a builder that followed them: the member that comes first
// in the list is put at the top level instead, so each member is shown once.
void breakCircles(std::vector<int> &parents)
{
    // onPath marks the entries of the walk in progress, done those of earlier walks. Only meeting
    // an onPath entry again means a new circle.
    enum class Mark { unseen, onPath, done };
    std::vector<Mark> marks(parents.size(), Mark::unseen);
    for (size_t start = 0; start < parents.size(); ++start) {
        std::vector<int> path;
        int at = static_cast<int>(start);
        // Follows the links upwards until the top, an unlisted parent or an entry already seen.
        // With parents {1, 2, 1} the walk from 0 collects 0, 1, 2 and comes back to 1.
        while (at >= 0 && marks[at] == Mark::unseen) {
            marks[at] = Mark::onPath;
            path.push_back(at);
            at = parents[at];
        }
        if (at >= 0 && marks[at] == Mark::onPath) {
            // The path may lead into the circle from outside, so the circle begins where the
            // repeated entry stands. In that example it is 1 and 2, so 1 goes to the top level, 2
            // stays under 1, and 0 keeps its parent.
            const auto circle = std::find(path.begin(), path.end(), at);
            parents[*std::min_element(circle, path.end())] = kTopLevel;
        }
        // Entries marked done are not walked again, so the work grows with the list's length and
        // not with its square.
        for (const int member : path)
            marks[member] = Mark::done;
    }
}

// The children of each index (kTopLevel first) in the list's order.
std::vector<std::vector<int>> childrenByParent(const std::vector<int> &parents)
{
    std::vector<std::vector<int>> children(parents.size() + 1);   // [0] holds the top level
    // Each parent's slot is its index plus one. Parents {-1, 0, 0, -2} put 0 in slot 0, then 1 and
    // 2 in slot 1, and entry 3 in none.
    for (size_t index = 0; index < parents.size(); ++index)
        if (parents[index] >= kTopLevel)
            children[parents[index] + 1].push_back(static_cast<int>(index));
    return children;
}

// Equal names keep their order in the list. The comparison goes by character code, not by
// language, so "élan" comes after "zebra".
template<typename Record, typename Name>
void sortByLowerName(std::vector<const Record *> &records, Name name)
{
    std::stable_sort(records.begin(), records.end(),
                     [&](const Record *a, const Record *b) { return name(*a).toLower() < name(*b).toLower(); });
}

// The group's row is made even when there are no pages. It carries the book's id as bookId and has
// no id of its own.
TreeNode matterGroup(WSKind kind, const char *prefix, const QString &label, const Uuid &bookId,
                     const protocol::RecordList<protocol::FrontMatterPage> &pages)
{
    TreeNode group = treeNode(keyed(prefix, bookId), WSNode{.kind = kind, .label = label, .bookId = bookId});
    for (const protocol::FrontMatterPage &page : pages)
        group.add(treeNode(page.id.toString(), WSNode{.kind = WSKind::customPage, .id = page.id, .label = matterPageLabel(page),
                                                      .bookId = bookId, .pageType = page.pageType}));
    return group;
}

// Parts are added before chapters, so that each chapter can be put into a part's row that already
// exists.
TreeNode draftNode(const protocol::Draft &draft, const QHash<Uuid, qint64> &overrides)
{
    TreeNode node = treeNode(draft.id.toString(), WSNode{.kind = WSKind::draft, .id = draft.id, .label = draft.name,
                                                         .isActive = draft.isActive});
    std::vector<const protocol::BookPart *> parts;
    for (const protocol::BookPart &part : listOf(draft.parts))
        parts.push_back(&part);
    std::stable_sort(parts.begin(), parts.end(), [](const auto *a, const auto *b) { return a->sortOrder < b->sortOrder; });
    // Maps a part to its row's position among the draft's children. A position stays right while
    // further rows are added after it.
    QHash<Uuid, size_t> partRows;
    for (const protocol::BookPart *part : parts) {
        partRows.insert(part->id, node.children.size());
        node.add(treeNode(keyed("part:", part->id), WSNode{.kind = WSKind::part, .id = part->id, .label = part->title,
                                                           .draftId = draft.id}));
    }
    // With no chapter list the draft still shows its parts.
    if (!draft.chapters)
        return node;
    // Counts the chapters in the list's order across all parts, numbered ones included, so a
    // chapter without a number that stands third in the list is shown as 3.
    qint64 place = 0;
    for (const protocol::Chapter &chapter : *draft.chapters) {
        TreeNode chapterNode = buildChapterNode(chapter, draft.id, overrides, ++place);
        const auto row = chapter.partId ? partRows.constFind(*chapter.partId) : partRows.constEnd();
        if (row != partRows.constEnd())
            node.children[*row].add(std::move(chapterNode));
        else
            node.add(std::move(chapterNode));   // no part, or one of another draft: under the draft, after its parts
    }
    return node;
}

TreeNode bookNode(const protocol::Book &book, const BooksInputs &inputs)
{
    TreeNode node = treeNode(book.id.toString(), WSNode{.kind = WSKind::book, .id = book.id, .label = book.title,
                                                        .coverPath = book.frontCoverPath});
    // A book with no entry gets empty sections, so both matter groups appear all the same, around
    // the drafts.
    const BookMatterSections matter = inputs.matter.value(book.id);
    node.add(matterGroup(WSKind::frontMatter, "fm:", QStringLiteral("Front Matter"), book.id, matter.front));
    for (const protocol::Draft &draft : listOf(book.drafts))
        node.add(draftNode(draft, inputs.wordCountOverrides));
    node.add(matterGroup(WSKind::backMatter, "bm:", QStringLiteral("Back Matter"), book.id, matter.back));
    return node;
}

// Spreads get no rows of their own: they only set the order, and their pages hang directly under
// the picture book.
TreeNode pictureBookNode(const protocol::PictureBookDocument &document, const BooksInputs &inputs)
{
    TreeNode node = treeNode(document.id.toString(), WSNode{.kind = WSKind::pictureBook, .id = document.id, .label = document.title});
    const auto spreads = inputs.pictureBookSpreads.constFind(document.id);
    // No entry for this document means a row without children.
    if (spreads == inputs.pictureBookSpreads.constEnd())
        return node;
    std::vector<const protocol::PictureBookSpread *> ordered;
    for (const protocol::PictureBookSpread &spread : *spreads)
        ordered.push_back(&spread);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto *a, const auto *b) { return a->sortOrder < b->sortOrder; });
    // Spreads of 2 and 3 pages give "Page 1" to "Page 2" and then "Page 3" to "Page 5". The
    // numbers come from the sorted order, not from the records.
    int number = 0;   // counts across the spreads
    for (const protocol::PictureBookSpread *spread : ordered) {
        std::vector<const protocol::PictureBookPage *> pages;
        for (const protocol::PictureBookPage &page : listOf(spread->pages))
            pages.push_back(&page);
        std::stable_sort(pages.begin(), pages.end(), [](const auto *a, const auto *b) { return a->sortOrder < b->sortOrder; });
        for (const protocol::PictureBookPage *page : pages)
            node.add(treeNode(keyed("picture-book-page:", page->id),
                              WSNode{.kind = WSKind::pictureBookPage, .id = page->id, .label = QStringLiteral("Page %1").arg(++number),
                                     .pictureBookId = document.id, .pictureBookTitle = document.title}));
    }
    return node;
}

// Adds up to three kinds of row in order: the start row, documents that belong to no episode, then
// the seasons with their episodes' documents.
void addScreenplays(TreeNode &root, const protocol::Project &project)
{
    const auto &documents = listOf(project.screenplayDocuments);
    const auto &seasons = listOf(project.screenplaySeasons);
    QHash<Uuid, const protocol::ScreenplayDocument *> byEpisode;
    // If several documents name the same episode, the first in the list is the one shown.
    for (const protocol::ScreenplayDocument &document : documents)
        if (document.episodeId && !byEpisode.contains(*document.episodeId))
            byEpisode.insert(*document.episodeId, &document);

    // The start row is offered only while a screenplay project has neither documents nor seasons;
    // it carries the project's own id.
    if (project.type == protocol::ProjectType::screenplay && documents.empty() && seasons.empty())
        root.add(treeNode(keyed("screenplay-project:", project.id),
                          WSNode{.kind = WSKind::screenplayProject, .id = project.id, .label = QStringLiteral("Start screenplay")}));
    for (const protocol::ScreenplayDocument &document : documents)
        if (!document.episodeId)
            root.add(treeNode(document.id.toString(), WSNode{.kind = WSKind::screenplayDocument, .id = document.id,
                                                             .label = document.title, .projectId = document.projectId}));
    for (const protocol::ScreenplaySeason &season : seasons) {
        // The season's row is added even if none of its episodes has a document. The reference is
        // used only until the next row is added to the root.
        TreeNode &seasonNode = root.add(treeNode(keyed("season:", season.id),
                                                 WSNode{.kind = WSKind::screenplaySeason, .id = season.id, .label = season.name,
                                                        .projectId = project.id, .season = season}));
        for (const protocol::ScreenplayEpisode &episode : listOf(season.episodes)) {
            const protocol::ScreenplayDocument *document = byEpisode.value(episode.id);
            // value gives a null pointer for an episode without a document, and such an episode
            // gets no row.
            if (!document)
                continue;
            seasonNode.add(treeNode(document->id.toString(),
                                    WSNode{.kind = WSKind::screenplayDocument, .id = document->id,
                                           .label = episode.code + QStringLiteral(" · ") + document->title,
                                           .projectId = project.id, .episode = episode}));
        }
    }
}

// One planning item reduced to what its row needs.
struct PlanningEntry
{
    // Empty when the item lies directly under its category.
    std::optional<Uuid> folderId;
    Uuid id;
    WSKind kind;
    QString name;
    std::optional<QString> thumbnailPath;
};

// Brings the different planning records to one type, so that planningCategory needs no template.
// It takes any record with folderId, id, name and thumbnailPath.
template<typename Record>
std::vector<PlanningEntry> entriesOf(const protocol::RecordList<Record> &records, WSKind kind)
{
    std::vector<PlanningEntry> entries;
    for (const Record &record : records)
        entries.push_back(PlanningEntry{record.folderId, record.id, kind, record.name, record.thumbnailPath});
    return entries;
}

// Builds one category's subtree: its folders are picked out and sorted, their parent links turned
// into indexes, circles broken, and the items shared out by folder before the rows are attached
// from the top down.
TreeNode planningCategory(WSPlanningCat category, const protocol::RecordList<protocol::PlanningFolder> &allFolders,
                          std::vector<PlanningEntry> items)
{
    TreeNode node = treeNode(QStringLiteral("cat:") + planningCategoryName(category),
                             WSNode{.kind = WSKind::planningCat, .label = planningCategoryTitle(category), .planningCat = category});
    std::vector<const protocol::PlanningFolder *> folders;
    for (const protocol::PlanningFolder &folder : allFolders)
        if (folder.category == folderCategoryOf(category))
            folders.push_back(&folder);
    sortByLowerName(folders, [](const protocol::PlanningFolder &folder) { return folder.name; });
    // Filled after the sort, because the indexes are positions in the sorted list.
    QHash<Uuid, int> folderIndex;
    for (size_t index = 0; index < folders.size(); ++index)
        folderIndex.insert(folders[index]->id, static_cast<int>(index));
    // A folder id that isn't among this category's folders counts as the top level, so neither an
    // item nor a subfolder is lost with its parent.
    const auto indexOf = [&](const std::optional<Uuid> &id) { return id ? folderIndex.value(*id, kTopLevel) : kTopLevel; };

    std::vector<int> parents;
    for (const protocol::PlanningFolder *folder : folders)
        parents.push_back(indexOf(folder->parentId));
    // Has to come before childrenByParent: folders in a circle would hang under each other and
    // never be reached from the top.
    breakCircles(parents);
    const std::vector<std::vector<int>> subfolders = childrenByParent(parents);

    // Sorted before being shared out, so each folder's items are already in order.
    std::stable_sort(items.begin(), items.end(), [](const PlanningEntry &a, const PlanningEntry &b) { return a.name.toLower() < b.name.toLower(); });
    // Slot 0 holds the items outside folders, slot n + 1 those of folder n. The slots point into
    // items, which must not change from here on.
    std::vector<std::vector<const PlanningEntry *>> itemsIn(folders.size() + 1);
    for (const PlanningEntry &item : items)
        itemsIn[indexOf(item.folderId) + 1].push_back(&item);

    // Adds one level: subfolders first, each filled before the next, then the items. Level -1
    // reads slot 0. It is a std::function because a lambda can't call itself by name.
    const std::function<void(TreeNode &, int)> attachLevel = [&](TreeNode &parent, int level) {
        for (const int index : subfolders[level + 1]) {
            const protocol::PlanningFolder &folder = *folders[index];
            TreeNode &folderNode = parent.add(treeNode(folder.id.toString(), WSNode{.kind = WSKind::planningFolder, .id = folder.id,
                                                                                    .label = folder.name, .planningCat = category}));
            attachLevel(folderNode, index);
        }
        for (const PlanningEntry *item : itemsIn[level + 1])
            parent.add(treeNode(item->id.toString(), WSNode{.kind = item->kind, .id = item->id, .label = item->name,
                                                            .planningCat = category, .thumbnailPath = item->thumbnailPath}));
    };
    attachLevel(node, kTopLevel);
    return node;
}

} // namespace

// The plain title stays in label, while displayLabel puts the number before it: a chapter "Dawn"
// with number 0 and place 4 reads "4. Dawn". A stored number above 0 wins over the place.
TreeNode buildChapterNode(const protocol::Chapter &chapter, const Uuid &draftId, const QHash<Uuid, qint64> &wordCountOverrides,
                          qint64 placeInDraft)
{
    // The stored number, as the chapter's heading in the editor reads it: the sort order counts
    // from 0. A chapter made offline has no number until the server gives it one.
    const qint64 number = chapter.chapterNumber > 0 ? chapter.chapterNumber : placeInDraft;
    TreeNode node = treeNode(chapter.id.toString(),
                             WSNode{.kind = WSKind::chapter, .id = chapter.id, .label = chapter.title,
                                    .displayLabel = QString::number(number) + QStringLiteral(". ") + chapter.title,
                                    .draftId = draftId});
    for (const protocol::Scene &scene : listOf(chapter.scenes)) {
        // An override replaces the stored count even when it is 0, so a scene stored with 500
        // words and overridden with 0 is marked empty.
        const qint64 words = wordCountOverrides.value(scene.id, scene.wordCount);
        node.add(treeNode(scene.id.toString(), WSNode{.kind = WSKind::scene, .id = scene.id, .label = scene.title, .isEmpty = words == 0}));
    }
    return node;
}

// Without a project the result is a bare root. Otherwise the screenplay rows come first, then
// books, picture books and comic books, each kind in its list's order.
TreeNode buildBooksRoot(const BooksInputs &inputs)
{
    TreeNode root = TreeNode::root();
    if (!inputs.project)
        return root;
    const protocol::Project &project = *inputs.project;
    addScreenplays(root, project);
    for (const protocol::Book &book : listOf(project.books))
        root.add(bookNode(book, inputs));
    for (const auto &document : listOf(project.pictureBookDocuments))
        root.add(pictureBookNode(document, inputs));
    for (const auto &document : listOf(project.comicBookDocuments))
        root.add(treeNode(document.id.toString(), WSNode{.kind = WSKind::comicBook, .id = document.id, .label = document.title}));
    return root;
}

// Sorts the flat list once, turns parent ids into positions in it and builds the tree from those.
// Siblings need no sort of their own, since childrenByParent keeps the list's order.
TreeNode buildWorldRoot(const protocol::RecordList<protocol::WorldNode> &entries)
{
    std::vector<const protocol::WorldNode *> sorted;
    for (const protocol::WorldNode &entry : entries)
        sorted.push_back(&entry);
    // Folders come before other entries, and names without regard to case decide within each
    // group.
    std::stable_sort(sorted.begin(), sorted.end(), [](const protocol::WorldNode *a, const protocol::WorldNode *b) {
        const bool aFolder = a->type == protocol::WorldNodeType::folder;
        const bool bFolder = b->type == protocol::WorldNodeType::folder;
        if (aFolder != bFolder)
            return aFolder;
        return a->name.toLower() < b->name.toLower();
    });
    QHash<Uuid, int> indexOf;
    for (size_t index = 0; index < sorted.size(); ++index)
        indexOf.insert(sorted[index]->id, static_cast<int>(index));
    std::vector<int> parents;
    // An entry without a parent goes to the top. One whose parent isn't in the list is left out
    // together with its descendants, unlike a planning folder, which moves to the top level.
    for (const protocol::WorldNode *entry : sorted)
        parents.push_back(entry->parentId ? indexOf.value(*entry->parentId, kNotListed) : kTopLevel);
    // The member put at the top is the first in sorted order, so it is a folder whenever the
    // circle holds one.
    breakCircles(parents);
    const std::vector<std::vector<int>> children = childrenByParent(parents);

    // Returns a finished subtree by value. The recursion ends because no circle is left among the
    // parents.
    const std::function<TreeNode(int)> nodeOf = [&](int index) {
        const protocol::WorldNode &entry = *sorted[index];
        const bool isFolder = entry.type == protocol::WorldNodeType::folder;
        TreeNode node = treeNode(entry.id.toString(), WSNode{.kind = WSKind::world, .id = entry.id, .label = entry.name,
                                                             .worldType = entry.type, .isFolder = isFolder});
        for (const int child : children[index + 1])
            node.add(nodeOf(child));
        return node;
    };
    TreeNode root = TreeNode::root();
    // Slot 0 is the top level; each call to nodeOf brings in everything below its entry.
    for (const int index : children[0])
        root.add(nodeOf(index));
    return root;
}

// The five categories appear in this fixed order even when they are empty. Each call gets the
// whole folder list and picks out its own category's folders.
TreeNode buildPlanningRoot(const PlanningInputs &inputs)
{
    TreeNode root = TreeNode::root();
    root.add(planningCategory(WSPlanningCat::mindMaps, inputs.folders, entriesOf(inputs.mindMaps, WSKind::mindMap)));
    root.add(planningCategory(WSPlanningCat::researchBoards, inputs.folders, entriesOf(inputs.researchBoards, WSKind::researchBoard)));
    root.add(planningCategory(WSPlanningCat::timelines, inputs.folders, entriesOf(inputs.timelines, WSKind::timeline)));
    root.add(planningCategory(WSPlanningCat::plots, inputs.folders, entriesOf(inputs.plots, WSKind::plot)));
    root.add(planningCategory(WSPlanningCat::notes, inputs.folders, entriesOf(inputs.notes, WSKind::note)));
    return root;
}

} // namespace brevadine::app
