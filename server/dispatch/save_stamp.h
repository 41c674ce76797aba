// server/dispatch/save_stamp.h: the stamp a save writes, and the stamp a save says it was based
// on. The client compares them to tell another device's save from its own.
#pragma once

#include "protocol/values/timestamp.h"
#include "server/dispatch/call_failure.h"

#include <QString>

#include <exception>
#include <optional>

namespace brevadine::server {

// Every save moves the stamp on, also two within one tick of the clock: a save based on the
// earlier one must still be told apart.
inline protocol::Timestamp nextStamp(const std::optional<protocol::Timestamp> &previous, const protocol::Timestamp &now)
{
    if (previous && *previous >= now)
        return protocol::Timestamp::fromMicrosecondsSinceEpoch(previous->microsecondsSinceEpoch() + 1);
    return now;
}

// The version a save names as its base; a text that is no time is the caller's mistake.
inline protocol::Timestamp parseBasedOn(const QString &expected)
{
    try {
        return protocol::Timestamp::parse(expected);
    } catch (const std::exception &) {
        throw CallFailure::badRequest(QStringLiteral("The expected last update is not a time"));
    }
}

} // namespace brevadine::server
