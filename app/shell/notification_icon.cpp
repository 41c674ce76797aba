// app/shell/notification_icon.cpp
#include "app/shell/notification_icon.h"

#include "app/home/notification_panel.h"
#include "app/state/notification_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace brevadine::app {

// The layer over the whole window while the panel is shown: a press on it, outside the panel,
// closes the panel; what is behind the panel is blurred.
class NotificationPanelLayer : public QWidget
{
public:
    // topRight is in window coordinates, and the panel hangs from it by its right edge.
    // placeBackdrop() comes last because it reads the panel's position. The layer is still hidden
    // then, so it is not in the picture it takes of the window.
    NotificationPanelLayer(ProviderContainer &container, QPoint topRight, std::function<void()> dismiss, QWidget *window)
        : QWidget(window), m_dismiss(std::move(dismiss)), m_backdrop(new QLabel(this)), m_panel(new NotificationPanel(container, this))
    {
        setObjectName(QStringLiteral("notificationPanelLayer"));
        setGeometry(window->rect());
        m_panel->setAttribute(Qt::WA_NoMousePropagation);   // a press on the panel is not one beside it
        auto *shadow = new QGraphicsDropShadowEffect(m_panel);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 8);
        shadow->setColor(QColor(0, 0, 0, 70));
        m_panel->setGraphicsEffect(shadow);
        m_panel->move(topRight.x() - m_panel->width(), topRight.y());
        m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeBackdrop(window);
    }
    [[nodiscard]] QWidget *panel() const { return m_panel; }
    // The keyboard goes to the list at once; Escape closes the panel as a press beside it does.
    void takeFocus() { m_panel->takeFocus(); }
protected:
    void mousePressEvent(QMouseEvent *) override { m_dismiss(); }   // presses on the panel stay there
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            m_dismiss();
        else
            QWidget::keyPressEvent(event);
    }
private:
    // A blurred copy of the window under the panel's box, taken when the panel opens.
    void placeBackdrop(QWidget *window)
    {
        // Uses the greatest height, not the present one, so the panel can grow without a new
        // picture; the mask below shows just the part behind the panel.
        const QRect box = QRect(m_panel->pos(), QSize(m_panel->width(), NotificationPanel::kMaxHeight)).intersected(window->rect());
        // Shrinking to an eighth and enlarging again is the blur: a box of 320 by 480 passes
        // through 40 by 60, and the fine detail is lost.
        QImage under = window->grab(box).toImage().scaled(box.size() / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_backdrop->setPixmap(QPixmap::fromImage(under.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        m_backdrop->setGeometry(box);
        m_backdrop->setMask(QRegion(QRect(QPoint(0, 0), QSize(m_panel->width(), m_panel->height()))));
        m_backdrop->lower();
        connect(m_panel, &NotificationPanel::heightChanged, this, [this] {
            m_backdrop->setMask(QRegion(QRect(QPoint(0, 0), QSize(m_panel->width(), m_panel->height()))));
        });
    }
    std::function<void()> m_dismiss;
    QLabel *m_backdrop;
    NotificationPanel *m_panel;
};

// Gives "99" for 99 and "99+" from 100 on; zero or less gives an empty text, for which
// paintEvent() draws no badge.
QString notificationBadgeText(qint64 unread)
{
    if (unread <= 0)
        return {};
    return unread >= 100 ? QStringLiteral("99+") : QString::number(unread);
}

NotificationIcon::NotificationIcon(ProviderContainer &container, QWidget *parent) : QAbstractButton(parent), m_container(container)
{
    setObjectName(QStringLiteral("notificationIcon"));
    setToolTip(tr("Notifications"));
    setText(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_unreadWatch = container.listen(
        unreadNotificationCountProvider,
        [this](const qint64 *, const qint64 &unread) {
            m_unread = unread;
            update();
        },
        true);
    connect(this, &QAbstractButton::clicked, this, &NotificationIcon::toggle);
}

// The layer is a child of the window, not of the icon, so it would outlive the icon if it were not
// deleted here.
NotificationIcon::~NotificationIcon()
{
    delete m_layer;
}

// The 12 px are not scaled: at scale 1.5 the size is 42 by 48. They leave 6 px on either side of
// the icon, enough for the badge's 4 px overhang.
QSize NotificationIcon::sizeHint() const
{
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    return {int(std::lround(20 * s)) + 12, int(std::lround(32 * s))};
}

bool NotificationIcon::isPanelShown() const
{
    return !m_layer.isNull();
}

QWidget *NotificationIcon::panel() const
{
    return m_layer ? m_layer->panel() : nullptr;
}

// The layer covers the window from its origin, so window coordinates serve as the layer's own. The
// panel opens 6 px below the bell.
QPoint NotificationIcon::panelTopRight() const
{
    const QPoint topLeft = mapTo(window(), QPoint(0, 0));
    return {topLeft.x() + width(), topLeft.y() + height() + 6};
}

// The open layer covers the bell too, so a mouse press there lands on the layer and closes it by
// the callback.
void NotificationIcon::toggle()
{
    if (m_layer)
        dismiss();
    else {
        QPointer self(this);
        // The layer belongs to the window, so its callback checks that the icon still exists.
        m_layer = new NotificationPanelLayer(m_container, panelTopRight(), [self] { if (self) self->dismiss(); }, window());
        m_layer->show();
        m_layer->raise();
        // After show(), since a hidden widget can't receive the focus yet.
        m_layer->takeFocus();
    }
}

void NotificationIcon::dismiss()
{
    if (!m_layer)
        return;
    // Asked before hide(), which would itself move the focus. If the focus is elsewhere, it is
    // left there.
    if (m_layer->isAncestorOf(window()->focusWidget()))
        setFocus(Qt::PopupFocusReason);   // the keyboard comes back to the bell, not to nowhere
    m_layer->hide();
    // Not deleted at once, because the call may come from the layer's own mouse or key handler.
    // Clearing the pointer lets the next toggle() open a fresh layer straight away.
    m_layer->deleteLater();
    m_layer = nullptr;
}

void NotificationIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    const double size = 20 * s;
    const QRectF icon((width() - size) / 2, (height() - size) / 2, size, size);
    QColor color = QColor::fromRgba(0xFFF7F7FC);
    if (m_unread == 0)
        color.setAlphaF(0.7f);
    common::Icon(m_unread > 0 ? "notifications" : "notifications_none", color).paint(painter, icon);
    const QString badge = badgeText();
    if (badge.isEmpty())
        return;
    QFont digits = font();
    digits.setPixelSize(9);
    digits.setWeight(QFont::Bold);
    // At least as wide as high, so one digit sits in a circle; a text 20 px wide gives 26.
    const double badgeWidth = std::max(16.0, QFontMetricsF(digits).horizontalAdvance(badge) + 6);
    // The right edge is fixed 4 px past the icon, so a longer text grows to the left.
    const QRectF box(icon.right() + 4 - badgeWidth, icon.top() - 3, badgeWidth, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFE05252));
    painter.drawRoundedRect(box, 8, 8);
    painter.setFont(digits);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, badge);
}

} // namespace brevadine::app
