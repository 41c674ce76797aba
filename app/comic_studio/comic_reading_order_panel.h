// app/comic_studio/comic_reading_order_panel.h: the "Order" side panel: the current page's panels
// and, as one sequence, all of its elements, in their stored reading order; dragging a row
// rewrites that list's reading orders to 0, 1, 2... in the order shown.
#pragma once

#include "comic_books/comic_book_layout.h"

#include <QWidget>

class QLabel;

namespace brevadine::app {

class ComicReorderList;

// The page's panels by reading order, ties by id.
[[nodiscard]] QList<comic_books::ComicPanelData> comicPanelsInReadingOrder(const comic_books::ComicPageData &page);
// Page-level elements and those of every panel together, by reading order, ties by id.
[[nodiscard]] QList<comic_books::ComicElementData> comicElementsInReadingOrder(const comic_books::ComicPageData &page);
// "Balloon: " and its text and the like, cut to 41 characters (code points) and "…" past 44.
[[nodiscard]] QString comicElementLabel(const comic_books::ComicElementData &element);
// The page with the dragged row moved from `from` to `to` and that list's orders renumbered.
[[nodiscard]] comic_books::ComicPageData comicPanelOrderMoved(const comic_books::ComicPageData &page, int from, int to);
[[nodiscard]] comic_books::ComicPageData comicElementOrderMoved(const comic_books::ComicPageData &page, int from, int to);

class ComicReadingOrderPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ComicReadingOrderPanel(QWidget *parent = nullptr);

    void setPage(const comic_books::ComicPageData &page);
    [[nodiscard]] ComicReorderList *panelRows() const { return m_panels; }
    [[nodiscard]] ComicReorderList *elementRows() const { return m_elements; }

Q_SIGNALS:
    void changed(const comic_books::ComicPageData &page);

private:
    comic_books::ComicPageData m_page;
    ComicReorderList *m_panels;
    ComicReorderList *m_elements;
    QLabel *m_noPanels;
    QLabel *m_noElements;
};

} // namespace brevadine::app
