// app/import/manuscript_import.cpp
#include "app/import/manuscript_import.h"

#include "app/import/import_batches.h"
#include "app/import/import_undo.h"
#include "app/import/imported_tree.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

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

std::vector<ChapterToMake> chaptersOf(const std::vector<SectionPlan> &plans)
{
    std::vector<ChapterToMake> chapters;
    std::vector<SceneToMake> gathered;
    const auto gather = [&] {
        if (gathered.empty())
            return;
        chapters.push_back(ChapterToMake{QStringLiteral("Chapter 1"), std::move(gathered), true, {}});
        gathered.clear();
    };
    bool inChapter = false;
    for (const SectionPlan &plan : plans) {
        if (plan.kind == SectionKind::ignore)
            continue;
        if (plan.kind == SectionKind::scene && !inChapter) {
            gathered.push_back(plan.gathered);
            continue;
        }
        if (plan.kind == SectionKind::scene) {
            ChapterToMake &current = chapters.back();
            current.scenes.insert(current.scenes.end(), plan.ownScenes.begin(), plan.ownScenes.end());
            current.regathered.push_back(plan.gathered);
            continue;
        }
        gather();
        chapters.push_back(ChapterToMake{plan.title, plan.ownScenes, false, {}});
        inChapter = true;
    }
    gather();
    return chapters;
}

namespace {

QString progressLine(const std::vector<ChapterToMake> &chapters, const ImportBatch &batch)
{
    for (const ChapterRun &run : batch)
        if (run.first == 0)
            return QStringLiteral("Creating chapter ") + quoted(chapters[run.chapter].title) + QStringLiteral("…");
    const ChapterRun &run = batch.front();
    return QStringLiteral("Creating scene ") + quoted(chapters[run.chapter].scenes[run.first].title) + QStringLiteral("…");
}

// Whether the import is to stop: the dialog was closed.
bool stopping(const ImportSteps &steps, ImportReport &report)
{
    if (steps.stillOpen())
        return false;
    report.stopped = true;
    return true;
}

void noteFailure(ImportReport &report, const QString &entry)
{
    report.failures << entry;
    if (report.failureReason.isEmpty())   // a list of failures alone does not say what to change
        report.failureReason = protocol::noticeText(std::current_exception()).trimmed();
}

QCoro::Task<Uuid> makeChapter(ProviderContainer &container, Uuid draftId, QString title)
{
    protocol::NewChapterRequest request;
    request.draftId = draftId;
    request.title = title;
    request.skipInitialScene = true;
    const Chapter chapter = co_await serverClient(container).projects.createChapter(request);
    co_return chapter.id;
}

// One scene made and filled on its own; a scene whose text the server refused does not stay
// behind empty: it would look imported, and the words it was given would be counted as the book's.
QCoro::Task<> makeScene(ProviderContainer &container, Uuid chapterId, SceneToMake scene, std::shared_ptr<ImportReport> report)
{
    std::optional<protocol::Scene> made;
    try {
        protocol::NewSceneRequest request;
        request.chapterId = chapterId;
        request.name = scene.title;
        request.notes = scene.notes;
        made = co_await serverClient(container).projects.createScene(request);
        if (made && scene.content)
            co_await ProjectActions::saveSceneContent(container, made->id, scene.content->delta, scene.content->words, 0,
                                                      scene.content->chars);
        if (made)
            ++report->sceneCount;
        co_return;
    } catch (...) {
        noteFailure(*report, scene.failureEntry);
    }
    if (!made)
        co_return;
    try {
        co_await serverClient(container).projects.deleteScene(made->id);
    } catch (const std::exception &) {
        // Left as it is: the summary names it among the failed ones all the same.
    }
    sceneWordCountOverridesProvider.notifier(container).forget(made->id);
}

// The one-at-a-time walk of a batch whose call failed, and of what follows a chapter that could
// not be made. A named coroutine, not a lambda: g++ 12 mishandles lambda coroutines awaited
// inside a loop.
class OneByOne
{
public:
    OneByOne(ProviderContainer &container, Uuid draftId, const std::vector<ChapterToMake> &chapters, ImportSteps steps,
             std::shared_ptr<ImportReport> report, std::vector<std::optional<Uuid>> &made, std::vector<bool> &failed)
        : m_container(container), m_draftId(draftId), m_chapters(chapters), m_steps(std::move(steps)), m_report(std::move(report)),
          m_made(made), m_failed(failed)
    {
    }

