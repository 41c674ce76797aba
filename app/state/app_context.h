// app/state/app_context.h: the holder of the author profile in use: the signed-in author's, or
// the impersonated one's. Write actions take the author's id from it; the appearance state and
// the activity logger read it. It lives in the container; each successful start-up invalidates
// it, so each begins with an empty one.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <memory>
#include <optional>

namespace brevadine::app {

struct AppContext
{
    std::optional<protocol::AuthorProfile> authorProfile;
};

extern const Provider<std::shared_ptr<AppContext>> appContextProvider;

// The container's context, made empty on first use.
[[nodiscard]] AppContext &appContext(ProviderContainer &container);

} // namespace brevadine::app
