// server/uploads/attachment_files.h: the files authors attach to their support tickets and bug
// reports. Any kind of file is taken up to kMaxAttachmentBytes; it is stored under the data folder
// by a name of the server's own (the author's file name, made safe, lives in the record only) and
// served back by a GET of "/attachments/<name>" from the same port.
#pragma once

#include "server/dispatch/dispatcher.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevadine::server {

// Sent as a JSON array of byte values, a file grows up to four times ("255,"); the limit keeps the
// largest call within the request body limit of 8 MiB, so the author reads this limit's message
// rather than the body's.
inline constexpr qsizetype kMaxAttachmentBytes = 2'000'000;
inline constexpr int kMaxAttachmentsPerItem = 10;
inline constexpr char kAttachmentUrlPath[] = "/attachments/";

[[nodiscard]] QString attachmentFolderIn(const QString &dataDir);

// The file name a record keeps: its last path part, without control characters or the
// characters file systems refuse, without leading dots, at most 120 characters; "attachment"
// when nothing is left.
[[nodiscard]] QString safeAttachmentName(const QString &fileName);
// The media type by the name's extension; "application/octet-stream" when unknown.
[[nodiscard]] QString attachmentMediaType(const QString &safeName);

// Writes the bytes into `folder` under a new name, which it answers: a UUID and the extension of
// the type it will be served as (see below); for a worker thread. 413 above the size limit.
[[nodiscard]] QString storeAttachment(const QString &folder, const QByteArray &bytes, const QString &safeName);
void discardAttachment(const QString &folder, const QString &name);

// The answer to a GET of `path` when it starts with kAttachmentUrlPath: the stored file, as its
// type when that is one no browser runs (pictures, PDF, plain text), else as a download; 404 for a
// name the server did not give. None for other paths.
[[nodiscard]] std::optional<CallAnswer> storedAttachmentAnswer(const QString &folder, const QByteArray &path);

} // namespace brevadine::server
