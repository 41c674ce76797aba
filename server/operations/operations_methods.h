// server/operations/operations_methods.h: the author's saved colour schemes and the
// administrators' tools.
#pragma once

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addColorSchemeMethods(Dispatcher &dispatcher, RecordStore &records);
void addAdminMethods(Dispatcher &dispatcher);

inline void addOperationsMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addColorSchemeMethods(dispatcher, records);
    addAdminMethods(dispatcher);
}

} // namespace brevadine::server
