// app/profile/impersonation_controller.h: an administrator viewing the system as another author.
// The impersonated profile lives in impersonatedProfileProvider; the author profile state then
// yields it, so every screen loads and writes that author's data. Nothing is stored: a view as
// another author ends with the process.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QCoroTask>

namespace brevadine::app {

class ImpersonationController
{
public:
    // The server records the view first; when it cannot (refused, unreachable), the view does not
    // start and the failure reaches the caller: a view nobody could audit is no view.
    static QCoro::Task<> start(ProviderContainer &container, protocol::AuthorProfile profile);
    // Back to the signed-in author; the server is not told.
    static void stop(ProviderContainer &container);
    [[nodiscard]] static bool isImpersonating(ProviderContainer &container);
};

} // namespace brevadine::app
