// protocol/client/stream.cpp
#include "protocol/client/stream.h"

#include <stdexcept>

namespace brevadine::protocol {

// Queues a stream's events and hands them to its listener in the order written. Writes go through
// post, which appends to m_pending and flushes; until listen has attached the handlers, flush
// returns at once and the events wait. m_closed only stops further writing, so queued events still
// go out, while m_cancelled stops delivery too.
void StreamCore::add(std::any item)
{
    if (m_closed)
        return;
    post({Event::Kind::Item, std::move(item), {}});
}

void StreamCore::fail(std::exception_ptr error)
{
    if (m_closed)
        return;
    // Set before posting: the error handler may run inside post, and a close or fail from there
    // must not queue a second end.
    m_closed = true;
    post({Event::Kind::Error, {}, std::move(error)});
    post({Event::Kind::Done, {}, {}});
}

void StreamCore::close()
{
    if (m_closed)
        return;
    m_closed = true;
    post({Event::Kind::Done, {}, {}});
}

void StreamCore::markLive()
{
    if (m_closed || m_markedLive)
        return;
    m_markedLive = true;
    post({Event::Kind::Live, {}, {}});
}

void StreamCore::whenLive(DoneHandler onLive)
{
    m_onLive = std::move(onLive);
}

void StreamCore::listen(QObject *context, ItemHandler onItem, ErrorHandler onError, DoneHandler onDone)
{
    if (m_listening)
        throw std::logic_error("A stream has one listener");
    m_listening = true;
    m_context = context;
    // The QPointer turns null when its object dies, so this flag tells a dead context from none
    // given.
    m_hasContext = context != nullptr;
    m_onItem = std::move(onItem);
    m_onError = std::move(onError);
    m_onDone = std::move(onDone);
    // After add, add and close, this runs onItem twice and then onDone before listen returns,
    // unless a handler cancels.
    flush();
}

void StreamCore::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_closed = true;
    m_pending.clear();
    m_onItem = {};
    m_onError = {};
    m_onDone = {};
    m_onLive = {};
    // Delivering Done clears the action, so cancelling after that runs nothing; with Done still
    // queued, it does run.
    if (auto action = std::exchange(m_cancelAction, {}))
        action();
}

void StreamCore::post(Event event)
{
    m_pending.push_back(std::move(event));
    flush();
}

void StreamCore::flush()
{
    // A handler that writes into its own stream queues behind the event it is handling.
    if (!m_listening || m_flushing)
        return;
    m_flushing = true;
    while (!m_pending.empty() && !m_cancelled) {
        // Moved out first, because a handler that cancels clears the queue while this event is in
        // use.
        Event event = std::move(m_pending.front());
        m_pending.pop_front();
        deliver(event);
    }
    m_flushing = false;
}

void StreamCore::deliver(Event &event)
{
    if (m_hasContext && !m_context) {
        // Nobody is left to read: stop the writer rather than feed the void.
        cancel();
        return;
    }
    // Handlers run from copies: a handler may cancel, which drops the stored ones.
    switch (event.kind) {
    case Event::Kind::Item:
        if (ItemHandler onItem = m_onItem)
            onItem(event.item);
        break;
    case Event::Kind::Live:
        if (DoneHandler onLive = std::exchange(m_onLive, {}))
            onLive();
        break;
    case Event::Kind::Error:
        if (ErrorHandler onError = m_onError)
            onError(event.error);
        break;
    case Event::Kind::Done: {
        m_cancelAction = {};
        DoneHandler onDone = std::exchange(m_onDone, {});
        m_onItem = {};
        m_onError = {};
        m_onLive = {};
        if (onDone)
            onDone();
        break;
    }
    }
}

} // namespace brevadine::protocol
