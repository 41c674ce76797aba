// server/manuscript/manuscript_tree.cpp
#include "server/manuscript/manuscript_tree.h"

#include "common/json_text.h"
#include "server/dispatch/call_failure.h"

#include <algorithm>
#include <limits>

namespace brevadine::server {

using namespace protocol;

namespace {

// Absent and empty parts are skipped, so a title without a subtitle gives the title alone, with no
// trailing line break.
QString joined(std::initializer_list<std::optional<QString>> parts)
{
    QStringList texts;
    for (const std::optional<QString> &part : parts) {
        if (part && !part->isEmpty())
            texts.append(*part);
    }
    return texts.join(u'\n');
}

// Walks the JSON depth first and appends each string stored under an "insert" key. An insert that
// is an object, such as an embedded picture, is searched in turn rather than appended:
// [{"insert":"Hello "},{"insert":{"image":"x"}},{"insert":"you"}] gives "Hello you".
void collectInserts(const Json &json, QString &out)
{
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() == "insert" && it->is_string()) {
                out += toQString(*it);
            } else {
                collectInserts(*it, out);
            }
        }
    } else if (json.is_array()) {
        for (const Json &element : json)
            collectInserts(element, out);
    }
}

// A record's row text, as RecordStore::put writes it.
template<typename T>
QString recordRowText(const T &record)
{
    return QString::fromStdString(common::writeJson(record.toJson()));
}

// Single stores go through the same row builders that bulk inserts use, so a row looks the same
// whichever way it was written.
void putRow(RecordStore &records, const RecordStore::NewRecord &row)
{
    records.putText(row.className, row.id, row.place, row.bodyText);
}

// Never below nothing: sums stored before a bound existed may be off.
template<typename R>
void addCountsTo(R &record, qint64 words, qint64 characters, Timestamp now)
{
    // The counts may be negative differences: 5 words plus -8 stores 0. The sum is formed before
    // it is clamped, so the upper bound at half the range leaves room for the next addition not to
    // overflow. A missing character count starts from 0.
    record.wordCount = std::clamp<qint64>(record.wordCount + words, 0, std::numeric_limits<qint64>::max() / 2);
    record.characterCount = std::clamp<qint64>(record.characterCount.value_or(0) + characters, 0,
                                               std::numeric_limits<qint64>::max() / 2);
    record.updatedAt = now;
}

// The children of parentId, each with its own tree filled in.
template<typename Child>
RecordList<Child> childTrees(const RecordStore &records, const Uuid &parentId)
{
    // The overload of withTree is chosen by Child, so books and drafts come through their own
    // caches, and a project's tree reuses the book trees already built.
    RecordList<Child> trees;
    for (Child &child : records.children<Child>(parentId))
        trees.push_back(withTree(records, std::move(child)));
    return trees;
}

// Sets a stored record's word and character counts to the sums over its children and stores it
// again; none when the record or its place is gone.
template<typename Parent, typename Child>
std::optional<Parent> storeSummedCounts(RecordStore &records, const Uuid &parentId, Timestamp now)
{
    // Only the direct children are read, and their stored counts are taken as they are. Sums over
    // more than one level must therefore run from the bottom up.
    std::optional<Parent> parent = records.find<Parent>(parentId);
    const std::optional<RecordPlace> place = records.placeOf(parentId);
    if (!parent || !place)
        return std::nullopt;
    qint64 words = 0;
    qint64 characters = 0;
    for (const Child &child : records.children<Child>(parentId)) {
        words += child.wordCount;
        characters += child.characterCount.value_or(0);
    }
    parent->wordCount = words;
    parent->characterCount = characters;
    parent->updatedAt = now;
    records.put(*parent, *place);
    return parent;
}

} // namespace

QString plainTextOf(const QString &storedContent)
{
    // Text that does not parse is plain text and comes back unchanged, as does text that happens
    // to be a bare JSON value, such as a scene reading only 42. An object or array without any
    // inserts gives an empty text.
    try {
        const Json json = common::parseJson(storedContent.toUtf8());
        if (json.is_object() || json.is_array()) {
            QString text;
            collectInserts(json, text);
            return text;
        }
    } catch (const common::JsonTextError &) {
    }
    return storedContent;
}

QString requiredTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("A title cannot be empty"));
    return trimmed;
}

// Only the owner and project are inherited. The parent's own parent, sort order and search text
// are ignored, so callers may pass any place of the same owner and project.
RecordPlace placeBelow(const RecordPlace &parent, const Uuid &parentId, qint64 sortOrder, QString searchText)
{
    return RecordPlace{parent.ownerId, parentId, parent.projectId, sortOrder, std::move(searchText)};
}

