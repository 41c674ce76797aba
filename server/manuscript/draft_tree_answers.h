// server/manuscript/draft_tree_answers.h: a draft's chapters and scenes as the tree read answers
// them, kept encoded chapter by chapter. A read still reads the draft's rows, so it sees every
// write (another server's on the same database too), but decodes and encodes again only the
// chapters whose rows changed since: of a few thousand chapters, a scene's save changes one.
#pragma once

#include "server/storage/record_store.h"

#include <QByteArray>

#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace brevadine::server {

class DraftTreeAnswers
{
public:
    // The JSON text of the draft's chapters, each with its scenes, in their order: what
    // getChaptersAndScenesForDraft answers.
    [[nodiscard]] QByteArray chaptersOf(const RecordStore &records, const Uuid &draftId);

private:
    struct KeptChapter
    {
        QByteArray rows;      // the stored texts of the chapter and its scenes it was encoded from
        QByteArray encoded;
    };
    using KeptDraft = std::map<Uuid, std::shared_ptr<const KeptChapter>>;

    static constexpr std::size_t kKeptDrafts = 16;
    std::mutex m_lock;   // the reader threads share what is kept
    std::map<Uuid, std::shared_ptr<const KeptDraft>> m_drafts;
    std::deque<Uuid> m_order;   // oldest first, for eviction
};

} // namespace brevadine::server
