// app/workspace/held_edits_at_quit.h: what the window's close asks of the tabs whose editor stores
// only when told and still holds edits its saves could not store (a save another device's refused,
// one that failed). Each such tab is brought before the author, whatever section was shown, and
// asked as closing the tab would ask, so that a quit neither loses those edits nor does nothing
// without a word.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace brevadine::app {

class ProviderContainer;

// True once every such tab's edits are saved or discarded; false when the author cancelled or a
// save failed again (its tab, shown, tells why).
QCoro::Task<bool> settleHeldEditsBeforeQuit(ProviderContainer &container, QPointer<QWidget> window);

} // namespace brevadine::app
