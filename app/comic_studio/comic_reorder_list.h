// app/comic_studio/comic_reorder_list.h: a column of rows the author reorders by dragging any
// row (the whole row is the handle, the drag starts at once) or with Alt+Up and Alt+Down; a tap
// or Enter activates a row. Used for spread tiles and for reading-order rows.
#pragma once

#include <QList>
#include <QWidget>

namespace brevadine::app {

struct ComicReorderRow
{
    QString key;        // the row's identifier, also its accessible name's suffix
    QString badge;      // the circled number, or the tile's page count
    QString title;
    QString subtitle;   // may be empty
    bool selected = false;
};

class ComicReorderList : public QWidget
{
    Q_OBJECT
public:
    enum class Look { rows, tiles };
    explicit ComicReorderList(Look look, QWidget *parent = nullptr);

    void setRows(QList<ComicReorderRow> rows);
    [[nodiscard]] const QList<ComicReorderRow> &rows() const { return m_rows; }
    [[nodiscard]] QRect rowRect(int index) const;
    [[nodiscard]] int rowHeight() const;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void activated(int index);
    void moved(int from, int to);   // `to` is the row's position in the reordered list

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] int dropIndex(int y) const;

    Look m_look;
    QList<ComicReorderRow> m_rows;
    int m_current = 0;
    int m_pressed = -1;
    int m_pressY = 0;
    int m_grabY = 0;   // where in its row the pressed row was taken
    int m_dragY = 0;
    bool m_dragging = false;
};

} // namespace brevadine::app
