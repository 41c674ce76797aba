// app/home/project_grid_view.cpp
#include "app/home/project_grid_view.h"

#include "app/home/cover_thumbnails.h"
#include "app/home/painted_text.h"
#include "app/home/project_grid_model.h"
#include "app/state/optional_lists.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace brevadine::app {
namespace {

constexpr int kProjectGridViewPadding = 18;
constexpr int kWideGap = 24;     // between cards, both ways
constexpr int kNarrowGap = 12;
constexpr int kFooterHeight = 36;

QFont projectGridViewPixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// One figure with its icon; the width used.
int paintStat(QPainter &painter, QPoint at, const char *icon, const QString &label, const QColor &ink, const QColor &soft)
{
    // The icon takes 16 pixels and a gap of 4, so the label starts at 20. The label's box is 20
    // high and starts 2 higher, which centres it on the icon.
    common::Icon(icon, soft, 16).paint(painter, QRectF(at.x(), at.y(), 16, 16));
    const QFont font = projectGridViewPixelFont(12, QFont::Medium);
    painter.setFont(font);
    painter.setPen(ink);
    const int width = QFontMetrics(font).horizontalAdvance(label);
    painter.drawText(QRect(at.x() + 20, at.y() - 2, width + 2, 20), Qt::AlignLeft | Qt::AlignVCenter, label);
    return 20 + width;
}

} // namespace

