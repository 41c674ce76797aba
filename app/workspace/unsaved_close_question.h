// app/workspace/unsaved_close_question.h: the question before a tab closes whose editor holds
// edits it stores only when told: save them, discard them, or keep the tab open.
#pragma once

#include "app/workspace/workspace_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace brevadine::app {

class ProviderContainer;

// Dismissing the dialog keeps the tab open; without a window to ask over, the edits are saved.
QCoro::Task<WorkspaceController::UnsavedCloseAnswer> askToCloseUnsavedTab(ProviderContainer &container, QPointer<QWidget> parent,
                                                                          QString title);

} // namespace brevadine::app
