// app/writing_panels/panel_text.h: the few text pieces the writing tools' panels share: the
// centred muted line that stands for an empty or missing list, and the look of their text fields.
#pragma once

#include "app/writing_panels/toolbar_look.h"

#include <QLabel>

namespace brevadine::app {

// Centred, wrapped, in the muted text colour; named "panelMessage" so tests and styles find it.
[[nodiscard]] QLabel *panelMessage(const ToolbarLook &look, const QString &text, QWidget *parent);
// A dark field with a faint edge that turns the accent colour with the focus.
[[nodiscard]] QString panelFieldStyle(const ToolbarLook &look);

} // namespace brevadine::app
