// server/planning/planning_methods.h: the endpoints of the planning tools kept beside the
// manuscript: plot outlines and the plot-thread grid, timelines, world building and its mentions,
// the flat lists of notes, mind maps and research boards, and the folders they are filed in.
#pragma once

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addPlotMethods(Dispatcher &dispatcher, RecordStore &records);
void addPlotThreadMethods(Dispatcher &dispatcher, RecordStore &records);
void addTimelineMethods(Dispatcher &dispatcher, RecordStore &records);
void addWorldMethods(Dispatcher &dispatcher, RecordStore &records);
void addPlanningItemMethods(Dispatcher &dispatcher, RecordStore &records);
void addPlanningFolderMethods(Dispatcher &dispatcher, RecordStore &records);

inline void addPlanningMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addPlotMethods(dispatcher, records);
    addPlotThreadMethods(dispatcher, records);
    addTimelineMethods(dispatcher, records);
    addWorldMethods(dispatcher, records);
    addPlanningItemMethods(dispatcher, records);
    addPlanningFolderMethods(dispatcher, records);
}

} // namespace brevadine::server
