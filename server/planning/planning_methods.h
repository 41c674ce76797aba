// server/planning/planning_methods.h: the endpoints of the planning tools kept beside the
// manuscript: plot outlines and the plot-thread grid, timelines, world building and its mentions,
// and the flat lists of notes, mind maps and research boards.
#pragma once

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addPlotMethods(Dispatcher &dispatcher, RecordStore &records);
void addPlotThreadMethods(Dispatcher &dispatcher, RecordStore &records);
void addTimelineMethods(Dispatcher &dispatcher, RecordStore &records);
void addWorldMethods(Dispatcher &dispatcher, RecordStore &records);
void addPlanningItemMethods(Dispatcher &dispatcher, RecordStore &records);

inline void addPlanningMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addPlotMethods(dispatcher, records);
    addPlotThreadMethods(dispatcher, records);
    addTimelineMethods(dispatcher, records);
    addWorldMethods(dispatcher, records);
    addPlanningItemMethods(dispatcher, records);
}

} // namespace brevadine::server
