// protocol/client/stream.h: a stream of items that arrive over time, in Qt form.
//
// A stream delivers items, then either one error or nothing, then its end; after an error it
// always ends. The writing end is a StreamController, the reading end a Stream that its one
// listener receives. What is written before anyone listens is kept and handed over when the
// listener attaches, so a stream can be returned at once and written into before it is read.
// The writer may also tell once that the far end has taken the stream (a server's answer to the
// open), in order with the items: what changed before then was never sent on it.
// The listener may cancel: the writer then sees the stream closed, its cancel action runs once,
// and nothing more is delivered. Everything runs on the event loop's thread.
#pragma once

#include <QObject>
#include <QPointer>

#include <any>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace brevadine::protocol {

// The untyped state that both ends share.
class StreamCore
{
public:
    using ItemHandler = std::function<void(const std::any &item)>;
    using ErrorHandler = std::function<void(const std::exception_ptr &error)>;
    using DoneHandler = std::function<void()>;

    // Writing end; all of these do nothing once the stream is closed.
    void add(std::any item);
    void fail(std::exception_ptr error);     // the one error, then the end
    void close();
    void markLive();
    [[nodiscard]] bool isClosed() const { return m_closed; }
    // What the reader's cancel sets off (closing the method stream); replaced or cleared by the writer.
    void setCancelAction(std::function<void()> action) { m_cancelAction = std::move(action); }

    // Reading end. One listener; with a context, handlers run only while it lives, and a
    // listener whose context is gone cancels the stream.
    void listen(QObject *context, ItemHandler onItem, ErrorHandler onError, DoneHandler onDone);
    // Runs once the writer has marked the stream live; set before listening. Never for a stream
    // that ends unmarked.
    void whenLive(DoneHandler onLive);
    [[nodiscard]] bool hasListener() const { return m_listening; }
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

private:
    struct Event
    {
        enum class Kind { Item, Live, Error, Done } kind;
        std::any item;
        std::exception_ptr error;
    };
    void post(Event event);
    void deliver(Event &event);
    void flush();

    bool m_closed = false;          // no more writing: ended, failed or cancelled
    bool m_cancelled = false;
    bool m_listening = false;
    bool m_hasContext = false;
    bool m_flushing = false;
    bool m_markedLive = false;
    std::deque<Event> m_pending;
    QPointer<QObject> m_context;
    ItemHandler m_onItem;
    ErrorHandler m_onError;
    DoneHandler m_onDone;
    DoneHandler m_onLive;
    std::function<void()> m_cancelAction;
};

// The reading end of a stream of T.
template<typename T>
class Stream
{
public:
    Stream() = default;
    explicit Stream(std::shared_ptr<StreamCore> core) : m_core(std::move(core)) {}

    // Like QObject::connect with a context: the handlers stop with the context.
    void listen(QObject *context, std::function<void(const T &)> onItem,
                std::function<void(const std::exception_ptr &)> onError = {}, std::function<void()> onDone = {}) const
    {
        m_core->listen(
            context, [onItem = std::move(onItem)](const std::any &item) { onItem(std::any_cast<const T &>(item)); },
            std::move(onError), std::move(onDone));
    }
    void whenLive(std::function<void()> onLive) const { m_core->whenLive(std::move(onLive)); }
    void cancel() const { m_core->cancel(); }
    [[nodiscard]] bool isClosed() const { return m_core->isClosed(); }
    [[nodiscard]] const std::shared_ptr<StreamCore> &core() const { return m_core; }

private:
    std::shared_ptr<StreamCore> m_core;
};

// The writing end of a stream of T.
template<typename T>
class StreamController
{
public:
    void add(T item) const { m_core->add(std::any(std::move(item))); }
    void fail(std::exception_ptr error) const { m_core->fail(std::move(error)); }
    void close() const { m_core->close(); }
    void markLive() const { m_core->markLive(); }
    [[nodiscard]] bool isClosed() const { return m_core->isClosed(); }
    [[nodiscard]] Stream<T> stream() const { return Stream<T>(m_core); }

private:
    std::shared_ptr<StreamCore> m_core = std::make_shared<StreamCore>();
};

} // namespace brevadine::protocol
