// app/workspace/tree_sheet.h: the project tree on a narrow window, in a sheet over the window's
// bottom. It opens at 85 % of the window's height, is dragged by its handle between 40 % and
// 95 %, and closes on a press beside it or on Esc, handing the tree back.
#pragma once

#include <QPointer>
#include <QWidget>

namespace brevadine::app {

class TreeSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kOpenShare = 0.85;
    static constexpr double kMinShare = 0.40;
    static constexpr double kMaxShare = 0.95;

    // Takes `tree` into a sheet over `anyWidget`'s window; deletes itself once closed.
    static TreeSheet *open(QWidget *anyWidget, QWidget *tree, QColor background);

    [[nodiscard]] double heightShare() const { return m_share; }
    void setHeightShare(double share);   // kept between the limits
    void dismiss();

Q_SIGNALS:
    void closed(QWidget *tree);   // the tree, to be placed again

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TreeSheet(QWidget *window, QWidget *tree, QColor background);
    void place();

    QPointer<QWidget> m_tree;
    QColor m_background;
    double m_share = kOpenShare;
    bool m_dragging = false;
    bool m_closed = false;
};

} // namespace brevadine::app
