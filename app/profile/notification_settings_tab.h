// app/profile/notification_settings_tab.h: the edit-profile dialog's "Notifications" page: for
// each of the four groups of events, in the app, by e-mail, both or off. A choice is stored at
// once, whatever the dialog's Save or Cancel.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QButtonGroup>
#include <QWidget>

#include <array>

class QStackedLayout;
class QVBoxLayout;

namespace brevadine::app {

struct NotificationGroupRow
{
    protocol::NotificationEventGroup group;
    const char *title;
    const char *explanation;
};
extern const std::array<NotificationGroupRow, 4> kNotificationGroups;

struct NotificationChannelChoice
{
    protocol::NotificationChannel channel;
    const char *label;
};
extern const std::array<NotificationChannelChoice, 4> kNotificationChannels;   // the segments' order

// The sRGB relative luminance (WCAG), 0 for black to 1 for white.
[[nodiscard]] double relativeLuminance(QColor color);
// The label on the chosen segment: ink on a light accent, white on one of luminance 0.5 or below.
[[nodiscard]] QColor chosenSegmentText(QColor accent);

class NotificationSettingsTab : public QWidget
{
    Q_OBJECT
public:
    explicit NotificationSettingsTab(ProviderContainer &container, QWidget *parent = nullptr);
    // The segment of the group's row for the channel.
    [[nodiscard]] QAbstractButton *segment(protocol::NotificationEventGroup group, protocol::NotificationChannel channel) const;
    [[nodiscard]] QString stateText() const;   // the loading or error text, empty once loaded

private:
    void refresh();

    ProviderContainer &m_container;
    QStackedLayout *m_pages;
    QWidget *m_loading;
    QWidget *m_error;
    QWidget *m_loaded;
    std::array<QButtonGroup *, 4> m_groups{};
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
