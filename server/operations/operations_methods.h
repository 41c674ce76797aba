// server/operations/operations_methods.h: the author's saved colour schemes and the
// administrators' tools.
#pragma once

namespace brevadine::server {

class Database;
class Dispatcher;
class RecordStore;
class ServerLog;

void addColorSchemeMethods(Dispatcher &dispatcher, RecordStore &records);
// The views as another author go to their own table and to the log.
void addAdminMethods(Dispatcher &dispatcher, RecordStore &records, Database &database, ServerLog &log);

inline void addOperationsMethods(Dispatcher &dispatcher, RecordStore &records, Database &database, ServerLog &log)
{
    addColorSchemeMethods(dispatcher, records);
    addAdminMethods(dispatcher, records, database, log);
}

} // namespace brevadine::server
