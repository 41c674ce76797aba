// app/components/bottom_sheet.h: a sheet over the bottom of the window with rounded top corners,
// dragged by the handle at its top between two shares of the window's height; a press beside it
// or Esc closes it. The content scrolls inside it.
#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace brevadine::app {

class BottomSheet : public QWidget
{
    Q_OBJECT
public:
    struct Shares
    {
        double open;
        double min;
        double max;
    };

    // Takes `content` into a sheet over `anyWidget`'s window; deletes itself once closed.
    static BottomSheet *open(QWidget *anyWidget, QWidget *content, Shares shares, QColor background = Qt::white);

    [[nodiscard]] double heightShare() const { return m_share; }
    void setHeightShare(double share);   // kept between the limits
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] bool isClosed() const { return m_closed; }
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    BottomSheet(QWidget *window, QWidget *content, Shares shares, QColor background);
    void place();

    QPointer<QWidget> m_content;
    Shares m_shares;
    QColor m_background;
    double m_share;
    bool m_dragging = false;
    bool m_closed = false;
};

} // namespace brevadine::app
