// protocol/screenplay_revision_token.h: the revision token of a screenplay's block list. The
// client sends the token of the blocks it last received with a save; the server refuses the
// save when its own blocks give another token. Both peers compute it here, so the forms agree.
#pragma once

#include "protocol/records.h"

#include <QString>

namespace brevadine::protocol {

// "sha256:" and the lower-case hex SHA-256 of the compact JSON array of
// {"elementType", "text", "metadataJson"} per block, in order (null for no metadata). Ids, sort
// orders and times are left out: the same script text gives the same token.
[[nodiscard]] QString screenplayRevisionToken(const std::vector<ScreenplayBlock> &blocks);

} // namespace brevadine::protocol
