// app/local/swapped_ids.h: the temporary ids of items made offline and the ids the server gave
// them, kept on the device after the replay that learned them: whatever still names an item by
// its temporary id (an open tab, a stored layout, a late save of an old editor) finds it so,
// also after a restart. The most recent pairs are kept; an id stays temporary only for a while.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

// Temporary id, server id; in the order learned.
using SwappedIds = std::vector<std::pair<QString, QString>>;

class SwappedIdsNotifier final : public Notifier<SwappedIds>
{
public:
    static constexpr size_t kKept = 500;

    // What the device stored; none without a cache.
    SwappedIds build() override;
    // Adds the pairs not known yet, stores them and publishes; a failed write keeps them in
    // this run only.
    void record(const std::vector<std::pair<QString, QString>> &pairs);
};

extern const NotifierProvider<SwappedIdsNotifier> swappedIdsProvider;

// The server's id of an item made under a temporary one; the id itself otherwise.
[[nodiscard]] protocol::Uuid serverIdOf(const SwappedIds &swapped, const protocol::Uuid &id);
[[nodiscard]] std::optional<QString> serverIdOf(const SwappedIds &swapped, const QString &id);

} // namespace brevadine::app
