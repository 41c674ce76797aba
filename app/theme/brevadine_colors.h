// app/theme/brevadine_colors.h: the fourteen colour slots every view paints from, taken from the
// active palette. Views read them from the container when they paint, which is why a palette
// change rebuilds the whole window.
#pragma once

#include "app/providers/providers.h"
#include "app/theme/brevadine_palette.h"

#include <QColor>

namespace brevadine::app {

// The colour at that opacity (0 to 1), whatever its own was.
[[nodiscard]] QColor withAlpha(QColor color, double alpha);

struct BrevadineColors
{
    // The "classic" colours.
    Argb inkBlack = 0xFF0A0B12;
    Argb surface1 = 0xFF13141F;
    Argb surface2 = 0xFF1A1C29;
    Argb surface3 = 0xFF262A3C;
    Argb editorBackground = 0xFF10111B;
    Argb midnight = 0xFF141838;
    Argb interfaceBlue = 0xFF0E1022;
    Argb interfaceSecondary = 0xFF181B34;
    Argb storm = 0xFF26294D;
    Argb deepSlate = 0xFF30344B;
    Argb mist = 0xFF9CA0C0;
    Argb ink = 0xFF262A3C;
    Argb softInk = 0xFF666B88;
    Argb info = 0xFF3B82F6;

    // Each slot takes the palette's colour of its name; deepInk, editorAlt and gunmetal have none.
    static BrevadineColors of(const BrevadinePalette &palette);
};

// The slots of the active palette (themePaletteProvider).
extern const Provider<BrevadineColors> brevadineColorsProvider;

} // namespace brevadine::app