    // Whether sections wait to be gathered: what follows goes one at a time until they are made.
    [[nodiscard]] bool gathering() const { return !m_regathered.empty(); }

    QCoro::Task<> walk(ImportBatch batch)
    {
        for (const ChapterRun &run : batch) {
            if (run.first == 0) {
                const ChapterToMake &chapter = m_chapters[run.chapter];
                if (!chapter.gathering)
                    co_await gatherWaiting();
                if (m_report->stopped)
                    co_return;
                co_await startChapter(run.chapter);
                if (m_report->stopped)
                    co_return;
            }
            if (m_failed[run.chapter])
                continue;
            const Uuid chapterId = *m_made[run.chapter];
            for (size_t s = run.first; s < run.end; ++s) {
                if (stopping(m_steps, *m_report))
                    co_return;
                co_await makeScene(m_container, chapterId, m_chapters[run.chapter].scenes[s], m_report);
            }
        }
    }

    // The sections left over by chapters that could not be made, in one chapter "Chapter 1".
    QCoro::Task<> gatherWaiting()
    {
        if (m_regathered.empty() || stopping(m_steps, *m_report))
            co_return;
        std::vector<SceneToMake> scenes = std::move(m_regathered);
        m_regathered.clear();
        m_steps.progress(QStringLiteral("Creating chapter…"));
        std::optional<Uuid> chapterId;
        try {
            chapterId = co_await makeChapter(m_container, m_draftId, QStringLiteral("Chapter 1"));
            m_report->madeChapters.push_back(*chapterId);
            ++m_report->chapterCount;
        } catch (...) {
            for (const SceneToMake &scene : scenes)
                m_report->failures << scene.failureEntry;
            co_return;
        }
        for (const SceneToMake &scene : scenes) {
            if (stopping(m_steps, *m_report))
                co_return;
            co_await makeScene(m_container, *chapterId, scene, m_report);
        }
    }

private:
    QCoro::Task<> startChapter(size_t index)
    {
        const ChapterToMake &chapter = m_chapters[index];
        if (stopping(m_steps, *m_report))
            co_return;
        m_steps.progress(QStringLiteral("Creating chapter ") + quoted(chapter.title) + QStringLiteral("…"));
        try {
            m_made[index] = co_await makeChapter(m_container, m_draftId, chapter.title);
            m_report->madeChapters.push_back(*m_made[index]);
            ++m_report->chapterCount;
            co_return;
        } catch (...) {
            m_failed[index] = true;
        }
        if (chapter.gathering) {
            for (const SceneToMake &scene : chapter.scenes)
                m_report->failures << scene.failureEntry;
            co_return;
        }
        m_report->failures << QStringLiteral("Chapter ") + quoted(chapter.title) + QStringLiteral(" (skipped entirely)");
        m_regathered.insert(m_regathered.end(), chapter.regathered.begin(), chapter.regathered.end());
    }

