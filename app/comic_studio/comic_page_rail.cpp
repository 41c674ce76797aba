// app/comic_studio/comic_page_rail.cpp
#include "app/comic_studio/comic_page_rail.h"

#include "app/comic_studio/comic_reorder_list.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

namespace {

// Shows spreads as a list of tiles ordered by sortOrder and translates between list positions and
// spread ids. setSpreads fills m_shown and the rows in the same loop, so an index from the list
// finds its id in m_shown. A drag is passed on as moveSpread with positions, and comicSpreadsMoved
// computes the renumbered spreads for such a pair. Both sort stably by the same key, so a position
// means the same spread in each as long as they get the same input.
ComicSpreads sortedSpreads(const ComicSpreads &spreads)
{
    ComicSpreads sorted = spreads;
    std::ranges::stable_sort(sorted, {}, &ComicBookSpread::sortOrder);
    return sorted;
}

} // namespace

// Both from and to count positions in sorted order, not in the order of the input. An out-of-range
// from moves nothing, but the result still comes back sorted and renumbered.
ComicSpreads comicSpreadsMoved(const ComicSpreads &spreads, int from, int to)
{
    ComicSpreads sorted = sortedSpreads(spreads);
    if (from >= 0 && from < int(sorted.size())) {
        ComicBookSpread moved = sorted[size_t(from)];
        sorted.erase(sorted.begin() + from);
        // The clamp uses the size after the erase, so to is the final position of the moved
        // spread: moving 0 to 2 in A, B, C, D gives B, C, A, D, and a to of 9 becomes 3, the end.
        sorted.insert(sorted.begin() + std::clamp(to, 0, int(sorted.size())), std::move(moved));
    }
    ComicSpreads result;
    for (size_t i = 0; i < sorted.size(); ++i)
        result.push_back(sorted[i].copyWith(ComicBookSpreadPatch{.sortOrder = qint64(i)}));
    return result;
}

ComicPageRail::ComicPageRail(QWidget *parent) : QWidget(parent), m_tiles(new ComicReorderList(ComicReorderList::Look::tiles, this))
{
    setObjectName(QStringLiteral("comicPageRail"));
    setFixedWidth(kWidth);
    // A QWidget subclass needs this attribute to paint the background and border from its style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#comicPageRail { background: #FFFFFF; border-right: 1px solid #E4E5EF; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(8);
    auto *heading = new QLabel(tr("PAGES"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 2px; color: #6B6E84;"));
    column->addWidget(heading);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(scroll);
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    holderColumn->addWidget(m_tiles);
    // The stretch takes the spare height, keeping a short list at the top.
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    m_tiles->setObjectName(QStringLiteral("comicSpreadTiles"));
    m_tiles->setAccessibleName(tr("Spreads"));
    auto *add = new QPushButton(common::Icon("add", Qt::white, 18), tr("Add spread"), this);
    add->setObjectName(QStringLiteral("railAddSpreadButton"));
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { background: #4F5BD5; color: white; border: none; border-radius: 8px; padding: 8px 10px; "
                                      "font-weight: 600; } QPushButton:focus { border: 2px solid #1F2A9A; }"));
    column->addWidget(add);
    connect(add, &QPushButton::clicked, this, &ComicPageRail::addSpread);
    connect(m_tiles, &ComicReorderList::activated, this, [this](int index) {
        if (index >= 0 && index < m_shown.size()) {
            // Copied because a reference into m_shown would dangle if a receiver called setSpreads
            // during the emit.
            const Uuid id = m_shown[index];   // the answer rebuilds the list
            emit selectSpread(id);
        }
    });
    connect(m_tiles, &ComicReorderList::moved, this, &ComicPageRail::moveSpread);
}

void ComicPageRail::setSpreads(const ComicSpreads &spreads, const std::optional<Uuid> &selectedSpreadId)
{
    // Sorted by reference: a copy of every spread on each refresh of the studio would cost more
    // than the command that caused it.
    std::vector<const ComicBookSpread *> sorted;
    sorted.reserve(spreads.size());
    // Bound by reference so that the pointers lead into the caller's container; they are used only
    // within this call.
    for (const ComicBookSpread &spread : spreads)
        sorted.push_back(&spread);
    std::ranges::stable_sort(sorted, {}, [](const ComicBookSpread *spread) { return spread->sortOrder; });
    m_shown.clear();
    QList<ComicReorderRow> rows;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const ComicBookSpread &spread = *sorted[i];
        m_shown.push_back(spread.id);
        // A spread without a pages value counts as 0 pages.
        const qsizetype pages = spread.pages ? qsizetype(spread.pages->size()) : 0;
        // The row key comes from the id and so stays with the spread when it moves, while the
        // title follows the position, counted from 1. With no selected id, no row is marked.
        rows << ComicReorderRow{QStringLiteral("comic-spread-") + spread.id.toString(), QString::number(pages), tr("Spread %1").arg(i + 1), {},
                                selectedSpreadId && *selectedSpreadId == spread.id};
    }
    m_tiles->setRows(rows);
}

} // namespace brevadine::app

#include "moc_comic_page_rail.cpp"
