// server/planning/link_previews.h: the previews of web addresses that research-board link cards
// show. The server never fetches an address a client sent it: it answers only with previews
// stored beforehand (by an operator, or by a test as its fixture), one per address.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

void storeLinkPreview(RecordStore &records, const protocol::LinkMetadata &preview);
[[nodiscard]] std::optional<protocol::LinkMetadata> storedLinkPreview(const RecordStore &records, const QString &url);

} // namespace brevadine::server
