// app/local/atomic_file.cpp
#include "app/local/atomic_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace brevadine::app {

namespace {

void syncFolderOf(const QString &path)
{
    // The rename itself is durable only once the folder is: after a power cut the folder could
    // otherwise still name the old file. Best effort: some file systems cannot sync a folder.
    const QByteArray folder = QFile::encodeName(folderOfFile(path));
    if (const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY); descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

enum class Sync { beforeRename, later };

void writeThroughTemporary(const QString &path, const std::function<bool(QFile &)> &write, const std::function<void()> &beforeRename,
                           Sync sync = Sync::beforeRename)
{
    // A random part, so two writers of one key never share a temporary file.
    const QString temporary = path + u'.' + QString::number(QRandomGenerator::system()->generate64(), 36)
                              + kTemporaryFileSuffix.toString();
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        // The author chose the target; the temporary file's name means nothing to them.
        throw FileWriteError("cannot create " + path.toStdString() + ": " + file.errorString().toStdString());
    const auto fail = [&](const QString &why) {
        file.close();
        QFile::remove(temporary);
        throw FileWriteError("cannot write " + path.toStdString() + ": " + why.toStdString());
    };
    if (!write(file) || !file.flush())
        fail(file.errorString());
    // Without this the rename can reach the disk before the data, and a power cut leaves an empty file.
    if (sync == Sync::beforeRename && ::fsync(file.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.close();
    if (beforeRename)
        beforeRename();
    // POSIX rename replaces the target in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        throw FileWriteError("cannot replace " + path.toStdString() + ": " + why.toStdString());
    }
    if (sync == Sync::beforeRename)
        syncFolderOf(path);
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes, const std::function<void()> &beforeRename)
{
    writeThroughTemporary(path, [&bytes](QFile &file) { return file.write(bytes) == bytes.size(); }, beforeRename);
}

void writeFileAtomically(const QString &path, QIODevice &source, const std::function<void()> &beforeRename)
{
    const auto copy = [&source](QFile &file) {
        if (!source.seek(0))
            return false;
        constexpr qint64 kPiece = 1 << 20;   // a file of any size costs this much memory
        for (QByteArray piece = source.read(kPiece); !piece.isEmpty(); piece = source.read(kPiece))
            if (file.write(piece) != piece.size())
                return false;
        return source.atEnd();
    };
    writeThroughTemporary(path, copy, beforeRename);
}

void replaceFileUnsynced(const QString &path, const QByteArray &bytes, const std::function<void()> &beforeRename)
{
    writeThroughTemporary(path, [&bytes](QFile &file) { return file.write(bytes) == bytes.size(); }, beforeRename, Sync::later);
}

void syncFile(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0)
        return;   // removed or replaced meanwhile: whoever did that answers for what is there now
    ::fsync(descriptor);
    ::close(descriptor);
    syncFolderOf(path);
}

QString folderOfFile(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return path.left(std::max<qsizetype>(slash, 1));
}

} // namespace brevadine::app
