// app/components/modal_barrier.cpp
#include "app/components/modal_barrier.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brevadine::app {
namespace {

bool opensFromModalBarrierDialog(const QWidget *window, const QWidget *dialog)
{
    for (const QWidget *each = window; each; each = each->parentWidget())
        if (each == dialog)
            return true;
    return false;
}

} // namespace

ModalBarrier *ModalBarrier::cover(QWidget *anyWidget, QWidget *dialog)
{
    return new ModalBarrier(anyWidget->window(), dialog);
}

ModalBarrier::ModalBarrier(QWidget *window, QWidget *dialog) : QWidget(window), m_dialog(dialog)
{
    setObjectName(QStringLiteral("modalBarrier"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    dialog->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    setVisible(dialog->isVisible());
    raise();
}

QWidget *ModalBarrier::keyboardWindow() const
{
    if (!m_dialog || !m_dialog->isWindow() || !m_dialog->isVisible())
        return nullptr;
    // A message box or file dialog is modal in Qt's sense and a child of the dialog: it keeps the
    // keyboard itself, and nothing here may pull it away from it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_dialog) {
        if (opensFromModalBarrierDialog(modal, m_dialog))
            return modal;
        if (!opensFromModalBarrierDialog(m_dialog, modal))
            return nullptr;   // it blocks the dialog: not ours to steer
    }
    // A dialog shown over this one comes first; its own barrier looks further up.
    const QList<ModalBarrier *> inner = m_dialog->findChildren<ModalBarrier *>(Qt::FindDirectChildrenOnly);
    const auto top = std::find_if(inner.rbegin(), inner.rend(), [](const ModalBarrier *each) { return each->isVisible(); });
    if (top != inner.rend())
        if (QWidget *over = (*top)->keyboardWindow())
            return over;
    return m_dialog;
}

bool ModalBarrier::isTopBarrier() const
{
    // Children are kept in stacking order, and each barrier is raised when its dialog shows.
    const QObjectList &siblings = parentWidget()->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
        if (auto *barrier = qobject_cast<ModalBarrier *>(*it); barrier && barrier->isVisible())
            return barrier == this;
    return false;
}

void ModalBarrier::handKeyboardBack()
{
    if (!isVisible() || !isTopBarrier())
        return;
    QWidget *target = keyboardWindow();
    if (!target)
        return;
    holdCoveredFocus();
    // Asked even while the dialog still counts as active: on X the click has already asked for
    // the covered window, and that answer arrives after this press.
    target->activateWindow();
}

void ModalBarrier::holdCoveredFocus()
{
    QWidget *current = parentWidget()->focusWidget();
    if (current == this)
        return;
    m_coveredFocus = current;
    // As for a window that loses activation: a field behind keeps its selection, and a button
    // behind no longer takes a Space meant for the dialog.
    setFocus(Qt::ActiveWindowFocusReason);
}

void ModalBarrier::releaseCoveredFocus()
{
    if (parentWidget()->focusWidget() != this)
        return;
    if (m_coveredFocus && m_coveredFocus->window() == parentWidget() && m_coveredFocus->isVisible() && m_coveredFocus->isEnabled())
        m_coveredFocus->setFocus(Qt::ActiveWindowFocusReason);
    else
        clearFocus();
    m_coveredFocus = nullptr;
}

bool ModalBarrier::event(QEvent *event)
{
    // The barrier holds the covered window's focus only between its activation and the dialog's:
    // what is typed then belongs to the dialog, and no shortcut of the window behind may act.
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (QWidget *target = keyboardWindow()) {
            if (type != QEvent::ShortcutOverride) {
                QWidget *receiver = target->focusWidget() ? target->focusWidget() : target;
                QCoreApplication::sendEvent(receiver, event);
            }
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool ModalBarrier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == parentWidget() && event->type() == QEvent::WindowActivate)
        handKeyboardBack();
    if (watched == m_dialog && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        if (event->type() == QEvent::Hide)
            releaseCoveredFocus();   // before hiding: a hidden focus would pass on to the next field
        setVisible(event->type() == QEvent::Show);
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalBarrier::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPointer<ModalBarrier> self(this);
    emit pressed();
    if (self)
        handKeyboardBack();   // a dialog the click did not close keeps the keyboard
}

void ModalBarrier::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kColor));
}

} // namespace brevadine::app
