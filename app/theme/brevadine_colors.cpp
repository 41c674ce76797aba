// app/theme/brevadine_colors.cpp
#include "app/theme/brevadine_colors.h"

#include "app/theme/appearance_state.h"

namespace brevadine::app {

// Turns the active palette into the slots that views paint from, and supplies translucent variants
// of a colour. The provider watches themePaletteProvider, so each new palette state leads to a
// fresh BrevadineColors.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Copied by hand, field by field: a slot added to the struct keeps its classic default under every
// palette until it is assigned here.
BrevadineColors BrevadineColors::of(const BrevadinePalette &palette)
{
    BrevadineColors colors;
    colors.inkBlack = palette.inkBlack;
    colors.surface1 = palette.surface1;
    colors.surface2 = palette.surface2;
    colors.surface3 = palette.surface3;
    colors.editorBackground = palette.editorBackground;
    colors.midnight = palette.midnight;
    colors.interfaceBlue = palette.interfaceBlue;
    colors.interfaceSecondary = palette.interfaceSecondary;
    colors.storm = palette.storm;
    colors.deepSlate = palette.deepSlate;
    colors.mist = palette.mist;
    colors.ink = palette.ink;
    colors.softInk = palette.softInk;
    colors.info = palette.info;
    return colors;
}

const Provider<BrevadineColors> brevadineColorsProvider(QStringLiteral("brevadineColorsProvider"), [](Ref &ref) {
    return BrevadineColors::of(ref.watch(themePaletteProvider));
});

} // namespace brevadine::app
