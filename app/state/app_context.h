// app/state/app_context.h: the process-wide holder of the author profile in use: the signed-in
// author's, or the impersonated one's. Write actions take the author's id from it; the appearance
// state and the activity logger read it. Each successful start-up begins with an empty one.
#pragma once

#include "protocol/records.h"

#include <optional>

namespace brevadine::app {

struct AppContext
{
    std::optional<protocol::AuthorProfile> authorProfile;
};

AppContext &appContext();
void resetAppContext();   // a new, empty context

} // namespace brevadine::app
