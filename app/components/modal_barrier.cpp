// app/components/modal_barrier.cpp
#include "app/components/modal_barrier.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace brevadine::app {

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

bool ModalBarrier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == m_dialog && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        setVisible(event->type() == QEvent::Show);
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalBarrier::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

void ModalBarrier::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kColor));
}

} // namespace brevadine::app
