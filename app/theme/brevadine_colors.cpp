// app/theme/brevadine_colors.cpp
#include "app/theme/brevadine_colors.h"

namespace brevadine::app {

void BrevadineColors::fill(const BrevadinePalette &palette)
{
    inkBlack = palette.inkBlack;
    surface1 = palette.surface1;
    surface2 = palette.surface2;
    surface3 = palette.surface3;
    editorBackground = palette.editorBackground;
    midnight = palette.midnight;
    interfaceBlue = palette.interfaceBlue;
    interfaceSecondary = palette.interfaceSecondary;
    storm = palette.storm;
    deepSlate = palette.deepSlate;
    mist = palette.mist;
    ink = palette.ink;
    softInk = palette.softInk;
    info = palette.info;
}

} // namespace brevadine::app
