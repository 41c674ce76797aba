// app/state/optional_lists.h: the record lists a project tree may leave out, read as empty.
#pragma once

#include "protocol/values/record_list.h"

#include <optional>

namespace brevadine::app {

// A tree's books, drafts, chapters and scenes come as optional lists: none reads as no records.
template<typename T>
const protocol::RecordList<T> &listOf(const std::optional<protocol::RecordList<T>> &list)
{
    static const protocol::RecordList<T> none;
    return list ? *list : none;
}

} // namespace brevadine::app
