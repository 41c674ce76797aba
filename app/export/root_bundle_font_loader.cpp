// app/export/root_bundle_font_loader.cpp
#include "app/export/root_bundle_font_loader.h"

#include "app/platform/asset_paths.h"
#include "export/errors.h"

#include <QFile>

namespace brevadine::app {

QCoro::Task<QByteArray> RootBundleFontLoader::load(QString fileName)
{
    // A name from outside the bundle's font folder is refused, never resolved elsewhere.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName.startsWith(u'.'))
        throw exporter::ExportError(QStringLiteral("No font asset is called \"%1\".").arg(fileName));
    QFile file(assetPath(QStringLiteral("fonts/") + fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw exporter::ExportError(QStringLiteral("The font asset \"fonts/%1\" is missing.").arg(fileName));
    co_return file.readAll();
}

} // namespace brevadine::app
