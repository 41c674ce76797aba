// app/collaboration/collaboration_steps.h: how the collaboration screens run a change that a
// button started: the failure is told (a prefix naming the step, then the error) while the view
// that started it is shown, and the lists are loaded again so that the screen shows what the
// server holds rather than what the author hoped for.
#pragma once

#include "app/providers/provider_container.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevadine::app {

// True when the step succeeded.
QCoro::Task<bool> runCollaborationStep(ProviderContainer &container, QPointer<QWidget> view, std::function<QCoro::Task<>()> step,
                                       QString failurePrefix);

} // namespace brevadine::app
