// app/local/atomic_file.cpp
#include "app/local/atomic_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace brevadine::app {

void writeFileAtomically(const QString &path, const QByteArray &bytes, const std::function<void()> &beforeRename)
{
    // A random part, so two writers of one key never share a temporary file.
    const QString temporary = path + u'.' + QString::number(QRandomGenerator::system()->generate64(), 36)
                              + kTemporaryFileSuffix.toString();
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileWriteError("cannot create " + temporary.toStdString() + ": " + file.errorString().toStdString());
    const auto fail = [&](const QString &why) {
        file.close();
        QFile::remove(temporary);
        throw FileWriteError("cannot write " + path.toStdString() + ": " + why.toStdString());
    };
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(file.errorString());
    // Without this the rename can reach the disk before the data, and a power cut leaves an empty file.
    if (::fsync(file.handle()) != 0)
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
}

} // namespace brevadine::app
