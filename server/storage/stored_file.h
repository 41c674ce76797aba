// server/storage/stored_file.h: a file the server keeps under its data folder (an upload, an
// attachment), written whole or not at all: into a temporary file beside it, synced, and renamed
// into place. A write that fails, a full disk above all, leaves nothing behind and says why.
#pragma once

#include "server/storage/database.h"

#include <QByteArray>
#include <QString>

namespace brevadine::server {

class FileStoreFailure : public StorageError
{
public:
    FileStoreFailure(const QString &message, bool noRoom) : StorageError(message), m_noRoom(noRoom) {}
    // The disk, or the share of it the server may take, is full.
    [[nodiscard]] bool noRoom() const { return m_noRoom; }

private:
    bool m_noRoom;
};

// `bytes` as `folder`/`name`; for a worker thread: it touches nothing but the file.
void writeStoredFile(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace brevadine::server
