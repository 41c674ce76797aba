// app/theme/brevadine_colors.h: the fourteen process-wide colour slots every view paints from.
// Only the application root writes them, from the active palette; views read them directly,
// which is why a palette change rebuilds the whole window.
#pragma once

#include "app/theme/brevadine_palette.h"

namespace brevadine::app {

struct BrevadineColors
{
    // The "classic" colours until the palette state has answered.
    static inline Argb inkBlack = 0xFF0A0B12;
    static inline Argb surface1 = 0xFF13141F;
    static inline Argb surface2 = 0xFF1A1C29;
    static inline Argb surface3 = 0xFF262A3C;
    static inline Argb editorBackground = 0xFF10111B;
    static inline Argb midnight = 0xFF141838;
    static inline Argb interfaceBlue = 0xFF0E1022;
    static inline Argb interfaceSecondary = 0xFF181B34;
    static inline Argb storm = 0xFF26294D;
    static inline Argb deepSlate = 0xFF30344B;
    static inline Argb mist = 0xFF9CA0C0;
    static inline Argb ink = 0xFF262A3C;
    static inline Argb softInk = 0xFF666B88;
    static inline Argb info = 0xFF3B82F6;

    // Each slot takes the palette's colour of its name; deepInk, editorAlt and gunmetal have none.
    static void fill(const BrevadinePalette &palette);
};

} // namespace brevadine::app
