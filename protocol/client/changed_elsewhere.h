// protocol/client/changed_elsewhere.h: the status the server answers a write based on a version
// older than the record it holds, for the callers that keep both versions then.
#pragma once

namespace brevadine::protocol {

// Another device saved the record since the version the write names.
inline constexpr int kChangedElsewhere = 409;

} // namespace brevadine::protocol
