// protocol/values/string_map.cpp
#include "protocol/values/string_map.h"

#include <algorithm>

namespace brevadine::protocol {

// Keeps the entries in a vector scanned from the front, so a lookup takes linear time and each key
// occurs once, because a repeated insert overwrites the value.
void StringMap::insert(const QString &key, const QString &value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

const QString *StringMap::find(const QString &key) const
{
    const auto it = std::ranges::find(m_entries, key, &Entry::first);
    // Points into the vector: adding a key or removing one can invalidate it.
    return it == m_entries.end() ? nullptr : &it->second;
}

QString StringMap::value(const QString &key, const QString &fallback) const
{
    const QString *found = find(key);
    return found ? *found : fallback;
}

bool StringMap::remove(const QString &key)
{
    return std::erase_if(m_entries, [&](const Entry &entry) { return entry.first == key; }) > 0;
}

} // namespace brevadine::protocol
