// app/theme/theme_fonts.cpp
#include "app/theme/theme_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

#include <algorithm>

namespace brevadine::app {
namespace {

Q_LOGGING_CATEGORY(lcFonts, "brevadine.app.fonts")

QStringList interfaceFontFiles() { return {QStringLiteral("PlusJakartaSans-*.ttf"), QStringLiteral("Inter-*.otf")}; }
QStringList textFontFiles() { return {QStringLiteral("Merriweather-*.ttf"), QStringLiteral("RobotoMono-*.ttf")}; }

bool themeFamiliesKnown(const QStringList &wanted)
{
    const QStringList families = QFontDatabase::families();
    return std::ranges::all_of(wanted, [&](const QString &family) { return families.contains(family); });
}

// Only the theme's own files: the folder also holds the book fonts of the export, which the
// interface never shows and start-up need not read.
void addThemeFontFiles(const QString &folder, const QStringList &files)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(files, QDir::Files, QDir::Name)) {
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) < 0)
            qCWarning(lcFonts) << "Font file not loaded:" << dir.filePath(name);
    }
}

} // namespace

void loadInterfaceFonts(const QString &folder)
{
    if (!themeFamiliesKnown({kDisplayFamily, kInterFamily}))
        addThemeFontFiles(folder, interfaceFontFiles());
}

// Merriweather's four files are the largest of the theme, a megabyte each: reading their
// character maps was about 1.3 ms of the launch before the sign-in form's first frame.
void loadTextFonts(const QString &folder)
{
    if (!themeFamiliesKnown({kManuscriptFamily, kCodeFamily}))
        addThemeFontFiles(folder, textFontFiles());
}

QStringList loadThemeFonts(const QString &folder)
{
    const QStringList theme{kDisplayFamily, kInterFamily, kManuscriptFamily, kCodeFamily};
    if (!themeFamiliesKnown(theme))
        addThemeFontFiles(folder, interfaceFontFiles() + textFontFiles());
    const QStringList families = QFontDatabase::families();
    QStringList known;
    for (const QString &family : theme)
        if (families.contains(family))
            known << family;
    return known;
}

QFont displayFont(double points, QFont::Weight weight)
{
    QFont font(kDisplayFamily);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace brevadine::app