// The project is rebuilt from a list of the fields to keep, which drops its child lists. A new
// stored field has to be added to that list, or it is lost at the next store. A project's row has
// no parent and names itself as its project, which is where the rows below inherit it from.
void storeProject(RecordStore &records, Project project)
{
    const Uuid id = project.id;
    const QString search = project.name;
    project = Project{.id = project.id, .name = project.name, .description = project.description,
                      .status = project.status, .type = project.type, .isPinned = project.isPinned,
                      .createdAt = project.createdAt, .updatedAt = project.updatedAt, .authorId = project.authorId};
    records.put(project, RecordPlace{project.authorId, std::nullopt, id, 0, search});
}

// The nested records have rows of their own. Left in, they would be written a second time inside
// the book's text and go stale there.
void storeBook(RecordStore &records, Book book, const RecordPlace &projectPlace)
{
    book.project = std::nullopt;
    book.drafts.reset();
    book.plots.reset();
    book.frontMatterPages.reset();
    book.collaborators.reset();
    const QString search = joined({book.title, book.subtitle});
    records.put(book, placeBelow(projectPlace, book.projectId, book.sortOrder, search));
}

// The version serves as the row's sort order, and no search text is given for a draft.
void storeDraft(RecordStore &records, Draft draft, const RecordPlace &bookPlace)
{
    draft.book = std::nullopt;
    draft.baseDraft = std::nullopt;
    draft.chapters.reset();
    draft.parts.reset();
    draft.childDrafts.reset();
    draft.revisions.reset();
    records.put(draft, placeBelow(bookPlace, draft.bookId, draft.version));
}

void storePart(RecordStore &records, BookPart part, const RecordPlace &draftPlace)
{
    part.draft = std::nullopt;
    records.put(part, placeBelow(draftPlace, part.draftId, part.sortOrder, joined({part.title, part.subtitle})));
}

// The parent is chapter.draftId; draftPlace lends only owner and project. The lists are cleared
// before the text is made, because the text is written from whatever the record still holds.
RecordStore::NewRecord chapterRow(Chapter chapter, const RecordPlace &draftPlace)
{
    chapter.draft = std::nullopt;
    chapter.scenes.reset();
    RecordPlace place = placeBelow(draftPlace, chapter.draftId, chapter.sortOrder, joined({chapter.title, chapter.summary}));
    return {Chapter::kClassName, chapter.id, std::move(place), recordRowText(chapter)};
}

// The scene's text is left out as well: it has its own row, found by contentId, so reading a tree
// of scenes does not load their prose.
RecordStore::NewRecord sceneRow(Scene scene, const RecordPlace &chapterPlace)
{
    scene.chapter = std::nullopt;
    scene.content = std::nullopt;
    scene.tagLinks.reset();
    scene.worldNodeLinks.reset();
    scene.timelineEventLinks.reset();
    scene.revisions.reset();
    scene.comments.reset();
    RecordPlace place = placeBelow(chapterPlace, scene.chapterId, scene.sortOrder, joined({scene.title, scene.summary}));
    return {Scene::kClassName, scene.id, std::move(place), recordRowText(scene)};
}

// Despite its name, scenePlace must be a place below the scene, whose parentId is the scene's id,
// as placeBelow(chapterPlace, scene.id, 0) gives; the scene's own place would name the chapter as
// parent. It must have a parentId, which is read without a check. The search text is the plain
// text, so markup is not searched.
RecordStore::NewRecord sceneContentRow(const SceneContent &content, const RecordPlace &scenePlace)
{
    // The row's parent is the scene, so that deleting the scene deletes its text.
    return {SceneContent::kClassName, content.id,
            RecordPlace{scenePlace.ownerId, *scenePlace.parentId, scenePlace.projectId, 0,
                        content.content ? plainTextOf(*content.content) : QString()},
            recordRowText(content)};
}

void storeChapter(RecordStore &records, Chapter chapter, const RecordPlace &draftPlace)
{
    putRow(records, chapterRow(std::move(chapter), draftPlace));
}

void storeScene(RecordStore &records, Scene scene, const RecordPlace &chapterPlace)
{
    putRow(records, sceneRow(std::move(scene), chapterPlace));
}

void storeSceneContent(RecordStore &records, const SceneContent &content, const RecordPlace &scenePlace)
{
    putRow(records, sceneContentRow(content, scenePlace));
}

Chapter withTree(const RecordStore &records, Chapter chapter)
{
    chapter.scenes = RecordList<Scene>(records.children<Scene>(chapter.id));
    return chapter;
}

