// richtext/editor/widgets/keyboard_listener.cpp
#include "richtext/editor/widgets/keyboard_listener.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace brevadine::richtext {

// Tracks whether Control or Meta is held and signals only when one of the two flags flips. The
// listener reads the keyboard state once at construction, then filters the application's events
// and passes the modifiers of each key press or release on to the pressed keys. Both flags are
// stored before the signal, so a slot reads the new pair.
void RichPressedKeys::update(bool metaPressed, bool controlPressed)
{
    if (metaPressed == m_metaPressed && controlPressed == m_controlPressed)
        return;
    m_metaPressed = metaPressed;
    m_controlPressed = controlPressed;
    emit changed();
}

RichKeyboardListener::RichKeyboardListener(QObject *parent) : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    updatePressedKeys(QGuiApplication::queryKeyboardModifiers());
}

RichKeyboardListener::~RichKeyboardListener()
{
    // The application may already be gone when the listener is destroyed, and then instance() is
    // null.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool RichKeyboardListener::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The application's modifier state only follows the event once it is delivered; the event
        // itself says what is held after it.
        const auto *key = static_cast<QKeyEvent *>(event);
        Qt::KeyboardModifiers modifiers = key->modifiers();
        const bool press = event->type() == QEvent::KeyPress;
        // For the modifier key itself, press or release decides the flag, whatever modifiers()
        // reports: releasing Control clears it.
        if (key->key() == Qt::Key_Control)
            modifiers.setFlag(Qt::ControlModifier, press);
        if (key->key() == Qt::Key_Meta)
            modifiers.setFlag(Qt::MetaModifier, press);
        updatePressedKeys(modifiers);
    }
    return false;
}

void RichKeyboardListener::updatePressedKeys(Qt::KeyboardModifiers modifiers)
{
    m_pressedKeys.update(modifiers.testFlag(Qt::MetaModifier), modifiers.testFlag(Qt::ControlModifier));
}

} // namespace brevadine::richtext
