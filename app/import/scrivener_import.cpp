// app/import/scrivener_import.cpp
#include "app/import/scrivener_import.h"

#include "app/research_board/research_board_content.h"
#include "app/state/action_support.h"
#include "app/state/matter_pages.h"
#include "app/state/planning_items.h"
#include "app/state/project_actions.h"

#include <array>
#include <utility>

namespace brevadine::app {

using importer::ScrivenerScene;
using protocol::FrontMatterPageType;

namespace {

// Counted in UTF-16 units, of the document's text alone; the title put before it is not included.
constexpr qsizetype kMaxNoteText = 5000;

// The first word a title holds decides; the order matters ("Subtitle" is a title page).
constexpr std::array<std::pair<const char16_t *, FrontMatterPageType>, 14> kMatterWords{{
    {u"title", FrontMatterPageType::titlePage},
    {u"copyright", FrontMatterPageType::copyright},
    {u"dedication", FrontMatterPageType::dedication},
    {u"epigraph", FrontMatterPageType::epigraph},
    {u"contents", FrontMatterPageType::tableOfContents},
    {u"foreword", FrontMatterPageType::foreword},
    {u"preface", FrontMatterPageType::preface},
    {u"acknowledg", FrontMatterPageType::acknowledgements},
    {u"introduction", FrontMatterPageType::introduction},
    {u"prologue", FrontMatterPageType::prologue},
    {u"epilogue", FrontMatterPageType::epilogue},
    {u"afterword", FrontMatterPageType::afterword},
    {u"author", FrontMatterPageType::aboutAuthor},
    {u"blank", FrontMatterPageType::blank},
}};

// Every chapter with its scenes, each scene with its text and its notes.
std::vector<ChapterToMake> chaptersOf(const importer::ScrivenerProject &parsed)
{
    std::vector<ChapterToMake> chapters;
    for (const importer::ScrivenerChapter &chapter : parsed.chapters) {
        // These chapters come with their own scenes, so nothing is gathered or regathered, and a
        // chapter that cannot be made is reported as a chapter. One without scenes is still made.
        ChapterToMake made{chapter.title, {}, false, {}};
        for (const ScrivenerScene &scene : chapter.scenes)
            made.scenes.push_back(SceneToMake{scene.title, ImportContent{scene.content, scene.wordCount(), scene.charCount()},
                                              quoted(scene.title), scene.sceneNotes()});
        chapters.push_back(std::move(made));
    }
    return chapters;
}

} // namespace

FrontMatterPageType frontMatterTypeFor(const QString &title)
{
    // Looks for parts of words, in the order of the table: "About the Author" matches only
    // "author", while "Author's Introduction" becomes an introduction because that entry stands
    // earlier. The stem "acknowledg" covers both spellings of the word.
    const QString lower = title.toLower();
    for (const auto &[word, type] : kMatterWords)
        if (lower.contains(QStringView(word)))
            return type;
    return FrontMatterPageType::custom;
}

QString researchBoardContent(const std::vector<ScrivenerScene> &documents)
{
    ResearchBoardContent board;
    for (size_t i = 0; i < documents.size(); ++i) {
        CanvasElement note;
        note.id = protocol::Uuid::random().toString();
        note.type = ElementType::text;
        // Notes are 250 by 160 with a gap of 24 both ways, hence the steps 274 and 184. The fifth
        // note (i = 4) is in column 1 of row 1, at x 354 and y 264. The row must be divided as a
        // whole number before it becomes a double, or the notes of a row would slope downwards.
        note.x = 80 + 274 * double(i % 3);
        note.y = 80 + 184 * double(i / 3);
        note.width = 250;
        note.height = 160;
        QString text = documents[i].plainText();
        // A text of 5,200 characters keeps 5,000 and gains the ellipsis; one of exactly 5,000
        // stays whole.
        if (text.size() > kMaxNoteText)
            text = text.left(kMaxNoteText) + QStringLiteral("…");
        // Without text the note is the title alone, with no blank lines after it.
        note.content = text.isEmpty() ? documents[i].title : documents[i].title + QStringLiteral("\n\n") + text;
        board.elements.push_back(std::move(note));
    }
    return board.serialize();
}

QCoro::Task<> ScrivenerImport::run(ProviderContainer &container, protocol::Project project, importer::ScrivenerProject parsed,
                                   ScrivenerChoices choices, ImportSteps steps, std::shared_ptr<ImportReport> report)
{
    // Copies made first, because the call below moves `project` and `report` into the walk and the
    // order in which arguments are evaluated is not fixed.
    protocol::Project where = project;
    std::shared_ptr<ImportReport> kept = report;
    co_await ManuscriptImport::wholeOrNothing(container, std::move(where),
                                              walk(container, std::move(project), std::move(parsed), std::move(choices),
                                                   std::move(steps), std::move(report)),
                                              std::move(kept));
}

QCoro::Task<> ScrivenerImport::walk(ProviderContainer &container, protocol::Project project, importer::ScrivenerProject parsed,
                                    ScrivenerChoices choices, ImportSteps steps, std::shared_ptr<ImportReport> report)
{
    // Asked after every awaited call below, each time followed by a return when it says yes. It
    // also marks the report, by which a stopped import is told from one that ended.
    const auto stopped = [&] {
        if (steps.stillOpen())
            return false;
        report->stopped = true;
        return true;
    };
    report->bookTitle = choices.bookTitle;
    report->stopped = false;

    // What is made goes into the report before stopped() is asked, so a book finished just as the
    // dialog closes is known and can be removed.
    if (!report->createdBook) {
        steps.progress(QStringLiteral("Creating book…"));
        report->createdBook = co_await ManuscriptImport::createBook(container, project, choices.bookTitle);
        if (stopped())
            co_return;
    }
    const protocol::Book book = *report->createdBook;
    // The stored title wins from here on: a book kept from an earlier try goes on under its own
    // title, even if another was typed since.
    report->bookTitle = book.title;

    if (!report->createdDraft) {
        steps.progress(QStringLiteral("Creating draft…"));
        report->createdDraft = co_await ManuscriptImport::createDraft(container, book.id, choices.draftName);
        if (stopped())
            co_return;
    }
    const protocol::Uuid draftId = report->createdDraft->id;

    // `steps` and `report` are passed as copies, since both are still needed for the front matter
    // and the research board.
    co_await ManuscriptImport::store(container, draftId, chaptersOf(parsed), steps, report);
    if (stopped())
        co_return;

    if (choices.frontMatter && !parsed.frontMatter.empty()) {
        steps.progress(QStringLiteral("Importing front matter…"));
        // The number is used up before the page is tried: if the second of three pages is refused,
        // the others keep 0 and 2, still in their order.
        qint64 sortOrder = 0;
        for (const ScrivenerScene &document : parsed.frontMatter) {
            protocol::FrontMatterPage page;   // a fresh id
            page.bookId = book.id;
            page.placement = protocol::BookMatterPlacement::front;
            page.pageType = frontMatterTypeFor(document.title);
            page.title = document.title;
            // A document without characters makes a page whose content stays at its default.
            if (document.charCount() >= 1)
                page.content = document.content;
            page.sortOrder = sortOrder++;   // counted for every page tried
            page.isEnabled = true;
            page.createdAt = actionTime(container);
            // One refused page is noted and the loop goes on. The count rises only after the await
            // has returned, so it never includes a refused page.
            try {
                co_await FrontMatterActions::createPage(container, page, book.title);
                ++report->matterPageCount;
            } catch (...) {
                report->failures << QStringLiteral("Front matter ") + quoted(document.title);
            }
            if (stopped())
                co_return;
        }
    }

    if (choices.research && !parsed.research.empty()) {
        steps.progress(QStringLiteral("Creating research board…"));
        protocol::ResearchBoard board;   // a fresh id
        board.projectId = project.id;
        board.name = book.title + QStringLiteral(" Research");
        board.content = researchBoardContent(parsed.research);
        board.createdAt = actionTime(container);
        // A refused board becomes one entry among the failures and does not throw, so the
        // chapters' results still reach the report.
        try {
            const protocol::ResearchBoard made = co_await ResearchBoardActions::createResearchBoard(container, board);
            report->boardCreated = true;
            report->madeBoard = made;   // as stored, under the id the server gave it
        } catch (...) {
            report->failures << QStringLiteral("Research board");
        }
        // Asked even after the last step: a dialog closed while the board was being made still
        // counts as a stopped import.
        if (stopped())
            co_return;
    }
}

} // namespace brevadine::app
