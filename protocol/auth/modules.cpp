// protocol/auth/modules.cpp
#include "protocol/auth/modules.h"

namespace brevadine::protocol {

QCoro::Task<> AuthCoreStatusEndpoint::signOutDevice(CallAuth auth) const
{
    return call<void>(QStringLiteral("signOutDevice"), {}, std::move(auth));
}

QCoro::Task<bool> AuthCoreStatusEndpoint::isSignedIn() const
{
    return call<bool>(QStringLiteral("isSignedIn"), {});
}

} // namespace brevadine::protocol
