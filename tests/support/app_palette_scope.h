// tests/support/app_palette_scope.h: a built-in palette made the active one for a test, in the
// container and in the application's palette, as the root widget sets both when the author
// chooses it; the application's palette before it comes back at the end.
#pragma once

#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QPalette>

#include <string>
#include <vector>

namespace brevadine::app {

class AppPaletteScope
{
public:
    AppPaletteScope(ProviderContainer &container, const BrevadinePalette &palette) : m_before(QApplication::palette())
    {
        protocol::testing::finish(themePaletteProvider.notifier(container).setPalette(palette));
        apply(container.read(accentColorProvider), container.read(brevadineColorsProvider));
    }
    // For a view given its colours directly, with the default accent.
    explicit AppPaletteScope(const BrevadinePalette &palette) : m_before(QApplication::palette())
    {
        apply(kDefaultAccentColor, BrevadineColors::of(palette));
    }
    ~AppPaletteScope() { QApplication::setPalette(m_before); }
    AppPaletteScope(const AppPaletteScope &) = delete;
    AppPaletteScope &operator=(const AppPaletteScope &) = delete;

private:
    // The standard controls' colours, from the light theme the root builds of the palette.
    static void apply(Argb accent, const BrevadineColors &colors)
    {
        QApplication::setPalette(BrevadineTheme::lightEditorial(accent, colors).palette());
    }

    QPalette m_before;
};

// The ids of the built-in palettes, for a table of cases with one row each.
inline std::vector<std::string> builtInPaletteIdList()
{
    std::vector<std::string> ids;
    for (const BrevadinePalette &palette : BrevadinePalette::builtIns())
        ids.push_back(palette.id.toStdString());
    return ids;
}

} // namespace brevadine::app
