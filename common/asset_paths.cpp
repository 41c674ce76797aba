// common/asset_paths.cpp
#include "common/asset_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace brevadine::common {

// Tests only the path beside the program; the source tree path is returned unchecked, so a missing
// asset shows up only when it is opened.
QString assetPath(const QString &relative)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/") + relative);
    if (QFile::exists(beside))
        return beside;
    return QDir(QStringLiteral(BREVADINE_SOURCE_ASSETS)).filePath(relative);
}

} // namespace brevadine::common
