// app/local/deferred_connectivity.h: a platform source opened later. Loading the platform's
// backend reads plugins and asks the desktop's services, which the first screen need not wait
// for; until open() the source reports a connection, as it does where no backend exists, so
// only the server's own probe can tell offline meanwhile.
#pragma once

#include "app/local/connectivity.h"

#include <memory>
#include <vector>

namespace brevadine::app {

class DeferredConnectivity final : public ConnectivitySource
{
public:
    explicit DeferredConnectivity(std::shared_ptr<ConnectivitySource> inner);

    QCoro::Task<QStringList> currentKinds() override;
    std::shared_ptr<void> subscribe(Listener listener) override;
    // Subscribes every listener to the inner source and tells each its current kinds.
    void open();
    [[nodiscard]] bool isOpen() const { return m_open; }

private:
    struct Subscriber
    {
        Listener listener;
        std::shared_ptr<void> inner;
    };

    std::shared_ptr<ConnectivitySource> m_inner;
    std::vector<std::weak_ptr<Subscriber>> m_subscribers;
    bool m_open = false;
};

} // namespace brevadine::app
