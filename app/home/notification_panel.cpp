// app/home/notification_panel.cpp
#include "app/home/notification_panel.h"

#include "app/components/press_keys.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/home/component_presentation.h"
#include "app/home/home_time.h"
#include "app/home/painted_text.h"
#include "app/local/clock_provider.h"
#include "app/state/notification_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Shows the notifications as a list of painted tiles, or a text while there are none to show. The
// panel listens to notificationsProvider; each change goes through showNotifications(), which
// fills the model, picks one of three pages and fits the height. The view only reports what the
// user asked for, by signal, and the panel passes that on to NotificationActions. No action edits
// the model directly: rows change when the provider does.
constexpr int kTile = 34;
// These measures are shared by the delegate's layout and closeRectOf(), so text and the close
// button keep to their own columns.
constexpr int kPadding = 14;
constexpr int kClose = 22;

QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

class NotificationTileDelegate : public QStyledItemDelegate
{
public:
    NotificationTileDelegate(const NotificationListModel &model, const NotificationListView &view, BrevadineColors colors,
                             protocol::Clock *clock, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model), m_view(view), m_colors(colors), m_clock(clock)
    {
    }

    // Adds up title, optional body and age line, with the same gaps of 2 and 4 that paint() leaves
    // between them. The title is measured in DemiBold whether read or not, so marking a tile read
    // does not change its height. The total is at least the icon tile's: lines adding up to 33
    // become 34, and with 12 above and below the row is 58 high.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const protocol::AppNotification &shown = m_model.notification(index.row());
        const double textWidth = NotificationPanel::kWidth - 2 * kPadding - kTile - 12 - kClose - 8;
        double height = linesHeight(textWidth, shown.title, pixelFont(13, QFont::DemiBold), 3);
        if (shown.body && !shown.body->isEmpty())
            height += 2 + linesHeight(textWidth, *shown.body, pixelFont(12), 3);
        height += 4 + QFontMetricsF(pixelFont(11)).height();
        return {NotificationPanel::kWidth, int(std::max<double>(height, kTile) + 2 * 12)};
    }

    // Paints from the back forwards: row tint, focus outline, icon tile, texts, close button,
    // divider. y moves down by the height paintLines() returns, so each text starts below the one
    // before. The painter is shared between rows, hence the save and restore.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const protocol::AppNotification &shown = m_model.notification(index.row());
        const ComponentLook look = notificationLook(shown.component, m_colors);
        const QColor info = QColor::fromRgba(m_colors.info);
        const QRect row = option.rect;
        const bool hovered = m_view.hoveredRow() == index.row();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Hover takes precedence over the unread tint; the two are not mixed.
        if (hovered)
            painter->fillRect(row, withAlpha(QColor::fromRgba(0xFFF7F7FC), 0.6));
        else if (!shown.isRead)
            painter->fillRect(row, withAlpha(info, 0.04));
        // Only the current row of a focused view has this state, so the outline shows which tile
        // the keys act on.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(QColor::fromRgba(0xFF5B6CFF), 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(row).adjusted(2, 2, -2, -2), 8, 8);
        }
        const QRectF tile(row.left() + kPadding, row.top() + 12, kTile, kTile);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(look.color, shown.isRead ? 0.08 : 0.14));
        painter->drawRoundedRect(tile, 10, 10);
        // The inset of 8 on each side leaves 34 - 16 = 18, the icon's size.
        common::Icon(look.icon, look.color, 18).paint(*painter, tile.adjusted(8, 8, -8, -8));

        double x = tile.right() + 12;
        const double right = row.right() - kPadding - kClose - 8;
        double y = row.top() + 12;
        // The dot pushes only the title to the right by 12; the body and age start again from
        // textLeft.
        if (!shown.isRead) {
            painter->setBrush(info);
            painter->drawEllipse(QPointF(x + 3, y + 9), 3, 3);
            x += 12;
        }
        painter->setPen(shown.isRead ? QColor::fromRgba(m_colors.softInk) : QColor::fromRgba(m_colors.ink));
        // The rectangle is practically bottomless, so the limit of 3 lines is what ends the text,
        // not the height.
        y += paintLines(*painter, QRectF(x, y, right - x, 1e6), shown.title,
                        pixelFont(13, shown.isRead ? QFont::Normal : QFont::DemiBold), 3);
        const double textLeft = tile.right() + 12;
        painter->setPen(QColor::fromRgba(m_colors.softInk));
        if (shown.body && !shown.body->isEmpty())
            y += 2 + paintLines(*painter, QRectF(textLeft, y + 2, right - textLeft, 1e6), *shown.body, pixelFont(12), 3);
        // The age is worked out at paint time, so it moves on only when the row is repainted.
        paintLines(*painter, QRectF(textLeft, y + 4, right - textLeft, 1e6),
                   notificationAgeText(shown.createdAt, m_clock->currentTime()), pixelFont(11), 1);
        // The view supplies the rectangle, so the button is drawn exactly where
        // mouseReleaseEvent() tests for it.
        if (hovered)
            common::Icon("close", QColor::fromRgba(m_colors.softInk), 16).paint(*painter, QRectF(m_view.closeRectOf(index)).adjusted(3, 3, -3, -3));
        // The divider, inset from both sides.
        painter->setPen(QColor::fromRgba(0xFFE6E7F2));
        painter->drawLine(QPointF(row.left() + 16, row.bottom()), QPointF(row.right() - 16, row.bottom()));
        painter->restore();
    }