// The record as stored is part of what is cached: a caller's copy may be older than the row.
Draft withTree(const RecordStore &records, Draft draft)
{
    // The cache needs the project's id. A draft without a stored place or project comes back as it
    // was given, without its lists filled in.
    const std::optional<RecordPlace> place = records.placeOf(draft.id);
    if (!place || !place->projectId)
        return draft;
    return records.cached<Draft>(draft.id, *place->projectId, [&] {
        Draft tree = records.find<Draft>(draft.id).value_or(draft);
        // All the draft's scenes at once: a draft of a thousand chapters is two statements, not a thousand.
        std::map<Uuid, std::vector<Scene>> scenes = records.grandchildren<Scene>(Chapter::kClassName, draft.id);
        RecordList<Chapter> chapters;
        for (Chapter &chapter : records.children<Chapter>(draft.id)) {
            // A chapter without scenes has no entry in the map, and the lookup then makes an empty
            // one. Its list is thus present and empty rather than absent.
            chapter.scenes = RecordList<Scene>(std::move(scenes[chapter.id]));
            chapters.push_back(std::move(chapter));
        }
        tree.chapters = std::move(chapters);
        tree.parts = RecordList<BookPart>(records.children<BookPart>(draft.id));
        return tree;
    });
}

Book withTree(const RecordStore &records, Book book)
{
    // Building a book's tree reads its drafts' trees, which are cached too, so RecordStore::cached
    // must allow a build to call it again.
    return records.cached<Book>(book.id, book.projectId, [&] {
        Book tree = records.find<Book>(book.id).value_or(book);
        tree.drafts = childTrees<Draft>(records, book.id);
        tree.frontMatterPages = RecordList<FrontMatterPage>(records.children<FrontMatterPage>(book.id));
        return tree;
    });
}

Project withTree(const RecordStore &records, Project project)
{
    // A project is its own project here, so its id serves both as the record's key and as the
    // project whose changes make the tree stale.
    return records.cached<Project>(project.id, project.id, [&] {
        Project tree = records.find<Project>(project.id).value_or(project);
        tree.books = childTrees<Book>(records, project.id);
        tree.sceneTags = RecordList<SceneTag>(records.children<SceneTag>(project.id));
        tree.comicBookDocuments = RecordList<ComicBookDocument>(records.children<ComicBookDocument>(project.id));
        tree.pictureBookDocuments = RecordList<PictureBookDocument>(records.children<PictureBookDocument>(project.id));
        // Screenplays as the tree lists them: the project's own, then each episode's script;
        // without their blocks, which only the script's own read carries.
        RecordList<ScreenplayDocument> scripts(records.children<ScreenplayDocument>(project.id));
        RecordList<ScreenplaySeason> seasons;
        for (ScreenplaySeason &season : records.children<ScreenplaySeason>(project.id)) {
            RecordList<ScreenplayEpisode> episodes(records.children<ScreenplayEpisode>(season.id));
            // The episodes' ids are needed to find their scripts, so the list is moved into its
            // season only after this loop.
            for (const ScreenplayEpisode &episode : episodes)
                for (ScreenplayDocument &script : records.children<ScreenplayDocument>(episode.id))
                    scripts.push_back(std::move(script));
            season.episodes = std::move(episodes);
            seasons.push_back(std::move(season));
        }
        tree.screenplayDocuments = std::move(scripts);
        tree.screenplaySeasons = std::move(seasons);
        return tree;
    });
}

Scene createSceneIn(RecordStore &records, const Chapter &chapter, const RecordPlace &chapterPlace, const QString &title,
                    std::optional<QString> notes, Timestamp now)
{
    // The new scene goes last: with three scenes there it gets sort order 3 and number 4. This
    // counts on the siblings being numbered without gaps, which renumberScenes restores after a
    // move or a delete.
    const qint64 position = records.childCount<Scene>(chapter.id);
    const Scene scene{.chapterId = chapter.id, .contentId = Uuid::random(), .title = title,
                      .sceneNumber = position + 1, .sortOrder = position, .status = QStringLiteral("outline"),
                      .wordCount = 0, .characterCount = 0, .notes = std::move(notes), .createdAt = now};
    storeScene(records, scene, chapterPlace);
    const RecordPlace scenePlace = placeBelow(chapterPlace, scene.id, 0);
    // The content row takes the contentId already stored in the scene, which is how the two find
    // each other, and starts without text. Both counts are 0, so the chapter and draft need no
    // recount.
    storeSceneContent(records, SceneContent{.id = scene.contentId, .createdAt = now}, scenePlace);
    return scene;
}

