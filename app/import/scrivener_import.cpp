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

} // namespace

FrontMatterPageType frontMatterTypeFor(const QString &title)
{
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
        note.x = 80 + 274 * double(i % 3);
        note.y = 80 + 184 * double(i / 3);
        note.width = 250;
        note.height = 160;
        QString text = documents[i].plainText();
        if (text.size() > kMaxNoteText)
            text = text.left(kMaxNoteText) + QStringLiteral("…");
        note.content = text.isEmpty() ? documents[i].title : documents[i].title + QStringLiteral("\n\n") + text;
        board.elements.push_back(std::move(note));
    }
    return board.serialize();
}

QCoro::Task<> ScrivenerImport::run(ProviderContainer &container, protocol::Project project, importer::ScrivenerProject parsed,
                                   ScrivenerChoices choices, ImportSteps steps, std::shared_ptr<ImportReport> report)
{
    const auto stopped = [&] {
        if (steps.stillOpen())
            return false;
        report->stopped = true;
        return true;
    };
    report->bookTitle = choices.bookTitle;
    report->stopped = false;

    if (!report->createdBook) {
        steps.progress(QStringLiteral("Creating book…"));
        protocol::NewBookRequest request;
        request.project = project;
        request.title = choices.bookTitle;
        request.skipInitialDraft = true;
        report->createdBook = co_await ProjectActions::createBook(container, request, project.id);
        report->createdBook->title = choices.bookTitle;
        if (stopped())
            co_return;
    }
    const protocol::Book book = *report->createdBook;
    report->bookTitle = book.title;

    if (!report->createdDraft) {
        steps.progress(QStringLiteral("Creating draft…"));
        protocol::NewDraftRequest request;
        request.name = choices.draftName;
        request.bookId = book.id;
        request.skipInitialContent = true;
        report->createdDraft = co_await ProjectActions::createDraft(container, request);
        if (stopped())
            co_return;
    }
    const protocol::Uuid draftId = report->createdDraft->id;

    const int chapters = int(parsed.chapters.size());
    for (int i = 0; i < chapters; ++i) {
        const importer::ScrivenerChapter &chapter = parsed.chapters[size_t(i)];
        steps.progress(QStringLiteral("Creating chapter %1 of %2…").arg(i + 1).arg(chapters));
        std::optional<protocol::Chapter> made;
        try {
            made = co_await ManuscriptImport::createChapter(container, draftId, chapter.title);
            ++report->chapterCount;
        } catch (...) {
            report->failures << QStringLiteral("Chapter ") + quoted(chapter.title) + QStringLiteral(" (skipped entirely)");
        }
        if (stopped())
            co_return;
        if (!made)
            continue;
        const int scenes = int(chapter.scenes.size());
        for (int j = 0; j < scenes; ++j) {
            const ScrivenerScene &scene = chapter.scenes[size_t(j)];
            steps.progress(QStringLiteral("Importing scene %1 of %2 (chapter %3)…").arg(j + 1).arg(scenes).arg(i + 1));
            const ImportContent content{scene.content, scene.wordCount(), scene.charCount()};
            try {
                const bool created = co_await ManuscriptImport::createScene(container, made->id, scene.title, scene.sceneNotes(), content);
                if (created)
                    ++report->sceneCount;
                else
                    report->failures << quoted(scene.title);
            } catch (...) {
                report->failures << quoted(scene.title);
            }
            if (stopped())
                co_return;
        }
    }

    if (choices.frontMatter && !parsed.frontMatter.empty()) {
        steps.progress(QStringLiteral("Importing front matter…"));
        qint64 sortOrder = 0;
        for (const ScrivenerScene &document : parsed.frontMatter) {
            protocol::FrontMatterPage page;   // a fresh id
            page.bookId = book.id;
            page.placement = protocol::BookMatterPlacement::front;
            page.pageType = frontMatterTypeFor(document.title);
            page.title = document.title;
            if (document.charCount() >= 1)
                page.content = document.content;
            page.sortOrder = sortOrder++;   // counted for every page tried
            page.isEnabled = true;
            page.createdAt = actionTime(container);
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
        try {
            co_await ResearchBoardActions::createResearchBoard(container, board);
            report->boardCreated = true;
        } catch (...) {
            report->failures << QStringLiteral("Research board");
        }
        if (stopped())
            co_return;
    }
}

} // namespace brevadine::app