// The model and the covers are held by reference and must outlive the delegate.
ProjectCardDelegate::ProjectCardDelegate(const ProjectFilterModel &model, CoverThumbnails &covers, QRgb ink, QRgb softInk,
                                         QColor primary, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_covers(covers), m_ink(QColor::fromRgba(ink)),
      m_softInk(QColor::fromRgba(softInk)), m_primary(std::move(primary))
{
}

// Used both for painting and for hit-testing clicks, so that what is seen and what reacts stay
// together. The square starts 38 pixels left of the card's right edge and is 28 wide, a little
// larger than the icon drawn in it.
QRect ProjectCardDelegate::starRect(const QRect &card) const
{
    return {card.right() - kProjectGridViewPadding - 24 + 4, card.top() + 12, 28, 28};
}

QRect ProjectCardDelegate::menuRect(const QRect &card) const
{
    // Shares the star's column. In the footer of 36 it leaves 4 pixels above and below its 28.
    return {card.right() - kProjectGridViewPadding - 24 + 4, card.bottom() - kFooterHeight + 4, 28, 28};
}

// Paints from top to bottom with y as the running position, so a shorter title or a missing row of
// covers moves the rest up; the footer alone is fixed to the card's bottom. The painter is shared
// with the other cards, so its state is saved and restored.
void ProjectCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ProjectEntry &entry = m_model.entry(index);
    const QRect card = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool current = option.state & QStyle::State_HasFocus;
    painter->setPen(current ? QPen(QColor::fromRgba(0xFF5B6CFF), 2) : QPen(QColor::fromRgba(0xFFDADCEB), 1));
    painter->setBrush(Qt::white);
    // Drawn 1 pixel inside the card, so that the 2-pixel focus outline, centred on its path, is
    // not cut off at the edge.
    painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 14, 14);

    // Title and star.
    const QRect inner = card.adjusted(kProjectGridViewPadding, 14, -kProjectGridViewPadding, -12);
    const QRect star = starRect(card);
    // paintLines sets the font but not the pen, so the title's colour has to be set here.
    painter->setPen(m_ink);
    double y = inner.top();
    const QRectF titleBox(inner.left(), y, star.left() - inner.left() - 6, 44);
    y += paintLines(*painter, titleBox, entry.project.name, projectGridViewPixelFont(m_compact ? 15 : 17, QFont::Bold), 2) + 6;
    common::Icon(entry.project.isPinned ? "star" : "star_border", entry.project.isPinned ? m_primary : m_softInk, 22)
        .paint(*painter, QRectF(star).adjusted(3, 3, -3, -3));

    if (!m_compact) {
        // One thumbnail per book as far as the width goes.
        int x = inner.left();
        const QFont small = projectGridViewPixelFont(10);
        for (const protocol::Book &book : listOf(entry.project.books)) {
            // A cover that would cross the inner edge ends the row. Each step is 58, the cover's
            // 50 and a gap of 8: with 200 pixels inside, covers start at 0, 58 and 116, and a
            // fourth at 174 would not fit.
            if (x + 50 > inner.right())
                break;
            paintCover(*painter, QRectF(x, y, 50, 52), m_covers.cover(book.frontCoverPath), 4);
            painter->setFont(small);
            painter->setPen(m_softInk);
            painter->drawText(QRectF(x, y + 54, 50, 14), Qt::AlignHCenter | Qt::AlignVCenter,
                              QFontMetricsF(small).elidedText(book.title, Qt::ElideRight, 50));
            x += 58;
        }
        // The row takes 74 pixels: a cover of 52, its title down to 68, and 6 of space. A project
        // without books leaves no gap.
        if (!listOf(entry.project.books).empty())
            y += 74;
    }
    painter->setPen(m_softInk);
    const QFont genreFont = projectGridViewPixelFont(12);
    painter->setFont(genreFont);
    painter->drawText(QRectF(inner.left(), y, inner.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(genreFont).elidedText(entry.figures.overview.genreLine, Qt::ElideRight, inner.width()));
    y += 28;

    // The three counts.
    QPoint at(inner.left(), int(y));
    const int gap = m_compact ? 16 : 12;
    const std::pair<const char *, QString> stats[] = {
        {"menu_book", cardCount(entry.figures.bookCount, QObject::tr("Book"), QObject::tr("Books"))},
        {"format_list_bulleted", cardCount(entry.figures.overview.chapterCount, QObject::tr("Chapter"), QObject::tr("Chapters"))},
        {"grid_view", cardCount(entry.figures.overview.sceneCount, QObject::tr("Scene"), QObject::tr("Scenes"))}};
    for (const auto &[icon, label] : stats) {
        // Must measure as paintStat draws, with the same font and the same 20 pixels for the icon,
        // or the wrapping would not match the painted width.
        const int needed = 20 + QFontMetrics(projectGridViewPixelFont(12, QFont::Medium)).horizontalAdvance(label);
        // A count that starts its line is never wrapped, however wide, so no line is left blank.
        // The compact card keeps its counts on one line.
        if (!m_compact && at.x() > inner.left() && at.x() + needed > inner.right())
            at = QPoint(inner.left(), at.y() + 22);   // the wide card wraps its counts
        at.rx() += paintStat(*painter, at, icon, label, m_ink, m_softInk) + gap;
    }

    // Divider and footer.
    const int footerTop = card.bottom() - kFooterHeight;
    painter->setPen(QColor::fromRgba(0xFFE6E7F2));
    painter->drawLine(QPointF(inner.left(), footerTop), QPointF(inner.right(), footerTop));
    const QRect dots = menuRect(card);
    const QFont footerFont = projectGridViewPixelFont(12);
    painter->setFont(footerFont);
    painter->setPen(m_softInk);
    // A project the server has no edit time for yet shows a dash, not a dangling label.
    const QString edited = QObject::tr("Last edited ") + (entry.figures.lastEdited.isEmpty() ? QStringLiteral("\u2014") : entry.figures.lastEdited);
    painter->drawText(QRectF(inner.left(), footerTop + 4, dots.left() - inner.left() - 4, 28), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(footerFont).elidedText(edited, Qt::ElideRight, dots.left() - inner.left() - 4));
    common::Icon("more_vert", m_softInk, 20).paint(*painter, QRectF(dots).adjusted(4, 4, -4, -4));
    painter->restore();
}

// Both the filter model and the covers must outlive the view, which owns only the delegate. The
// model has to be set before placeCards runs, because the height is worked out from its row count.
ProjectGridView::ProjectGridView(ProjectFilterModel &model, CoverThumbnails &covers, const BrevadineColors &colors,
                                 QColor primary, QWidget *parent)
    : QListView(parent), m_delegate(new ProjectCardDelegate(model, covers, colors.ink, colors.softInk, std::move(primary), this))
{
    setObjectName(QStringLiteral("projectGrid"));
    setModel(&model);
    setItemDelegate(m_delegate);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Lets the view use one size for all cards, which holds because the delegate's size hint
    // ignores the index.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // the page scrolls, not the grid
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Covers that arrive after a card was painted show up through this repaint.
    connect(&covers, &CoverThumbnails::loaded, viewport(), qOverload<>(&QWidget::update));
    // The height is fixed, so it has to follow each change in the number of rows, including those
    // a query hides or shows.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, this, &ProjectGridView::fitHeight);
    connect(&model, &QAbstractItemModel::modelReset, this, &ProjectGridView::fitHeight);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &ProjectGridView::fitHeight);
    placeCards();
}

