// bench/window_paints.h: waiting for a window's own repaint, as the screen would show a step.
#pragma once

#include <QObject>

class QScrollBar;
class QWidget;

namespace brevadine::bench {

// Counts the paint events of a window's widgets: a step's frame is painted once a paint came.
class WindowPaints : public QObject
{
public:
    explicit WindowPaints(QWidget &window);
    ~WindowPaints() override;
    // Runs the loop until the window has painted (the paint's whole update is one turn of it).
    void waitForPaint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    int m_paints = 0;
};

// Lets timers and loads run until the scroll bar stays still for a while.
void settle(QScrollBar &bar);

} // namespace brevadine::bench
