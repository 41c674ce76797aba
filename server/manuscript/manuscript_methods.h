// server/manuscript/manuscript_methods.h: the endpoints of the manuscript, one file per group.
#pragma once

#include <QtGlobal>

namespace brevadine::server {

class Dispatcher;
class RecordStore;
class UploadStore;

void addProjectMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneContentMethods(Dispatcher &dispatcher, RecordStore &records);
void addChapterImportMethods(Dispatcher &dispatcher, RecordStore &records);
void addBookPartMethods(Dispatcher &dispatcher, RecordStore &records);
void addFrontMatterMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneRevisionMethods(Dispatcher &dispatcher, RecordStore &records);
void addSceneTagMethods(Dispatcher &dispatcher, RecordStore &records);
void addCommentMethods(Dispatcher &dispatcher, RecordStore &records);
void addSearchMethods(Dispatcher &dispatcher, RecordStore &records);

// A prose book's print cover: each picture a PNG of a 300-dpi surface (a 6 x 9 inch one of
// photographs is about 15 MB). Bytes travel as JSON arrays of numbers, some 3.6 characters a
// byte, so two pictures pass the general request limit many times over: the endpoint has a limit
// of its own (local_server.cpp) that holds both and the design.
inline constexpr qsizetype kMaxProseCoverPictureBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kMaxProseCoverRequestBytes = 128 * 1024 * 1024;
inline constexpr char kProseCoverTarget[] = "/coverComposition";
void addProseCoverMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads);

inline void addManuscriptMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addProjectMethods(dispatcher, records);
    addSceneContentMethods(dispatcher, records);
    addChapterImportMethods(dispatcher, records);
    addBookPartMethods(dispatcher, records);
    addFrontMatterMethods(dispatcher, records);
    addSceneRevisionMethods(dispatcher, records);
    addSceneTagMethods(dispatcher, records);
    addCommentMethods(dispatcher, records);
    addSearchMethods(dispatcher, records);
}

} // namespace brevadine::server