private:
    const NotificationListModel &m_model;
    const NotificationListView &m_view;
    BrevadineColors m_colors;
    protocol::Clock *m_clock;
};

} // namespace

// ---- model

NotificationListModel::NotificationListModel(QObject *parent) : QAbstractListModel(parent) {}

// Compares ids in order to choose between an update in place and a reset. Marking b read in a, b,
// c keeps the places, so only dataChanged goes out and the view keeps its scroll position and
// current row. Deleting b, or a new arrival, resets the model.
void NotificationListModel::setNotifications(const protocol::RecordList<protocol::AppNotification> &notifications)
{
    const bool samePlaces = notifications.size() == m_items.size()
        && std::ranges::equal(notifications, m_items, {}, &protocol::AppNotification::id, &protocol::AppNotification::id);
    if (!samePlaces) {
        beginResetModel();
        m_items.assign(notifications.begin(), notifications.end());
        endResetModel();
        return;
    }
    m_items.assign(notifications.begin(), notifications.end());
    // An empty list following an empty list also counts as the same places, but has no first or
    // last index to report.
    if (!m_items.empty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1));
}

int NotificationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

// Gives only the title, for display and for screen readers; the delegate takes the whole record
// from notification().
QVariant NotificationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_items[size_t(index.row())].title;
    return {};
}

// ---- view

NotificationListView::NotificationListView(NotificationListModel &model, ProviderContainer &container, QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("notificationList"));
    setModel(&model);
    // Colours and clock are read once here and handed over, so the delegate does not follow later
    // changes of these providers.
    setItemDelegate(new NotificationTileDelegate(model, *this, container.read(brevadineColorsProvider), container.read(clockProvider), this));
    // Without tracking, move events arrive only while a button is held, and hover would not work.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    // Turns off selection only; there is still a current row, which the arrow keys move and
    // keyPressEvent() acts on.
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    // After a reset the same row number may belong to another notification, so hover is forgotten
    // until the pointer moves again.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { m_hovered = -1; });
}

// In viewport coordinates, like the mouse positions it is compared with, so it follows scrolling.
// For a row whose right edge is 359 and top is 0, the square starts at 359 - 14 - 22 = 323, 12
// down.
QRect NotificationListView::closeRectOf(const QModelIndex &index) const
{
    const QRect row = visualRect(index);
    return {row.right() - kPadding - kClose, row.top() + 12, kClose, kClose};
}

// Asks the delegate to measure every row, including those scrolled out of sight, so the cost grows
// with the list. An empty model gives 0.
int NotificationListView::contentHeight() const
{
    int height = 0;
    for (int row = 0; row < model()->rowCount(); ++row)
        height += sizeHintForRow(row);
    return height;
}

