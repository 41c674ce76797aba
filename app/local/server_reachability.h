// app/local/server_reachability.h: the online flag as the author means it: the platform has a
// connection and the server answers on it. The platform's own report (QNetworkInformation,
// where a backend exists) says nothing about a server that is down or a network that ends at
// the router, so the server's port is probed as well, every little while and at each change.
#pragma once

#include "app/local/connectivity.h"

#include <QString>

#include <chrono>
#include <memory>

namespace brevadine::protocol { class ConnectivityMonitor; }

namespace brevadine::app {

// Whether something accepts a connection there within the limit; a refusal answers at once.
QCoro::Task<bool> portAnswers(QString host, quint16 port, std::chrono::milliseconds limit);

class ServerReachability final : public ConnectivitySource
{
public:
    static constexpr std::chrono::milliseconds kProbeInterval{5'000};
    static constexpr std::chrono::milliseconds kProbeLimit{2'000};

    ServerReachability(std::shared_ptr<ConnectivitySource> platform, QString apiUrl,
                       std::chrono::milliseconds interval = kProbeInterval);
    ~ServerReachability() override;

    QCoro::Task<QStringList> currentKinds() override;
    std::shared_ptr<void> subscribe(Listener listener) override;

private:
    struct Watch;
    QCoro::Task<QStringList> kindsWithServer(QStringList platformKinds);

    std::shared_ptr<ConnectivitySource> m_platform;
    QString m_host;
    quint16 m_port;
    std::chrono::milliseconds m_interval;
};

// The server client's monitor, fed by the container's online flag for as long as both live.
std::unique_ptr<protocol::ConnectivityMonitor> connectivityMonitorFor(ProviderContainer &container);

} // namespace brevadine::app
