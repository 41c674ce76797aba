// app/local/deferred_connectivity.cpp
#include "app/local/deferred_connectivity.h"

namespace brevadine::app {
namespace {

// The inner source's kinds to each listener still subscribed; a failure to read them is no report.
template<typename S>
QCoro::Task<> tellCurrent(std::shared_ptr<ConnectivitySource> inner, std::vector<std::weak_ptr<S>> subscribers)
{
    QStringList kinds;
    try {
        // The caller does not wait for this answer, so the source and the subscriber list are
        // taken by value and live in the coroutine's frame.
        kinds = co_await inner->currentKinds();
    } catch (const std::exception &) {
        co_return;
    }
    for (const std::weak_ptr<S> &each : subscribers) {
        // Locking after the wait skips a listener whose handle was dropped meanwhile, and keeps a
        // live one in place during its call.
        if (const std::shared_ptr<S> subscriber = each.lock())
            subscriber->listener(kinds);
    }
}

} // namespace

DeferredConnectivity::DeferredConnectivity(std::shared_ptr<ConnectivitySource> inner) : m_inner(std::move(inner)) {}

QCoro::Task<QStringList> DeferredConnectivity::currentKinds()
{
    if (!m_open) {
        QStringList connected{QStringLiteral("other")};
        co_return connected;
    }
    co_return co_await m_inner->currentKinds();
}

// Before open() the listener is only stored; afterwards it is also subscribed to the inner source
// at once. m_subscribers keeps weak pointers, so dropping the returned handle releases the
// subscriber together with its inner subscription.
std::shared_ptr<void> DeferredConnectivity::subscribe(Listener listener)
{
    auto subscriber = std::make_shared<Subscriber>();
    subscriber->listener = std::move(listener);
    if (m_open)
        subscriber->inner = m_inner->subscribe(subscriber->listener);
    std::erase_if(m_subscribers, [](const std::weak_ptr<Subscriber> &each) { return each.expired(); });
    m_subscribers.push_back(subscriber);
    return subscriber;
}

void DeferredConnectivity::open()
{
    if (m_open)
        return;
    m_open = true;
    std::vector<std::weak_ptr<Subscriber>> alive;
    for (const std::weak_ptr<Subscriber> &each : m_subscribers) {
        if (const std::shared_ptr<Subscriber> subscriber = each.lock()) {
            subscriber->inner = m_inner->subscribe(subscriber->listener);
            alive.push_back(subscriber);
        }
    }
    // Copied, not moved, because tellCurrent needs the same list next. Subscribing reports only
    // later changes, so the present state must be told separately.
    m_subscribers = alive;
    tellCurrent(m_inner, std::move(alive));   // runs on by itself
}

} // namespace brevadine::app
