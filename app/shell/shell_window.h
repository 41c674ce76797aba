// app/shell/shell_window.h: the one frameless window. The system draws no frame, so the window
// moves by any widget marked as a drag area (app/components/window_drag_areas.h) and resizes by a
// thin edge of its own.
#pragma once

#include <QColor>
#include <QMainWindow>

namespace brevadine::app {

class ShellWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kResizeEdge = 5;   // logical pixels around the content
    // The smallest window: the narrow layout's drawer, a collapsed tree and a usable editor.
    static constexpr int kMinimumWidth = 480;
    static constexpr int kMinimumHeight = 400;

    explicit ShellWindow(QWidget *parent = nullptr);
    void setContent(QWidget *content);
    // The colour of the window under its content, shown in the margin around it: the palette's
    // base, as the colour scheme editor's preview draws the window.
    void setBase(const QColor &base);
    [[nodiscard]] QWidget *content() const { return m_content; }

    // The edges a point of the window lies on; none inside the content or while maximised.
    [[nodiscard]] Qt::Edges edgesAt(const QPoint &point) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateMargins();
    QWidget *m_frame;
    QWidget *m_content = nullptr;
    QColor m_base;
};

} // namespace brevadine::app
