// export/screenplay/stored_script.h: the script model to and from the stored screenplay
// records. A block's position is its sort order; its metadata is the JSON text of the map.
#pragma once

#include "export/screenplay/script_model.h"
#include "protocol/definitions/screenplay.h"

#include <stdexcept>
#include <vector>

namespace brevadine::screenplay {

// A stored block names an element type that is none of the twelve.
class StoredScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws StoredScriptError for an unknown element type. Metadata that is not a JSON object
// reads as none.
[[nodiscard]] ScriptDocument scriptFromStored(const protocol::ScreenplayDocument &document);
[[nodiscard]] ScriptDocument scriptFromStored(const QString &profile, const std::vector<protocol::ScreenplayBlock> &blocks);
// Fresh stored blocks of `documentId`, in order, with their positions as sort order.
[[nodiscard]] std::vector<protocol::ScreenplayBlock> storedBlocks(const ScriptDocument &script,
                                                                  const protocol::Uuid &documentId,
                                                                  const protocol::Timestamp &createdAt);
// The page count the server keeps on a document. Element types it does not know are
// counted as action, so a save is never refused over a count.
[[nodiscard]] int storedPageCount(const std::vector<protocol::ScreenplayBlock> &blocks);

} // namespace brevadine::screenplay
