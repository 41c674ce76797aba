// app/comic_studio/comic_panel_list.cpp
#include "app/comic_studio/comic_panel_list.h"

#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

// Shows a page's panels as rows sorted by reading order, or a hint when there are none. setPage
// describes what the rows would show in a string and rebuilds them only if it differs from
// m_shown. Clicks change nothing here: they send out the panel as selectPanel or deletePanel, and
// the rows follow with the next setPage.
ComicPanelList::ComicPanelList(QWidget *parent)
    : QWidget(parent), m_empty(new QLabel(tr("Draw a panel or apply a template."), this)), m_rows(new QWidget(this)),
      m_rowColumn(new QVBoxLayout(m_rows))
{
    setObjectName(QStringLiteral("comicPanelList"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setStyleSheet(QStringLiteral("color: #6B6E84; font-size: 13px; padding: 16px;"));
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(4);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(m_empty);
    column->addWidget(m_rows);
}

void ComicPanelList::setPage(const ComicBookPage *page, const std::optional<Uuid> &selectedPanelId)
{
    // A null page and a page without loaded panels both count as empty. The sort below works on
    // this copy and leaves the page's own list alone.
    RecordList<ComicPanel> panels = page && page->panels ? *page->panels : RecordList<ComicPanel>();
    std::ranges::stable_sort(panels, {}, &ComicPanel::readingOrder);
    // With A selected and panels A and B this gives "A|A:0|B:1". Anything more that a row comes to
    // show has to go in as well, or a change to it would not redraw the rows.
    QString shown = selectedPanelId ? selectedPanelId->toString() : QString();
    for (const ComicPanel &panel : panels)
        shown += u'|' + panel.id.toString() + u':' + QString::number(panel.readingOrder);
    // Set before the early return, because an empty page with no selection gives an empty string,
    // equal to the initial m_shown, and the hint must still appear.
    m_empty->setVisible(panels.empty());
    m_rows->setVisible(!panels.empty());
    if (shown == m_shown)
        return;
    m_shown = shown;
    while (QLayoutItem *item = m_rowColumn->takeAt(0)) {
        if (QWidget *row = item->widget())
            row->deleteLater();   // a row's own click may be what rebuilds the list
        // takeAt hands over the layout item but not its widget, so each is disposed of separately.
        delete item;
    }
    for (size_t i = 0; i < panels.size(); ++i) {
        const ComicPanel panel = panels[i];
        const bool selected = selectedPanelId && *selectedPanelId == panel.id;
        auto *row = new QWidget(m_rows);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // Both %1 take the row's position, while %2 is the stored order plus one. A second row
        // with readingOrder 4 reads "Panel 2" and "Reading order 5".
        auto *body = new QPushButton(tr("%1   Panel %1\n      Reading order %2").arg(i + 1).arg(panel.readingOrder + 1), row);
        body->setObjectName(QStringLiteral("comicPanelRow-") + QString::number(i + 1));
        body->setCursor(Qt::PointingHandCursor);
        body->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border-radius: 8px; border: 1px solid %1; "
                                           "background: %2; color: #1F2133; } QPushButton:focus { border: 2px solid #4F5BD5; }")
                                .arg(selected ? QStringLiteral("#4F5BD5") : QStringLiteral("#DDDFEA"), selected ? QStringLiteral("#EBEDFB") : QStringLiteral("#FFFFFF")));
        // The lambda holds its own copy of the panel, since the sorted list is gone by the time of
        // a click.
        connect(body, &QPushButton::clicked, this, [this, panel] { emit selectPanel(panel); });
        auto *remove = new QToolButton(row);
        remove->setIcon(common::Icon("delete", QColor(0xBA, 0x1A, 0x1A), 18));
        remove->setToolTip(tr("Delete panel %1").arg(i + 1));
        remove->setAccessibleName(remove->toolTip());
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, panel] { emit deletePanel(panel); });
        line->addWidget(body, 1);
        line->addWidget(remove);
        m_rowColumn->addWidget(row);
    }
}

} // namespace brevadine::app

#include "moc_comic_panel_list.cpp"
