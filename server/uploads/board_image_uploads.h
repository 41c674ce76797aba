// server/uploads/board_image_uploads.h: pictures placed on research boards, sent by
// "fileUpload.uploadResearchBoardImage": checked and stored as covers are (cover_uploads.h) for
// an author who may change the board, and served back from "/images/uploads/boards/<name>".
#pragma once

#include "server/dispatch/dispatcher.h"
#include "server/uploads/upload_store.h"

namespace brevadine::server {

class RecordStore;

inline constexpr qsizetype kMaxBoardImageBytes = 2 * 1024 * 1024;
inline constexpr char kBoardImageUrlPath[] = "/images/uploads/boards/";

// The call answers the picture's address relative to the server's base; the board keeps it.
void addBoardImageUploadMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads);

} // namespace brevadine::server
