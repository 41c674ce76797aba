// app/state/session_state.cpp
#include "app/state/session_state.h"

namespace brevadine::app {

const Provider<protocol::Client *> clientProvider(QStringLiteral("clientProvider"), [](Ref &) -> protocol::Client * {
    throw std::logic_error("clientProvider must be overridden");
});

const FutureProvider<std::optional<protocol::AuthorProfile>> authorProfileProvider(
    QStringLiteral("authorProfileProvider"), [](Ref) -> QCoro::Task<std::optional<protocol::AuthorProfile>> {
        throw std::logic_error("authorProfileProvider must be overridden");
        co_return std::nullopt;
    });

std::optional<protocol::AuthorProfile> currentProfile(const AsyncValue<std::optional<protocol::AuthorProfile>> &value)
{
    // While it reloads (after the current project changed, say) the last value stands: the same
    // author is still signed in. Another author's sign-in resets it, which forgets the last one.
    if (value.hasError() || !value.valueOrNull())
        return std::nullopt;
    return *value.valueOrNull();
}

} // namespace brevadine::app
