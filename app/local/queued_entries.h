// app/local/queued_entries.h: a list of queued writes that shares its entries: a copy copies
// pointers, not payloads, so that the queue can hand out and publish a list of thousands of
// entries after every write. Reads like a const std::vector<OperationEntry>.
#pragma once

#include "app/local/operation_entry.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace brevadine::app {

// The entries are const and held by shared_ptr, so copies of the list can share them while each
// copy has its own vector of pointers: a dropFront on one leaves the others as they were. An entry
// lives until the last holder lets it go. No pointer in the list may be null, since the readers
// below dereference without a check.
class QueuedEntries
{
public:
    using Shared = std::vector<std::shared_ptr<const OperationEntry>>;

    // Wraps the vector's iterator and dereferences twice, so that a loop or an algorithm sees
    // entries, not pointers. It is invalidated as the vector's own iterators are, by dropFront for
    // one; a reference to an entry holds for as long as some list keeps that entry.
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = OperationEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const OperationEntry *;
        using reference = const OperationEntry &;

        const_iterator() = default;
        explicit const_iterator(Shared::const_iterator at) : m_at(at) {}
        reference operator*() const { return **m_at; }
        pointer operator->() const { return m_at->get(); }
        reference operator[](difference_type n) const { return *m_at[n]; }
        const_iterator &operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator &operator--() { --m_at; return *this; }
        const_iterator operator--(int) { return const_iterator(m_at--); }
        const_iterator &operator+=(difference_type n) { m_at += n; return *this; }
        const_iterator &operator-=(difference_type n) { m_at -= n; return *this; }
        // The iterator comes by value, so += moves the copy and the caller's own stays put.
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) { return a.m_at - b.m_at; }
        friend bool operator==(const const_iterator &, const const_iterator &) = default;
        // Both comparisons are of positions, not of the entries there, and mean something only
        // between iterators of one list.
        friend auto operator<=>(const const_iterator &, const const_iterator &) = default;

    private:
        Shared::const_iterator m_at;
    };
    using iterator = const_iterator;
    using value_type = OperationEntry;
    using size_type = size_t;

    QueuedEntries() = default;
    explicit QueuedEntries(Shared entries) : m_entries(std::move(entries)) {}
    // Each entry copied once, into the shared list.
    QueuedEntries(const std::vector<OperationEntry> &entries)   // implicit: it stands where a vector stood
    {
        m_entries.reserve(entries.size());
        for (const OperationEntry &entry : entries)
            m_entries.push_back(std::make_shared<const OperationEntry>(entry));
    }

    [[nodiscard]] size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] const OperationEntry &front() const { return *m_entries.front(); }
    [[nodiscard]] const OperationEntry &back() const { return *m_entries.back(); }
    // No bounds check: the index must be below size(), as front() and back() need a list that is
    // not empty.
    [[nodiscard]] const OperationEntry &operator[](size_t index) const { return *m_entries[index]; }
    [[nodiscard]] const_iterator begin() const { return const_iterator(m_entries.begin()); }
    [[nodiscard]] const_iterator end() const { return const_iterator(m_entries.end()); }

    // Drops the first `count` entries.
    void dropFront(size_t count) { m_entries.erase(m_entries.begin(), m_entries.begin() + std::ptrdiff_t(count)); }
    // Copies every entry, payload included, which plain copies of the list avoid.
    [[nodiscard]] std::vector<OperationEntry> toVector() const { return {begin(), end()}; }

    // Compares the entries themselves, not the pointers: two lists built separately from equal
    // vectors are equal though they share nothing. Lists of different lengths are unequal, which
    // the form of std::equal with both ends sees to.
    friend bool operator==(const QueuedEntries &a, const QueuedEntries &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    Shared m_entries;
};

} // namespace brevadine::app