    ProviderContainer &m_container;
    Uuid m_draftId;
    const std::vector<ChapterToMake> &m_chapters;
    ImportSteps m_steps;
    std::shared_ptr<ImportReport> m_report;
    std::vector<std::optional<Uuid>> &m_made;
    std::vector<bool> &m_failed;
    std::vector<SceneToMake> m_regathered;
};

// A batch's body on its way from a worker, and what it was made with: used only when the batch
// is still the same when its turn comes.
struct BodyInTheMaking
{
    ImportBatch batch;
    std::vector<std::optional<Uuid>> ids;
    QFuture<WorkerResult<QByteArray>> body;
};

// The batch as it goes now: less the rest of a chapter that could not be made.
ImportBatch stillToMake(const ImportBatch &planned, const std::vector<std::optional<Uuid>> &made)
{
    ImportBatch batch;
    std::ranges::copy_if(planned, std::back_inserter(batch), [&](const ChapterRun &run) { return run.first == 0 || made[run.chapter]; });
    return batch;
}

QCoro::Task<> storeChapters(ProviderContainer &container, Uuid draftId, std::vector<ChapterToMake> given, ImportSteps steps,
                            std::shared_ptr<ImportReport> report)
{
    const auto shared = std::make_shared<const std::vector<ChapterToMake>>(std::move(given));
    const std::vector<ChapterToMake> &chapters = *shared;
    std::vector<std::optional<Uuid>> made(chapters.size());
    std::vector<std::optional<Chapter>> answered(chapters.size());
    std::vector<bool> failed(chapters.size(), false);
    report->intoDraft = draftId;
    OneByOne oneByOne(container, draftId, chapters, steps, report, made, failed);
    protocol::ServerClient &server = serverClient(container).projects.client();
    const QString endpoint = serverClient(container).projects.name();
    const std::vector<ImportBatch> batches = batchesOf(chapters);
    std::optional<BodyInTheMaking> next;
    const auto startBody = [&](const ImportBatch &batch) {
        std::vector<std::optional<Uuid>> ids = idsNamedBy(batch, made);
        QFuture<WorkerResult<QByteArray>> body = batchBodyOnWorker(shared, batch, ids, draftId, actionTime(container));
        next = BodyInTheMaking{batch, std::move(ids), std::move(body)};
    };
    for (size_t b = 0; b < batches.size(); ++b) {
        if (stopping(steps, *report))
            co_return;
        const ImportBatch batch = stillToMake(batches[b], made);
        if (batch.empty())
            continue;
        steps.progress(progressLine(chapters, batch));
        bool stored = false;
        if (!oneByOne.gathering()) {
            if (!next || next->batch != batch || next->ids != idsNamedBy(batch, made))
                startBody(batch);
            QFuture<WorkerResult<QByteArray>> making = std::move(next->body);
            next.reset();
            const WorkerResult<QByteArray> body = co_await making;
            // The next body is made while the server stores this one, when it needs no id from it.
            if (b + 1 < batches.size() && bodyCanBeMade(batches[b + 1], made))
                startBody(stillToMake(batches[b + 1], made));
            try {
                if (!body.value)
                    throw std::runtime_error(body.error.toStdString());
                QByteArray text = co_await server.callWithBody(endpoint, *body.value);
                QFuture<WorkerResult<protocol::RecordList<Chapter>>> reading = batchAnswerOnWorker(server.protocol(), std::move(text));
                const WorkerResult<protocol::RecordList<Chapter>> read = co_await reading;
                if (!read.value || read.value->size() != batch.size())
                    throw std::runtime_error(read.error.toStdString());
                const protocol::RecordList<Chapter> &answer = *read.value;
                stored = true;   // one chapter answered for each run, in order
                for (size_t i = 0; i < batch.size(); ++i) {
                    const ChapterRun &run = batch[i];
                    if (run.first == 0) {
                        made[run.chapter] = answer[i].id;
                        report->madeChapters.push_back(answer[i].id);
                        ++report->chapterCount;
                    }
                    answered[run.chapter] = answer[i];   // a chapter that goes on is answered whole again
                    report->sceneCount += int(run.end - run.first);
                }
            } catch (const std::exception &) {
                // Nothing of the call was stored: its items go one at a time, each failure named.
            }
        }
        if (!stored) {
            report->storedOneByOne = true;
            co_await oneByOne.walk(batch);
        }
        if (report->stopped)
            co_return;
    }
    co_await oneByOne.gatherWaiting();
    for (std::optional<Chapter> &chapter : answered)
        if (chapter)
            report->storedChapters.push_back(std::move(*chapter));
}

// The project's own fields without its tree: the server reads only the id, and a project of a
// thousand scenes went whole, written out on the interface thread and read again by the server.
protocol::Project recordOf(const protocol::Project &project)
{
    return protocol::Project{.id = project.id, .name = project.name, .description = project.description, .status = project.status,
                             .type = project.type, .isPinned = project.isPinned, .createdAt = project.createdAt,
                             .updatedAt = project.updatedAt, .authorId = project.authorId};
}

// Whether the tree now shows a whole import from the server's answers, sparing a long book a
// read of the whole project. Anything else it made (matter pages, a board), an item made on its
// own, or an import made offline has the tree read anew.
bool shownFromAnswers(ProviderContainer &container, const protocol::Uuid &projectId, const ImportReport &report)
{
    if (!report.intoDraft || report.storedOneByOne || report.matterPageCount > 0 || report.boardCreated || report.madeBoard
        || !readIsOnline(container))
        return false;
    const ImportedRecords made{report.createdBook, report.createdDraft, *report.intoDraft, report.storedChapters};
    if (!showImported(container, made))
        return false;
    showImportedInLists(container, projectId, made);
    return true;
}

} // namespace

