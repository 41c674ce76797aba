// server/formats/book_formats.h: the authors' saved book formats. A format belongs to its author;
// a public one also hangs below the nil id, so that the shared gallery is one list.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

class Dispatcher;

[[nodiscard]] inline RecordPlace formatPlace(const protocol::BookFormat &format)
{
    return RecordPlace{.ownerId = format.authorId,
                       .parentId = format.isPublic ? std::optional<Uuid>(Uuid()) : std::nullopt,
                       .searchText = format.name};
}

void addBookFormatMethods(Dispatcher &dispatcher, RecordStore &records);

} // namespace brevadine::server
