// server/uploads/board_image_uploads.cpp
#include "server/uploads/board_image_uploads.h"

#include "protocol/methods.h"
#include "server/planning/planning_access.h"
#include "server/uploads/cover_uploads.h"

namespace brevadine::server {

namespace fileUpload = protocol::methods::fileUpload;

// Registers one upload method whose picture is already checked and on disk when the lambda runs
// inside the call. The lambda has to confirm that the caller may write to the board before it
// answers with the picture's address, because a CallFailure thrown there makes addUploadMethod
// discard the stored file.
void addBoardImageUploadMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads)
{
    addUploadMethod<fileUpload::uploadResearchBoardImage>(
        dispatcher, uploads, UploadFolder::BoardImages, kMaxBoardImageBytes, QStringLiteral("A board picture"),
        [&records](CallContext &call, const fileUpload::uploadResearchBoardImage::Args &args, const StoredUpload &stored) {
            // The text form is tested before parse sees it, so a malformed id is answered as a bad
            // request.
            if (!protocol::Uuid::isValidText(args.boardId))
                throw CallFailure::badRequest(QStringLiteral("No such research board"));
            (void)requireRecord<protocol::ResearchBoard>(records, call, protocol::Uuid::parse(args.boardId), Act::Write);
            // The client's file name names nothing on disk: the file keeps the server's own name.
            return QString::fromLatin1(kBoardImageUrlPath) + stored.name;
        });
}

} // namespace brevadine::server
