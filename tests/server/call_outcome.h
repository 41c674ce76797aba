// tests/server/call_outcome.h: how a call ended, as one value a table of cases can name.
#pragma once

#include "protocol/client/call_errors.h"
#include "tests/protocol/client/async_support.h"

#include <ostream>

namespace brevadine::server::testing {

enum class Outcome { Done, BadRequest, Forbidden, NotFound, Other };

// The enumerator's own value is the index, so names must keep the order of Outcome: NotFound is 3
// and prints "not found". A new enumerator needs its name at the same place.
inline std::ostream &operator<<(std::ostream &out, Outcome outcome)
{
    constexpr const char *names[] = {"done", "bad request", "forbidden", "not found", "other failure"};
    return out << names[int(outcome)];
}

template<typename T>
Outcome outcomeOf(QCoro::Task<T> task)
{
    // The std::exception handler stands last because handlers are tried in order, and the named
    // refusals would be lost to it.
    try {
        protocol::testing::finish(std::move(task));
        return Outcome::Done;
    } catch (const protocol::ServerCallBadRequest &) {
        return Outcome::BadRequest;
    } catch (const protocol::ServerCallForbidden &) {
        return Outcome::Forbidden;
    } catch (const protocol::ServerCallNotFound &) {
        return Outcome::NotFound;
    } catch (const std::exception &) {
        return Outcome::Other;
    }
}

} // namespace brevadine::server::testing
