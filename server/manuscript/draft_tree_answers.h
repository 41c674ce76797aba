// server/manuscript/draft_tree_answers.h: a draft's chapters and scenes as the tree read answers
// them, kept encoded chapter by chapter with the whole answer beside. A read asks the project's
// version and the draft's chapter ids; when this server's own writes led from the kept version to
// the current one, it reads and encodes again only the chapters they touched, and reads the
// draft's chapter ids only when those writes added, removed or moved a chapter of it. Otherwise
// (another server wrote, chapters came or went) it reads the draft's rows and encodes again only
// the chapters whose rows changed.
#pragma once

#include "server/storage/record_store.h"

#include <QByteArray>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace brevadine::server {

class DraftTreeAnswers
{
public:
    // The JSON text of the draft's chapters, each with its scenes, in their order: what
    // getChaptersAndScenesForDraft answers. `projectId` is the draft's project.
    [[nodiscard]] QByteArray chaptersOf(const RecordStore &records, const Uuid &projectId, const Uuid &draftId);

private:
    struct KeptChapter
    {
        QByteArray rows;      // the stored texts of the chapter and its scenes it was encoded from
        QByteArray encoded;
    };
    struct KeptDraft
    {
        QString version;              // of the project, read before the rows
        std::vector<Uuid> chapterIds;  // in their order
        // Where each chapter stands in chapterIds: shared by the patched copies, whose ids are the same.
        std::shared_ptr<const std::map<Uuid, std::size_t>> places;
        std::vector<std::shared_ptr<const KeptChapter>> chapters;   // in the order of chapterIds
        QByteArray answer;
        void join();   // the answer from the chapters, in their order
    };

    // The chapters the writes since `before` touched, read and encoded again; none when one of
    // them is gone meanwhile.
    [[nodiscard]] static std::shared_ptr<const KeptDraft> patched(const RecordStore &records, const KeptDraft &before,
                                                                  const std::set<Uuid> &touched, QString version);
    [[nodiscard]] static std::shared_ptr<const KeptDraft> built(const RecordStore &records, const Uuid &draftId,
                                                                const KeptDraft *before, QString version);
    void keep(const Uuid &draftId, std::shared_ptr<const KeptDraft> draft);

    static constexpr std::size_t kKeptDrafts = 16;
    std::mutex m_lock;   // the reader threads share what is kept
    std::map<Uuid, std::shared_ptr<const KeptDraft>> m_drafts;
    std::deque<Uuid> m_order;   // oldest first, for eviction
};

} // namespace brevadine::server
