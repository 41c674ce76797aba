// app/theme/theme_fonts.h: the typefaces the theme names. They are shipped under assets/fonts/
// and added to the application's font database at start-up; until then, or where a file is
// missing, text in them falls back to the default font.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace brevadine::app {

inline const QString kDisplayFamily = QStringLiteral("Plus Jakarta Sans");   // headings, the brand
inline const QString kInterFamily = QStringLiteral("Inter");
inline const QString kManuscriptFamily = QStringLiteral("Merriweather");   // the manuscript's scene text
inline const QString kCodeFamily = QStringLiteral("Roboto Mono");   // inline code and code blocks of the rich text

// Adds the theme's font files of the folder ("PlusJakartaSans-*.ttf", "Inter-*.otf", "Merriweather-*.ttf",
// "RobotoMono-*.ttf") unless all four families are known already, as they are after a first call or
// where the system has them. The families known afterwards.
QStringList loadThemeFonts(const QString &folder);
// The same in two parts, for the launch: the display family's bold and bold italic and Inter's
// regular and semibold, which the first screens show, and the rest (the other weights, manuscript
// and code), which no screen before the signed-in pages shows. Each adds its files unless they
// are known already.
void loadFirstScreenFonts(const QString &folder);
void loadLaterFonts(const QString &folder);

// The display family at a size in points and a weight.
[[nodiscard]] QFont displayFont(double points, QFont::Weight weight = QFont::Bold);

} // namespace brevadine::app