Chapter createChapterIn(RecordStore &records, const Draft &draft, const RecordPlace &draftPlace, const QString &title,
                        std::optional<Uuid> partId, bool withScene, Timestamp now)
{
    // Placed last among the draft's chapters in the same way as a scene in its chapter, whichever
    // part it belongs to.
    const qint64 position = records.childCount<Chapter>(draft.id);
    const Chapter chapter{.draftId = draft.id, .title = title, .chapterNumber = position + 1, .sortOrder = position,
                          .partId = partId, .wordCount = 0, .characterCount = 0, .createdAt = now};
    storeChapter(records, chapter, draftPlace);
    // The first scene is stored but not added to the returned chapter, whose scene list stays
    // unset.
    if (withScene)
        createSceneIn(records, chapter, placeBelow(draftPlace, chapter.id, 0), QStringLiteral("Scene 1"), std::nullopt, now);
    return chapter;
}

Draft createDraftIn(RecordStore &records, const Book &book, const RecordPlace &bookPlace, const QString &name,
                    Timestamp now)
{
    const std::vector<Draft> existing = records.children<Draft>(book.id);
    qint64 version = 0;
    // The highest version plus one, not the number of drafts: with versions 1 and 3 left, the next
    // is 4, where counting would give 3 again. A book's first draft gets version 1 and is the
    // active one; later drafts start inactive.
    for (const Draft &draft : existing)
        version = std::max(version, draft.version);
    const Draft draft{.bookId = book.id, .name = name, .version = version + 1, .status = QStringLiteral("draft"),
                      .isActive = existing.empty(), .isLocked = false, .wordCount = 0, .characterCount = 0,
                      .createdAt = now};
    storeDraft(records, draft, bookPlace);
    return draft;
}

// The target draft must already be stored, since the recount at the end reads it from the records.
// Only parts, chapters, scenes and their texts are copied, each under a new id; a scene's
// revisions, comments and tag links are not.
void copyDraftContent(RecordStore &records, const Draft &source, const Draft &target, const RecordPlace &targetPlace,
                      Timestamp now)
{
    const RecordPlace draftPlace = placeBelow(targetPlace, target.id, 0);
    // Maps each source part to its copy. The parts are copied first so that the map is complete
    // when the chapters look up theirs.
    std::map<Uuid, Uuid> partIds;
    for (BookPart part : records.children<BookPart>(source.id)) {
        const Uuid newId = Uuid::random();
        partIds.emplace(part.id, newId);
        part.id = newId;
        part.draftId = target.id;
        part.createdAt = now;
        part.updatedAt.reset();
        storePart(records, part, draftPlace);
    }
    for (Chapter chapter : records.children<Chapter>(source.id)) {
        const Uuid sourceChapter = chapter.id;
        chapter.id = Uuid::random();
        chapter.draftId = target.id;
        // A chapter moves to the copy of its part. A part id that is not among the source's parts
        // becomes none, so the copy does not point outside its own draft.
        if (chapter.partId)
            chapter.partId = partIds.contains(*chapter.partId) ? std::optional(partIds.at(*chapter.partId)) : std::nullopt;
        chapter.createdAt = now;
        chapter.updatedAt.reset();
        storeChapter(records, chapter, draftPlace);
        const RecordPlace chapterPlace = placeBelow(draftPlace, chapter.id, 0);
        for (Scene scene : records.children<Scene>(sourceChapter)) {
            // The text has to be read before contentId is replaced below, while the scene still
            // names the source's content row. If that row is absent, the copy still gets one,
            // without text.
            const std::optional<SceneContent> text = records.find<SceneContent>(scene.contentId);
            scene.id = Uuid::random();
            scene.chapterId = chapter.id;
            scene.contentId = Uuid::random();
            scene.createdAt = now;
            scene.updatedAt.reset();
            storeScene(records, scene, chapterPlace);
            storeSceneContent(records,
                              SceneContent{.id = scene.contentId, .content = text ? text->content : std::nullopt,
                                           .createdAt = now},
                              placeBelow(chapterPlace, scene.id, 0));
        }
    }
    // The copied chapters kept their counts, so the draft's are the sums of those. They go into
    // the stored draft only; the caller's target still holds the old ones.
    recountDraft(records, target.id, now);
}

void checkCount(qint64 count, const char *what)
{
    // The message carries the caller's word for the count: "word" gives "A word count must be
    // between 0 and 1000000000".
    if (count < 0 || count > kMaxCount)
        throw CallFailure::badRequest(QStringLiteral("A %1 count must be between 0 and %2").arg(QLatin1String(what)).arg(kMaxCount));
}

