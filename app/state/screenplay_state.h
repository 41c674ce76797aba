// app/state/screenplay_state.h: one screenplay document with its blocks, read through the cache
// so that a script opened once opens again without a connection, and the lists of a series:
// its seasons with their episodes, one season's board and the series bible (server reads only).
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

namespace brevadine::app {

// Online the server's copy, written through to the cache; offline, or when the server fails,
// the cached copy. None for no id; the error state with neither server nor cached copy.
extern const Family<FutureProvider<std::optional<protocol::ScreenplayDocument>>, std::optional<protocol::Uuid>>
    screenplayDocumentProvider;

// Each empty without an id, without a call; the server's errors reach the error state.
extern const Family<FutureProvider<protocol::RecordList<protocol::ScreenplaySeason>>, std::optional<protocol::Uuid>>
    screenplaySeasonsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::ScreenplayEpisode>>, std::optional<protocol::Uuid>>
    seasonBoardProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::ScreenplayBibleEntry>>, std::optional<protocol::Uuid>>
    screenplayBibleEntriesProvider;

} // namespace brevadine::app
