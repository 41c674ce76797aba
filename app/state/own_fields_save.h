// app/state/own_fields_save.h: a save of a record's own fields (a plot's, a timeline's, a lane's,
// a plot's book levels, parts, chapters and cards; a planning item's name or folder), made on the
// version a tab or a list showed. The record is one the author keeps working in, not a text: a
// "(your version)" copy would split one plot or timeline in two over a setting. So a save refused
// because another device saved since puts only the fields it changes on the record as the server
// holds it now and is sent again on that version: the other device's changes to the other fields
// stay, and a field both changed takes this device's value, the one its author chose last. A
// newer version that is this device's own save is met the same way. The online saves and the
// queue's replays share the one loop.
#pragma once

#include "app/local/record_fields.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/changed_elsewhere.h"

#include <QCoroTask>
#include <QString>

#include <exception>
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

// What a refused save that names no field does: it changed nothing of the record's own, so the
// server's record is the answer (`takeStored`); or it stands for all of them, as an entry queued
// by the older app, and is sent whole again on the newer version (`sendWhole`).
enum class NoFieldsNamed { takeStored, sendWhole };

// How a save on a version ended: `saved` once the server stored it; else the server's record it
// stopped on (`stored`), none when the record is gone.
template<typename Record>
struct OwnFieldsOutcome
{
    std::optional<Record> saved;
    std::optional<Record> stored;
};

// `record` sent on `basedOn` by `send(record, basedOn)`, which answers the saved record. Refused
// because another device saved since, `readStored()` reads the record past the cache and the
// fields named go onto it, sent again on its version. Each refusal is another save in between: a
// fourth in a row is thrown, as is any other failure. A save naming no version is sent once.
template<typename Record, typename Send, typename ReadStored>
QCoro::Task<OwnFieldsOutcome<Record>> saveOwnFields(Record record, std::optional<QString> basedOn, std::vector<QString> fields,
                                                    NoFieldsNamed noneNamed, Send send, ReadStored readStored)
{
    constexpr int kTries = 4;
    OwnFieldsOutcome<Record> outcome;
    for (int attempt = 1;; ++attempt) {
        // Each answer is assigned to a value made before the co_await: g++ 12 destroys a record
        // initialized by a co_await that throws, which was never made.
        std::exception_ptr failure;
        bool stale = false;
        try {
            QCoro::Task<Record> sending = send(record, basedOn);
            outcome.saved = co_await std::move(sending);
        } catch (const protocol::ServerCallException &error) {
            stale = basedOn && error.statusCode() == protocol::kChangedElsewhere && attempt < kTries;
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        if (outcome.saved)
            co_return outcome;
        if (!stale)
            std::rethrow_exception(failure);
        QCoro::Task<std::optional<Record>> reading = readStored();
        outcome.stored = co_await std::move(reading);
        if (!outcome.stored)
            co_return outcome;
        if (fields.empty() && noneNamed == NoFieldsNamed::takeStored)
            co_return outcome;
        if (!fields.empty())
            record = Record::fromJson(withFields(outcome.stored->toJson(), record.toJson(), fields));
        basedOn = savedVersionOf(*outcome.stored);
    }
}

// What an online save answers: the record saved, or the server's when there was nothing of this
// device's to put on it; a record gone meanwhile is not found.
template<typename Record>
Record savedOrStored(OwnFieldsOutcome<Record> &outcome)
{
    if (outcome.saved)
        return std::move(*outcome.saved);
    if (outcome.stored)
        return std::move(*outcome.stored);
    throw protocol::ServerCallNotFound();
}

// The online save of the fields `edited` changes from `shown`, on the version `shown` is.
// `send(record, basedOn, fields)` saves and answers the saved record (offline it queues the save
// with the version and the fields, for the replay to meet a refusal the same way); `readStored()`
// reads the record past the cache, none once it is gone. `ignored` names the keys that are no
// field of the record's own (its stamps, the children the server keeps apart).
template<typename Record, typename Send, typename ReadStored>
QCoro::Task<Record> saveOwnFields(Record shown, Record edited, std::vector<std::string> ignored, Send send, ReadStored readStored)
{
    std::vector<QString> fields = changedFields(shown.toJson(), edited.toJson(), ignored);
    const auto sendWithFields = [send, fields](Record record, std::optional<QString> basedOn) {
        return send(std::move(record), std::move(basedOn), fields);
    };
    std::optional<QString> basedOn = savedVersionOf(shown);
    QCoro::Task<OwnFieldsOutcome<Record>> saving = saveOwnFields(std::move(edited), std::move(basedOn), std::move(fields),
                                                                 NoFieldsNamed::takeStored, sendWithFields, std::move(readStored));
    OwnFieldsOutcome<Record> outcome;
    outcome = co_await std::move(saving);
    // A named answer: g++ 12 destroys a temporary of co_return's expression twice.
    Record answer = savedOrStored(outcome);
    co_return answer;
}

} // namespace brevadine::app
