// app/profile/notification_settings_tab.cpp
#include "app/profile/notification_settings_tab.h"

#include "app/screens/startup_screens.h"
#include "app/state/notification_state.h"
#include "app/theme/appearance_state.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>

#include <cmath>

namespace brevadine::app {

using protocol::NotificationChannel;
using protocol::NotificationEventGroup;

// Builds a settings page with one row of exclusive buttons for each event group and keeps it in
// step with notificationPreferencesProvider. A click goes to the provider's notifier, and
// refresh() reads the provider back to choose between the loading, error and loaded pages and to
// check the buttons. The index of a group in this table is also its index in m_groups, so the two
// must keep the same size and order.
const std::array<NotificationGroupRow, 4> kNotificationGroups{{
    {NotificationEventGroup::teamMembership, "Team membership", "Invites, joins, role changes and removals for your teams."},
    {NotificationEventGroup::bookCollaboration, "Book collaboration", "Collaboration invites, responses and role changes on your books."},
    {NotificationEventGroup::taskAssignment, "Task assignments", "When a task is assigned to you or your team."},
    {NotificationEventGroup::backup, "Backups", "When a scheduled cloud-storage backup completes or fails."},
}};

// Each channel a preference can hold needs an entry here: refresh() looks up the button by the
// channel's number and uses it without a null check.
const std::array<NotificationChannelChoice, 4> kNotificationChannels{{
    {NotificationChannel::both, "Both"},
    {NotificationChannel::inApp, "In-app"},
    {NotificationChannel::email, "Email"},
    {NotificationChannel::none, "Off"},
}};

double relativeLuminance(QColor color)
{
    const auto linear = [](double channel) {
        // Undoes the sRGB curve for one channel from 0 to 1: a straight line near black, a power
        // above it. A channel of 0.5 gives (0.555 / 1.055) ^ 2.4, about 0.214.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1. Pure green alone gives 0.7152 and pure red
    // 0.2126.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor chosenSegmentText(QColor accent)
{
    // A pure yellow accent has 0.2126 + 0.7152 = 0.9278 and gets the dark ink; pure red, at
    // 0.2126, gets white.
    return relativeLuminance(accent) > 0.5 ? QColor(0xFF0A0B12) : QColor(Qt::white);
}

NotificationSettingsTab::NotificationSettingsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_pages(new QStackedLayout(this)), m_loading(new QWidget), m_error(new QLabel),
      m_loaded(new QScrollArea)
{
    setObjectName(QStringLiteral("notificationSettingsTab"));
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new ProgressRing(28, 3, QColor(0x0A, 0x0B, 0x12, 140), m_loading), 0, Qt::AlignCenter);
    auto *error = static_cast<QLabel *>(m_error);
    error->setObjectName(QStringLiteral("notificationSettingsError"));
    error->setAlignment(Qt::AlignCenter);
    error->setWordWrap(true);
    error->setStyleSheet(QStringLiteral("color: rgba(10, 11, 18, 153);"));

    auto *scroll = static_cast<QScrollArea *>(m_loaded);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(16);
    auto *intro = new QLabel(tr("Choose how you want to be notified for each type of event."));
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("font-size: 13px; color: rgba(10, 11, 18, 153);"));
    column->addWidget(intro);
    for (std::size_t i = 0; i < kNotificationGroups.size(); ++i) {
        const NotificationGroupRow &row = kNotificationGroups[i];
        auto *box = new QWidget;
        auto *rowColumn = new QVBoxLayout(box);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(4);
        auto *title = new QLabel(tr(row.title));
        title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #0A0B12;"));
        auto *explanation = new QLabel(tr(row.explanation));
        explanation->setWordWrap(true);
        explanation->setStyleSheet(QStringLiteral("font-size: 12px; color: rgba(10, 11, 18, 140);"));
        rowColumn->addWidget(title);
        rowColumn->addWidget(explanation);
        auto *segments = new QHBoxLayout;
        segments->setSpacing(0);
        m_groups[i] = new QButtonGroup(this);
        // Checking one button unchecks the others of its group, and a click on the checked one
        // leaves it checked.
        m_groups[i]->setExclusive(true);
        for (const NotificationChannelChoice &choice : kNotificationChannels) {
            auto *segment = new QPushButton(tr(choice.label));
            segment->setCheckable(true);
            segment->setCursor(Qt::PointingHandCursor);
            segment->setObjectName(QStringLiteral("segment_%1_%2").arg(int(row.group)).arg(int(choice.channel)));
            // The channel's number is the button's id, which lets the click handler turn an id
            // back into a channel and lets segment() and refresh() find the button.
            m_groups[i]->addButton(segment, int(choice.channel));
            segments->addWidget(segment);
        }
        segments->addStretch(1);
        const NotificationEventGroup group = row.group;
        // idClicked comes from a click, not from setChecked(), so the checks made by refresh() are
        // not sent back as new choices.
        connect(m_groups[i], &QButtonGroup::idClicked, this, [this, group](int id) {
            const auto channel = NotificationChannel(id);
            const AsyncValue<NotificationChannels> now = m_container.read(notificationPreferencesProvider);
            // Without data this is an empty iterator that must not be compared or read; the
            // hasData() test comes first in the condition below for that reason.
            const auto chosen = now.hasData() ? now.value().find(group) : NotificationChannels::const_iterator();
            // A group with no stored entry shows "Both", yet a click on "Both" is still sent,
            // because there is no entry to compare it with.
            if (now.hasData() && chosen != now.value().end() && chosen->second == channel)
                return;   // the chosen segment again: nothing to tell
            notificationPreferencesProvider.notifier(m_container).setPreference(group, channel);
        });
        rowColumn->addLayout(segments);
        column->addWidget(box);
    }
    column->addStretch(1);
    scroll->setWidget(body);

    // The three pages were created without a parent; adding them to the stacked layout makes them
    // children of this tab.
    m_pages->addWidget(m_loading);
    m_pages->addWidget(m_error);
    m_pages->addWidget(m_loaded);
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(notificationPreferencesProvider, again));
    // The accent colour is part of the buttons' style sheet, so a change of accent needs a refresh
    // as much as a change of preferences does.
    m_watches.push_back(container.listen(accentColorProvider, again));
    refresh();
}

