// app/import/scrivener_import.h: a parsed Scrivener project made into a new book: its draft, one
// chapter per chapter with its scenes and their text, the front-matter pages and one research
// board of text notes. Per-item failures are collected in the report and the import goes on; a
// failure of the book or the draft ends it with that error. A report that already holds the book
// and draft of an earlier, failed try reuses them rather than making them twice.
#pragma once

#include "app/import/import_report.h"
#include "app/import/manuscript_import.h"
#include "import/scrivener/scrivener_parser.h"

namespace brevadine::app {

struct ScrivenerChoices
{
    QString bookTitle;   // trimmed, not empty
    QString draftName;   // trimmed, not empty
    bool frontMatter = true;
    bool research = true;
};

// The page type a front-matter document's title suggests; custom when none does.
[[nodiscard]] protocol::FrontMatterPageType frontMatterTypeFor(const QString &title);

// The research board's document: one text note per research document, three to a row.
[[nodiscard]] QString researchBoardContent(const std::vector<importer::ScrivenerScene> &documents);

class ScrivenerImport
{
public:
    static QCoro::Task<> run(ProviderContainer &container, protocol::Project project, importer::ScrivenerProject parsed,
                             ScrivenerChoices choices, ImportSteps steps, std::shared_ptr<ImportReport> report);

private:
    static QCoro::Task<> walk(ProviderContainer &container, protocol::Project project, importer::ScrivenerProject parsed,
                              ScrivenerChoices choices, ImportSteps steps, std::shared_ptr<ImportReport> report);
};

} // namespace brevadine::app
