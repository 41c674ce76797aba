// protocol/values/indirect_impl.h: the out-of-line members of Indirect and RecordList.
// Included only by generated record sources, which instantiate them for their own records.
#pragma once

#include "protocol/values/indirect.h"
#include "protocol/values/record_list.h"

namespace brevadine::protocol {

// Makes each Indirect the sole owner of one heap record or of nothing: copying allocates a second
// record, moving takes the pointer and leaves the source empty, and the destructor deletes what is
// held. T must be complete where these are instantiated, because new and delete need its size and
// destructor. RecordList hands the same work to std::vector.
template<typename T> Indirect<T>::Indirect(const T &value) : m_value(new T(value)) {}
template<typename T> Indirect<T>::Indirect(T &&value) : m_value(new T(std::move(value))) {}
template<typename T> Indirect<T>::Indirect(const Indirect &other) : m_value(other.m_value ? new T(*other.m_value) : nullptr) {}
template<typename T> Indirect<T>::Indirect(Indirect &&other) noexcept : m_value(std::exchange(other.m_value, nullptr)) {}
template<typename T> Indirect<T>::~Indirect() { delete m_value; }

template<typename T> Indirect<T> &Indirect<T>::operator=(const Indirect &other)
{
    if (this != &other) {
        // Copied before the old record is deleted: if T's copy throws, this object keeps its
        // value, and other may even sit inside the record being replaced.
        T *copy = other.m_value ? new T(*other.m_value) : nullptr;
        delete m_value;
        m_value = copy;
    }
    return *this;
}

template<typename T> Indirect<T> &Indirect<T>::operator=(Indirect &&other) noexcept
{
    if (this != &other) {
        delete m_value;
        m_value = std::exchange(other.m_value, nullptr);
    }
    return *this;
}

template<typename T> Indirect<T> &Indirect<T>::operator=(std::nullopt_t) noexcept
{
    reset();
    return *this;
}

// The temporary is built first, so value may refer to the record held here; the move assignment
// then frees the old one.
template<typename T> Indirect<T> &Indirect<T>::operator=(const T &value) { return *this = Indirect(value); }
template<typename T> Indirect<T> &Indirect<T>::operator=(T &&value) { return *this = Indirect(std::move(value)); }

template<typename T> void Indirect<T>::reset() noexcept
{
    // The pointer is null before T's destructor runs, and a repeated reset deletes null, which
    // does nothing.
    delete std::exchange(m_value, nullptr);
}

template<typename T> RecordList<T>::RecordList() noexcept = default;
template<typename T> RecordList<T>::RecordList(const RecordList &) = default;
template<typename T> RecordList<T>::RecordList(RecordList &&) noexcept = default;
template<typename T> RecordList<T>::RecordList(const std::vector<T> &list) : std::vector<T>(list) {}
template<typename T> RecordList<T>::RecordList(std::vector<T> &&list) noexcept : std::vector<T>(std::move(list)) {}
template<typename T> RecordList<T>::RecordList(std::initializer_list<T> list) : std::vector<T>(list) {}
template<typename T> RecordList<T>::~RecordList() = default;
template<typename T> RecordList<T> &RecordList<T>::operator=(const RecordList &) = default;
template<typename T> RecordList<T> &RecordList<T>::operator=(RecordList &&) noexcept = default;

} // namespace brevadine::protocol
