// app/state/action_support.cpp
#include "app/state/action_support.h"

#include "app/local/clock_provider.h"
#include "app/local/write_queue.h"
#include "app/state/live_reload.h"
#include "app/state/session_state.h"
#include "protocol/client/call_errors.h"

#include <QDebug>

namespace brevadine::app {

// Small steps for the action classes, each looking up the client, clock, write queue or live
// reload in the container when it is called, so that nothing is held between calls. The two
// own-save functions work as a pair around one server call, with the same id.
protocol::Client &serverClient(ProviderContainer &container)
{
    return *container.read(clientProvider);
}

protocol::Timestamp actionTime(ProviderContainer &container)
{
    return container.read(clockProvider)->currentTime();
}

QCoro::Task<> queueEntry(ProviderContainer &container, QString suffix, OpType type, common::Json payload)
{
    WriteQueueNotifier &queue = writeQueueProvider.notifier(container);
    // Made before the co_await: g++ 12 mishandles temporaries alive across one.
    OperationEntry entry{queue.queue().newEntryId(suffix), type, std::move(payload), queue.queue().nowMilliseconds()};
    // Waiting here lets a failure to enqueue reach the caller of the action.
    co_await queue.enqueue(std::move(entry));
}

void beginOwnSave(ProviderContainer &container, const protocol::Uuid &id)
{
    liveReloadProvider.notifier(container).startOwnSave(id);
}

void finishOwnSave(ProviderContainer &container, const protocol::Uuid &id)
{
    liveReloadProvider.notifier(container).endOwnSave(id);   // looked up anew: a sign-in may have rebuilt it
}

void reportActionFailure(const char *prefix, const std::exception_ptr &error)
{
    // Without noquote the text would be printed in quotation marks, with its special characters
    // escaped.
    qDebug().noquote() << QString::fromUtf8(prefix) + protocol::errorText(error);
}

} // namespace brevadine::app
