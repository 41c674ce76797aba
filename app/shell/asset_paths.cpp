// app/shell/asset_paths.cpp
#include "app/shell/asset_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace brevadine::app {

// Prefers the copy beside the executable. The fallback path is returned without a check, so a
// missing file shows only when it is opened.
QString assetPath(const QString &relative)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/") + relative);
    if (QFile::exists(beside))
        return beside;
    return QDir(QStringLiteral(BREVADINE_SOURCE_ASSETS)).filePath(relative);
}

} // namespace brevadine::app
