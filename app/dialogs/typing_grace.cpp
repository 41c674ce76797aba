// app/dialogs/typing_grace.cpp
#include "app/dialogs/typing_grace.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace brevadine::app {

TypingGrace::TypingGrace(QWidget *dialog, QWidget *typing, std::function<void()> settled)
    : QObject(dialog), m_dialog(dialog), m_typing(typing), m_typingWindow(typing->window()), m_settled(std::move(settled))
{
    // A window given the keyboard hands it to its first control that takes focus: none may, or
    // the keys would reach it and not the dialog, which passes them on.
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (child->focusPolicy() == Qt::NoFocus)
            continue;
        m_policies.emplace_back(child, child->focusPolicy());
        child->setFocusPolicy(Qt::NoFocus);
    }
    dialog->installEventFilter(this);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuiet);
    connect(&m_quiet, &QTimer::timeout, this, &TypingGrace::settle);
    m_quiet.start();
}

namespace {
bool movesTheFocus(QEvent *event)
{
    const auto *key = dynamic_cast<QKeyEvent *>(event);
    return key && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
}
} // namespace

bool TypingGrace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_dialog)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod: {
        // Only keys sent to the dialog itself come here: once the author has put the focus on one
        // of its controls, the keys are theirs.
        if (!m_holding && movesTheFocus(event))
            return QObject::eventFilter(watched, event);
        // The editor may have been replaced under the question (a reload): its window's focus is the new one.
        QWidget *text = m_typing ? m_typing.data() : (m_typingWindow ? m_typingWindow->focusWidget() : nullptr);
        if (!text || text == m_dialog || text->window() == m_dialog) {
            settle();   // the text went away: nothing to pass the keys to
            return QObject::eventFilter(watched, event);
        }
        if (m_holding && event->type() == QEvent::KeyPress)
            m_quiet.start();
        QCoreApplication::sendEvent(text, event);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void TypingGrace::settle()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_quiet.stop();
    for (const auto &[widget, policy] : m_policies)
        if (widget)
            widget->setFocusPolicy(policy);
    m_policies.clear();
    if (m_settled)
        m_settled();
}

} // namespace brevadine::app
