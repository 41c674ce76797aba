// app/comic_studio/comic_reading_order_panel.cpp
#include "app/comic_studio/comic_reading_order_panel.h"

#include "app/comic_studio/comic_reorder_list.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using comic_books::ComicElementData;
using comic_books::ComicElementPatch;
using comic_books::ComicElementType;
using comic_books::ComicPageData;
using comic_books::ComicPanelData;
using comic_books::ComicPanelPatch;

namespace {

// Sorts panels and elements by reading order and, for a dragged row, works out a copy of the page
// with that list renumbered from 0. setPage keeps the page in m_page and fills both lists through
// the same sorting functions that the move functions call again, so a row's index names the same
// entry on both sides. A move leaves m_page as it is and only emits changed with the new page; the
// rows take the new order when setPage is called with it.
template<typename T>
void byReadingOrder(QList<T> &list)
{
    // The tie on id makes the order independent of how the page stores its entries, so entries
    // with equal reading orders still get the same row each time.
    std::ranges::stable_sort(list, [](const T &a, const T &b) {
        return a.readingOrder != b.readingOrder ? a.readingOrder < b.readingOrder : a.id < b.id;
    });
}

// The ids of the list with one entry moved, mapped to their new positions.
template<typename T>
QHash<QString, qint64> positionsAfterMove(QList<T> list, int from, int to)
{
    // An index outside the list moves nothing, but the entries are still numbered from 0 below.
    if (from >= 0 && from < list.size()) {
        T moved = list.takeAt(from);
        // The target counts in the list after the removal. Moving 0 to 2 in A, B, C leaves B, C
        // and inserts A at 2, which gives B 0, C 1 and A 2. The clamp admits size() itself, which
        // means the end.
        list.insert(std::clamp<qsizetype>(to, 0, list.size()), moved);
    }
    QHash<QString, qint64> positions;
    for (qsizetype i = 0; i < list.size(); ++i)
        positions.insert(list[i].id, qint64(i));
    return positions;
}

// An element whose id is not in the map keeps its present order.
ComicElementData renumbered(const ComicElementData &element, const QHash<QString, qint64> &positions)
{
    ComicElementPatch patch;
    patch.readingOrder = positions.value(element.id, element.readingOrder);
    return element.copyWith(patch);
}

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #6B6E84; font-size: 13px; padding: 12px;"));
    return label;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px; padding: 8px 4px 2px 4px;"));
    return label;
}

} // namespace

QList<ComicPanelData> comicPanelsInReadingOrder(const ComicPageData &page)
{
    QList<ComicPanelData> panels = page.panels;
    byReadingOrder(panels);
    return panels;
}

QList<ComicElementData> comicElementsInReadingOrder(const ComicPageData &page)
{
    // Page-level elements and those inside panels are merged into one list here, so their reading
    // orders share a single numbering.
    QList<ComicElementData> elements = page.elements;
    for (const ComicPanelData &panel : page.panels)
        elements += panel.elements;
    byReadingOrder(elements);
    return elements;
}

QString comicElementLabel(const ComicElementData &element)
{
    const QString text = element.text.value_or(QString());
    QString label;
    switch (element.type) {
    case ComicElementType::artwork:
        label = QObject::tr("Artwork");
        break;
    case ComicElementType::balloon:
        label = QObject::tr("Balloon: ") + text;
        break;
    case ComicElementType::caption:
        label = QObject::tr("Caption: ") + text;
        break;
    case ComicElementType::soundEffect:
        label = QObject::tr("Sound effect: ") + text;
        break;
    case ComicElementType::text:
        label = QObject::tr("Page text");
        break;
    }
    // Cut by code points, so that no emoji is split in half.
    const QList<uint> points = label.toUcs4();
    if (points.size() <= 44)
        return label;
    // toUcs4 yields uint and fromUcs4 takes char32_t; both are 32 bits wide here, so the cast only
    // changes the type. A label of 45 code points comes out as 42, the ellipsis included.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), 41) + u'…';
}

// Only readingOrder changes. The result lists its panels by sortOrder, and since titles are made
// from sortOrder, "Panel 2" dragged to the top is still called "Panel 2" but is read first.
ComicPageData comicPanelOrderMoved(const ComicPageData &page, int from, int to)
{
    const QHash<QString, qint64> positions = positionsAfterMove(comicPanelsInReadingOrder(page), from, to);
    QList<ComicPanelData> panels = page.panels;
    std::ranges::stable_sort(panels, {}, &ComicPanelData::sortOrder);
    ComicPageData result = page;
    result.panels.clear();
    for (const ComicPanelData &panel : panels)
        result.panels << panel.copyWith(ComicPanelPatch{.readingOrder = positions.value(panel.id, panel.readingOrder)});
    return result;
}

