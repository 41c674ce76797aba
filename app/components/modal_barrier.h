// app/components/modal_barrier.h: the dimmed layer between a modal dialog and the window under
// it. It covers the window while the dialog is shown, follows the window's size and takes the
// clicks that would otherwise reach the views behind; a dialog that closes on a click beside it
// listens to pressed().
// A dialog that is a window of its own keeps the keyboard while it is shown: when the covered
// window becomes active (a click on the barrier, the window manager) the barrier hands the
// activation back, and the keys that reach the covered window before that lands go to the dialog.
#pragma once

#include <QPointer>
#include <QWidget>

namespace brevadine::app {

class ModalBarrier : public QWidget
{
    Q_OBJECT
public:
    static constexpr QRgb kColor = 0x8A000000;   // black at 54 %

    // Over `anyWidget`'s window for as long as `dialog` is shown; gone with the dialog.
    static ModalBarrier *cover(QWidget *anyWidget, QWidget *dialog);

signals:
    void pressed();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ModalBarrier(QWidget *window, QWidget *dialog);
    // The window the keyboard belongs to while the barrier is up: the dialog, a dialog shown over
    // it, or a message box or file dialog opened from them. None when the dialog lives inside the
    // covered window, or a modal window of someone else's is up: the barrier leaves those alone.
    [[nodiscard]] QWidget *keyboardWindow() const;
    // Of two dialogs over one window, the later one's barrier speaks for the keyboard.
    [[nodiscard]] bool isTopBarrier() const;
    void handKeyboardBack();
    void holdCoveredFocus();
    void releaseCoveredFocus();

    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_coveredFocus;   // the covered window's focus before the barrier held it
};

} // namespace brevadine::app
