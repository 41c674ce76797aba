// server/dispatch/placed_calls.cpp
#include "server/dispatch/placed_calls.h"

#include <algorithm>
#include <set>
#include <utility>

namespace brevadine::server {

// A place enters the deque still empty and is filled later through the shared pointer, so calls
// run in the order of take(), not in the order they became ready.
std::shared_ptr<PlacedCalls::Place> PlacedCalls::take(const QString &key)
{
    auto place = std::make_shared<Place>();
    place->key = key;
    m_places.push_back(place);
    return place;
}

void PlacedCalls::giveUp(const std::shared_ptr<Place> &place)
{
    // A place already collected by takeRunnable() or takeAll() is no longer found, and giving it
    // up then does nothing.
    const auto it = std::ranges::find(m_places, place);
    if (it != m_places.end())
        m_places.erase(it);
}

PlacedCalls::Calls PlacedCalls::takeRunnable()
{
    Calls calls;
    std::set<QString> held;   // keys with a place still empty ahead
    for (auto it = m_places.begin(); it != m_places.end();) {
        if (!(*it)->waiting) {
            held.insert((*it)->key);
            ++it;
        } else if (!(*it)->key.isEmpty() && held.contains((*it)->key)) {
            // With places A (empty), B (filled), A (filled), only B's call is taken; the second A
            // stays queued for a later pass.
            ++it;
        } else {
            calls.push_back(std::move((*it)->waiting));
            it = m_places.erase(it);
        }
    }
    return calls;
}

PlacedCalls::Calls PlacedCalls::takeAll()
{
    Calls calls;
    for (const std::shared_ptr<Place> &place : std::exchange(m_places, {}))
        if (place->waiting)
            calls.push_back(std::move(place->waiting));
    return calls;
}

} // namespace brevadine::server
