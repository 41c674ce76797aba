// server/storage/stored_file.cpp
#include "server/storage/stored_file.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace brevadine::server {

namespace {

// No room left: the disk is full, the owner's quota is spent, or the file may grow no further.
bool isNoRoom(int cause)
{
    return cause == ENOSPC || cause == EDQUOT || cause == EFBIG;
}

[[noreturn]] void fail(const QString &what, const QString &path, int cause)
{
    throw FileStoreFailure(QStringLiteral("Cannot %1 %2: %3").arg(what, QDir::toNativeSeparators(path), qt_error_string(cause)),
                           isNoRoom(cause));
}

} // namespace

void writeStoredFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    errno = 0;
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("create the folder"), folder, errno);
    const QString path = QDir(folder).filePath(name);
    const QString partial = QDir(folder).filePath(u'.' + name + QStringLiteral(".part"));
    // Unbuffered, so that the write that fails is the one whose error is read.
    QFile file(partial);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("create"), partial, errno);
    const auto giveUp = [&](const QString &what, int cause) {
        file.close();
        QFile::remove(partial);
        fail(what, path, cause);
    };
    for (qsizetype written = 0; written < bytes.size();) {
        errno = 0;
        const qint64 wrote = file.write(bytes.constData() + written, bytes.size() - written);
        if (wrote <= 0)
            giveUp(QStringLiteral("write"), errno);
        written += qsizetype(wrote);
    }
    // On disk before it takes its name: a crash never leaves a short file under a name a record holds.
    if (::fdatasync(file.handle()) != 0)
        giveUp(QStringLiteral("write"), errno);
    file.close();
    errno = 0;
    if (!QFile::rename(partial, path)) {
        const int cause = errno;
        QFile::remove(partial);
        fail(QStringLiteral("store"), path, cause);
    }
}

} // namespace brevadine::server
