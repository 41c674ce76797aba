// app/local/record_fields.h: the keys a write of only some of a record's fields sets, put on
// another version of the record: a rename or a move lands on the newest words, not on the ones
// it was made beside.
#pragma once

#include "common/json_text.h"

#include <QString>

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

} // namespace brevadine::app
