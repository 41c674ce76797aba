// app/local/connectivity.cpp
#include "app/local/connectivity.h"

#include <QNetworkInformation>
#include <QObject>

namespace brevadine::app {
namespace {

// Turns the platform's network state into a single online flag. A ConnectivitySource gives lists
// of kinds; here a missing instance or a Disconnected state gives "none", and otherwise the
// transport medium alone decides. connectivityProvider subscribes to the source, asks once for the
// current kinds, and sends each list through isOnlineFor. watchIsOnline and readIsOnline read that
// stream through isOnline, which supplies true while there is no value.
QStringList kindsOf(const QNetworkInformation *info)
{
    if (!info || info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::WiFi: return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Cellular: return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth: return {QStringLiteral("bluetooth")};
    default: return {QStringLiteral("other")};
    }
}

class SystemConnectivity final : public ConnectivitySource
{
public:
    QCoro::Task<QStringList> currentKinds() override
    {
        // Without a backend the platform cannot tell: report a connection, so nothing goes offline.
        if (!load())
            co_return QStringList{QStringLiteral("other")};
        co_return kindsOf(QNetworkInformation::instance());
    }
    std::shared_ptr<void> subscribe(Listener listener) override
    {
        if (!load())
            return {};
        // This object is the context of both connections, so Qt drops them when the last copy of
        // the returned handle goes.
        auto context = std::make_shared<QObject>();
        auto *info = QNetworkInformation::instance();
        const auto report = [info, listener] { listener(kindsOf(info)); };
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, context.get(), report);
        // One network switch can raise both signals and call the listener twice with the same
        // list; connectivityProvider filters out the repeat.
        QObject::connect(info, &QNetworkInformation::transportMediumChanged, context.get(), report);
        return context;
    }
private:
    static bool load()
    {
        // The backend is loaded only if no instance exists yet. After a failed load, the next call
        // tries again.
        return QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
    }
};

} // namespace

std::shared_ptr<ConnectivitySource> ConnectivitySource::system()
{
    return std::make_shared<SystemConnectivity>();
}

bool isOnlineFor(const QStringList &kinds)
{
    // ["none"] is offline, while an empty list or ["none", "wifi"] counts as online.
    return !(kinds.size() == 1 && kinds.front() == u"none");
}

bool isOnline(const AsyncValue<bool> &flag)
{
    const bool *value = flag.valueOrNull();
    return value ? *value : true;
}

const Provider<std::shared_ptr<ConnectivitySource>> connectivitySourceProvider(
    QStringLiteral("connectivitySourceProvider"), [](Ref &) { return ConnectivitySource::system(); });

namespace {
QCoro::Task<> emitCurrent(std::shared_ptr<ConnectivitySource> source, Emitter<bool> out)
{
    // connectivityProvider starts this coroutine without awaiting it, so a failure has to go into
    // the stream to be noticed.
    try {
        const QStringList kinds = co_await source->currentKinds();
        out.send(isOnlineFor(kinds));
    } catch (...) {
        out.fail(std::current_exception());
    }
}
} // namespace

const StreamProvider<bool> connectivityProvider(QStringLiteral("connectivityProvider"), [](Ref &ref, Emitter<bool> out) {
    const std::shared_ptr<ConnectivitySource> source = ref.read(connectivitySourceProvider);
    // A report equal to the one before it is no change.
    auto last = std::make_shared<std::optional<QStringList>>();
    std::shared_ptr<void> subscription = source->subscribe([out, last](const QStringList &kinds) {
        if (*last == kinds)
            return;
        *last = kinds;
        out.send(isOnlineFor(kinds));
    });
    ref.onDispose([subscription] {});   // the subscription ends with the provider
    // Asked after subscribing, so a change during the wait is still heard. This does not set
    // `last`, so the first report is sent even if it repeats the state emitted here.
    emitCurrent(source, out);
});

bool watchIsOnline(const Ref &ref)
{
    return isOnline(ref.watch(connectivityProvider));
}

bool readIsOnline(ProviderContainer &container)
{
    return isOnline(container.read(connectivityProvider));
}

} // namespace brevadine::app