QAbstractButton *NotificationSettingsTab::segment(NotificationEventGroup group, NotificationChannel channel) const
{
    // Gives null for a group that is not in the table, or for a channel that has no button.
    for (std::size_t i = 0; i < kNotificationGroups.size(); ++i)
        if (kNotificationGroups[i].group == group)
            return m_groups[i]->button(int(channel));
    return nullptr;
}

QString NotificationSettingsTab::stateText() const
{
    // Only the error page has a text to give; the loading and loaded pages both yield an empty
    // string.
    if (m_pages->currentWidget() == m_error)
        return static_cast<QLabel *>(m_error)->text();
    return {};
}

void NotificationSettingsTab::refresh()
{
    const AsyncValue<NotificationChannels> preferences = m_container.read(notificationPreferencesProvider);
    // An error is tested before a value, so it decides the page whenever the state has one.
    if (preferences.hasError()) {
        const QString reason = protocol::noticeText(preferences.errorPtr());
        static_cast<QLabel *>(m_error)->setText(tr("Could not load notification settings.\n") + reason);
        m_pages->setCurrentWidget(m_error);
        return;
    }
    if (!preferences.hasValue()) {
        m_pages->setCurrentWidget(m_loading);
        return;
    }
    const QColor accent = QColor::fromRgba(m_container.read(accentColorProvider));
    const QColor onAccent = chosenSegmentText(accent);
    const QString segmentStyle = QStringLiteral(
        "QPushButton { font-size: 12px; color: #0A0B12; background: transparent; border: 1px solid rgba(10, 11, 18, 50); "
        "padding: 5px 12px; } QPushButton:checked { background: %1; color: %2; } "
        "QPushButton:focus { border: 1px solid #0A0B12; }")
                                     .arg(accent.name(QColor::HexRgb), onAccent.name(QColor::HexRgb));
    const NotificationChannels &channels = *preferences.valueOrNull();
    for (std::size_t i = 0; i < kNotificationGroups.size(); ++i) {
        const auto found = channels.find(kNotificationGroups[i].group);
        // A group the preferences do not mention counts as notified through both channels.
        const NotificationChannel channel = found == channels.end() ? NotificationChannel::both : found->second;
        for (QAbstractButton *button : m_groups[i]->buttons())
            button->setStyleSheet(segmentStyle);
        // Checking this button also clears the group's earlier choice, since the group is
        // exclusive.
        m_groups[i]->button(int(channel))->setChecked(true);
    }
    m_pages->setCurrentWidget(m_loaded);
}

} // namespace brevadine::app
