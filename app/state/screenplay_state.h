// app/state/screenplay_state.h: one screenplay document with its blocks, read through the cache
// so that a script opened once opens again without a connection.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

namespace brevadine::app {

// Online the server's copy, written through to the cache; offline, or when the server fails,
// the cached copy. None for no id; the error state with neither server nor cached copy.
extern const Family<FutureProvider<std::optional<protocol::ScreenplayDocument>>, std::optional<protocol::Uuid>>
    screenplayDocumentProvider;

} // namespace brevadine::app
