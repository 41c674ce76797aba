// server/operations/admin_methods.cpp: the administrators' tools. The application asks ping to
// learn whether to show them: an author without the administrator scope is refused.
#include "server/operations/operations_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"

namespace brevadine::server {

namespace admin = protocol::methods::admin;

void addAdminMethods(Dispatcher &dispatcher)
{
    dispatcher.on<admin::ping>([](CallContext &call, const admin::ping::Args &) {
        if (!call.identity().isAdmin())
            throw CallFailure::forbidden();
        return true;
    });
}

} // namespace brevadine::server
