// app/import/manuscript_import.cpp
#include "app/import/manuscript_import.h"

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

// A run of one chapter's scenes [first, end) in one call; the run from the first scene makes the
// chapter.
struct ChapterRun
{
    size_t chapter = 0;
    size_t first = 0;
    size_t end = 0;
};
using Batch = std::vector<ChapterRun>;

qsizetype charactersOf(const SceneToMake &scene)
{
    return scene.content ? scene.content->delta.size() : 0;
}

// The calls of an import, in order: each up to kBatchCharacters of text, or one scene where a
// scene alone holds more. A chapter without scenes is a run of its own too.
std::vector<Batch> batchesOf(const std::vector<ChapterToMake> &chapters)
{
    std::vector<Batch> batches(1);
    qsizetype filled = 0;
    for (size_t c = 0; c < chapters.size(); ++c) {
        const std::vector<SceneToMake> &scenes = chapters[c].scenes;
        for (size_t s = 0; s < scenes.size(); ++s) {
            const qsizetype size = charactersOf(scenes[s]);
            if (filled > 0 && filled + size > ManuscriptImport::kBatchCharacters) {
                batches.emplace_back();
                filled = 0;
            }
            if (batches.back().empty() || batches.back().back().chapter != c)
                batches.back().push_back(ChapterRun{c, s, s});
            filled += size;
            batches.back().back().end = s + 1;
        }
        if (scenes.empty())
            batches.back().push_back(ChapterRun{c, 0, 0});
    }
    if (batches.back().empty())
        batches.pop_back();
    return batches;
}

QString progressLine(const std::vector<ChapterToMake> &chapters, const Batch &batch)
{
    for (const ChapterRun &run : batch)
        if (run.first == 0)
            return QStringLiteral("Creating chapter ") + quoted(chapters[run.chapter].title) + QStringLiteral("…");
    const ChapterRun &run = batch.front();
    return QStringLiteral("Creating scene ") + quoted(chapters[run.chapter].scenes[run.first].title) + QStringLiteral("…");
}

// What the server gets of a batch: each run as a chapter, the id of one made before where the
// run goes on with its scenes. The server sets every number and stamp itself.
protocol::RecordList<Chapter> batchRequest(const std::vector<ChapterToMake> &chapters, const Batch &batch,
                                           const std::vector<std::optional<Uuid>> &made, Uuid draftId, protocol::Timestamp now)
{
    protocol::RecordList<Chapter> request;
    for (const ChapterRun &run : batch) {
        const ChapterToMake &chapter = chapters[run.chapter];
        Chapter entry{.draftId = draftId, .title = chapter.title, .chapterNumber = 0, .sortOrder = 0, .wordCount = 0, .createdAt = now};
        if (run.first > 0)
            entry.id = *made[run.chapter];
        protocol::RecordList<protocol::Scene> scenes;
        for (size_t s = run.first; s < run.end; ++s) {
            const SceneToMake &scene = chapter.scenes[s];
            protocol::Scene stored{.chapterId = entry.id, .contentId = Uuid::random(), .title = scene.title, .sceneNumber = 0,
                                 .sortOrder = 0, .status = QStringLiteral("outline"), .wordCount = 0, .characterCount = 0,
                                 .notes = scene.notes, .createdAt = now};
            if (scene.content) {
                stored.content = protocol::SceneContent{.content = scene.content->delta, .createdAt = now};
                stored.wordCount = scene.content->words;
                stored.characterCount = scene.content->chars;
            }
            scenes.push_back(std::move(stored));
        }
        entry.scenes = std::move(scenes);
        request.push_back(std::move(entry));
    }
    return request;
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

    QCoro::Task<> walk(Batch batch)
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

QCoro::Task<> storeChapters(ProviderContainer &container, Uuid draftId, std::vector<ChapterToMake> chapters, ImportSteps steps,
                            std::shared_ptr<ImportReport> report)
{
    std::vector<std::optional<Uuid>> made(chapters.size());
    std::vector<std::optional<Chapter>> answered(chapters.size());
    std::vector<bool> failed(chapters.size(), false);
    report->intoDraft = draftId;
    OneByOne oneByOne(container, draftId, chapters, steps, report, made, failed);
    const std::vector<Batch> batches = batchesOf(chapters);
    for (const Batch &planned : batches) {
        if (stopping(steps, *report))
            co_return;
        Batch batch;   // less the rest of a chapter that could not be made
        std::ranges::copy_if(planned, std::back_inserter(batch),
                             [&](const ChapterRun &run) { return run.first == 0 || made[run.chapter]; });
        if (batch.empty())
            continue;
        steps.progress(progressLine(chapters, batch));
        bool stored = false;
        if (!oneByOne.gathering()) {
            const protocol::RecordList<Chapter> request = batchRequest(chapters, batch, made, draftId, actionTime(container));
            try {
                const protocol::RecordList<Chapter> answer = co_await serverClient(container).projects.importChapters(draftId, request);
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

// Whether the tree now shows a whole import from the server's answers, sparing a long book a
// read of the whole project. Anything else it made (matter pages, a board), an item made on its
// own, or an import made offline has the tree read anew.
bool shownFromAnswers(ProviderContainer &container, const ImportReport &report)
{
    if (!report.intoDraft || report.storedOneByOne || report.matterPageCount > 0 || report.boardCreated || report.madeBoard
        || !readIsOnline(container))
        return false;
    const ImportedRecords made{report.createdBook, report.createdDraft, *report.intoDraft, report.storedChapters};
    return showImported(container, made);
}

} // namespace

QCoro::Task<Book> ManuscriptImport::createBook(ProviderContainer &container, protocol::Project project, QString title)
{
    protocol::NewBookRequest request;
    request.project = project;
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
    if (failure || report->incomplete() || !shownFromAnswers(container, *report))
        container.invalidate(initialLoadProvider);
    container.invalidate(projectListProvider);
    container.invalidate(projectFullListProvider);
    container.invalidate(projectBooksProvider);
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
