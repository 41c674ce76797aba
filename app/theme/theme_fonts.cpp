// app/theme/theme_fonts.cpp
#include "app/theme/theme_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

#include <algorithm>

namespace brevadine::app {
namespace {

Q_LOGGING_CATEGORY(lcFonts, "brevadine.app.fonts")

// The faces that the first screens show: the display family's bold and bold italic (the
// headings, the brand, the headline and its italic word) and Inter's regular and semibold (the
// sign-in form's text, fields and buttons, the tagline and the quote); no screen before the
// signed-in pages sets text in the others.
QStringList firstScreenDisplayFiles() { return {QStringLiteral("PlusJakartaSans-Bold.ttf"), QStringLiteral("PlusJakartaSans-BoldItalic.ttf")}; }
QStringList firstScreenInterFiles() { return {QStringLiteral("Inter-Regular.otf"), QStringLiteral("Inter-SemiBold.otf")}; }
QString displayFontFiles() { return QStringLiteral("PlusJakartaSans-*.ttf"); }
QString interFontFiles() { return QStringLiteral("Inter-*.otf"); }
QStringList interfaceFontFiles() { return {displayFontFiles(), interFontFiles()}; }
QStringList textFontFiles() { return {QStringLiteral("Merriweather-*.ttf"), QStringLiteral("RobotoMono-*.ttf")}; }

bool styleKnown(const QString &family, const QString &style)
{
    return QFontDatabase::styles(family).contains(style);
}

bool themeFamiliesKnown(const QStringList &wanted)
{
    const QStringList families = QFontDatabase::families();
    return std::ranges::all_of(wanted, [&](const QString &family) { return families.contains(family); });
}

void addThemeFontFile(const QString &path)
{
    if (QFontDatabase::addApplicationFont(path) < 0)
        qCWarning(lcFonts) << "Font file not loaded:" << path;
}

// Only the theme's own files: the folder also holds the book fonts of the export, which the
// interface never shows and start-up need not read.
void addThemeFontFiles(const QString &folder, const QStringList &files, const QStringList &except = {})
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(files, QDir::Files, QDir::Name))
        if (!except.contains(name))
            addThemeFontFile(dir.filePath(name));
}

// Named files, without listing the folder: its hundred files were a third of adding the four
// faces of the first screen.
void addNamedThemeFontFiles(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    for (const QString &name : names)
        addThemeFontFile(dir.filePath(name));
}

} // namespace

void loadFirstScreenFonts(const QString &folder)
{
    if (!styleKnown(kDisplayFamily, QStringLiteral("Bold")))
        addNamedThemeFontFiles(folder, firstScreenDisplayFiles());
    // Before the first frame, though each face costs a tenth of a millisecond or so: the form
    // laid out first in the default face would shift once Inter came.
    if (!styleKnown(kInterFamily, QStringLiteral("Regular")))
        addNamedThemeFontFiles(folder, firstScreenInterFiles());
}

// Reading a file's character map is most of adding it: the eight other interface faces were
// about a millisecond of the launch before the sign-in form's first frame, and Merriweather's
// four files, a megabyte each, 1.3 ms.
void loadLaterFonts(const QString &folder)
{
    if (!styleKnown(kDisplayFamily, QStringLiteral("Regular")))
        addThemeFontFiles(folder, {displayFontFiles()}, firstScreenDisplayFiles());
    if (!styleKnown(kInterFamily, QStringLiteral("Bold")))
        addThemeFontFiles(folder, {interFontFiles()}, firstScreenInterFiles());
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
