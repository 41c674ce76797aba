// app/workspace/toolbar/toolbar_look.cpp
#include "app/workspace/toolbar/toolbar_look.h"

#include "app/theme/appearance_state.h"
#include "app/theme/ui_scale.h"

namespace brevadine::app {

// Gathers colours, accent and scale factor from the container's providers into one value that
// widgets can be handed.
ToolbarLook ToolbarLook::read(ProviderContainer &container)
{
    ToolbarLook look;
    look.colors = container.read(brevadineColorsProvider);
    // fromRgba keeps the alpha byte, which QColor's constructor from a QRgb ignores.
    look.accent = QColor::fromRgba(container.read(accentColorProvider));
    look.scale = uiScaleFactor(container.read(uiScaleProvider));
    return look;
}

} // namespace brevadine::app
