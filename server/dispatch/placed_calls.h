// server/dispatch/placed_calls.h: writes waiting to run, in the order their places were taken. A
// call of a key (an author, from any of their devices) takes its place before its input is made
// ready on a worker; the key's later calls wait behind that place until it is filled or given up,
// while the calls of other keys go by. Not thread-safe: its owner locks it where it must.
#pragma once

#include "server/dispatch/waiting_call.h"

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

} // namespace brevadine::server
