// server/manuscript/manuscript_methods.h: the endpoints of the manuscript, one file per group.
#pragma once

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addProjectMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneContentMethods(Dispatcher &dispatcher, RecordStore &records);
void addBookPartMethods(Dispatcher &dispatcher, RecordStore &records);
void addFrontMatterMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneRevisionMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneTagMethods(Dispatcher &dispatcher, RecordStore &records);
void addCommentMethods(Dispatcher &dispatcher, RecordStore &records);
void addSearchMethods(Dispatcher &dispatcher, RecordStore &records);

inline void addManuscriptMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addProjectMethods(dispatcher, records);
    addSceneContentMethods(dispatcher, records);
    addBookPartMethods(dispatcher, records);
    addFrontMatterMethods(dispatcher, records);
    addSceneRevisionMethods(dispatcher, records);
    addSceneTagMethods(dispatcher, records);
    addCommentMethods(dispatcher, records);
    addSearchMethods(dispatcher, records);
}

} // namespace brevadine::server
