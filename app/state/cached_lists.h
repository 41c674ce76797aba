// app/state/cached_lists.h: the rule by which every offline write edits a list of records, and
// the cached JSON arrays those lists live in. A patch reads, changes and writes a cache entry
// without suspending in between, so patches started together on the UI thread never overwrite
// each other's change.
#pragma once

#include "app/local/cache_store.h"
#include "protocol/errors.h"
#include "protocol/records.h"

#include <functional>
#include <optional>
#include <vector>

namespace brevadine::app {

// One change of a list; callers give one. Should several be given, add wins over update and
// update over removeId.
template<typename T>
struct ListEdit
{
    std::optional<T> add;
    std::optional<T> update;
    std::optional<protocol::Uuid> removeId;
};

// add appends; update replaces the first element with its id (and is never inserted); removeId
// drops every element with that id. An absent list counts as empty.
template<typename T>
protocol::RecordList<T> editedList(const std::optional<protocol::RecordList<T>> &list, const ListEdit<T> &edit)
{
    protocol::RecordList<T> copy = list ? *list : protocol::RecordList<T>{};
    if (edit.add) {
        copy.push_back(*edit.add);
    } else if (edit.update) {
        const auto it = std::ranges::find(copy, edit.update->id, &T::id);
        if (it != copy.end())
            *it = *edit.update;
    } else if (edit.removeId) {
        std::erase_if(copy, [&](const T &element) { return element.id == *edit.removeId; });
    }
    return copy;
}

// A cached JSON array decoded element by element; TypeError when it holds no array.
template<typename T>
std::vector<T> decodedList(const QString &text, const std::function<T(const common::Json &)> &decode, const char *label)
{
    const common::Json array = common::parseJson(text.toStdString());
    if (!array.is_array())
        throw protocol::TypeError(QStringLiteral("the cached %1 hold no list").arg(QString::fromLatin1(label)));
    std::vector<T> list;
    for (const common::Json &element : array)
        list.push_back(decode(element));
    return list;
}

template<typename T>
QString encodedList(const std::vector<T> &list)
{
    common::Json array = common::Json::array();
    for (const T &element : list)
        array.push_back(element.toJson());
    return QString::fromStdString(common::writeJson(array));
}

template<typename T>
QString encodedRecord(const T &record)
{
    return QString::fromStdString(common::writeJson(record.toJson()));
}

template<typename T>
T decodedRecord(const QString &text)
{
    return T::fromJson(common::parseJson(text.toStdString()));
}

} // namespace brevadine::app
