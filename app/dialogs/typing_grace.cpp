// app/dialogs/typing_grace.cpp
#include "app/dialogs/typing_grace.h"

#include <QCoreApplication>
#include <QEvent>

namespace brevadine::app {

TypingGrace::TypingGrace(QWidget *dialog, QWidget *typing, std::function<void()> settled)
    : QObject(dialog), m_dialog(dialog), m_typing(typing), m_settled(std::move(settled))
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

bool TypingGrace::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_holding || watched != m_dialog)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        if (!m_typing) {
            settle();   // the text went away: nothing to pass the keys to
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::KeyPress)
            m_quiet.start();
        QCoreApplication::sendEvent(m_typing, event);
        return true;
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
