// app/components/window_translucency.h: whether a window's see-through pixels show what lies
// behind it. On X11 only a compositing manager blends them; without one (Xvfb, some window
// managers) they are drawn black, so a window then takes an opaque look of its own.
#pragma once

#include <QStringView>

class QWidget;

namespace brevadine::app {

// The decision alone, from the platform's name and, on xcb, whether a compositing manager runs.
// Every other platform blends by itself (or, offscreen, draws into an image that keeps alpha).
[[nodiscard]] bool translucencyShows(QStringView platformName, bool compositorRuns);

// Asks the running platform, as it is now: a compositing manager may start or stop at any time.
[[nodiscard]] bool translucencyShows();

// Sets Qt::WA_TranslucentBackground on `window` where it shows and returns whether it did; a
// window told false paints every one of its pixels.
bool makeTranslucentIfShown(QWidget *window);

} // namespace brevadine::app
