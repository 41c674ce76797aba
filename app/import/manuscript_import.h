// app/import/manuscript_import.h: the writes of an import, one item at a time and in order: the
// book and the draft through the actions (online or offline), each chapter directly on the
// server (it has no offline form), each scene and its text through the actions. A failure of one
// chapter or scene is collected in the report and the walk goes on; a failure of the book or the
// draft ends it with that error. `stillOpen` is asked before every step: once it says no, the
// import stops where it is and the report says so.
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

// The title a new book gets: the trimmed text, or "Untitled".
[[nodiscard]] QString newBookTitle(const QString &typed);
// The name a new draft gets: the trimmed text, or "Draft 1".
[[nodiscard]] QString newDraftName(const QString &typed);

class ManuscriptImport
{
public:
    // Walks the plans that are not ignored; sections met before any chapter, and after a chapter
    // that could not be made, are gathered into a chapter "Chapter 1".
    static QCoro::Task<> run(ProviderContainer &container, protocol::Project project, ImportDestination destination,
                             std::vector<SectionPlan> plans, ImportSteps steps, std::shared_ptr<ImportReport> report);

    // One chapter made directly on the server, without a part and without a first scene.
    static QCoro::Task<protocol::Chapter> createChapter(ProviderContainer &container, protocol::Uuid draftId, QString title);
    // A scene and, when there is any, its text; false when the action gave no scene.
    static QCoro::Task<bool> createScene(ProviderContainer &container, protocol::Uuid chapterId, QString title,
                                         std::optional<QString> notes, std::optional<ImportContent> content);
};

} // namespace brevadine::app