void NotificationListView::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    // Off the rows the index is invalid and its row is -1, the same value that stands for no
    // hover.
    const int row = indexAt(event->position().toPoint()).row();
    if (row != m_hovered) {
        m_hovered = row;
        viewport()->update();
    }
}

void NotificationListView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    m_hovered = -1;
    viewport()->update();
}

// A left click on a tile asks for one thing only: deletion on the close button, reading anywhere
// else.
void NotificationListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    // The × is there only while the pointer is over the tile.
    if (index.row() == m_hovered && closeRectOf(index).contains(event->position().toPoint()))
        emit deleteRequested(index);
    else
        emit readRequested(index);
}

// Handled keys return before the base class sees them; everything else, such as the arrows that
// move the current row, goes on to QListView. Without a current row the two shortcuts do nothing.
void NotificationListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    if (index.isValid()) {
        if (pressesFocusedItem(*event)) {
            emit readRequested(index);
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            emit deleteRequested(index);
            return;
        }
    }
    QListView::keyPressEvent(event);
}

// ---- panel

NotificationPanel::NotificationPanel(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_model(new NotificationListModel(this))
{
    setObjectName(QStringLiteral("notificationPanel"));
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    setStyleSheet(QStringLiteral("QWidget#notificationPanel { background: rgba(255, 255, 255, 245); border: 1px solid #DADCEB;"
                                 " border-radius: 16px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 8);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(18, 0, 10, 0);
    auto *title = new QLabel(tr("Notifications"), this);
    title->setFont(displayFont(13, QFont::Bold));
    // The mask drops the alpha byte and the padding keeps six digits: 0xFF00A0FF becomes #00a0ff.
    title->setStyleSheet(QStringLiteral("color: #%1;").arg(colors.ink & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    header->addWidget(title, 1);
    auto *markAll = m_markAll = new QPushButton(tr("Mark all read"), this);
    markAll->setObjectName(QStringLiteral("markAllRead"));
    markAll->setFlat(true);
    markAll->setCursor(Qt::PointingHandCursor);
    markAll->setStyleSheet(QStringLiteral("QPushButton { color: #6366F1; border: none; font-weight: 600; padding: 4px 6px; }"
                                          " QPushButton:focus { border: 1px solid #6366F1; border-radius: 4px; }"));
    connect(markAll, &QPushButton::clicked, this, [this] { NotificationActions::markAllAsRead(m_container); });
    header->addWidget(markAll);
    auto *deleteAll = new QToolButton(this);
    deleteAll->setObjectName(QStringLiteral("deleteAllNotifications"));
    deleteAll->setIcon(common::Icon("delete_sweep", QColor::fromRgba(colors.softInk), 20));
    deleteAll->setToolTip(tr("Delete all"));
    deleteAll->setAccessibleName(tr("Delete all"));
    deleteAll->setAutoRaise(true);
    deleteAll->setCursor(Qt::PointingHandCursor);
    connect(deleteAll, &QToolButton::clicked, this, [this] { confirmDeleteAll(); });
    header->addWidget(deleteAll);
    column->addLayout(header);

    m_body = new QStackedWidget(this);
    m_state = new QLabel(m_body);
    m_state->setObjectName(QStringLiteral("notificationState"));
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setMinimumHeight(80);
    m_state->setStyleSheet(QStringLiteral("font-size: 13px; color: #666B88;"));
    m_body->addWidget(m_state);
    m_empty = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    auto *bell = new QLabel(m_empty);
    bell->setAlignment(Qt::AlignCenter);
    bell->setPixmap(common::Icon("notifications_none", QColor::fromRgba(colors.mist), 32).pixmap());
    emptyColumn->addWidget(bell);
    auto *none = new QLabel(tr("No notifications yet"), m_empty);
    none->setAlignment(Qt::AlignCenter);
    none->setStyleSheet(QStringLiteral("font-size: 13px; color: #666B88;"));
    emptyColumn->addWidget(none);
    m_body->addWidget(m_empty);
    m_list = new NotificationListView(*m_model, container, m_body);
    // The row is looked up when the signal arrives, so the id belongs to the list as it stands
    // then.
    connect(m_list, &NotificationListView::readRequested, this, [this](const QModelIndex &index) {
        const protocol::AppNotification &shown = m_model->notification(index.row());
        if (!shown.isRead)   // a read tile does nothing
            NotificationActions::markAsRead(m_container, shown.id);
    });
    connect(m_list, &NotificationListView::deleteRequested, this,
            [this](const QModelIndex &index) { confirmDelete(m_model->notification(index.row()).id); });
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);
    setFixedWidth(kWidth);
    // Registered last because showNotifications() uses the pages and the list built above. The
    // callback ignores its arguments and reads the provider again.
    m_watch = container.listen(notificationsProvider, [this](const auto *, const auto &) { showNotifications(); }, true);
}

// An error comes first, even if a value is there too. The loading text appears only without a
// value, so a reload that still carries the earlier list leaves it on screen.
void NotificationPanel::showNotifications()
{
    const AsyncValue<NotificationList> list = m_container.read(notificationsProvider);
    if (list.hasError()) {
        m_state->setText(tr("Could not load notifications."));
        m_body->setCurrentWidget(m_state);
    } else if (!list.valueOrNull()) {
        m_state->setText(tr("Loading\u2026"));
        m_body->setCurrentWidget(m_state);
    } else {
        m_model->setNotifications(*list.valueOrNull());
        m_body->setCurrentWidget(list.valueOrNull()->empty() ? m_empty : static_cast<QWidget *>(m_list));
    }
    // Must follow the page and model changes, since the height is taken from both.
    fitHeight();
}

void NotificationPanel::fitHeight()
{
    // The column's top and bottom margins, its spacing and 32 for the header row: 58 in all. They
    // repeat the constructor's numbers and must change with them.
    const int header = 12 + 8 + 6 + 32;
    // Three rows of 60 give 58 + 184 = 242, while the text pages give 58 + 110 = 168. Beyond
    // kMaxHeight the list scrolls.
    const int body = m_body->currentWidget() == m_list ? m_list->contentHeight() + 4 : 110;
    setFixedHeight(std::min(kMaxHeight, header + body));
    emit heightChanged();
}

// The list can take focus only while it is the page shown; otherwise the first header button does,
// so the keyboard still starts inside the panel.
void NotificationPanel::takeFocus()
{
    if (m_body->currentWidget() == m_list)
        m_list->setFocus(Qt::PopupFocusReason);
    else
        m_markAll->setFocus(Qt::PopupFocusReason);
}

// Empty while the list is shown.
QString NotificationPanel::stateText() const
{
    if (m_body->currentWidget() == m_state)
        return m_state->text();
    return m_body->currentWidget() == m_empty ? tr("No notifications yet") : QString();
}

// The id is taken by value, because the row it came from may move or vanish while the dialog is
// open. After the first co_await only locals may be used, not members. QCoro keeps the coroutine
// running although the calling lambda drops the returned task.
QCoro::Task<> NotificationPanel::confirmDelete(protocol::Uuid notificationId)
{
    ProviderContainer &container = m_container;   // the panel may close while the author answers
    const bool confirmed = co_await ConfirmDeleteDialog::show(container, window(), tr("Delete notification?"),
                                                              tr("This notification will be permanently removed."));
    if (confirmed)
        co_await NotificationActions::remove(container, notificationId);
}

// Follows the same rule as confirmDelete(): the container is bound to a local before waiting, and
// the panel is not touched afterwards.
QCoro::Task<> NotificationPanel::confirmDeleteAll()
{
    ProviderContainer &container = m_container;
    const bool confirmed = co_await ConfirmDeleteDialog::show(container, window(), tr("Delete all notifications?"),
                                                              tr("This cannot be undone."), tr("Delete all"));
    if (confirmed)
        co_await NotificationActions::deleteAll(container);
}

} // namespace brevadine::app

#include "moc_notification_panel.cpp"
