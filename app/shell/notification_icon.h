// app/shell/notification_icon.h: the top bar's bell. It shows how many of the author's
// notifications are unread and opens the notifications panel hanging under it; a press anywhere
// outside the panel closes it again.
#pragma once

#include "app/providers/provider_container.h"

#include <QAbstractButton>
#include <QPointer>

namespace brevadine::app {

// "" for none, the count up to 99, "99+" from 100.
[[nodiscard]] QString notificationBadgeText(qint64 unread);

class NotificationPanelLayer;

class NotificationIcon : public QAbstractButton
{
    Q_OBJECT
public:
    explicit NotificationIcon(ProviderContainer &container, QWidget *parent = nullptr);
    ~NotificationIcon() override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] qint64 unreadCount() const { return m_unread; }
    [[nodiscard]] QString badgeText() const { return notificationBadgeText(m_unread); }
    [[nodiscard]] bool isPanelShown() const;
    [[nodiscard]] QWidget *panel() const;
    // Hangs 6 pixels under the bell, right-aligned with it, in window coordinates.
    [[nodiscard]] QPoint panelTopRight() const;
    void toggle();
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProviderContainer &m_container;
    qint64 m_unread = 0;
    QPointer<NotificationPanelLayer> m_layer;
    Subscription m_unreadWatch;
};

} // namespace brevadine::app