void ProjectGridView::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    placeCards();
}

// Fits the cards to the viewport's width. The view puts half a gap on each side of a card, so a
// card takes its width plus one gap: at 960 pixels, three columns with a gap of 24 give (960 - 72)
// / 3 = 296, and 3 × 320 fills the row. The lower bound of 120 keeps the width positive in a very
// narrow viewport.
void ProjectGridView::placeCards()
{
    const int gap = m_compact ? kNarrowGap : kWideGap;
    const int columns = m_compact ? 1 : 3;
    const int width = std::max(120, (viewport()->width() - gap * columns) / columns);
    m_delegate->setLayout(m_compact, QSize(width, m_compact ? kNarrowHeight : kWideHeight));
    setSpacing(gap / 2);   // around each card: the gap between two
    // The view does not notice by itself that the delegate's size hint changed, so a new layout is
    // asked for.
    scheduleDelayedItemsLayout();
    fitHeight();
}

// The gap and columns must agree with placeCards, or the fixed height would cut off cards or leave
// space below them.
void ProjectGridView::fitHeight()
{
    const int gap = m_compact ? kNarrowGap : kWideGap;
    const int columns = m_compact ? 1 : 3;
    // Rounds up, so a started row counts in full: 7 cards in three columns give (7 + 2) / 3 = 3
    // rows, and 3 × (300 + 24) + 2 = 974 pixels.
    const int rows = (model()->rowCount() + columns - 1) / columns;
    const int cardHeight = m_compact ? kNarrowHeight : kWideHeight;
    // A changed height leads back through resizeEvent to placeCards and here. That ends, because
    // the height depends on the row count and the compact flag, not on the current height, so the
    // second pass sets the same value.
    setFixedHeight(rows == 0 ? 0 : rows * (cardHeight + gap) + 2);
}

// In viewport coordinates, like the mouse positions it is compared with.
QRect ProjectGridView::starRectOf(const QModelIndex &index) const
{
    return m_delegate->starRect(visualRect(index));
}

QRect ProjectGridView::menuRectOf(const QModelIndex &index) const
{
    return m_delegate->menuRect(visualRect(index));
}

void ProjectGridView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeCards();
}

void ProjectGridView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A release in the gap between cards finds no index and does nothing beyond the base class's
    // handling.
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    const QPoint at = event->position().toPoint();
    // The star and the dots lie inside the card, so they are tested before the rest of it, which
    // opens the overview.
    if (starRectOf(index).contains(at))
        emit pinRequested(index);
    else if (menuRectOf(index).contains(at))
        emit menuRequested(index, viewport()->mapToGlobal(menuRectOf(index).bottomLeft()));
    else
        emit detailsRequested(index);
}

// The keys handled here return early and do not reach the list view's own handling; all others,
// such as the arrows or F10 without Shift, go on to it. The signals carry indexes of the filter
// model, and the menu opens at the same point as from a click on the dots.
void ProjectGridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    if (index.isValid()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: emit detailsRequested(index); return;
        case Qt::Key_Space: emit pinRequested(index); return;
        case Qt::Key_Delete: emit deleteRequested(index); return;
        case Qt::Key_Menu: emit menuRequested(index, viewport()->mapToGlobal(menuRectOf(index).bottomLeft())); return;
        case Qt::Key_F10:
            if (event->modifiers() & Qt::ShiftModifier) {
                emit menuRequested(index, viewport()->mapToGlobal(menuRectOf(index).bottomLeft()));
                return;
            }
            break;
        default: break;
        }
    }
    QListView::keyPressEvent(event);
}

} // namespace brevadine::app

#include "moc_project_grid_view.cpp"
