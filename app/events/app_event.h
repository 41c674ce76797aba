// app/events/app_event.h: the announcements of completed writes. An event carries what its
// texts need; the activity logger and the quest tracker listen on their container's app event
// bus. The
// events themselves are declared in state_events.events and shell_events.events.
#pragma once

#include "protocol/records_enums.h"
#include "protocol/values/timestamp.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace brevadine::app {

class ProviderContainer;

class AppEvent
{
public:
    explicit AppEvent(protocol::EventComponent component) : m_component(component), m_timestamp(protocol::Timestamp::now()) {}
    virtual ~AppEvent() = default;

    [[nodiscard]] protocol::EventComponent component() const { return m_component; }
    [[nodiscard]] protocol::Timestamp timestamp() const { return m_timestamp; }   // when it was made, UTC
    // The activity text.
    [[nodiscard]] virtual QString toString() const = 0;
    // A second line; the null text when there is none.
    [[nodiscard]] virtual QString subDescription() const { return {}; }
    // The goal this event counts towards, once; none for most events.
    [[nodiscard]] virtual std::optional<protocol::QuestGoalType> questGoalType() const { return std::nullopt; }

    // Publishes on the container's app event bus, then hands the event to the container's hook
    // when one is set.
    static void fire(ProviderContainer &container, std::shared_ptr<const AppEvent> event);
    // Builds an event of class E from its fields and fires it.
    template<typename E, typename... Fields>
    static void fire(ProviderContainer &container, Fields &&...fields)
    {
        fire(container, std::make_shared<const E>(std::forward<Fields>(fields)...));
    }

private:
    protocol::EventComponent m_component;
    protocol::Timestamp m_timestamp;
};

// A typed bus: fire delivers to every listener before it returns; a listener added later never
// sees an earlier event; the same event fired twice is delivered twice.
template<typename E>
class EventBus
{
public:
    using Handler = std::function<void(const std::shared_ptr<const E> &)>;

    // Dropping the handle ends the subscription.
    [[nodiscard]] std::shared_ptr<void> listen(Handler handler)
    {
        const quint64 id = ++m_nextListener;
        m_handlers->emplace(id, std::move(handler));
        return std::shared_ptr<void>(nullptr, [handlers = std::weak_ptr(m_handlers), id](void *) {
            if (const auto live = handlers.lock())
                live->erase(id);
        });
    }
    void fire(std::shared_ptr<const E> event)
    {
        ++m_sequence;
        const auto handlers = *m_handlers;   // a handler may subscribe or unsubscribe
        for (const auto &[id, handler] : handlers)
            handler(event);
    }
    [[nodiscard]] quint64 sequence() const { return m_sequence; }

private:
    quint64 m_sequence = 0;
    quint64 m_nextListener = 0;
    std::shared_ptr<std::map<quint64, Handler>> m_handlers = std::make_shared<std::map<quint64, Handler>>();
};

// The container's bus of app events; it stands as long as the container.
EventBus<AppEvent> &appEventBus(ProviderContainer &container);

// Set by the notification state; sees every event fired through AppEvent::fire in the container.
using AppEventHook = std::function<void(const std::shared_ptr<const AppEvent> &)>;
void setAppEventHook(ProviderContainer &container, AppEventHook hook);

} // namespace brevadine::app
