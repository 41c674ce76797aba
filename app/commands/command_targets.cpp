// app/commands/command_targets.cpp
#include "app/commands/command_targets.h"

#include "app/state/optional_lists.h"

namespace brevadine::app {
namespace {

using protocol::Book;
using protocol::Chapter;
using protocol::Draft;
using protocol::Project;
using protocol::Scene;
using protocol::Uuid;

// A tab's target names no record when it is no id at all.
std::optional<Uuid> idOf(const QString &text)
{
    // The text is checked before it is parsed, so a malformed target gives none and never reaches
    // parse.
    return Uuid::isValidText(text) ? std::optional(Uuid::parse(text)) : std::nullopt;
}

// Walks every draft, active or not, because a tab may show a chapter of a draft that is not the
// active one. The ids are compared as text, letter case counting, and the result is a copy,
// independent of the project.
std::optional<Chapter> findChapter(const Project &project, const QString &chapterId)
{
    for (const Book &book : listOf(project.books))
        for (const Draft &draft : listOf(book.drafts))
            for (const Chapter &chapter : listOf(draft.chapters))
                if (chapter.id.toString() == chapterId)
                    return chapter;
    return std::nullopt;
}

std::optional<Scene> findScene(const Project &project, const QString &sceneId)
{
    for (const Book &book : listOf(project.books))
        for (const Draft &draft : listOf(book.drafts))
            for (const Chapter &chapter : listOf(draft.chapters))
                for (const Scene &scene : listOf(chapter.scenes))
                    if (scene.id.toString() == sceneId)
                        return scene;
    return std::nullopt;
}

std::optional<Book> bookById(const Project &project, const QString &bookId)
{
    for (const Book &book : listOf(project.books))
        if (book.id.toString() == bookId)
            return book;
    return std::nullopt;
}

// A chapter knows its draft but the way up to the book is found by searching, so a draft id
// missing from the tree gives none.
std::optional<Uuid> bookIdForDraft(const Project &project, const Uuid &draftId)
{
    for (const Book &book : listOf(project.books))
        for (const Draft &draft : listOf(book.drafts))
            if (draft.id == draftId)
                return book.id;
    return std::nullopt;
}

// The chapter a scene or chapter tab stands in, when the tree holds it.
std::optional<Chapter> chapterOfTab(const Project &project, const ActiveTabTarget &active)
{
    if (active.kind == WorkspaceTabKind::chapter)
        return findChapter(project, active.targetId);
    // A scene takes two walks: one to find it, a second to find the chapter its chapterId names.
    // Either can fail, and tabs of other kinds give none at once.
    if (active.kind == WorkspaceTabKind::scene)
        if (const std::optional<Scene> scene = findScene(project, active.targetId))
            return findChapter(project, scene->chapterId.toString());
    return std::nullopt;
}

} // namespace

// With drafts A (inactive), B (active) and C (active) the result is B; with none of them active it
// is A.
std::optional<Draft> pickDraft(const std::optional<protocol::RecordList<Draft>> &drafts)
{
    if (!drafts || drafts->empty())
        return std::nullopt;
    for (const Draft &draft : *drafts)
        if (draft.isActive)
            return draft;
    return drafts->front();
}

// Book order outranks the active flag: if the first book has no drafts, the second one inactive
// draft and the third an active one, the second book's draft is taken.
std::optional<Draft> defaultDraft(const Project &project)
{
    for (const Book &book : listOf(project.books))
        if (!listOf(book.drafts).empty())
            return pickDraft(book.drafts);
    return std::nullopt;
}

std::optional<Uuid> resolveChapterId(const std::optional<Project> &project, const std::optional<ActiveTabTarget> &active)
{
    if (!project)
        return std::nullopt;
    if (active && active->kind == WorkspaceTabKind::chapter)
        return idOf(active->targetId);   // without a lookup
    // A scene missing from the project falls through to the default below, unlike a chapter tab,
    // whose unusable id ends the search with none.
    if (active && active->kind == WorkspaceTabKind::scene)
        if (const std::optional<Scene> scene = findScene(*project, active->targetId))
            return scene->chapterId;
    const std::optional<Draft> draft = defaultDraft(*project);
    if (!draft || listOf(draft->chapters).empty())
        return std::nullopt;
    // The last chapter in list order, so without a helpful tab a new scene goes to the end of the
    // manuscript.
    return listOf(draft->chapters).back().id;
}

std::optional<Uuid> resolveDraftId(const std::optional<Project> &project, const std::optional<ActiveTabTarget> &active)
{
    if (!project)
        return std::nullopt;
    // A book tab whose book is not found or has no drafts falls through to defaultDraft, which may
    // then pick a draft of another book.
    if (active && active->kind == WorkspaceTabKind::book) {
        if (const std::optional<Book> book = bookById(*project, active->targetId))
            if (const std::optional<Draft> draft = pickDraft(book->drafts))
                return draft->id;
    } else if (active) {
        // Chapter and scene tabs give their chapter's draft; any other kind finds no chapter here
        // and goes on to the default.
        if (const std::optional<Chapter> chapter = chapterOfTab(*project, *active))
            return chapter->draftId;
    }
    const std::optional<Draft> draft = defaultDraft(*project);
    return draft ? std::optional(draft->id) : std::nullopt;
}

std::optional<Uuid> resolveBookId(const std::optional<Project> &project, const std::optional<ActiveTabTarget> &active)
{
    if (!project)
        return std::nullopt;
    if (active && active->kind == WorkspaceTabKind::book)
        return idOf(active->targetId);   // without a lookup
    if (active)
        if (const std::optional<Chapter> chapter = chapterOfTab(*project, *active))
            return bookIdForDraft(*project, chapter->draftId);   // stands even when none
    if (listOf(project->books).empty())
        return std::nullopt;
    // The first book counts even without drafts, so this can name a different book from the one
    // resolveDraftId's default draft belongs to.
    return listOf(project->books).front().id;
}

} // namespace brevadine::app
