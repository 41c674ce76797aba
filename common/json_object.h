// common/json_object.h: the object type behind Json: entries in the order they were written,
// with a hash index beside them once an object is large.
// nlohmann's ordered_map searches linearly, so a hostile text with many keys cost time in the
// square of its key count; here every insert and lookup costs the same at any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace brevadine::common {

// Seeded with Qt's per-process hash seed, so that no text made in advance can send every key
// to one bucket.
[[nodiscard]] std::size_t jsonKeyHash(std::string_view key) noexcept;

// The ObjectType of nlohmann::basic_json: the members nlohmann calls, with the meaning
// ordered_map gives them (a key already there keeps its place; emplace leaves its value).
template<class Key, class T, class IgnoredLess = std::less<Key>,
         class Allocator = std::allocator<std::pair<const Key, T>>>
class JsonObject : private std::vector<std::pair<const Key, T>, Allocator>
{
    using Container = std::vector<std::pair<const Key, T>, Allocator>;

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Container::value_type;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using allocator_type = Allocator;
    using reference = typename Container::reference;
    using const_reference = typename Container::const_reference;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using key_compare = std::equal_to<>;

    // Below this many entries a scan is as quick as hashing, and small objects stay small.
    static constexpr size_type kIndexFrom = 16;

    JsonObject() = default;
    explicit JsonObject(const Allocator &allocator) : Container(allocator) {}
    template<class InputIt>
    JsonObject(InputIt first, InputIt last, const Allocator &allocator = Allocator()) : Container(allocator)
    {
        insert(first, last);
    }
    JsonObject(std::initializer_list<value_type> init, const Allocator &allocator = Allocator())
        : Container(allocator)
    {
        insert(init.begin(), init.end());
    }

    using Container::begin;
    using Container::cbegin;
    using Container::cend;
    using Container::crbegin;
    using Container::crend;
    using Container::empty;
    using Container::end;
    using Container::get_allocator;
    using Container::max_size;
    using Container::rbegin;
    using Container::rend;
    using Container::size;

    void reserve(size_type count)
    {
        Container::reserve(count);
        if (count >= kIndexFrom && m_slots.size() < slotCountFor(count))
            rebuildIndex(count);
    }

    void clear() noexcept
    {
        Container::clear();
        m_slots.clear();
    }

    // Adds an entry whose key is not in the object yet, without looking: for writers whose keys
    // are distinct by construction (a record's fields, a map's keys).
    template<class K, class V> reference append(K &&key, V &&value)
    {
        Container::emplace_back(std::forward<K>(key), std::forward<V>(value));
        indexLast();
        return Container::back();
    }

    template<class K, class V> std::pair<iterator, bool> emplace(K &&key, V &&value)
    {
        const std::string_view wanted(key);
        if (const size_type position = positionOf(wanted); position != npos)
            return {begin() + difference_type(position), false};
        append(std::forward<K>(key), std::forward<V>(value));
        return {std::prev(end()), true};
    }

    template<class K> T &operator[](K &&key) { return emplace(std::forward<K>(key), T{}).first->second; }
    const T &operator[](std::string_view key) const { return at(key); }

    T &at(std::string_view key)
    {
        const size_type position = positionOf(key);
        if (position == npos)
            throw std::out_of_range("key not found");
        return Container::operator[](position).second;
    }
    const T &at(std::string_view key) const
    {
        const size_type position = positionOf(key);
        if (position == npos)
            throw std::out_of_range("key not found");
        return Container::operator[](position).second;
    }

    iterator find(std::string_view key)
    {
        const size_type position = positionOf(key);
        return position == npos ? end() : begin() + difference_type(position);
    }
    const_iterator find(std::string_view key) const
    {
        const size_type position = positionOf(key);
        return position == npos ? end() : begin() + difference_type(position);
    }
    size_type count(std::string_view key) const { return positionOf(key) == npos ? 0 : 1; }

    size_type erase(std::string_view key)
    {
        const size_type position = positionOf(key);
        if (position == npos)
            return 0;
        erase(begin() + difference_type(position));
        return 1;
    }
    iterator erase(iterator position) { return erase(position, std::next(position)); }
    iterator erase(iterator first, iterator last)
    {
        if (first == last)
            return first;
        const difference_type offset = first - begin();
        const difference_type removed = last - first;
        // Keys are const, so the entries after the gap are rebuilt in place one step forward.
        for (auto it = first; it + removed != end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*(it + removed))};
        }
        Container::resize(size() - size_type(removed));
        if (size() < kIndexFrom)
            m_slots.clear();
        else
            rebuildIndex(size());
        return begin() + offset;
    }

    std::pair<iterator, bool> insert(value_type &&entry) { return emplace(entry.first, std::move(entry.second)); }
    std::pair<iterator, bool> insert(const value_type &entry) { return emplace(entry.first, entry.second); }
    template<class InputIt> void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(*first);
    }

    // Equal and ordered as ordered_map: entry by entry, in stored order.
    friend bool operator==(const JsonObject &a, const JsonObject &b) { return a.entries() == b.entries(); }
    friend auto operator<=>(const JsonObject &a, const JsonObject &b) { return a.entries() <=> b.entries(); }

private:
    static constexpr size_type npos = size_type(-1);

    const Container &entries() const { return *this; }

    // At most half the slots are taken, so a miss ends soon at an empty slot.
    static size_type slotCountFor(size_type entryCount)
    {
        size_type slotCount = 32;
        while (slotCount < 2 * entryCount)
            slotCount *= 2;
        return slotCount;
    }

    size_type positionOf(std::string_view key) const
    {
        if (m_slots.empty()) {
            for (size_type position = 0; position < size(); ++position) {
                if (std::string_view(Container::operator[](position).first) == key)
                    return position;
            }
            return npos;
        }
        const std::size_t hash = jsonKeyHash(key);
        const std::uint32_t tag = tagOf(hash);
        const size_type mask = m_slots.size() - 1;
        for (size_type slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = m_slots[slot];
            if (entry == 0)
                return npos;
            const size_type position = size_type(std::uint32_t(entry)) - 1;
            if (std::uint32_t(entry >> 32) == tag && std::string_view(Container::operator[](position).first) == key)
                return position;
        }
    }

    // A slot holds the upper half of the key's hash, so most probes skip the key compare, and
    // the entry's position plus one, so zero means empty.
    static std::uint32_t tagOf(std::size_t hash) { return std::uint32_t(std::uint64_t(hash) >> 32); }

    void placeInIndex(size_type position)
    {
        const std::size_t hash = jsonKeyHash(Container::operator[](position).first);
        const size_type mask = m_slots.size() - 1;
        size_type slot = hash & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = (std::uint64_t(tagOf(hash)) << 32) | std::uint64_t(position + 1);
    }

    void rebuildIndex(size_type capacity)
    {
        m_slots.assign(slotCountFor(capacity), 0);
        for (size_type position = 0; position < size(); ++position)
            placeInIndex(position);
    }

    void indexLast()
    {
        if (m_slots.empty() && size() < kIndexFrom)
            return;
        if (m_slots.size() < slotCountFor(size()))
            rebuildIndex(size());   // doubles, so rebuilding costs constant time per entry
        else
            placeInIndex(size() - 1);
    }

    std::vector<std::uint64_t> m_slots;   // empty while the object is small
};

} // namespace brevadine::common
