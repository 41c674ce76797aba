// server/dispatch/placed_calls.h: writes waiting to run, in the order their places were taken. A
// call of a key (an author, from any of their devices) takes its place before its input is made
// ready on a worker; the key's later calls wait behind that place until it is filled or given up,
// while the calls of other keys go by. Not thread-safe: its owner locks it where it must.
#pragma once

#include "server/dispatch/waiting_call.h"

#include "common/lifetime_guard.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace brevadine::server {

class PlacedCalls
{
public:
    struct Place
    {
        QString key;   // empty: a call of no key, never held
        std::shared_ptr<WaitingCall> waiting;   // set once the call joins its place
    };
    using Calls = std::vector<std::shared_ptr<WaitingCall>>;

    [[nodiscard]] std::shared_ptr<Place> take(const QString &key);
    // A call that is ready as it arrives, behind every place taken so far.
    void add(std::shared_ptr<WaitingCall> waiting) { take(QString())->waiting = std::move(waiting); }
    void giveUp(const std::shared_ptr<Place> &place);
    // Every joined call whose key has no place still empty before it, in their places' order.
    [[nodiscard]] Calls takeRunnable();
    // Every joined call, the held ones too: what is left when the runner stops.
    [[nodiscard]] Calls takeAll();

private:
    std::deque<std::shared_ptr<Place>> m_places;
};

// A call's place kept by the queue's owner (the event loop's batch, or a lane) while its input is
// still made ready: the key's later calls wait behind it. Given up through the owner when it goes
// without joining (its preparation failed), unless the owner went first.
template<typename Owner>
class KeptPlace
{
public:
    KeptPlace(KeptPlace &&other) noexcept = default;
    KeptPlace &operator=(KeptPlace &&) = delete;
    ~KeptPlace()
    {
        if (m_queued && !m_alive.expired())
            m_owner->giveUp(*this);
    }

private:
    friend Owner;
    KeptPlace(Owner &owner, common::LifetimeToken alive, std::shared_ptr<PlacedCalls::Place> queued)
        : m_owner(&owner), m_alive(std::move(alive)), m_queued(std::move(queued))
    {
    }
    Owner *m_owner;
    common::LifetimeToken m_alive;
    std::shared_ptr<PlacedCalls::Place> m_queued;   // none once joined
};

} // namespace brevadine::server
