// server/planning/task_methods.h: the author's tasks.
#pragma once

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addTaskMethods(Dispatcher &dispatcher, RecordStore &records);

} // namespace brevadine::server
