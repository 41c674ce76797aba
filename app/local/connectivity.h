// app/local/connectivity.h: the online flag, from the platform's list of connection kinds.
// Offline only when that list is exactly ["none"]; a flag not yet known counts as online.
#pragma once

#include "app/providers/providers.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace brevadine::app {

// The platform's connectivity facility: the current kinds, and a report on every change.
class ConnectivitySource
{
public:
    using Listener = std::function<void(const QStringList &kinds)>;
    virtual ~ConnectivitySource() = default;
    virtual QCoro::Task<QStringList> currentKinds() = 0;
    // Calls the listener for each change until the returned handle is dropped.
    [[nodiscard]] virtual std::shared_ptr<void> subscribe(Listener listener) = 0;

    // Qt's network information: "none" when disconnected, else the transport's name.
    static std::shared_ptr<ConnectivitySource> system();
};

[[nodiscard]] bool isOnlineFor(const QStringList &kinds);
// No value yet, or a failure before any flag: online.
[[nodiscard]] bool isOnline(const AsyncValue<bool> &flag);

extern const Provider<std::shared_ptr<ConnectivitySource>> connectivitySourceProvider;
extern const StreamProvider<bool> connectivityProvider;

// What a view or a build function reads: watches the flag, true while it is not known.
[[nodiscard]] bool watchIsOnline(const Ref &ref);
// What an action reads at its start, without watching.
[[nodiscard]] bool readIsOnline(ProviderContainer &container);

} // namespace brevadine::app
