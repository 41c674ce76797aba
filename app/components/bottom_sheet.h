// app/components/bottom_sheet.h: a sheet over the bottom of the window with rounded top corners,
// dragged by the handle at its top between two shares of the window's height; a press beside it
// or Esc closes it. The content scrolls inside it, or, when it is only lent, stands in it as it is
// and is handed back (not deleted) when the sheet closes.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace brevadine::app {

struct BottomSheetLook
{
    QColor background = Qt::white;
    QColor handle = QColor(0, 0, 0, 40);
    int cornerRadius = 20;
    bool lent = false;   // the content is the caller's: no scroll area, and no delete on close
};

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
    static BottomSheet *open(QWidget *anyWidget, QWidget *content, Shares shares, BottomSheetLook look = {});

    [[nodiscard]] double heightShare() const { return m_share; }
    void setHeightShare(double share);   // kept between the limits
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] bool isClosed() const { return m_closed; }
    void dismiss();

Q_SIGNALS:
    void closed();   // a lent content has no parent now

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    BottomSheet(QWidget *window, QWidget *content, Shares shares, BottomSheetLook look);
    void place();

    QPointer<QWidget> m_content;
    Shares m_shares;
    BottomSheetLook m_look;
    double m_share;
    bool m_dragging = false;
    bool m_closed = false;
};

} // namespace brevadine::app
