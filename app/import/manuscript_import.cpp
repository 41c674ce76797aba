// app/import/manuscript_import.cpp
#include "app/import/manuscript_import.h"

#include "app/state/action_support.h"
#include "app/state/project_state.h"
#include "app/state/project_actions.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {

using importer::SectionKind;
using protocol::Book;
using protocol::Chapter;
using protocol::Draft;
using protocol::Uuid;

QString newBookTitle(const QString &typed)
{
    const QString title = typed.trimmed();
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

QString newDraftName(const QString &typed)
{
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("Draft 1") : name;
}

QCoro::Task<Chapter> ManuscriptImport::createChapter(ProviderContainer &container, Uuid draftId, QString title)
{
    protocol::NewChapterRequest request;
    request.draftId = draftId;
    request.title = title;
    request.skipInitialScene = true;
    co_return co_await serverClient(container).projects.createChapter(request);
}

QCoro::Task<bool> ManuscriptImport::createScene(ProviderContainer &container, Uuid chapterId, QString title,
                                                std::optional<QString> notes, std::optional<ImportContent> content)
{
    protocol::NewSceneRequest request;
    request.chapterId = chapterId;
    request.name = title;
    request.notes = notes;
    const std::optional<protocol::Scene> scene = co_await ProjectActions::createScene(container, request);
    if (!scene)
        co_return false;
    if (!content)
        co_return true;
    std::exception_ptr refused;
    try {
        co_await ProjectActions::saveSceneContent(container, scene->id, content->delta, content->words, 0, content->chars);
    } catch (...) {
        refused = std::current_exception();
    }
    if (!refused)
        co_return true;
    // A scene whose text the server refused does not stay behind empty: it would look imported,
    // and the words it was given would be counted as the book's.
    try {
        co_await serverClient(container).projects.deleteScene(scene->id);
    } catch (const std::exception &) {
        // Left as it is: the summary names it among the failed ones all the same.
    }
    sceneWordCountOverridesProvider.notifier(container).forget(scene->id);
    container.invalidate(initialLoadProvider);
    std::rethrow_exception(refused);
}

namespace {

// One scene of the walk: counted when made and filled, its entry noted when either fails; a
// scene the action did not give is neither.
QCoro::Task<> makeScene(ProviderContainer &container, Uuid chapterId, SceneToMake scene, std::shared_ptr<ImportReport> report)
{
    try {
        const bool made = co_await ManuscriptImport::createScene(container, chapterId, scene.title, std::nullopt, scene.content);
        if (made)
            ++report->sceneCount;
    } catch (...) {
        report->failures << scene.failureEntry;
        if (report->failureReason.isEmpty())   // a list of failures alone does not say what to change
            report->failureReason = protocol::noticeText(std::current_exception()).trimmed();
    }
}

// Whether the import is to stop: the dialog was closed.
bool stopping(const ImportSteps &steps, ImportReport &report)
{
    if (steps.stillOpen())
        return false;
    report.stopped = true;
    return true;
}

// The sections met while there was no chapter to hold them, in one chapter "Chapter 1". A named
// coroutine, not a lambda: g++ 12 mishandles lambda coroutines awaited inside a loop.
QCoro::Task<> makeGathering(ProviderContainer &container, Uuid draftId, std::vector<SceneToMake> scenes, ImportSteps steps,
                            std::shared_ptr<ImportReport> report)
{
    steps.progress(QStringLiteral("Creating chapter…"));
    std::optional<Chapter> chapter;
    try {
        chapter = co_await ManuscriptImport::createChapter(container, draftId, QStringLiteral("Chapter 1"));
        ++report->chapterCount;
    } catch (...) {
        for (const SceneToMake &scene : scenes)
            report->failures << scene.failureEntry;
        co_return;
    }
    for (const SceneToMake &scene : scenes) {
        if (stopping(steps, *report))
            co_return;
        co_await makeScene(container, chapter->id, scene, report);
    }
}

} // namespace

QCoro::Task<> ManuscriptImport::run(ProviderContainer &container, protocol::Project project, ImportDestination destination,
                                    std::vector<SectionPlan> plans, ImportSteps steps, std::shared_ptr<ImportReport> report)
{
    steps.progress(QStringLiteral("Preparing…"));

    Book book;
    if (destination.book) {
        book = *destination.book;
    } else {
        steps.progress(QStringLiteral("Creating book…"));
        protocol::NewBookRequest request;
        request.project = project;
        request.title = newBookTitle(destination.newBookTitle);
        request.skipInitialDraft = true;   // the import makes the draft: no second, empty one beside it
        book = co_await ProjectActions::createBook(container, request, project.id);
        book.title = request.title;   // an offline placeholder carries it too; the summary names this one
        report->createdBook = book;
    }
    report->bookTitle = book.title;
    if (stopping(steps, *report))
        co_return;

    Draft draft;
    if (destination.draft) {
        draft = *destination.draft;
    } else {
        steps.progress(QStringLiteral("Creating draft…"));
        protocol::NewDraftRequest request;
        request.name = newDraftName(destination.newDraftName);
        request.bookId = book.id;
        request.skipInitialContent = true;
        draft = co_await ProjectActions::createDraft(container, request);
        report->createdDraft = draft;
    }
    if (stopping(steps, *report))
        co_return;

    std::optional<Uuid> currentChapter;
    std::vector<SceneToMake> gathered;
    for (const SectionPlan &plan : plans) {
        if (plan.kind == SectionKind::ignore)
            continue;
        if (stopping(steps, *report))
            co_return;
        if (plan.kind == SectionKind::scene && !currentChapter) {
            gathered.push_back(plan.gathered);
            continue;
        }
        if (plan.kind == SectionKind::scene) {
            steps.progress(QStringLiteral("Creating scene ") + quoted(plan.title) + QStringLiteral("…"));
            const Uuid chapterId = *currentChapter;
            for (const SceneToMake &scene : plan.ownScenes) {
                if (stopping(steps, *report))
                    co_return;
                co_await makeScene(container, chapterId, scene, report);
            }
            continue;
        }
        if (!gathered.empty()) {
            std::vector<SceneToMake> scenes = std::move(gathered);
            gathered.clear();
            co_await makeGathering(container, draft.id, std::move(scenes), steps, report);
            if (report->stopped)
                co_return;
        }
        steps.progress(QStringLiteral("Creating chapter ") + quoted(plan.title) + QStringLiteral("…"));
        std::optional<Chapter> chapter;
        try {
            chapter = co_await createChapter(container, draft.id, plan.title);
            ++report->chapterCount;
        } catch (...) {
            report->failures << QStringLiteral("Chapter ") + quoted(plan.title) + QStringLiteral(" (skipped entirely)");
        }
        if (!chapter) {
            currentChapter.reset();   // the scene sections that follow are gathered again
            continue;
        }
        const Uuid chapterId = chapter->id;
        for (const SceneToMake &scene : plan.ownScenes) {
            if (stopping(steps, *report))
                co_return;
            co_await makeScene(container, chapterId, scene, report);
        }
        currentChapter = chapterId;
    }
    if (!gathered.empty() && !stopping(steps, *report))
        co_await makeGathering(container, draft.id, std::move(gathered), steps, report);
}

} // namespace brevadine::app
