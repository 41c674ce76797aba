// tests/app/switchable_connectivity.h: the platform's connectivity, switched by the test.
#pragma once

#include "app/local/connectivity.h"

namespace brevadine::app::testing {

// Online or not as the test says; a change is reported to the subscriber like the platform does.
class SwitchableConnectivity final : public ConnectivitySource
{
public:
    QCoro::Task<QStringList> currentKinds() override { co_return kinds(); }
    std::shared_ptr<void> subscribe(Listener listener) override
    {
        m_listener = std::move(listener);
        return std::shared_ptr<void>(nullptr, [this](void *) { m_listener = nullptr; });
    }
    void setOnline(bool online)
    {
        m_online = online;
        if (m_listener)
            m_listener(kinds());
    }
private:
    [[nodiscard]] QStringList kinds() const { return {m_online ? QStringLiteral("wifi") : QStringLiteral("none")}; }
    bool m_online = true;
    Listener m_listener;
};

} // namespace brevadine::app::testing
