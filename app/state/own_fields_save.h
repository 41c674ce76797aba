// app/state/own_fields_save.h: a save of a plot's or a timeline's own fields (its name, settings,
// folder, thumbnail), made on the version a tab or a list showed. The record is one the author
// keeps working in, not a text: a "(your version)" copy would split one plot or timeline in two
// over a setting. So a save refused because another device saved since puts only the fields it
// changes on the record as the server holds it now and is sent again on that version: the other
// device's changes to the other fields stay, and a field both changed takes this device's value,
// the one its author chose last. A newer version that is this device's own save is met the same way.
#pragma once

#include "app/local/record_fields.h"
#include "protocol/client/call_errors.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace brevadine::app {

// The stamp a save of the record is based on: its last change, or its making if never changed.
template<typename Record>
[[nodiscard]] QString savedVersionOf(const Record &record)
{
    return record.updatedAt.value_or(record.createdAt).toIsoString();
}

// `send(record, basedOn, fields)` saves and answers the saved record (offline it queues the save
// with the version and the fields, for the replay to meet a refusal the same way); `readStored()` reads the record past
// the cache, none once it is gone. `ignored` names the keys that are no field of the record's own
// (its stamps, the children the server keeps apart).
template<typename Record, typename Send, typename ReadStored>
QCoro::Task<Record> saveOwnFields(Record shown, Record edited, std::vector<std::string> ignored, Send send, ReadStored readStored)
{
    constexpr int kChangedElsewhere = 409;
    constexpr int kTries = 4;   // each refusal is another save in between; a few in a row end the try
    const std::vector<QString> fields = changedFields(shown.toJson(), edited.toJson(), ignored);
    QString basedOn = savedVersionOf(shown);
    for (int attempt = 1;; ++attempt) {
        try {
            co_return co_await send(edited, basedOn, fields);
        } catch (const protocol::ServerCallException &error) {
            if (error.statusCode() != kChangedElsewhere || attempt == kTries)
                throw;
        }
        const std::optional<Record> stored = co_await readStored();
        if (!stored)
            throw protocol::ServerCallNotFound();
        if (fields.empty())
            co_return *stored;   // nothing of this device's to put on it
        edited = Record::fromJson(withFields(stored->toJson(), edited.toJson(), fields));
        basedOn = savedVersionOf(*stored);
    }
}

} // namespace brevadine::app
