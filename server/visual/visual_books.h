// server/visual/visual_books.h: comic books and picture books, each a document below its
// project with its spreads below it (a spread row holds its pages, panels and elements whole, as
// the studios save the layout whole), and the illustration assets of a project, whose images are
// stored under the data folder and served back by a GET of "/images/uploads/illustrations/<name>".
#pragma once

#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"
#include "server/uploads/upload_store.h"

#include <QString>

namespace brevadine::server {

class AiKeys;
class ModelClient;

// The wire's byte encoding grows a file several times over: this stays inside the request body
// limit, so that the author reads this limit rather than the body's.
inline constexpr qsizetype kMaxIllustrationBytes = 2 * 1024 * 1024;
inline constexpr char kIllustrationUrlPath[] = "/images/uploads/illustrations/";

void addVisualBookMethods(Dispatcher &dispatcher, RecordStore &records);
// The upload and the asset list, alt text and delete of "pictureBook", storing into the
// illustrations' folder of `uploads`, and the style bible and character sheet lists of "illustration".
void addIllustrationMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads);
// The rest of "illustration": candidates made by the author's image provider and stored as draft
// assets, their approval and rejection, and the saves and deletes of the references.
void addIllustrationGenerationMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads, AiKeys &keys, ModelClient &models);

} // namespace brevadine::server
