// app/import/import_report.h: what an import has made so far and what failed. The import fills
// it as it goes, so that a dialog closed meanwhile, or a failure that ends the import, can still
// say what exists and a retry need not make it twice.
#pragma once

#include "protocol/records.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace brevadine::app {

struct ImportReport
{
    std::optional<protocol::Book> createdBook;
    std::optional<protocol::Draft> createdDraft;
    QString bookTitle;           // the destination's title, chosen or created
    int chapterCount = 0;        // chapters created
    int sceneCount = 0;          // scenes created and filled
    int matterPageCount = 0;     // front-matter pages created
    bool boardCreated = false;
    QStringList failures;        // in the order they happened
    QString failureReason;       // why the first of them failed, as the author is told
    bool stopped = false;        // the dialog closed before the end
};

// "book "T", draft "D", 2 chapters, 5 scenes"; "nothing" when nothing was made.
[[nodiscard]] QString createdText(const ImportReport &report);

// The notice of an import stopped by closing its dialog: "Import stopped. Created: …."
[[nodiscard]] QString stoppedNotice(const ImportReport &report);

// "Import failed: <error>", and what had been created before, when anything was.
[[nodiscard]] QString failedNotice(const ImportReport &report, const QString &error);

struct Summary
{
    QString text;
    std::chrono::milliseconds duration;
};

// The closing notice of a Word or Markdown import: 4 s without failures, 8 s with.
[[nodiscard]] Summary sectionImportSummary(const ImportReport &report);
// The closing notice of a Scrivener import.
[[nodiscard]] Summary scrivenerImportSummary(const ImportReport &report, int parsedChapters, int totalScenes);

} // namespace brevadine::app
