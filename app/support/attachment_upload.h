// app/support/attachment_upload.h: the upload pass that sends the picked files once the server
// has made the ticket or report: one file after another, each read and written out as its call's
// JSON body on a worker (a byte list in JSON takes up to four times the file, a JSON tree of it
// many times more) and posted as it is, so neither the window nor the memory feels a file at the
// size limit.
#pragma once

#include "app/support/attachments.h"
#include "protocol/values/uuid.h"

#include <QByteArray>
#include <QStringList>

#include <QCoroTask>

#include <vector>

namespace brevadine::protocol {
class Client;
}

namespace brevadine::app {

enum class AttachmentTarget { supportTicket, bugReport };

// The JSON text of one uploadAttachment call: fileBytes as a list of byte values, fileName, the
// item's id under "ticketId" or "reportId", then "method".
[[nodiscard]] QByteArray attachmentCallBody(const QByteArray &bytes, const QString &fileName, AttachmentTarget target,
                                            const protocol::Uuid &itemId);

// Reads the file (refusing one that grew past the limit since it was picked, before reading it)
// and writes its call's body; for a worker thread. Throws std::runtime_error saying why, naming the file.
[[nodiscard]] QByteArray readAttachmentCall(const PendingFile &file, AttachmentTarget target, const protocol::Uuid &itemId);

struct UploadOutcome
{
    int uploaded = 0;
    QStringList failed;   // why each file did not go, naming it; in the order of the files
};

// Sends `files` in order; a file without a path is passed over, one that cannot be read or is
// refused is noted in `failed` and the pass goes on. Never throws. The files are the pass's own
// copy: the dialog's list may change meanwhile.
[[nodiscard]] QCoro::Task<UploadOutcome> uploadAttachments(protocol::Client *client, AttachmentTarget target,
                                                          protocol::Uuid itemId, std::vector<PendingFile> files);

} // namespace brevadine::app
