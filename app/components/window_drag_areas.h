// app/components/window_drag_areas.h: the parts of the frameless window that move it. The system
// draws no frame, so a press on a widget marked as a drag area (the top bars, the sign-in form's
// row) moves the window and a double click maximises or restores it; buttons, fields and widgets
// marked as controls inside such an area keep their own clicks. The window reads the marks.
#pragma once

class QWidget;

namespace brevadine::app {

void markWindowDragArea(QWidget *area);
void markWindowControl(QWidget *control);
// Whether a press on the widget moves the window.
[[nodiscard]] bool insideWindowDragArea(QWidget *widget);

} // namespace brevadine::app
