// server/uploads/upload_store.cpp
#include "server/uploads/upload_store.h"

#include "server/dispatch/call_failure.h"
#include "server/storage/database.h"
#include "server/storage/stored_file.h"
#include "server/uploads/image_check.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <array>
#include <set>

namespace brevadine::server {

namespace {

// Keeps uploaded images as files named by the server, with a row in the uploads table for each one
// that was recorded. An upload passes through store, which checks and writes the file without the
// database, and then record, which tests the quota and adds the row; discard and forget undo the
// file and the row separately. removeOrphans later compares three sources, the names found in
// records and texts, the rows, and the files on disk, and removes what nothing names once the
// grace period is over. The kFolders table ties each UploadFolder to its key in the database and
// its path on disk.
struct FolderRow
{
    UploadFolder folder;
    const char *key;    // in the uploads table
    const char *path;   // below the data folder
};
constexpr std::array kFolders{FolderRow{UploadFolder::Covers, "covers", "uploads/covers"},
                              FolderRow{UploadFolder::Avatars, "avatars", "uploads/avatars"},
                              FolderRow{UploadFolder::Thumbnails, "thumbnails", "uploads/thumbnails"},
                              FolderRow{UploadFolder::Illustrations, "illustrations", "uploads/illustrations"},
                              FolderRow{UploadFolder::BoardImages, "boards", "uploads/boards"}};

const FolderRow &rowOf(UploadFolder folder)
{
    // The result is dereferenced directly, so each value of UploadFolder needs its row in
    // kFolders.
    return *std::find_if(kFolders.begin(), kFolders.end(), [folder](const FolderRow &row) { return row.folder == folder; });
}

QString extensionOf(const QByteArray &type)
{
    if (type == "image/png")
        return QStringLiteral(".png");
    if (type == "image/jpeg")
        return QStringLiteral(".jpg");
    return QStringLiteral(".webp");
}

const QRegularExpression &storedNames()
{
    // The pattern has no anchors because it searches inside longer texts; a caller that wants the
    // name alone must also compare the length of the match.
    static const QRegularExpression names(QStringLiteral("[0-9a-f]{8}(?:-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.(?:png|jpg|webp)"));
    return names;
}

} // namespace

QString UploadStore::folderIn(const QString &dataDir, UploadFolder folder)
{
    return QDir(dataDir).filePath(QString::fromLatin1(rowOf(folder).path));
}

StoredUpload UploadStore::store(const QString &folder, const QByteArray &bytes, qsizetype maxBytes, const QString &what)
{
    // The check throws before a name is made or anything is written, so refused bytes leave no
    // file.
    const CheckedImage image = checkUploadedImage(bytes, maxBytes, what);
    // Each call draws a fresh UUID, so the same picture sent twice becomes two files that can be
    // removed independently.
    StoredUpload upload{QUuid::createUuid().toString(QUuid::WithoutBraces) + extensionOf(image.type), image.type, image.size,
                        bytes.size()};
    writeStoredFile(folder, upload.name, bytes);
    return upload;
}

qint64 UploadStore::bytesOf(const protocol::Uuid &authorId) const
{
    // SUM over no rows is NULL; COALESCE makes it 0 for an author without uploads.
    Database::Rows rows = m_db.run(QStringLiteral("SELECT COALESCE(SUM(byte_size), 0) FROM uploads WHERE owner_id = ?"),
                                   {authorId.toString()});
    return rows.next() ? rows.value(0).toLongLong() : 0;
}

void UploadStore::record(UploadFolder folder, const StoredUpload &upload, const protocol::Uuid &authorId,
                         protocol::Timestamp now)
{
    // Reaching the quota exactly is allowed. The file is already on disk at this point, so the
    // caller has to discard it when this throws.
    if (bytesOf(authorId) + upload.byteSize > m_quotaBytes)
        throw CallFailure::tooLarge(QStringLiteral("Your uploads have reached their limit of %1 MB; images that no "
                                                   "book or item uses any more are removed within a day")
                                        .arg(m_quotaBytes / (1024 * 1024)));
    // The folder key and the creation time are what removeOrphans later uses to find the file and
    // to judge its age.
    m_db.run(QStringLiteral("INSERT INTO uploads (name, folder, owner_id, byte_size, created_at) VALUES (?, ?, ?, ?, ?)"),
             {upload.name, QString::fromLatin1(rowOf(folder).key), authorId.toString(), upload.byteSize,
              now.millisecondsSinceEpoch()});
}

void UploadStore::discard(UploadFolder folder, const QString &name) const
{
    QFile::remove(QDir(folderOf(folder)).filePath(name));
}

void UploadStore::forget(const QString &name)
{
    m_db.run(QStringLiteral("DELETE FROM uploads WHERE name = ?"), {name});
}

int UploadStore::removeOrphans(protocol::Timestamp now)
{
    // An upload counts as old enough when its time is at or before this moment.
    const qint64 before = now.millisecondsSinceEpoch() - m_grace.count();
    // Every stored name any record holds, whatever the field: a cover path, an avatar address,
    // an asset's storage path.
    std::set<QString> named;
    {
        // LIKE merely narrows down the rows to read; the pattern below picks out the actual names.
        Database::Rows rows = m_db.run(QStringLiteral("SELECT body FROM records WHERE body LIKE ? OR body LIKE ? OR body LIKE ?"),
                                       {QStringLiteral("%.png%"), QStringLiteral("%.jpg%"), QStringLiteral("%.webp%")});
        while (rows.next()) {
            for (auto it = storedNames().globalMatch(rows.value(0).toString()); it.hasNext();)
                named.insert(it.next().captured(0));
        }
    }
    {
        // A long text's chunks, named by their row or not yet: a scene's image may stand in any
        // of them, or across two, so each is read after the end of the one before it.
        constexpr qsizetype kLongestName = 48;
        // The order matters: the tail carried over below makes sense only when the chunks of one
        // text follow each other in sequence.
        Database::Rows rows = m_db.run(QStringLiteral("SELECT text_id, body FROM text_chunks ORDER BY text_id, seq"));
        QString text;
        QString tail;
        while (rows.next()) {
            if (rows.value(0).toString() != text) {
                text = rows.value(0).toString();
                // Without this, the end of one text and the start of the next could join into a
                // name that neither holds.
                tail.clear();
            }
            const QString read = tail + rows.value(1).toString();
            for (auto it = storedNames().globalMatch(read); it.hasNext();)
                named.insert(it.next().captured(0));
            // The longest name has 36 + 5 = 41 characters, so 48 are enough to complete one that
            // is split. If 20 of them end this chunk, the next round reads the name whole. A name
            // met twice changes nothing in the set.
            tail = read.right(kLongestName);
        }
    }
    // Holds the names of all rows, even young or used ones, so that the pass over the disk leaves
    // those files to the decision made here.
    std::set<QString> known;
    std::vector<std::pair<QString, QString>> orphans;   // name, folder key
    {
        Database::Rows rows = m_db.run(QStringLiteral("SELECT name, folder, created_at FROM uploads"));
        while (rows.next()) {
            const QString name = rows.value(0).toString();
            known.insert(name);
            if (rows.value(2).toLongLong() <= before && !named.contains(name))
                orphans.emplace_back(name, rows.value(1).toString());
        }
    }
    // The orphans were gathered first, so rows are deleted only after the query reading them has
    // ended.
    int removed = 0;
    for (const auto &[name, key] : orphans) {
        for (const FolderRow &row : kFolders)
            if (key == QLatin1String(row.key))
                QFile::remove(QDir(folderOf(row.folder)).filePath(name));
        // The row goes whether or not the file was still there, which also gives its bytes back to
        // the author's quota.
        forget(name);
        ++removed;
    }
    // Files of calls that failed after their image was stored, and of servers before the table.
    for (const FolderRow &row : kFolders) {
        const QDir folder(folderOf(row.folder));
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
            const QString name = file.fileName();
            // Comparing lengths demands that the whole file name be a stored name:
            // "copy-<uuid>.png" contains one but is longer, and stays.
            if (!storedNames().match(name).hasMatch() || storedNames().match(name).capturedLength() != name.size()
                || known.contains(name) || named.contains(name)
                || file.lastModified().toMSecsSinceEpoch() > before)
                continue;
            // A file that could not be removed is not counted and is met again on the next run.
            if (QFile::remove(file.filePath()))
                ++removed;
        }
    }
    return removed;
}

} // namespace brevadine::server
