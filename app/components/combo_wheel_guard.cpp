// app/components/combo_wheel_guard.cpp
#include "app/components/combo_wheel_guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

namespace brevadine::app {

void ComboWheelGuard::install(QCoreApplication &application)
{
    if (application.findChild<ComboWheelGuard *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new ComboWheelGuard(&application));
}

bool ComboWheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        // A combo box's own policy takes the focus at the first turn of the wheel, before any
        // filter sees the turn: a click or the Tab key gives it the focus instead.
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo && combo->focusPolicy() == Qt::WheelFocus)
            combo->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel) {
        const auto *combo = qobject_cast<QComboBox *>(watched);
        if (combo && !combo->hasFocus()) {
            event->ignore();   // handled here but not taken: the application hands it to the parents
            return true;
        }
    }
    return false;
}

} // namespace brevadine::app

#include "moc_combo_wheel_guard.cpp"
