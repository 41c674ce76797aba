// app/state/local_deletes.h: the books, drafts, chapters and scenes this device deleted in this
// run, and those its queue's replay deleted. A tab whose scene or chapter goes with one of the
// first closes, as the author asked, unless it
// holds words not saved yet, which stay in it; one whose scene went with another device's delete
// keeps its words in a new scene.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QSet>

#include <memory>

namespace brevadine::app {

class LocalDeletes
{
public:
    void mark(const protocol::Uuid &id) { m_ids.insert(id); }
    [[nodiscard]] bool contains(const protocol::Uuid &id) const { return m_ids.contains(id); }

    // Deleted here offline, in this run or an earlier one, and sent by the queue's replay; also
    // the drafts, chapters and scenes a book's or draft's delete took with it. Not among those
    // above: words of it found later (queued behind the delete, or in a recovery copy a killed
    // run left) are still the author's to keep, told as their own delete.
    void markSentFromQueue(const protocol::Uuid &id) { m_sentFromQueue.insert(id); }
    [[nodiscard]] bool sentFromQueue(const protocol::Uuid &id) const { return m_sentFromQueue.contains(id); }

    // Either of the above: the author's own delete, whose tab goes as the author asked.
    [[nodiscard]] bool byThisDevice(const protocol::Uuid &id) const { return contains(id) || sentFromQueue(id); }

private:
    QSet<protocol::Uuid> m_ids;   // a few per session
    QSet<protocol::Uuid> m_sentFromQueue;
};

extern const Provider<std::shared_ptr<LocalDeletes>> localDeletesProvider;

} // namespace brevadine::app
