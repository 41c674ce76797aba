// protocol/values/string_map.h: the two small containers of the wire besides lists.
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace brevadine::protocol {

// A map of string to string that keeps the order in which its entries arrived.
class StringMap
{
public:
    using Entry = std::pair<QString, QString>;

    StringMap() = default;
    StringMap(std::initializer_list<Entry> entries)
    {
        for (const Entry &entry : entries)
            insert(entry.first, entry.second);
    }

    void insert(const QString &key, const QString &value);   // replaces in place, keeps the position
    [[nodiscard]] const QString *find(const QString &key) const;
    [[nodiscard]] QString value(const QString &key, const QString &fallback = {}) const;
    [[nodiscard]] bool contains(const QString &key) const { return find(key) != nullptr; }
    bool remove(const QString &key);
    [[nodiscard]] qsizetype size() const { return qsizetype(m_entries.size()); }
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] auto begin() const { return m_entries.begin(); }
    [[nodiscard]] auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

// A pair of integers; the wire sends it as {"p": [first, second]}.
struct IntPair
{
    qint64 first = 0;
    qint64 second = 0;
    friend bool operator==(const IntPair &, const IntPair &) = default;
};

} // namespace brevadine::protocol
