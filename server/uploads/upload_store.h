// server/uploads/upload_store.h: the uploaded images under the data folder: each stored under a
// name of the server's own after its check (image_check.h), counted against its author's quota,
// and removed once no record names it and its grace period has passed (a picture uploaded and
// never saved into a record, a cover replaced by another).
#pragma once

#include "protocol/values/timestamp.h"
#include "protocol/values/uuid.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <chrono>

namespace brevadine::server {

class Database;

enum class UploadFolder { Covers, Avatars, Thumbnails, Illustrations, BoardImages };

struct StoredUpload
{
    QString name;        // "<uuid>.<png|jpg|webp>"
    QByteArray type;     // the checked media type
    QSize size;
    qint64 byteSize = 0;
};

class UploadStore
{
public:
    UploadStore(Database &database, QString dataDir, qint64 quotaBytes, std::chrono::milliseconds grace)
        : m_db(database), m_dataDir(std::move(dataDir)), m_quotaBytes(quotaBytes), m_grace(grace)
    {
    }

    [[nodiscard]] QString folderOf(UploadFolder folder) const { return folderIn(m_dataDir, folder); }
    [[nodiscard]] static QString folderIn(const QString &dataDir, UploadFolder folder);

    // Checks the image and writes it into `folder`; for a worker thread: it touches nothing but
    // the bytes and the file. A CallFailure when the bytes are no image the server takes.
    [[nodiscard]] static StoredUpload store(const QString &folder, const QByteArray &bytes, qsizetype maxBytes,
                                            const QString &what);
    // In the call's transaction: the upload counts against its author's quota, or is refused
    // with 413 when the author's uploads would pass it.
    void record(UploadFolder folder, const StoredUpload &upload, const protocol::Uuid &authorId, protocol::Timestamp now);
    // The file of an upload whose call was refused.
    void discard(UploadFolder folder, const QString &name) const;
    // An upload whose record went (a deleted illustration); its file is the caller's to remove.
    void forget(const QString &name);
    [[nodiscard]] qint64 bytesOf(const protocol::Uuid &authorId) const;

    // Removes the uploads that no record names and that are older than the grace period (by the
    // time they were stored, or for a file the server holds no row of, by the file's own time).
    // How many went.
    int removeOrphans(protocol::Timestamp now);

private:
    Database &m_db;
    QString m_dataDir;
    qint64 m_quotaBytes;
    std::chrono::milliseconds m_grace;
};

} // namespace brevadine::server
