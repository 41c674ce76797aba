// richtext/editor/widgets/keyboard_listener.h: whether Control or Meta is held, for every part of an
// editor that asks (links open on a click while one is held). The listener watches every key event
// of the application, whichever widget has focus, and never consumes one.
#pragma once

#include <QObject>

namespace brevadine::richtext {

class RichPressedKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] bool metaPressed() const { return m_metaPressed; }
    [[nodiscard]] bool controlPressed() const { return m_controlPressed; }
    // Notifies once when either flag changed, not at all otherwise.
    void update(bool metaPressed, bool controlPressed);

signals:
    void changed();

private:
    bool m_metaPressed = false;
    bool m_controlPressed = false;
};

// Owns the pressed keys of one editor for its whole life. Reads the modifiers the application
// holds now, at start and after every key event, rather than the event's own.
class RichKeyboardListener : public QObject
{
    Q_OBJECT
public:
    explicit RichKeyboardListener(QObject *parent = nullptr);
    ~RichKeyboardListener() override;
    [[nodiscard]] RichPressedKeys &pressedKeys() { return m_pressedKeys; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePressedKeys(Qt::KeyboardModifiers modifiers);
    RichPressedKeys m_pressedKeys;
};

} // namespace brevadine::richtext
