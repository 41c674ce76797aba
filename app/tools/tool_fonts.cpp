// app/tools/tool_fonts.cpp
#include "app/tools/tool_fonts.h"

#include "app/platform/asset_paths.h"

#include <QDir>
#include <QFontDatabase>

namespace brevadine::app {
namespace {

// Builds the excerpt font, first registering its files from the fonts folder if the family is
// unknown.
const QString kExcerptFamily = QStringLiteral("Lora");

} // namespace

QFont excerptFont(double points)
{
    // Once the family is registered, later calls skip the folder; while it is not, each call tries
    // again.
    if (!QFontDatabase::families().contains(kExcerptFamily)) {
        const QDir folder(assetPath(QStringLiteral("fonts")));
        for (const QString &name : folder.entryList({QStringLiteral("Lora-*.ttf")}, QDir::Files, QDir::Name))
            QFontDatabase::addApplicationFont(folder.filePath(name));
    }
    QFont font(kExcerptFamily);
    font.setPointSizeF(points);
    return font;
}

} // namespace brevadine::app
