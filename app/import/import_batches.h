// app/import/import_batches.h: the calls a long import is stored in, and their bodies and answers
// made and read on a worker. A call carries about two million characters of scene text: writing
// it as JSON and reading the answer held the interface thread (and the in-process server, which
// answers on it) a tenth of a second each time, so that is done beside it, the next call's body
// while the server stores the one before.
#pragma once

#include "app/import/import_worker.h"
#include "app/import/manuscript_import.h"

#include <QByteArray>
#include <QFuture>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::protocol { class Protocol; }

namespace brevadine::app {

// A run of one chapter's scenes [first, end) in one call; the run from the first scene makes the
// chapter.
struct ChapterRun
{
    size_t chapter = 0;
    size_t first = 0;
    size_t end = 0;
    friend bool operator==(const ChapterRun &, const ChapterRun &) = default;
};
using ImportBatch = std::vector<ChapterRun>;

// The calls of an import, in order: each up to ManuscriptImport::kBatchCharacters of text, or
// one scene where a scene alone holds more. A chapter that fits a call whole starts the next
// call rather than going on in it: that call then needs no chapter id from this one's answer,
// and its body is made while this one is under way. A chapter without scenes is a run too.
[[nodiscard]] std::vector<ImportBatch> batchesOf(const std::vector<ChapterToMake> &chapters);

// The chapter ids a batch's body names: for each run that goes on with a chapter made before,
// that chapter's id; none for a run that makes its chapter, or whose chapter is not made yet.
[[nodiscard]] std::vector<std::optional<protocol::Uuid>> idsNamedBy(const ImportBatch &batch,
                                                                   const std::vector<std::optional<protocol::Uuid>> &made);
// Whether every chapter the batch goes on with is made already.
[[nodiscard]] bool bodyCanBeMade(const ImportBatch &batch, const std::vector<std::optional<protocol::Uuid>> &made);

// The body of the batch's importChapters call, made on a worker: each run as a chapter, one
// going on with its scenes under the id in `ids` (idsNamedBy). The server sets every number and
// stamp itself. The chapters are shared, not copied: the worker may outlive the walk.
[[nodiscard]] QFuture<WorkerResult<QByteArray>> batchBodyOnWorker(std::shared_ptr<const std::vector<ChapterToMake>> chapters,
                                                                  ImportBatch batch, std::vector<std::optional<protocol::Uuid>> ids,
                                                                  protocol::Uuid draftId, protocol::Timestamp now);

// The answer of an importChapters call read on a worker.
[[nodiscard]] QFuture<WorkerResult<protocol::RecordList<protocol::Chapter>>> batchAnswerOnWorker(const protocol::Protocol &protocol,
                                                                                               QByteArray answer);

} // namespace brevadine::app
