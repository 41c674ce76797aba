// server/manuscript/manuscript_methods.h: the endpoints of the manuscript, one file per group.
#pragma once

#include <QtGlobal>

namespace brevadine::server {

class Dispatcher;
class RecordStore;
class UploadStore;

void addProjectMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneContentMethods(Dispatcher &dispatcher, RecordStore &records);
void addBookPartMethods(Dispatcher &dispatcher, RecordStore &records);
void addFrontMatterMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneRevisionMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneTagMethods(Dispatcher &dispatcher, RecordStore &records);
void addCommentMethods(Dispatcher &dispatcher, RecordStore &records);
void addSearchMethods(Dispatcher &dispatcher, RecordStore &records);

// A prose book's print cover: each picture a PNG of a 300-dpi surface, up to a US-letter cover
// with photographs. Sent as encoded bytes, two of them pass the general request limit, so the
// endpoint has a limit of its own (local_server.cpp) that holds both and the design.
inline constexpr qsizetype kMaxProseCoverPictureBytes = 24 * 1024 * 1024;
inline constexpr qsizetype kMaxProseCoverRequestBytes = 72 * 1024 * 1024;
inline constexpr char kProseCoverTarget[] = "/coverComposition";
void addProseCoverMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads);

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
