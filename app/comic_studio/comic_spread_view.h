// app/comic_studio/comic_spread_view.h: the canvas area's view of the current spread: its pages
// side by side at the book's proportions, their panels and element frames, the selection
// outlined. A click selects the page, panel or element under it; everything else is the state's.
#pragma once

#include <QWidget>

namespace brevadine::app {

class ComicStudioState;

class ComicSpreadView : public QWidget
{
    Q_OBJECT
public:
    explicit ComicSpreadView(ComicStudioState &state, QWidget *parent = nullptr);

    // The page's box in this view, for the current spread's page at that list position.
    [[nodiscard]] QRectF pageBox(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ComicStudioState &m_state;
};

} // namespace brevadine::app
