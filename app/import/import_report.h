// app/import/import_report.h: what an import has made so far and what failed. The import fills
// it as it goes, so that an import that does not finish whole can remove what it made again, and
// say so, or name what it could not remove.
#pragma once

#include "protocol/records.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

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
    std::vector<protocol::Uuid> madeChapters;        // chapters made in a draft that was there before
    std::optional<protocol::ResearchBoard> madeBoard;
    bool undone = false;         // what the import made was removed again
    QStringList leftBehind;      // what of it could not be removed: "book "T""
    QStringList removedLater;    // what waits to be removed until the server is reached again
    // What the server answered for the chapters, enough to show them without reading the
    // project again: the draft they went into, and each chapter with all its scenes as last
    // answered, in order. Only whole when no item had to go on its own.
    std::optional<protocol::Uuid> intoDraft;
    std::vector<protocol::Chapter> storedChapters;
    bool storedOneByOne = false;

    // Whether the import did not end whole: stopped, or something of it failed.
    [[nodiscard]] bool incomplete() const { return stopped || !failures.isEmpty(); }
};

// "Nothing was kept.", with what goes once the server is reached again ("book "T" is removed as
// soon as the server answers."), or what could not be removed: "Could not remove book "T";
// delete it yourself."
[[nodiscard]] QString keptText(const ImportReport &report);

// The notice of an import stopped by closing its dialog: "Import stopped. Nothing was kept."
[[nodiscard]] QString stoppedNotice(const ImportReport &report);

// "Import failed: <error>", and whether what had been made was removed, when anything was.
[[nodiscard]] QString failedNotice(const ImportReport &report, const QString &error);

struct Summary
{
    QString text;
    std::chrono::milliseconds duration;
};

// The closing notice of a Word or Markdown import: 4 s when whole; with failures (the import
// removed again) 8 s, naming the first failures and why.
[[nodiscard]] Summary sectionImportSummary(const ImportReport &report);
// The closing notice of a Scrivener import.
[[nodiscard]] Summary scrivenerImportSummary(const ImportReport &report, int parsedChapters);

} // namespace brevadine::app
