// app/components/manuscript/world_node_links_visibility.h: the device's choice of when the
// manuscript shows world-node mentions as links: never, always, or while a Ctrl key is held. Kept
// in the preferences as the value's name; "always" until the stored one is read.
#pragma once

#include "app/components/manuscript/world_node_mentions.h"
#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

[[nodiscard]] QString worldNodeLinksVisibilityName(WorldNodeLinksVisibility visibility);
[[nodiscard]] std::optional<WorldNodeLinksVisibility> worldNodeLinksVisibilityNamed(const QString &name);

class WorldNodeLinksVisibilityNotifier final : public Notifier<WorldNodeLinksVisibility>
{
public:
    WorldNodeLinksVisibility build() override;
    // Shown at once; completes when the preference is written.
    QCoro::Task<> setVisibility(WorldNodeLinksVisibility visibility);

private:
    QCoro::Task<> loadFromPrefs();
    // Raised by every choice: a stored value read after one arrives too late to count.
    int m_writes = 0;
    common::LifetimeGuard m_alive;
};
extern const NotifierProvider<WorldNodeLinksVisibilityNotifier> worldNodeLinksVisibilityProvider;

} // namespace brevadine::app
