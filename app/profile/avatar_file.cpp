// app/profile/avatar_file.cpp
#include "app/profile/avatar_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace brevadine::app {

namespace {

// Checks a picked picture on disk and reads it into memory, with one size limit and one wording
// for both steps. The check returns its reason as text; the read repeats the check and throws that
// text instead.
QString tooLarge()
{
    return QCoreApplication::translate("AvatarFile", "The picture is larger than %1 MB.").arg(kMaxAvatarFileBytes / (1024 * 1024));
}

} // namespace

QString avatarFileRefusal(const QString &path)
{
    const QFileInfo info(path);
    // False for a folder as well as for a missing path.
    if (!info.isFile())
        return QCoreApplication::translate("AvatarFile", "The picture could not be read.");
    // A file of exactly the limit passes.
    if (info.size() > kMaxAvatarFileBytes)
        return tooLarge();
    return {};
}

QByteArray readAvatarFile(const QString &path)
{
    if (const QString refusal = avatarFileRefusal(path); !refusal.isEmpty())
        throw AvatarFileError(refusal.toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AvatarFileError(QCoreApplication::translate("AvatarFile", "The picture could not be read.").toStdString());
    // The file may have grown since the check; the extra byte is what reveals it.
    QByteArray bytes = file.read(kMaxAvatarFileBytes + 1);   // never more than the limit and one byte
    if (bytes.size() > kMaxAvatarFileBytes)
        throw AvatarFileError(tooLarge().toStdString());
    return bytes;
}

} // namespace brevadine::app
