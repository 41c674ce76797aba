// protocol/client/key_provider.h: what the client asks of whoever holds the session (the
// authentication platform's session manager), and how one call chooses its authorisation.
#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace brevadine::protocol {

enum class RefreshOutcome { Success, Skipped, FailedUnauthorized, FailedOther };

class KeyProvider
{
public:
    virtual ~KeyProvider() = default;
    // The "authorization" header value; none sends the call without one.
    virtual QCoro::Task<std::optional<QString>> authHeaderValue() = 0;
    [[nodiscard]] virtual bool canRefresh() const = 0;
    // Renews the session. Not forced: only when the token is about to expire.
    virtual QCoro::Task<RefreshOutcome> refresh(bool force) = 0;
};

// How one call is authorised.
struct CallAuth
{
    enum class Mode {
        Session,   // the key provider's header; a 401 is retried once after a refresh
        None,      // no header (jwtRefresh.refreshAccessToken)
        Fixed,     // exactly this header, no provider, no retry: signing out from inside a refresh
    };
    Mode mode = Mode::Session;
    std::optional<QString> header;

    static CallAuth session() { return {}; }
    static CallAuth none() { return {Mode::None, std::nullopt}; }
    static CallAuth fixed(std::optional<QString> header) { return {Mode::Fixed, std::move(header)}; }
};

// Reports online and offline changes. Going offline neither fails calls nor closes streams:
// a dead stream connection is found by its idle limit.
class ConnectivityMonitor
{
public:
    virtual ~ConnectivityMonitor() = default;
    virtual void addListener(std::function<void(bool online)> listener) = 0;
};

} // namespace brevadine::protocol
