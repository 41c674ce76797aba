// app/state/action_support.h: the steps every action class shares: the online test, the client,
// queueing an offline write, the diagnostic line of a failed call.
#pragma once

#include "app/local/op_type.h"
#include "app/providers/provider_container.h"
#include "common/json_text.h"
#include "protocol/values/timestamp.h"
#include "protocol/values/uuid.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace brevadine::protocol { class Client; }

namespace brevadine::app {

class AppEvent;

[[nodiscard]] protocol::Client &serverClient(ProviderContainer &container);
[[nodiscard]] protocol::Timestamp actionTime(ProviderContainer &container);
[[nodiscard]] inline std::string idText(const protocol::Uuid &id) { return id.toString().toStdString(); }

// Appends an entry whose id is the current time in microseconds, "_" and the suffix. Called
// through queueWrite, which takes the payload as the kind's record.
QCoro::Task<> queueEntry(ProviderContainer &container, QString suffix, OpType type, common::Json payload);

// Queues a write of the kind with the payload record the schema gives it.
template<OpType Kind>
QCoro::Task<> queueWrite(ProviderContainer &container, QString suffix, const OpTypeRecordOf<Kind> &payload)
{
    return queueEntry(container, std::move(suffix), Kind, payload.toJson());   // the record is read before this returns
}

// "<prefix><error>" on the debug output; the caller passes the error on.
void reportActionFailure(const char *prefix, const std::exception_ptr &error);

// The prefix a save writes its failure under, or none for a save made on a version: its caller
// sends it again on the newer version when another device saved since, and reports the failure
// only once the save fails for good, so that a refusal the retry mends leaves no error behind.
[[nodiscard]] inline const char *unlessOnVersion(const char *prefix, const std::optional<QString> &basedOn)
{
    return basedOn ? nullptr : prefix;
}

// Braced lists of providers stay out of the coroutines: g++ 12 miscompiles them there.
template<typename... P>
void invalidateAll(ProviderContainer &container, const P &...providers)
{
    (container.invalidate(providers), ...);
}

// What a failed call invalidates before its error leaves the action.
using Refresh = std::function<void()>;
template<typename... P>
Refresh refreshing(ProviderContainer &container, const P &...providers)
{
    return [&container, alive = container.alive(), ... each = &providers] {
        if (!alive.expired())   // a call that failed after its container went
            (container.invalidate(*each), ...);
    };
}

// Awaits the call; a failure is reported under the prefix (when there is one) and passed on.
template<typename T>
QCoro::Task<T> reportingFailure(const char *prefix, QCoro::Task<T> call)
{
    std::exception_ptr failure;
    try {
        co_return co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (prefix)
        reportActionFailure(prefix, failure);
    std::rethrow_exception(failure);
}

// The same, and the providers are invalidated before a failure leaves the action (the tables'
// "also when the call fails"); after success the action invalidates them itself.
template<typename T>
QCoro::Task<T> invalidatingOnFailure(Refresh refresh, const char *prefix, QCoro::Task<T> call)
{
    std::exception_ptr failure;
    try {
        co_return co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (prefix)
        reportActionFailure(prefix, failure);
    refresh();
    std::rethrow_exception(failure);
}

// A save of `id` sent to the server: the live reload takes its echo for this client's own while
// the call is on its way, however long the server takes, and for the window after. A clean tab
// is not built anew under the author for a save of its own. The call is made only once the save
// counts as out: its echo may come before the call's first wait ends.
void beginOwnSave(ProviderContainer &container, const protocol::Uuid &id);
void finishOwnSave(ProviderContainer &container, const protocol::Uuid &id);
template<typename Call>
auto asOwnSave(ProviderContainer &container, protocol::Uuid id, Call makeCall) -> std::invoke_result_t<Call>
{
    using T = typename std::invoke_result_t<Call>::value_type;
    const common::LifetimeToken alive = container.alive();   // the answer may come after the container went
    beginOwnSave(container, id);
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await makeCall();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive.expired())
            finishOwnSave(container, id);
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<T> answer;
        try {
            answer = co_await makeCall();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive.expired())
            finishOwnSave(container, id);
        if (failure)
            std::rethrow_exception(failure);
        co_return std::move(*answer);
    }
}

} // namespace brevadine::app
