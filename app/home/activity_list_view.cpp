// app/home/activity_list_view.cpp
#include "app/home/activity_list_view.h"

#include "app/home/activity_log_model.h"
#include "app/home/home_time.h"
#include "app/home/painted_text.h"
#include "common/icons/icon.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace brevadine::app {
namespace {

// Shows activity entries as a list in two looks, a roomy log and a compact sidebar.
// ActivityListView hands its viewport width to ActivityRowDelegate and, when set to fit its
// content, adds up the delegate's row heights into a fixed height of its own. The delegate
// measures a row in sizeHint and draws it in paint; the two repeat the same fonts, gaps and line
// limits, so a change in one must be made in the other or text leaves its row. Measured heights
// are cached until the width or the model's generation changes.
QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Pixel measures of a row. tagWidth is the strip kept free at the right for the component's tag,
// zero where no tag is drawn.
struct RowGeometry
{
    int tile, padding, textLeft, tagWidth;
};

// Text begins after the tile and a padding on both sides of it: 36 + 28 = 64 in the log, 30 + 20 =
// 50 in the sidebar.
RowGeometry geometry(ActivityRowDelegate::Look look)
{
    return look == ActivityRowDelegate::Look::log ? RowGeometry{36, 14, 36 + 14 * 2, 110} : RowGeometry{30, 10, 30 + 10 * 2, 0};
}

constexpr int kUnlimited = 1000;

// The sidebar's dot before the description: measured and painted alike, or a description that
// wraps only in the narrower painted width runs its time line into the next row.
int activityDescriptionIndent(ActivityRowDelegate::Look look)
{
    return look == ActivityRowDelegate::Look::sidebar ? 10 : 0;
}

} // namespace

ActivityRowDelegate::ActivityRowDelegate(const ActivityLogModel &model, Look look, QRgb ink, QRgb softInk, QTimeZone zone,
                                         std::function<protocol::Timestamp()> now, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_look(look), m_ink(QColor::fromRgba(ink)), m_softInk(QColor::fromRgba(softInk)),
      m_zone(std::move(zone)), m_now(std::move(now))
{
}

// The age is worked out against m_now() at each call, so a repaint brings it up to date. Its text
// never enters the cached height, which counts just one line of the font for it.
QString ActivityRowDelegate::timeText(int row) const
{
    const protocol::ActivityLog &entry = m_model.entry(row);
    return m_look == Look::log ? activityLogTimeText(entry.timestamp, m_zone) : activityAgeText(entry.timestamp, m_now());
}

QSize ActivityRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const RowGeometry g = geometry(m_look);
    // The width set by the view wins over the option's, because fit() passes a default option with
    // an empty rectangle.
    const int rowWidth = m_rowWidth > 0 ? m_rowWidth : option.rect.width();
    if (m_heightsWidth != rowWidth || m_heightsGeneration != m_model.generation()) {
        m_heights.assign(size_t(m_model.totalCount()), -1);
        m_heightsWidth = rowWidth;
        m_heightsGeneration = m_model.generation();
    }
    // Slots go by entry number, not by row, and the vector is sized by the total count to match. A
    // value of -1 means not measured yet.
    int &cached = m_heights[size_t(m_model.entryNumber(index.row()))];
    if (cached >= 0)
        return {rowWidth, cached};
    const protocol::ActivityLog &entry = m_model.entry(index.row());
    // A log row 600 wide leaves 600 - 64 - 110 - 14 = 412 for the description; a sidebar row of
    // 300 leaves 300 - 50 - 10 - 10 = 230. The floor of 80 keeps very narrow rows from measuring
    // with a tiny or negative width.
    const double width = std::max(80, rowWidth - g.textLeft - activityDescriptionIndent(m_look) - g.tagWidth - g.padding);
    double height = linesHeight(width, entry.description, pixelFont(13, QFont::Medium), m_look == Look::log ? kUnlimited : 2);
    if (entry.subDescription && !entry.subDescription->isEmpty())
        height += QFontMetricsF(pixelFont(12)).height() + 2;
    height += QFontMetricsF(pixelFont(11)).height() + 4;
    // The tile sets the least height: in the log, 30 pixels of text still give 36 + 28 = 64.
    cached = int(std::max<double>(height, g.tile) + 2 * g.padding);
    return {rowWidth, cached};
}

void ActivityRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const RowGeometry g = geometry(m_look);
    const protocol::ActivityLog &entry = m_model.entry(index.row());
    const ComponentLook look = activityLook(entry.component);
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_HasFocus)
        painter->fillRect(row, QColor(99, 102, 241, 18));
    // The tile, tinted with the component's colour.
    const QRectF tile(row.left() + g.padding, row.top() + g.padding, g.tile, g.tile);
    QColor fill = look.color;
    fill.setAlphaF(0.10f);
    QColor border = look.color;
    border.setAlphaF(0.20f);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(tile, 8, 8);
    // A quarter inset on each side leaves half the tile, matching the icon size: 18 of 36 in the
    // log.
    common::Icon(look.icon, look.color, g.tile / 2).paint(*painter, tile.adjusted(g.tile / 4.0, g.tile / 4.0, -g.tile / 4.0, -g.tile / 4.0));

    const double right = row.right() - g.padding - g.tagWidth;
    double y = row.top() + g.padding;
    const double left = row.left() + g.textLeft;
    const double textLeft = left + activityDescriptionIndent(m_look);
    if (m_look == Look::sidebar) {   // a dot of the component's colour before the text
        painter->setPen(Qt::NoPen);
        painter->setBrush(look.color);
        painter->drawEllipse(QPointF(left + 3, y + 8), 3, 3);
    }
    painter->setPen(m_ink);
    // y moves on by the height paintLines returns, so the following lines sit under however many
    // lines were drawn. Those start at left, not textLeft, as the dot stands beside the
    // description alone.
    y += paintLines(*painter, QRectF(textLeft, y, right - textLeft, 1e6), entry.description, pixelFont(13, QFont::Medium),
                    m_look == Look::log ? kUnlimited : 2);
    if (entry.subDescription && !entry.subDescription->isEmpty()) {
        painter->setPen(m_softInk);
        y += 2 + paintLines(*painter, QRectF(left, y + 2, right - left, 1e6), *entry.subDescription, pixelFont(12), 1);
    }
    painter->setPen(m_softInk);
    paintLines(*painter, QRectF(left, y + 4, right - left, 1e6), timeText(index.row()), pixelFont(11), 1);

    if (m_look == Look::log) {   // the component's tag
        const QFont tagFont = pixelFont(11, QFont::DemiBold);
        // The tag is as wide as its label plus 16, set against the right padding. It stays inside
        // the reserved 110 while the label is at most 94 wide.
        const double tagWidth = QFontMetricsF(tagFont).horizontalAdvance(look.label) + 16;
        const QRectF tag(row.right() - g.padding - tagWidth, row.top() + g.padding + 6, tagWidth, 20);
        QColor tint = look.color;
        tint.setAlphaF(0.08f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(tag, 10, 10);
        painter->setPen(look.color);
        painter->setFont(tagFont);
        painter->drawText(tag, Qt::AlignCenter, look.label);
    }
    // The thin divider under each row.
    painter->setPen(QColor::fromRgba(0xFFE6E7F2));
    painter->drawLine(QPointF(row.left() + g.padding, row.bottom()), QPointF(row.right() - g.padding, row.bottom()));
    painter->restore();
}

// The delegate is a child of the view and goes with it. The model is neither copied nor owned, so
// it must outlive the view.
ActivityListView::ActivityListView(ActivityLogModel &model, ActivityRowDelegate::Look look, QRgb ink, QRgb softInk, QTimeZone zone,
                                   std::function<protocol::Timestamp()> now, QWidget *parent)
    : QListView(parent), m_delegate(new ActivityRowDelegate(model, look, ink, softInk, std::move(zone), std::move(now), this))
{
    setModel(&model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    // Fitted height follows model resets; other model signals do not reach fit() from here.
    connect(&model, &QAbstractItemModel::modelReset, this, &ActivityListView::fit);
}

void ActivityListView::setFitsContent(bool fits)
{
    m_fits = fits;
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Undoes the earlier setFixedHeight, which pins both minimum and maximum.
    if (!fits)
        setMaximumHeight(QWIDGETSIZE_MAX), setMinimumHeight(0);
    fit();
}

void ActivityListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    m_delegate->setRowWidth(viewport()->width());
    scheduleDelayedItemsLayout();   // rows wrap anew at another width
    // fit() changes the height and so can cause another resize; reacting to width changes alone
    // stops that from repeating.
    if (m_fits && event->size().width() != event->oldSize().width())
        fit();
}

void ActivityListView::fit()
{
    if (!m_fits)
        return;
    int height = 0;
    // Set here as well because a reset or setFitsContent can call this without a resize event
    // coming first.
    m_delegate->setRowWidth(viewport()->width());
    QStyleOptionViewItem option;
    for (int row = 0; row < model()->rowCount(); ++row)
        height += itemDelegate()->sizeHint(option, model()->index(row, 0)).height();
    setFixedHeight(height + 2);
}

} // namespace brevadine::app

#include "moc_activity_list_view.cpp"
