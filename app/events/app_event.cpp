// app/events/app_event.cpp
#include "app/events/app_event.h"

#include "app/state/author_profile_state.h"

namespace brevadine::app {
namespace {
AppEventHook &hook()
{
    static AppEventHook instance;
    return instance;
}
} // namespace

EventBus<AppEvent> &appEventBus()
{
    static EventBus<AppEvent> bus;
    return bus;
}

void setAppEventHook(AppEventHook newHook)
{
    hook() = std::move(newHook);
}

void AppEvent::fire(ProviderContainer &container, std::shared_ptr<const AppEvent> event)
{
    appEventBus().fire(event);
    container.invalidate(authorActivityLogProvider);
    if (hook())
        hook()(event);
}

} // namespace brevadine::app