// Elements are renumbered where they are and do not change owner. With a page caption at 0 and a
// panel's balloon at 1, moving row 1 to 0 gives the balloon 0 and the caption 1, and the balloon
// stays in its panel.
ComicPageData comicElementOrderMoved(const ComicPageData &page, int from, int to)
{
    const QHash<QString, qint64> positions = positionsAfterMove(comicElementsInReadingOrder(page), from, to);
    ComicPageData result = page;
    for (ComicPanelData &panel : result.panels) {
        QList<ComicElementData> elements;
        for (const ComicElementData &element : panel.elements)
            elements << renumbered(element, positions);
        // The new elements are collected first and then replace the panel's whole list through the
        // patch.
        panel = panel.copyWith(ComicPanelPatch{.elements = elements});
    }
    for (ComicElementData &element : result.elements)
        element = renumbered(element, positions);
    return result;
}

ComicReadingOrderPanel::ComicReadingOrderPanel(QWidget *parent)
    : QWidget(parent), m_panels(new ComicReorderList(ComicReorderList::Look::rows, this)),
      m_elements(new ComicReorderList(ComicReorderList::Look::rows, this)), m_noPanels(hint(tr("No panels on this page."), this)),
      m_noElements(hint(tr("No readable elements on this page."), this))
{
    setObjectName(QStringLiteral("comicReadingOrderPanel"));
    m_panels->setObjectName(QStringLiteral("comicOrderPanelRows"));
    m_panels->setAccessibleName(tr("Panels"));
    m_elements->setObjectName(QStringLiteral("comicOrderElementRows"));
    m_elements->setAccessibleName(tr("Elements"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 8);
    column->setSpacing(4);
    column->addWidget(heading(tr("Panels"), this));
    column->addWidget(m_panels);
    column->addWidget(m_noPanels);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #DDDFEA;"));
    column->addWidget(divider);
    column->addWidget(heading(tr("Elements"), this));
    column->addWidget(m_elements);
    column->addWidget(m_noElements);
    column->addStretch(1);
    // The indices are meaningful only against the page that the rows were built from, so m_page
    // and the rows must be set together, as setPage does.
    connect(m_panels, &ComicReorderList::moved, this, [this](int from, int to) { emit changed(comicPanelOrderMoved(m_page, from, to)); });
    connect(m_elements, &ComicReorderList::moved, this, [this](int from, int to) { emit changed(comicElementOrderMoved(m_page, from, to)); });
}

void ComicReadingOrderPanel::setPage(const ComicPageData &page)
{
    m_page = page;
    QList<ComicReorderRow> panelRows;
    const QList<ComicPanelData> panels = comicPanelsInReadingOrder(page);
    // The badge is the place in the reading order and the title comes from sortOrder: a panel with
    // sortOrder 2 that is read first shows badge 1 and "Panel 3". The key is built from the id, so
    // ComicReorderList can find the row again after a reorder.
    for (qsizetype i = 0; i < panels.size(); ++i)
        panelRows << ComicReorderRow{QStringLiteral("comic-order-panel-") + panels[i].id, QString::number(i + 1), tr("Panel %1").arg(panels[i].sortOrder + 1), {}, false};
    QList<ComicReorderRow> elementRows;
    const QList<ComicElementData> elements = comicElementsInReadingOrder(page);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // Stays "Page" for an element without a panel id, and also for one whose id matches none
        // of the page's panels.
        QString owner = tr("Page");
        if (elements[i].panelId)
            for (const ComicPanelData &panel : page.panels)
                if (panel.id == *elements[i].panelId) {
                    owner = tr("Panel %1").arg(panel.sortOrder + 1);
                    break;
                }
        elementRows << ComicReorderRow{QStringLiteral("comic-order-element-") + elements[i].id, QString::number(i + 1), comicElementLabel(elements[i]), owner, false};
    }
    m_panels->setRows(panelRows);
    m_elements->setRows(elementRows);
    // Each list gives way to its hint when it has no rows.
    m_panels->setVisible(!panels.isEmpty());
    m_noPanels->setVisible(panels.isEmpty());
    m_elements->setVisible(!elements.isEmpty());
    m_noElements->setVisible(elements.isEmpty());
}

} // namespace brevadine::app

#include "moc_comic_reading_order_panel.cpp"
