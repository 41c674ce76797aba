// server/creative/creative_methods.h: the review threads and saved revisions of a place in a
// creative document, kept below the document's project, and the progress targets of a comic
// book, picture book or screenplay, kept below the document, beside the counts read from it.
#pragma once

#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

void addCreativeReviewMethods(Dispatcher &dispatcher, RecordStore &records);
void addCreativeProgressMethods(Dispatcher &dispatcher, RecordStore &records);

} // namespace brevadine::server
