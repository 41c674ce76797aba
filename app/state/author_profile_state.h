// app/state/author_profile_state.h: who is signed in. The author profile comes from the server
// when it can and from the cache when it cannot, and pushes the author's appearance into its
// state each time it loads; invalidateAllProviders forgets what was loaded for the last author.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>
#include <stdexcept>

namespace brevadine::protocol { class SessionManager; }

namespace brevadine::app {

// A state read that cannot be answered in this state, such as a profile without a session.
class StateError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The session manager of the current start-up attempt; start-up overrides it.
extern const Provider<protocol::SessionManager *> sessionManagerProvider;

// Nothing unless an administrator views the system as another author.
class ImpersonatedProfileNotifier final : public Notifier<std::optional<protocol::AuthorProfile>>
{
public:
    State build() override { return std::nullopt; }
    void set(std::optional<protocol::AuthorProfile> profile) { setState(std::move(profile)); }
};
extern const NotifierProvider<ImpersonatedProfileNotifier> impersonatedProfileProvider;

// What start-up puts in place of authorProfileProvider's build.
QCoro::Task<std::optional<protocol::AuthorProfile>> loadAuthorProfile(Ref ref);
// Start-up's overrides: the real profile load, and the session manager of the attempt.
void installAuthorProfileLoad(ProviderContainer &container);

extern const FutureProvider<protocol::RecordList<protocol::ActivityLog>> authorActivityLogProvider;
extern const FutureProvider<QString> appVersionProvider;
extern const FutureProvider<bool> isAdminProvider;   // false when the call fails in any way

// After every sign-in and before a sign-out: every container of author data forgets its value
// and loads again.
void invalidateAllProviders(ProviderContainer &container);

} // namespace brevadine::app
