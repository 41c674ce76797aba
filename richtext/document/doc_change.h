// richtext/document/doc_change.h: one change of a document as its listeners receive it, and the
// stream that hands changes out after the change is made.
#pragma once

#include "richtext/document/operation_chunks.h"

#include <functional>
#include <map>
#include <memory>

class QObject;

namespace brevadine::richtext {

// Silent changes are passed over by listeners such as autosave and change tracking, and are no
// steps of the document's history (history.h).
enum class ChangeSource { Local, Silent };

[[nodiscard]] QString changeSourceName(ChangeSource source);   // "ChangeSource.local", "ChangeSource.silent"

class DocChange
{
public:
    DocChange(OperationChunks before, Delta change, ChangeSource source)
        : m_before(std::move(before)), m_change(std::move(change)), m_source(source) {}

    // The document's operations before the change. before() copies the whole list: a listener
    // that only needs to look at part of it reads beforeOperations() with an OperationIterator.
    [[nodiscard]] Delta before() const { return m_before.toDelta(); }
    [[nodiscard]] const OperationChunks &beforeOperations() const { return m_before; }
    [[nodiscard]] const Delta &change() const { return m_change; }
    [[nodiscard]] ChangeSource source() const { return m_source; }

private:
    OperationChunks m_before;   // shares its chunks with the document's later versions
    Delta m_change;
    ChangeSource m_source;
};

// Broadcast of a document's changes. A listener receives only the changes made after it started
// listening, from the event loop of the thread that made them, in the order made: a listener may
// therefore change the document itself without re-entering the change that called it.
class ChangeStream
{
public:
    using Listener = std::function<void(const DocChange &)>;

    // Stops its listener when it goes; keep it as long as the changes are wanted.
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        ~Subscription();
        void cancel();

    private:
        friend class ChangeStream;
        struct State;
        Subscription(std::weak_ptr<State> state, quint64 id) : m_state(std::move(state)), m_id(id) {}
        std::weak_ptr<State> m_state;
        quint64 m_id = 0;
    };

    ChangeStream();
    ChangeStream(ChangeStream &&) noexcept = default;
    ChangeStream &operator=(ChangeStream &&) noexcept = default;
    ~ChangeStream();

    [[nodiscard]] Subscription listen(Listener listener);
    // Called as each change is made, before the change returns: for a view whose nodes must never
    // fall behind the tree (the editor's lines point into it). It must not change the document.
    [[nodiscard]] Subscription listenInStep(Listener listener);
    void add(DocChange change);   // ignored once closed
    void close();
    [[nodiscard]] bool isClosed() const;

private:
    std::shared_ptr<Subscription::State> m_state;
};

} // namespace brevadine::richtext
