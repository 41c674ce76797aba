// richtext/document/doc_change.cpp
#include "richtext/document/doc_change.h"

#include <QMetaObject>
#include <QObject>

namespace brevadine::richtext {

QString changeSourceName(ChangeSource source)
{
    switch (source) {
    case ChangeSource::Local: return QStringLiteral("ChangeSource.local");
    case ChangeSource::Silent: return QStringLiteral("ChangeSource.silent");
    }
    return {};
}

struct ChangeStream::Subscription::State
{
    std::map<quint64, Listener> listeners;   // by id: ids grow, so the map's order is the order of listening
    std::map<quint64, Listener> inStep;      // called as each change is made
    quint64 nextId = 1;
    bool closed = false;
    // Deliveries are posted to this object: when the stream goes, the ones not yet made go with it.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
};

ChangeStream::Subscription::Subscription(Subscription &&other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0))
{
}

ChangeStream::Subscription &ChangeStream::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ChangeStream::Subscription::~Subscription()
{
    cancel();
}

void ChangeStream::Subscription::cancel()
{
    if (const std::shared_ptr<State> state = m_state.lock()) {
        state->listeners.erase(m_id);
        state->inStep.erase(m_id);
    }
    m_state.reset();
    m_id = 0;
}

ChangeStream::ChangeStream() : m_state(std::make_shared<Subscription::State>()) {}

ChangeStream::~ChangeStream() = default;

ChangeStream::Subscription ChangeStream::listen(Listener listener)
{
    const quint64 id = m_state->nextId++;
    m_state->listeners.emplace(id, std::move(listener));
    return Subscription(m_state, id);
}

ChangeStream::Subscription ChangeStream::listenInStep(Listener listener)
{
    const quint64 id = m_state->nextId++;
    m_state->inStep.emplace(id, std::move(listener));
    return Subscription(m_state, id);
}

void ChangeStream::add(DocChange change)
{
    if (!m_state->closed) {
        for (quint64 id = 0;;) {   // a listener may stop listening while it is called
            const auto it = m_state->inStep.upper_bound(id);
            if (it == m_state->inStep.end())
                break;
            id = it->first;
            const Listener listener = it->second;
            listener(change);
        }
    }
    // Nobody listening now means nobody to deliver to: those who start later do not get this one.
    if (m_state->closed || m_state->listeners.empty())
        return;
    // Whoever starts listening between now and the delivery did not listen when the change was made.
    const quint64 listening = m_state->nextId;
    const std::weak_ptr<Subscription::State> weak = m_state;
    QMetaObject::invokeMethod(
        m_state->context.get(),
        [weak, listening, change = std::move(change)] {
            const std::shared_ptr<Subscription::State> state = weak.lock();
            if (!state)
                return;
            // Listeners may stop listening (or start) while others are called: look each one up anew.
            for (quint64 id = 0;;) {
                const auto it = state->listeners.upper_bound(id);
                if (it == state->listeners.end() || it->first >= listening)
                    return;
                id = it->first;
                const Listener listener = it->second;   // a copy: the listener may cancel itself
                listener(change);
            }
        },
        Qt::QueuedConnection);
}

void ChangeStream::close()
{
    m_state->closed = true;
}

bool ChangeStream::isClosed() const
{
    return m_state->closed;
}

} // namespace brevadine::richtext