QCoro::Task<Book> ManuscriptImport::createBook(ProviderContainer &container, protocol::Project project, QString title)
{
    protocol::NewBookRequest request;
    request.project = readIsOnline(container) ? recordOf(project) : project;
    request.title = title;
    request.skipInitialDraft = true;   // the import makes the draft: no second, empty one beside it
    // Online the import's one entry in the activity log stands for its book too.
    Book book;
    if (readIsOnline(container))
        book = co_await serverClient(container).projects.createBook(request);
    else
        book = co_await ProjectActions::createBook(container, request, project.id);
    book.title = title;   // an offline placeholder carries it too; the summary names this one
    co_return book;
}

QCoro::Task<Draft> ManuscriptImport::createDraft(ProviderContainer &container, Uuid bookId, QString name)
{
    protocol::NewDraftRequest request;
    request.name = name;
    request.bookId = bookId;
    request.skipInitialContent = true;
    if (readIsOnline(container))
        co_return co_await serverClient(container).projects.createDraft(request);
    co_return co_await ProjectActions::createDraft(container, request);
}

QCoro::Task<> ManuscriptImport::store(ProviderContainer &container, Uuid draftId, std::vector<ChapterToMake> chapters,
                                      ImportSteps steps, std::shared_ptr<ImportReport> report)
{
    co_await storeChapters(container, draftId, std::move(chapters), std::move(steps), std::move(report));
}

QCoro::Task<> ManuscriptImport::wholeOrNothing(ProviderContainer &container, protocol::Project project, QCoro::Task<> import,
                                               std::shared_ptr<ImportReport> report)
{
    std::exception_ptr failure;
    try {
        co_await std::move(import);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure || report->incomplete())
        co_await undoImport(container, project, report);
    // Shown from the answers, the import changed no project record and no other project's tree.
    if (failure || report->incomplete() || !shownFromAnswers(container, project.id, *report)) {
        container.invalidate(initialLoadProvider);
        container.invalidate(projectListProvider);
        container.invalidate(projectFullListProvider);
        container.invalidate(projectBooksProvider);
    }
    container.invalidate(projectWordCountProvider);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ManuscriptImport::run(ProviderContainer &container, protocol::Project project, ImportDestination destination,
                                    std::vector<SectionPlan> plans, ImportSteps steps, std::shared_ptr<ImportReport> report)
{
    protocol::Project where = project;
    std::shared_ptr<ImportReport> kept = report;
    co_await wholeOrNothing(container, std::move(where),
                            walk(container, std::move(project), std::move(destination), std::move(plans), std::move(steps), std::move(report)),
                            std::move(kept));
}

QCoro::Task<> ManuscriptImport::walk(ProviderContainer &container, protocol::Project project, ImportDestination destination,
                                     std::vector<SectionPlan> plans, ImportSteps steps, std::shared_ptr<ImportReport> report)
{
    steps.progress(QStringLiteral("Preparing…"));

    Book book;
    if (destination.book) {
        book = *destination.book;
    } else {
        steps.progress(QStringLiteral("Creating book…"));
        book = co_await createBook(container, project, newBookTitle(destination.newBookTitle));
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
        draft = co_await createDraft(container, book.id, newDraftName(destination.newDraftName));
        report->createdDraft = draft;
    }
    co_await store(container, draft.id, chaptersOf(plans), steps, report);
}

} // namespace brevadine::app
