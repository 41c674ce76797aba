// app/local/record_fields.h: the keys a write of only some of a record's fields sets, put on
// another version of the record: a rename or a move lands on the newest words, not on the ones
// it was made beside.
#pragma once

#include "common/json_text.h"

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace brevadine::app {

// `onto` with each named key as `from` has it; a key `from` lacks is taken out (a folder left).
inline common::Json withFields(common::Json onto, const common::Json &from, const std::vector<QString> &fields)
{
    for (const QString &field : fields) {
        const std::string key = field.toStdString();
        if (const auto it = from.find(key); it != from.end())
            onto[key] = *it;
        else
            onto.erase(key);
    }
    return onto;
}

// The keys whose values differ between two versions of a record, those in `ignored` aside: what a
// save of `after`, made on `before`, changes. A key one side lacks counts as a change.
inline std::vector<QString> changedFields(const common::Json &before, const common::Json &after,
                                          const std::vector<std::string> &ignored)
{
    std::vector<QString> changed;
    const auto note = [&](const std::string &key) {
        if (std::ranges::find(ignored, key) != ignored.end() || std::ranges::find(changed, QString::fromStdString(key)) != changed.end())
            return;
        const auto was = before.find(key);
        const auto is = after.find(key);
        if ((was == before.end()) != (is == after.end()) || (was != before.end() && *was != *is))
            changed.push_back(QString::fromStdString(key));
    };
    for (auto it = before.begin(); it != before.end(); ++it)
        note(it.key());
    for (auto it = after.begin(); it != after.end(); ++it)
        note(it.key());
    return changed;
}

} // namespace brevadine::app
