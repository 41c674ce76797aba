// app/events/app_event.cpp
#include "app/events/app_event.h"

#include "app/providers/providers.h"
#include "app/state/author_profile_state.h"

namespace brevadine::app {
namespace {

struct AppEventChannel
{
    EventBus<AppEvent> bus;
    AppEventHook hook;
};

const Provider<std::shared_ptr<AppEventChannel>> appEventChannelProvider(QStringLiteral("appEventChannelProvider"),
    [](Ref &) { return std::make_shared<AppEventChannel>(); });

AppEventChannel &channel(ProviderContainer &container)
{
    return *container.read(appEventChannelProvider);   // the container holds it to its end
}

} // namespace

EventBus<AppEvent> &appEventBus(ProviderContainer &container)
{
    return channel(container).bus;
}

void setAppEventHook(ProviderContainer &container, AppEventHook newHook)
{
    channel(container).hook = std::move(newHook);
}

void AppEvent::fire(ProviderContainer &container, std::shared_ptr<const AppEvent> event)
{
    // Held through the handlers: one may end the container's use of the channel.
    const std::shared_ptr<AppEventChannel> events = container.read(appEventChannelProvider);
    events->bus.fire(event);
    container.invalidate(authorActivityLogProvider);
    if (events->hook)
        events->hook(event);
}

} // namespace brevadine::app
