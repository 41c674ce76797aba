// app/workspace/workspace_shortcuts.h: the workspace's keyboard table. It sees every key press
// of the window, wherever the focus is (before any widget: a tab strip or an editor would take
// Ctrl+Tab or Ctrl+F for itself), and answers whether it handled the key. One table decides;
// the first row that matches wins.
#pragma once

#include "app/providers/providers.h"
#include "app/workspace/main_row_digit.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QWidget;

namespace brevadine::app {

class WorkspaceController;
class WorkspaceRequests;
enum class WritingTool;

// What a key asks for; none (no answer at all) means not handled.
enum class WorkspaceKeyAction {
    leaveDistractionFree,
    toggleToolbar,
    openTool,
    cycleForward,
    cycleBack,
    closeActiveTab,
    toggleTree,
    toggleDistractionFree,
    openSearch,
    openTrackChanges,
    openComments,
    jumpToTab,
};

struct WorkspaceKeyDecision
{
    WorkspaceKeyAction action;
    int tabIndex = 0;                // jumpToTab
    std::optional<WritingTool> tool;  // openTool
};

// What the table needs to know besides the key.
struct WorkspaceKeyContext
{
    bool distractionFree = false;
    bool manuscriptActive = false;   // the active tab is a scene or chapter tab
    KeyboardSystem keyboard = kThisKeyboardSystem;   // how the key events name the digit keys
};

// The table alone: which row a key press matches.
[[nodiscard]] std::optional<WorkspaceKeyDecision> decideWorkspaceKey(const QKeyEvent &event, const WorkspaceKeyContext &context);

class WorkspaceShortcuts : public QObject
{
    Q_OBJECT
public:
    // Listens to the application's key presses for `window`'s window while it lives.
    WorkspaceShortcuts(ProviderContainer &container, WorkspaceController &controller, WorkspaceRequests &requests, QWidget *window);
    ~WorkspaceShortcuts() override;

    // Acts on the key and answers whether it was handled.
    bool handleKeyPress(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] WorkspaceKeyContext context() const;

    ProviderContainer &m_container;
    WorkspaceController &m_controller;
    WorkspaceRequests &m_requests;
    QPointer<QWidget> m_window;
};

} // namespace brevadine::app
