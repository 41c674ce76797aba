// app/import/manuscript_import.h: the writes of an import. The book and the draft come first (on
// the server, or queued through the actions while offline); then the chapters with their scenes
// and texts go to the server in a few calls of about two million characters each, every call one
// transaction. A call that fails wrote nothing: its chapters and scenes are made again one at a
// time, so that the report names each one that fails, with why. At the end a whole import is put
// into the project tree from the server's answers (imported_tree.h); any other reads the tree
// anew, once. No write of the import is logged on its own: the dialog logs the import.
// `stillOpen` is asked before every call: once it says no, the import stops where it is and the
// report says so. A failure of the book or the draft ends it with that error. An import that does
// not end whole (stopped, failed, or with a chapter or scene refused) removes what it made again:
// a half book in the project would pass for the author's book.
#pragma once

#include "app/import/import_report.h"
#include "app/import/section_plans.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace brevadine::app {

class ProviderContainer;

struct ImportDestination
{
    std::optional<protocol::Book> book;     // none: a new book of newBookTitle
    QString newBookTitle;
    std::optional<protocol::Draft> draft;   // none: a new draft named newDraftName
    QString newDraftName;
};

struct ImportSteps
{
    std::function<bool()> stillOpen;
    std::function<void(const QString &)> progress;
};

// One chapter of an import as it is to be stored.
struct ChapterToMake
{
    QString title;
    std::vector<SceneToMake> scenes;
    // A "Chapter 1" of sections met without a chapter: when it cannot be made, each of its scenes
    // is named among the failures, else the chapter is, as skipped entirely.
    bool gathering = false;
    // Its scenes that came from scene sections after it, as they are gathered into a "Chapter 1"
    // before the next chapter when this one cannot be made.
    std::vector<SceneToMake> regathered;
};

// The title a new book gets: the trimmed text, or "Untitled".
[[nodiscard]] QString newBookTitle(const QString &typed);
// The name a new draft gets: the trimmed text, or "Draft 1".
[[nodiscard]] QString newDraftName(const QString &typed);

// The chapters a Word or Markdown import makes of its plans when every chapter can be made: the
// sections met before any chapter gathered into a "Chapter 1" just before the first chapter (or
// alone), a scene section's scenes at the end of the chapter before it. Ignored plans make nothing.
[[nodiscard]] std::vector<ChapterToMake> chaptersOf(const std::vector<SectionPlan> &plans);

class ManuscriptImport
{
public:
    // Most characters of scene text one call carries (far below the server's request limit).
    static constexpr qsizetype kBatchCharacters = 2'000'000;

    // Makes the destination and walks the plans that are not ignored.
    static QCoro::Task<> run(ProviderContainer &container, protocol::Project project, ImportDestination destination,
                             std::vector<SectionPlan> plans, ImportSteps steps, std::shared_ptr<ImportReport> report);

    // A new book without a draft, and a new empty draft of a book.
    static QCoro::Task<protocol::Book> createBook(ProviderContainer &container, protocol::Project project, QString title);
    static QCoro::Task<protocol::Draft> createDraft(ProviderContainer &container, protocol::Uuid bookId, QString name);

    // The chapters into the draft, in order; the report counts what was made and names what failed.
    static QCoro::Task<> store(ProviderContainer &container, protocol::Uuid draftId, std::vector<ChapterToMake> chapters,
                               ImportSteps steps, std::shared_ptr<ImportReport> report);
    // Awaits the import; when it did not end whole removes what it made; then has the project tree
    // show the import from its answers, or read anew, and its counts read anew, however it ended.
    // An error of the import is thrown on after that.
    static QCoro::Task<> wholeOrNothing(ProviderContainer &container, protocol::Project project, QCoro::Task<> import,
                                        std::shared_ptr<ImportReport> report);

private:
    static QCoro::Task<> walk(ProviderContainer &container, protocol::Project project, ImportDestination destination,
                              std::vector<SectionPlan> plans, ImportSteps steps, std::shared_ptr<ImportReport> report);
};

} // namespace brevadine::app
