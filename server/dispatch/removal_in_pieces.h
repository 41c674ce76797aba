// server/dispatch/removal_in_pieces.h: a record removed with everything below it in write steps
// of a bounded size, so that a script of tens of thousands of blocks does not hold every other
// author's writes (and the event loop they run on) for the whole of its removal. Its long lists
// are emptied from the leaves up, a few thousand rows a step, and the last step removes what is
// left with the record itself, as one removal would; until then every record still has its
// parent. The caller's right is asked again in every step.
#pragma once

#include "server/dispatch/call_steps.h"
#include "server/storage/record_store.h"

#include <qcoro/qcorotask.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace brevadine::server {

inline constexpr qint64 kRowsRemovedPerStep = 2000;

// `check(call)` throws when the caller may not remove `id`; `last(call)` removes it (with
// RecordStore::removeTree) and whatever else the call does, in the final step; its value.
template<typename Check, typename Last>
QCoro::Task<std::invoke_result_t<Last &, CallContext &>> removeInPieces(CallSteps &steps, RecordStore &records, Uuid id, Check check,
                                                                       Last last)
{
    const std::vector<Uuid> lists = co_await steps.read([&](CallContext &call) {
        check(call);
        return records.longListsBelow(id, kRowsRemovedPerStep);
    });
    for (const Uuid &list : lists) {
        for (qint64 removed = kRowsRemovedPerStep; removed == kRowsRemovedPerStep;) {
            removed = co_await steps.writeInterim([&](CallContext &call) {
                check(call);
                return records.removeLeavesOf(list, kRowsRemovedPerStep);
            });
        }
    }
    co_return co_await steps.write([&](CallContext &call) {
        check(call);
        return last(call);
    });
}

} // namespace brevadine::server