void addCounts(Chapter &chapter, qint64 words, qint64 characters, Timestamp now)
{
    addCountsTo(chapter, words, characters, now);
}

void addCounts(Draft &draft, qint64 words, qint64 characters, Timestamp now)
{
    addCountsTo(draft, words, characters, now);
}

// The arguments are differences: a scene going from 100 to 130 words passes 30, and both chapter
// and draft grow by 30. If the chapter is gone nothing changes; if only the draft is gone, the
// chapter's change stays.
void addToCounts(RecordStore &records, const Uuid &chapterId, qint64 words, qint64 characters, Timestamp now)
{
    std::optional<Chapter> chapter = records.find<Chapter>(chapterId);
    const std::optional<RecordPlace> chapterPlace = records.placeOf(chapterId);
    if (!chapter || !chapterPlace)
        return;
    addCounts(*chapter, words, characters, now);
    records.put(*chapter, *chapterPlace);
    std::optional<Draft> draft = records.find<Draft>(chapter->draftId);
    const std::optional<RecordPlace> draftPlace = records.placeOf(chapter->draftId);
    if (!draft || !draftPlace)
        return;
    addCounts(*draft, words, characters, now);
    records.put(*draft, *draftPlace);
}

void recountDraft(RecordStore &records, const Uuid &draftId, Timestamp now)
{
    (void)storeSummedCounts<Draft, Chapter>(records, draftId, now);
}

void recountChapter(RecordStore &records, const Uuid &chapterId, Timestamp now)
{
    // The chapter is summed and stored first, because the draft's sum reads the chapters' stored
    // counts. When the chapter is gone the draft is not recounted, so after deleting a chapter
    // recountDraft has to be called directly.
    if (const std::optional<Chapter> chapter = storeSummedCounts<Chapter, Scene>(records, chapterId, now))
        recountDraft(records, chapter->draftId, now);
}

void renumberScenes(RecordStore &records, const Uuid &chapterId)
{
    qint64 position = 0;
    // Sort orders 0, 2 and 5 become 0, 1 and 2, with scene numbers 1, 2 and 3. Every scene is
    // written again, even one whose number was already right.
    for (Scene scene : records.children<Scene>(chapterId)) {
        const RecordPlace place = *records.placeOf(scene.id);
        scene.sortOrder = position;
        scene.sceneNumber = position + 1;
        ++position;
        // The sort order and search text in this place are left blank on purpose: sceneRow makes
        // both anew from the scene and takes only the owner and project from here.
        storeScene(records, scene, RecordPlace{place.ownerId, place.parentId, place.projectId, 0, {}});
    }
}

void renumberChapters(RecordStore &records, const Uuid &draftId)
{
    qint64 position = 0;
    // Numbers run through the whole draft and do not start again at each part. The places are
    // handled as in renumberScenes.
    for (Chapter chapter : records.children<Chapter>(draftId)) {
        const RecordPlace place = *records.placeOf(chapter.id);
        chapter.sortOrder = position;
        chapter.chapterNumber = position + 1;
        ++position;
        storeChapter(records, chapter, RecordPlace{place.ownerId, place.parentId, place.projectId, 0, {}});
    }
}

namespace {

std::optional<Draft> countedDraft(const RecordStore &records, const Uuid &bookId)
{
    const std::vector<Draft> drafts = records.children<Draft>(bookId);
    // If several drafts are marked active, the first in the children's order counts. A book
    // without drafts gives none and adds nothing to the project's words.
    const auto active = std::ranges::find_if(drafts, &Draft::isActive);
    if (active != drafts.end())
        return *active;
    return drafts.empty() ? std::nullopt : std::optional(drafts.front());
}

} // namespace

qint64 projectWordCount(const RecordStore &records, const Uuid &projectId)
{
    // Uses the counts stored in the drafts, without reading chapters or scenes. Only one draft per
    // book counts: an active one of 50,000 words beside an older one of 48,000 adds 50,000, not
    // 98,000.
    qint64 words = 0;
    for (const Book &book : records.children<Book>(projectId)) {
        if (const std::optional<Draft> draft = countedDraft(records, book.id))
            words += draft->wordCount;
    }
    return words;
}

qint64 projectWordTarget(const RecordStore &records, const Uuid &projectId)
{
    // A book without a target adds 0, so a result of 0 can also mean that no book has a target.
    qint64 target = 0;
    for (const Book &book : records.children<Book>(projectId))
        target += book.targetWordCount.value_or(0);
    return target;
}

} // namespace brevadine::server
