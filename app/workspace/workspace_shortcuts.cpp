// app/workspace/workspace_shortcuts.cpp
#include "app/workspace/workspace_shortcuts.h"

#include "app/state/navigation_state.h"
#include "app/writing_panels/writing_tool.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_requests.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brevadine::app {
namespace {

// A key that types a character. AltGr arrives as Ctrl+Alt on some platforms: AltGr+Q typing "@"
// must reach the editor, never a Ctrl+Alt shortcut. Ctrl with a letter gives a control
// character or nothing, so real shortcuts pass.
bool typesText(const QKeyEvent &event)
{
    const QString text = event.text();
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isPrint(); });
}

std::optional<WritingTool> toolForKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Comma)
        return writingToolForShortcut(QChar(key));
    return std::nullopt;
}

} // namespace

std::optional<WorkspaceKeyDecision> decideWorkspaceKey(const QKeyEvent &event, const WorkspaceKeyContext &context)
{
    using A = WorkspaceKeyAction;
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
        return std::nullopt;   // releases are never handled; repeats are presses
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool ctrl = mods & (Qt::ControlModifier | Qt::MetaModifier);   // Command counts as Ctrl
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const int key = event.key();

    if (key == Qt::Key_Escape && !ctrl && !shift) {
        if (context.distractionFree)
            return WorkspaceKeyDecision{A::leaveDistractionFree};
        return std::nullopt;
    }
    if (!ctrl)
        return std::nullopt;
    if (alt) {
        if (typesText(event))
            return std::nullopt;
        if (key == Qt::Key_Backslash)
            return WorkspaceKeyDecision{A::toggleToolbar};
        if (const std::optional<WritingTool> tool = toolForKey(key); tool && context.manuscriptActive)
            return WorkspaceKeyDecision{.action = A::openTool, .tool = tool};
        return std::nullopt;   // a tool's key without a manuscript tab, or any other key
    }
    // Shift+Tab arrives as Backtab.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return WorkspaceKeyDecision{shift || key == Qt::Key_Backtab ? A::cycleBack : A::cycleForward};
    if (key == Qt::Key_W && !shift)
        return WorkspaceKeyDecision{A::closeActiveTab};
    if (key == Qt::Key_Backslash && !shift)
        return WorkspaceKeyDecision{A::toggleTree};
    if (key == Qt::Key_F && shift)
        return WorkspaceKeyDecision{A::toggleDistractionFree};
    if (key == Qt::Key_F && context.manuscriptActive)
        return WorkspaceKeyDecision{A::openSearch};
    if (key == Qt::Key_T && shift && context.manuscriptActive)
        return WorkspaceKeyDecision{A::openTrackChanges};
    if (key == Qt::Key_C && shift && context.manuscriptActive)
        return WorkspaceKeyDecision{A::openComments};
    if (const std::optional<int> digit = mainRowDigit(event, context.keyboard))   // with Shift too, whatever it types
        return WorkspaceKeyDecision{.action = A::jumpToTab, .tabIndex = *digit - 1};
    return std::nullopt;
}

WorkspaceShortcuts::WorkspaceShortcuts(ProviderContainer &container, WorkspaceController &controller, WorkspaceRequests &requests,
                                       QWidget *window)
    : QObject(window), m_container(container), m_controller(controller), m_requests(requests), m_window(window)
{
    qApp->installEventFilter(this);
}

WorkspaceShortcuts::~WorkspaceShortcuts()
{
    qApp->removeEventFilter(this);
}

WorkspaceKeyContext WorkspaceShortcuts::context() const
{
    const std::optional<QString> &activeId = m_controller.state().activeTabId;
    const std::optional<WorkspaceTab> active = activeId ? m_controller.tab(*activeId) : std::nullopt;
    return WorkspaceKeyContext{
        .distractionFree = m_container.read(distractionFreeModeProvider),
        .manuscriptActive = active && (active->kind() == WorkspaceTabKind::scene || active->kind() == WorkspaceTabKind::chapter)};
}

bool WorkspaceShortcuts::handleKeyPress(const QKeyEvent &event)
{
    const std::optional<WorkspaceKeyDecision> decision = decideWorkspaceKey(event, context());
    if (!decision)
        return false;
    using A = WorkspaceKeyAction;
    switch (decision->action) {
    case A::leaveDistractionFree: distractionFreeModeProvider.notifier(m_container).disable(); break;
    case A::toggleToolbar: m_requests.toggleToolbar().raise(); break;
    case A::openTool: m_requests.openTool().request(*decision->tool); break;
    case A::cycleForward: m_controller.cycle(1); break;
    case A::cycleBack: m_controller.cycle(-1); break;
    case A::closeActiveTab:
        if (const std::optional<QString> active = m_controller.state().activeTabId)
            m_controller.closeTab(*active);
        break;
    case A::toggleTree: treeCollapsedProvider.notifier(m_container).toggle(); break;
    case A::toggleDistractionFree: distractionFreeModeProvider.notifier(m_container).toggle(); break;
    case A::openSearch: m_requests.openSearch().raise(); break;
    case A::openTrackChanges: m_requests.openTrackChanges().raise(); break;
    case A::openComments: m_requests.openComments().raise(); break;
    case A::jumpToTab: m_controller.jumpTo(decision->tabIndex); break;
    }
    return true;
}

bool WorkspaceShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // Key presses reach the window first and then each widget up from the focus: only the
    // widgets count, and only those of this window (a dialog's keys are the dialog's).
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_window || widget->window() != m_window->window())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed here so that no widget's shortcut takes the key: the press then comes to us.
        if (!decideWorkspaceKey(*key, context()))
            return false;
        event->accept();
        return true;
    }
    if (!handleKeyPress(*key))
        return false;
    event->accept();
    return true;
}

} // namespace brevadine::app
