// app/state/app_context.cpp
#include "app/state/app_context.h"

namespace brevadine::app {

const Provider<std::shared_ptr<AppContext>> appContextProvider(QStringLiteral("appContextProvider"),
                                                               [](Ref &) { return std::make_shared<AppContext>(); });

AppContext &appContext(ProviderContainer &container)
{
    // The element holds the pointer until the provider is invalidated.
    return *container.read(appContextProvider);
}

} // namespace brevadine::app
