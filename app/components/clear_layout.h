// app/components/clear_layout.h: emptying a layout that views fill anew.
#pragma once

class QLayout;

namespace brevadine::app {

// Takes every item out of the layout, nested layouts included. Each widget leaves the widget tree
// at once (hidden, no parent) and is deleted later, since it may be the sender of the signal
// being handled.
void clearLayout(QLayout *layout);

} // namespace brevadine::app
