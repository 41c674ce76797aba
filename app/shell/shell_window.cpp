// app/shell/shell_window.cpp
#include "app/shell/shell_window.h"

#include "app/components/window_drag_areas.h"
#include "app/theme/brevadine_palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace brevadine::app {
namespace {

// Lets a frameless window be moved, resized and maximized with the mouse. An application-wide
// event filter looks at presses on the window's widgets: near an edge of m_frame they start a
// system resize, in a drag area a system move, and a double click there toggles the maximized
// state. The layout margin around the content leaves a strip of m_frame exposed for this, so
// updateMargins and edgesAt share kResizeEdge and both give it up when the window is maximized or
// full screen.
Qt::CursorShape cursorFor(Qt::Edges edges)
{
    // Corners are tested before single sides, since the looser tests below would match them too.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace

ShellWindow::ShellWindow(QWidget *parent) : QMainWindow(parent), m_frame(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Brevadine Studio"));
    setWindowFlag(Qt::FramelessWindowHint);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    setMouseTracking(true);
    m_frame->setMouseTracking(true);
    auto *layout = new QVBoxLayout(m_frame);
    layout->setSpacing(0);
    setCentralWidget(m_frame);
    setBase(QColor::fromRgba(BrevadinePalette::classic().inkBlack));
    updateMargins();
    qApp->installEventFilter(this);
}

void ShellWindow::setContent(QWidget *content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    m_frame->layout()->addWidget(content);
}

void ShellWindow::setBase(const QColor &base)
{
    if (base == m_base)   // each style sheet set polishes the whole content again
        return;
    m_base = base;
    setStyleSheet(QStringLiteral("QMainWindow { background: %1; }").arg(base.name()));
}

Qt::Edges ShellWindow::edgesAt(const QPoint &point) const
{
    if (isMaximized() || isFullScreen())
        return {};
    Qt::Edges edges;
    if (point.x() < kResizeEdge)
        edges |= Qt::LeftEdge;
    // This covers the last kResizeEdge columns, up to width() - 1, as thick as the strip on the
    // left. A point in a corner collects two edges.
    if (point.x() >= width() - kResizeEdge)
        edges |= Qt::RightEdge;
    if (point.y() < kResizeEdge)
        edges |= Qt::TopEdge;
    if (point.y() >= height() - kResizeEdge)
        edges |= Qt::BottomEdge;
    return edges;
}

bool ShellWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sees the whole application's events, so those for other windows, for objects that
    // are not widgets and for this window itself go straight on.
    if (!widget || widget->window() != this || widget == this)
        return QMainWindow::eventFilter(watched, event);
    if (widget == m_frame) {   // the frame shows only in the margin around the content
        if (event->type() == QEvent::MouseMove) {
            // The position is relative to the frame but edgesAt measures the window; the two agree
            // while the frame fills the window.
            m_frame->setCursor(cursorFor(edgesAt(static_cast<QMouseEvent *>(event)->position().toPoint())));
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            const Qt::Edges edges = edgesAt(press->position().toPoint());
            // windowHandle() is null until the native window exists.
            if (press->button() == Qt::LeftButton && edges && windowHandle()) {
                windowHandle()->startSystemResize(edges);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && insideWindowDragArea(widget) && windowHandle()) {
        windowHandle()->startSystemMove();
        // The press is consumed here, so the widget under it does not receive it.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && insideWindowDragArea(widget)) {
        isMaximized() ? showNormal() : showMaximized();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ShellWindow::changeEvent(QEvent *event)
{
    // Qt sends this event after the state has changed, so updateMargins reads the new state.
    if (event->type() == QEvent::WindowStateChange)
        updateMargins();
    QMainWindow::changeEvent(event);
}

void ShellWindow::updateMargins()
{
    const int edge = isMaximized() || isFullScreen() ? 0 : kResizeEdge;
    m_frame->layout()->setContentsMargins(edge, edge, edge, edge);
}

} // namespace brevadine::app
