// protocol/values/record_list.h: a list of nested records.
// A std::vector whose copying and destroying are defined once, in the element record's own
// generated source, for the same reason as Indirect's.
#pragma once

#include <initializer_list>
#include <vector>

namespace brevadine::protocol {

template<typename T>
class RecordList : public std::vector<T>
{
public:
    RecordList() noexcept;
    RecordList(const RecordList &other);
    RecordList(RecordList &&other) noexcept;
    RecordList(const std::vector<T> &list);
    RecordList(std::vector<T> &&list) noexcept;
    RecordList(std::initializer_list<T> list);
    ~RecordList();
    RecordList &operator=(const RecordList &other);
    RecordList &operator=(RecordList &&other) noexcept;
};

} // namespace brevadine::protocol
