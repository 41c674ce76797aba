// app/state/local_deletes.h: the books, drafts, chapters and scenes this device deleted in this
// run. A tab whose scene or chapter goes with one of them closes, as the author asked, unless it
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

private:
    QSet<protocol::Uuid> m_ids;   // a few per session
};

extern const Provider<std::shared_ptr<LocalDeletes>> localDeletesProvider;

} // namespace brevadine::app
