// bench/window_paints.cpp
#include "bench/window_paints.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

#include <utility>

namespace brevadine::bench {

WindowPaints::WindowPaints(QWidget &window) : m_window(window)
{
    QApplication::instance()->installEventFilter(this);
}

WindowPaints::~WindowPaints()
{
    QApplication::instance()->removeEventFilter(this);
}

void WindowPaints::waitForPaint()
{
    // A paint that came before this call does not count. The wait gives up after two seconds, so
    // returning does not prove that one came.
    const int before = m_paints;
    QElapsedTimer timeout;
    timeout.start();
    do
        QApplication::processEvents();
    while (m_paints == before && timeout.elapsed() < 2'000);
}

bool WindowPaints::eventFilter(QObject *watched, QEvent *event)
{
    // The filter receives the whole application's events, so other windows are left out here, and
    // the widget check must come before the cast.
    if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == &m_window)
        ++m_paints;
    return false;
}

void settle(QScrollBar &bar)
{
    QElapsedTimer still;
    still.start();
    // Each turn compares the bar with its value one turn earlier; a change starts the 300 ms
    // again.
    for (int at = bar.value(); still.elapsed() < 300;) {
        QApplication::processEvents();
        if (bar.value() != std::exchange(at, bar.value()))
            still.restart();
    }
}

} // namespace brevadine::bench
