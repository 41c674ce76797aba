// app/theme/theme_fonts.cpp
#include "app/theme/theme_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace brevadine::app {
namespace {

Q_LOGGING_CATEGORY(lcFonts, "brevadine.app.fonts")

QStringList knownThemeFamilies()
{
    const QStringList families = QFontDatabase::families();
    QStringList known;
    for (const QString &family : {kDisplayFamily, kInterFamily, kManuscriptFamily, kCodeFamily})
        if (families.contains(family))
            known << family;
    return known;
}

} // namespace

QStringList loadThemeFonts(const QString &folder)
{
    if (knownThemeFamilies().size() == 4)
        return knownThemeFamilies();
    const QDir dir(folder);
    // Only the theme's own files: the folder also holds the book fonts of the export, which the
    // interface never shows and start-up need not read.
    const QStringList themeFiles{QStringLiteral("PlusJakartaSans-*.ttf"), QStringLiteral("Inter-*.otf"),
                                 QStringLiteral("Merriweather-*.ttf"), QStringLiteral("RobotoMono-*.ttf")};
    for (const QString &name : dir.entryList(themeFiles, QDir::Files, QDir::Name)) {
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) < 0)
            qCWarning(lcFonts) << "Font file not loaded:" << dir.filePath(name);
    }
    return knownThemeFamilies();
}

QFont displayFont(double points, QFont::Weight weight)
{
    QFont font(kDisplayFamily);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace brevadine::app
