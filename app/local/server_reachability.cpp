// app/local/server_reachability.cpp
#include "app/local/server_reachability.h"

#include "common/lifetime_guard.h"
#include "protocol/client/key_provider.h"
#include "protocol/client/one_shot.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace brevadine::app {

// Waits for a connection, an error or the time limit. Only a TCP connection is tried and no
// request is sent, so true means that something accepts connections at the port, not that the
// service behind it works. The host is taken by value because the coroutine needs it in its own
// frame.
QCoro::Task<bool> portAnswers(QString host, quint16 port, std::chrono::milliseconds limit)
{
    QTcpSocket socket;
    QTimer limitTimer;
    const protocol::OneShot<bool> connected;
    QObject::connect(&socket, &QAbstractSocket::connected, &socket, [connected] { connected.set(true); });
    // A refused connection comes at once: no need to wait out the limit for it.
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &socket, [connected] { connected.set(false); });
    limitTimer.setSingleShot(true);
    QObject::connect(&limitTimer, &QTimer::timeout, &socket, [connected] { connected.set(false); });
    // Started before the connection attempt, so that the lookup of the host name counts towards
    // the limit too.
    limitTimer.start(limit);
    socket.connectToHost(host, port);
    const bool answered = co_await connected.wait();
    socket.abort();
    co_return answered;
}

namespace {
const QStringList kNone{QStringLiteral("none")};
}

// One subscriber's probing: the platform's last report, and a timer that probes the server.
struct ServerReachability::Watch
{
    Listener listener;
    QStringList platformKinds{QStringLiteral("other")};
    QTimer timer;
    // True from the start of a probe until its answer is in; at most one probe runs for each
    // watch.
    bool probing = false;
    std::shared_ptr<void> platformSubscription;
    // Its token tells a probe that resumes whether the watch still exists.
    common::LifetimeGuard alive;
};

ServerReachability::ServerReachability(std::shared_ptr<ConnectivitySource> platform, QString apiUrl,
                                       std::chrono::milliseconds interval)
    : m_platform(std::move(platform)), m_interval(interval)
{
    const QUrl url(apiUrl);
    m_host = url.host() == u"localhost" ? QStringLiteral("127.0.0.1") : url.host();
    m_port = quint16(url.port(url.scheme() == u"https" ? 443 : 80));
}

ServerReachability::~ServerReachability() = default;

// A probe can only turn the platform's online report into "none"; an offline report is passed on
// as it is, without a probe.
QCoro::Task<QStringList> ServerReachability::kindsWithServer(QStringList platformKinds)
{
    if (!isOnlineFor(platformKinds) || m_host.isEmpty())
        co_return platformKinds;
    const bool answers = co_await portAnswers(m_host, m_port, kProbeLimit);
    co_return answers ? platformKinds : kNone;
}

QCoro::Task<QStringList> ServerReachability::currentKinds()
{
    QStringList platformKinds = co_await m_platform->currentKinds();
    co_return co_await kindsWithServer(std::move(platformKinds));
}

// The returned pointer owns the watch: letting it go ends the timer and the platform subscription.
// The callbacks hold the raw pointer, since a shared one kept inside the watch would keep it alive
// for good. This object must outlive its watches.
std::shared_ptr<void> ServerReachability::subscribe(Listener listener)
{
    auto watch = std::make_shared<Watch>();
    watch->listener = std::move(listener);
    Watch *raw = watch.get();
    // A tick while a probe runs is skipped: a silent server must not pile probes up.
    const auto probeNow = [this, raw] {
        if (raw->probing)
            return;
        raw->probing = true;
        // The lambda captures nothing and takes both pointers as parameters: those are copied into
        // the coroutine's frame, while captures would go with the temporary lambda at the first
        // suspension.
        [](ServerReachability *self, Watch *watch) -> QCoro::Task<> {
            const common::LifetimeToken alive = watch->alive.token();
            QStringList kinds;
            try {
                kinds = co_await self->kindsWithServer(watch->platformKinds);
            } catch (const std::exception &) {
                // A probe that throws counts as no server. Were the exception to leave the
                // coroutine, `probing` would stay true and every later tick would be skipped.
                kinds = kNone;
            }
            // The subscriber may have let go during the wait, so the watch is not touched before
            // this check.
            if (alive.expired())
                co_return;
            watch->probing = false;
            watch->listener(kinds);   // the flag's stream drops a report equal to the last
        }(this, raw);
    };
    // A report that comes during a probe is stored but starts none; the next tick takes it up.
    watch->platformSubscription = m_platform->subscribe([raw, probeNow](const QStringList &kinds) {
        raw->platformKinds = kinds;
        probeNow();
    });
    QObject::connect(&watch->timer, &QTimer::timeout, probeNow);
    watch->timer.start(m_interval);
    return watch;
}

namespace {

// Passes each change of the connectivity flag on to its listeners. A listener is not told the
// present state when it is added, and must not add another while being called, as the loop is
// walking that vector.
class ContainerConnectivityMonitor final : public protocol::ConnectivityMonitor
{
public:
    explicit ContainerConnectivityMonitor(ProviderContainer &container)
    {
        m_watch = container.listen(connectivityProvider, [this](const AsyncValue<bool> *, const AsyncValue<bool> &flag) {
            const bool online = isOnline(flag);
            for (const auto &listener : m_listeners)
                listener(online);
        });
    }
    void addListener(std::function<void(bool online)> listener) override { m_listeners.push_back(std::move(listener)); }

private:
    std::vector<std::function<void(bool)>> m_listeners;
    // Declared after the listeners and so destroyed before them: the subscription ends while the
    // vector its callback walks still exists.
    Subscription m_watch;
};

} // namespace

std::unique_ptr<protocol::ConnectivityMonitor> connectivityMonitorFor(ProviderContainer &container)
{
    return std::make_unique<ContainerConnectivityMonitor>(container);
}

} // namespace brevadine::app
