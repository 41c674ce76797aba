// app/workspace/refused_close_question.h: the question before a tab closes whose save the server
// refused: the words then go to the offline queue, to be sent again later, rather than with the tab.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace brevadine::app {

class ProviderContainer;

// True to close; without a window to ask over, the tab closes (its words queued).
QCoro::Task<bool> askToCloseRefusedTab(ProviderContainer &container, QPointer<QWidget> parent, QString title, QString reason);

} // namespace brevadine::app
