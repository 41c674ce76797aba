// app/components/combo_wheel_guard.h: every combo box of the application takes the mouse wheel
// only while it has the focus; until then the wheel goes on to the view around it, so that
// scrolling a dialog past a drop-down never changes its choice unseen.
#pragma once

#include <QObject>

class QCoreApplication;

namespace brevadine::app {

class ComboWheelGuard : public QObject
{
    Q_OBJECT
public:
    // Watches the application's events from now on; owned by it. Once per application.
    static void install(QCoreApplication &application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ComboWheelGuard(QObject *parent) : QObject(parent) {}
};

} // namespace brevadine::app
