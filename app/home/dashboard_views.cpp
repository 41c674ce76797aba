// app/home/dashboard_views.cpp
#include "app/home/dashboard_views.h"

#include "app/components/flow_layout.h"
#include "app/components/press_keys.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Draws the dashboard's parts from plain values handed in through setters; nothing here reads a
// provider. Cards are collected in groups, which own them and pass the compact mode on. The heat
// map paints itself, and painting and tooltips share cellRect() so that what is drawn and what is
// pointed at agree. A task card rebuilds its rows only when the visible text or order changes.
const QString kLabelStyle = QStringLiteral("border: none; background: transparent;");

} // namespace

// ---- statistic cards

DashboardStatCard::DashboardStatCard(const char *icon, const QString &label, QColor color, std::function<void()> action, QWidget *parent)
    : QFrame(parent), m_action(std::move(action)), m_value(new QLabel(this)), m_label(new QLabel(label, this)),
      m_subtitle(new QLabel(this))
{
    setObjectName(QStringLiteral("statCard"));
    setProperty("label", label);
    setStyleSheet(QStringLiteral("QFrame#statCard { background: white; border: 1px solid #E2E4F0; border-radius: 14px; }"
                                 " QFrame#statCard:focus { border: 2px solid #5B6CFF; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    auto *tile = new QLabel(this);
    tile->setFixedSize(34, 34);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(common::Icon(icon, color, 20).pixmap());
    // HexArgb writes the colour as #AARRGGBB; the default name has no alpha and would make the
    // tile solid.
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; border: none;").arg(withAlpha(color, 0.12).name(QColor::HexArgb)));
    column->addWidget(tile);
    m_value->setObjectName(QStringLiteral("statValue"));
    m_value->setStyleSheet(kLabelStyle + QStringLiteral("font-size: 24px; font-weight: 700; color: #262A3C;"));
    column->addWidget(m_value);
    m_label->setObjectName(QStringLiteral("statLabel"));
    m_label->setStyleSheet(kLabelStyle + QStringLiteral("font-size: 13px; color: #262A3C;"));
    column->addWidget(m_label);
    m_subtitle->setObjectName(QStringLiteral("statSubtitle"));
    m_subtitle->setStyleSheet(kLabelStyle + QStringLiteral("font-size: 11px; color: #666B88;"));
    m_subtitle->hide();
    column->addWidget(m_subtitle);
    // Only a card with an action behaves like a button: StrongFocus lets it be reached by Tab as
    // well as by click, which keyPressEvent() depends on. A card with an empty function stays
    // plain.
    if (m_action) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setCompact(false);
}

// Replaces both texts each time. An empty subtitle also hides its label, so no blank line or
// earlier subtitle remains.
void DashboardStatCard::setFigure(const QString &value, const QString &subtitle)
{
    m_value->setText(value);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void DashboardStatCard::setCompact(bool compact)
{
    setFixedWidth(compact ? 152 : 220);
}

QString DashboardStatCard::label() const { return m_label->text(); }
QString DashboardStatCard::value() const { return m_value->text(); }
// isHidden() reflects what setFigure() decided, so the answer is right even while the card is not
// on screen.
QString DashboardStatCard::subtitle() const { return m_subtitle->isHidden() ? QString() : m_subtitle->text(); }

void DashboardStatCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Acts on release inside the card, so pressing and then dragging off it cancels the click.
    if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_action();
}

void DashboardStatCard::keyPressEvent(QKeyEvent *event)
{
    if (m_action && pressesFocusedItem(*event)) {
        m_action();
        // Returning without the base class leaves the key accepted, so it does not travel on to
        // the parent.
        return;
    }
    QFrame::keyPressEvent(event);
}

DashboardStatGroup::DashboardStatGroup(const QString &title, QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("statGroup"));
    setProperty("title", title);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    auto *heading = new QLabel(title.toUpper(), this);
    heading->setObjectName(QStringLiteral("statGroupTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1.5px; color: #666B88;"));
    m_column->addWidget(heading);
    auto *cards = new QWidget(this);
    m_cards = new FlowLayout(18, cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(cards);
}

// Takes ownership by making the card a child of the inner widget and returns the same pointer for
// the caller to keep. setCompact() looks only among that widget's direct children, so cards must
// come in this way.
DashboardStatCard *DashboardStatGroup::add(DashboardStatCard *card)
{
    card->setParent(m_cards->parentWidget());
    m_cards->addWidget(card);
    return card;
}

// Takes ownership of the new banner and deletes the old one; null just removes it. Deletion also
// takes the old banner out of the layout, so index 1 is again the place between the heading and
// the cards.
void DashboardStatGroup::setBanner(QWidget *banner)
{
    delete m_banner;
    m_banner = banner;
    if (banner)
        m_column->insertWidget(1, banner);
}

void DashboardStatGroup::setCompact(bool compact)
{
    // Hidden cards are included, so they already have the right width when they appear later.
    for (DashboardStatCard *card : m_cards->parentWidget()->findChildren<DashboardStatCard *>(Qt::FindDirectChildrenOnly))
        card->setCompact(compact);
}

// Lists the cards in layout order without the hidden ones: the community group gives three, or
// five for a moderator.
QList<DashboardStatCard *> DashboardStatGroup::cards() const
{
    QList<DashboardStatCard *> shown;
    for (int i = 0; i < m_cards->count(); ++i)
        if (auto *card = qobject_cast<DashboardStatCard *>(m_cards->itemAt(i)->widget()); card && !card->isHidden())
            shown << card;
    return shown;
}

// ---- heat map

namespace {
constexpr int kLabelWidth = 30;
constexpr int kTop = 26;   // "WRITING ACTIVITY" above the grid
// Indexed by grid row, Monday first as in Heatmap; an empty name leaves its row without a label.
const std::array<const char *, 7> kDayLabels{"Mon", "", "Wed", "", "Fri", "", "Sun"};
} // namespace

WritingHeatmap::WritingHeatmap(QRgb ink, QRgb accent, QWidget *parent) : QWidget(parent), m_ink(ink), m_accent(accent)
{
    setObjectName(QStringLiteral("writingHeatmap"));
    setMouseTracking(true);
}

// Level 0 is a faint ink, so a day without words still shows as a cell; the others are the accent
// growing stronger. Level 4 and anything outside the range get the full accent. The grid and the
// legend both take their colours from here.
QColor WritingHeatmap::levelColor(int level, QRgb ink, QRgb accent)
{
    switch (level) {
    case 0: return withAlpha(QColor::fromRgba(ink), 0.06);
    case 1: return withAlpha(QColor::fromRgba(accent), 0.28);
    case 2: return withAlpha(QColor::fromRgba(accent), 0.50);
    case 3: return withAlpha(QColor::fromRgba(accent), 0.78);
    default: return QColor::fromRgba(accent);
    }
}

void WritingHeatmap::setAccent(QRgb accent)
{
    m_accent = accent;
    update();
}

void WritingHeatmap::setHeatmap(const Heatmap &map)
{
    m_map = map;
    // The size does not depend on the figures, so a repaint is enough and the layout need not be
    // told.
    update();
}

void WritingHeatmap::setCompact(bool compact)
{
    // Set before sizeHint() is asked, so that the minimum size belongs to the new mode.
    m_compact = compact;
    setMinimumSize(sizeHint());   // the 20 columns never squeeze; the narrow page scrolls them sideways
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize WritingHeatmap::sizeHint() const
{
    const int step = cell() + gap();
    // Padding, day names, 20 steps, padding: with a step of 17 the width is 16 + 30 + 340 + 16 =
    // 402 and the height 16 + 26 + 119 + 34 = 195. kDashboardWideRoom in dashboard_section.cpp
    // counts on the 402, so a change here must be carried over there.
    return {16 + kLabelWidth + Heatmap::kWeeks * step + 16, 16 + kTop + 7 * step + 34};
}

QRect WritingHeatmap::cellRect(int column, int row) const
{
    const int step = cell() + gap();
    return {16 + kLabelWidth + column * step, 16 + kTop + row * step, cell(), cell()};
}

void WritingHeatmap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(0xFFE2E4F0));
    painter.setBrush(Qt::white);
    // The inset of half a pixel puts the one-pixel outline on pixel centres, keeping it sharp and
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.setPen(QColor::fromRgba(0xFF666B88));
    const int gridRight = cellRect(Heatmap::kWeeks - 1, 0).right();
    QFont heading = small;
    heading.setWeight(QFont::Bold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(heading);
    painter.drawText(QRect(16, 12, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, tr("WRITING ACTIVITY"));
    painter.setFont(small);
    painter.drawText(QRect(gridRight - 200, 12, 200, 18), Qt::AlignRight | Qt::AlignVCenter, tr("Last 20 weeks"));
    for (int row = 0; row < 7; ++row)
        painter.drawText(QRect(16, cellRect(0, row).top() - 2, kLabelWidth - 4, cell() + 4), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(kDayLabels[size_t(row)]));
    painter.setPen(Qt::NoPen);
    for (int column = 0; column < Heatmap::kWeeks; ++column)
        for (int row = 0; row < 7; ++row) {
            const HeatmapCell &shown = m_map.cells[size_t(7 * column + row)];
            // Before the first setHeatmap() the dates are invalid, so the grid stays blank and
            // does not look like 20 weeks without writing.
            if (shown.future || !shown.date.isValid())
                continue;
            painter.setBrush(levelColor(shown.level, m_ink, m_accent));
            painter.drawRoundedRect(cellRect(column, row), 3, 3);
        }
    // The legend, right-aligned under the grid.
    const int legendTop = cellRect(0, 6).bottom() + 10;
    int x = gridRight - 5 * (cell() + 3) - 30;
    // Text is drawn with the pen, which was switched off for the cells; it goes off again for the
    // swatches.
    painter.setPen(QColor::fromRgba(0xFF666B88));
    painter.drawText(QRect(x - 34, legendTop - 2, 30, cell() + 4), Qt::AlignRight | Qt::AlignVCenter, tr("Less"));
    painter.setPen(Qt::NoPen);
    // x moves along with the level, so after the loop it stands just past the fifth swatch, where
    // "More" is written.
    for (int level = 0; level <= 4; ++level, x += cell() + 3) {
        painter.setBrush(levelColor(level, m_ink, m_accent));
        painter.drawRoundedRect(QRect(x, legendTop, cell(), cell()), 3, 3);
    }
    painter.setPen(QColor::fromRgba(0xFF666B88));
    painter.drawText(QRect(x + 2, legendTop - 2, 30, cell() + 4), Qt::AlignLeft | Qt::AlignVCenter, tr("More"));
}

bool WritingHeatmap::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent *>(event)->pos();
        for (int column = 0; column < Heatmap::kWeeks; ++column)
            for (int row = 0; row < 7; ++row) {
                const HeatmapCell &shown = m_map.cells[size_t(7 * column + row)];
                // Uses the same test as paintEvent(), so cells that are not drawn have no tooltip.
                // The rectangle passed on closes the tip once the pointer leaves the cell.
                if (!shown.future && shown.date.isValid() && cellRect(column, row).contains(at)) {
                    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), heatTooltip(shown), this, cellRect(column, row));
                    return true;
                }
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

// ---- task cards

TaskListCard::TaskListCard(const char *icon, const QString &title, const QString &emptyText, QWidget *parent)
    : QFrame(parent), m_count(new QLabel(this)), m_rows(new QVBoxLayout), m_emptyText(emptyText)
{
    setObjectName(QStringLiteral("taskListCard"));
    setProperty("title", title);
    setStyleSheet(QStringLiteral("QFrame#taskListCard { background: white; border: 1px solid #E2E4F0; border-radius: 14px; }"
                                 " QLabel { border: none; background: transparent; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    auto *top = new QHBoxLayout;
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(common::Icon(icon, QColor::fromRgba(0xFF6366F1), 18).pixmap());
    top->addWidget(iconLabel);
    auto *heading = new QLabel(title, this);
    heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 700; color: #262A3C;"));
    top->addWidget(heading, 1);
    m_count->setObjectName(QStringLiteral("taskCount"));
    m_count->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; color: #6366F1;"));
    top->addWidget(m_count);
    column->addLayout(top);
    m_rows->setSpacing(6);
    // m_rows was made without a parent; adding it here gives it to the card's layout. The stretch
    // after it keeps the rows at the top of a taller card.
    column->addLayout(m_rows);
    column->addStretch(1);
    setCompact(false);
}

void TaskListCard::setCompact(bool compact)
{
    // Compact must lift both limits left by setFixedWidth(). Going back needs no policy change,
    // because equal minimum and maximum widths of 340 decide the width by themselves.
    if (compact) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        setFixedWidth(340);
    }
}

void TaskListCard::setTasks(const std::vector<protocol::Task> &tasks)
{
    QStringList shown;   // what the rows show: a recompute that changes nothing rebuilds nothing
    for (const protocol::Task &task : tasks)
        shown << task.priority + u'\n' + task.title;
    // On a first call without tasks both lists are empty and equal; m_built makes that call go on,
    // otherwise the empty text would never be created.
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = shown;
    // takeAt() hands the item over, so everything is deleted by hand. A task row is itself a
    // layout whose inner items and labels go first; the empty text is a plain widget item. For a
    // row item->widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QLayout *row = item->layout())
            while (QLayoutItem *inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        delete item->widget();
        delete item;
    }
    // Cleared before the return for an empty list, so titles() does not keep the earlier rows.
    m_titles.clear();
    m_count->setText(tasks.empty() ? QString() : QString::number(tasks.size()));
    if (tasks.empty()) {
        auto *empty = new QLabel(m_emptyText, this);
        empty->setObjectName(QStringLiteral("taskEmpty"));
        empty->setStyleSheet(QStringLiteral("font-size: 12px; font-style: italic; color: #666B88;"));
        m_rows->addWidget(empty);
        return;
    }
    for (const protocol::Task &task : tasks) {
        m_titles << task.title;
        auto *row = new QHBoxLayout;
        auto *dot = new QLabel(this);
        dot->setFixedSize(8, 8);
        // Compares exact lower-case words; any other priority, an empty one included, gets the
        // second colour.
        const bool raised = task.priority == u"high" || task.priority == u"medium";
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(raised ? "#6366F1" : "#6F8A7A"));
        row->addWidget(dot, 0, Qt::AlignTop);
        auto *title = new QLabel(task.title, this);
        title->setObjectName(QStringLiteral("taskRowTitle"));
        title->setWordWrap(true);
        title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2 + 2);   // at most two lines
        title->setStyleSheet(QStringLiteral("font-size: 13px; color: #262A3C;"));
        row->addWidget(title, 1);
        m_rows->addLayout(row);
    }
}

QStringList TaskListCard::titles() const
{
    return m_titles;
}

} // namespace brevadine::app

#include "moc_dashboard_views.cpp"
