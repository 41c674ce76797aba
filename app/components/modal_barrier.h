// app/components/modal_barrier.h: the dimmed layer between a modal dialog and the window under
// it. It covers the window while the dialog is shown, follows the window's size and takes the
// clicks that would otherwise reach the views behind; a dialog that closes on a click beside it
// listens to pressed().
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
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ModalBarrier(QWidget *window, QWidget *dialog);
    QPointer<QWidget> m_dialog;
};

} // namespace brevadine::app
