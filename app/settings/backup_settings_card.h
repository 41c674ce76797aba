// app/settings/backup_settings_card.h: the "Automatic Backups" card of the Settings section: the
// connected storage accounts with their connect and disconnect buttons, then the backup schedules
// with their switches, "Back up now", the editor and delete. Every failure is told; a tile
// always shows what the server holds.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QFrame>
#include <QWidget>

#include <QCoroTask>

#include <optional>
#include <set>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class ProgressRing;
class SettingsSwitch;

// One schedule: what it backs up where and when, its last run, and its buttons.
class ScheduleTile : public QFrame
{
public:
    ScheduleTile(const protocol::BackupSchedule &schedule, const std::vector<protocol::CloudStorageConnectionStatus> &connections,
                 bool busy, QWidget *parent);
    [[nodiscard]] const protocol::BackupSchedule &schedule() const { return m_schedule; }
    [[nodiscard]] SettingsSwitch *activeSwitch() const { return m_activeSwitch; }
    [[nodiscard]] QPushButton *runButton() const { return m_runButton; }
    [[nodiscard]] QPushButton *editButton() const { return m_editButton; }
    [[nodiscard]] QPushButton *deleteButton() const { return m_deleteButton; }
    [[nodiscard]] QLabel *destinationLine() const { return m_destinationLine; }
    [[nodiscard]] QLabel *summaryLine() const { return m_summaryLine; }
    [[nodiscard]] QLabel *lastRunLine() const { return m_lastRunLine; }

private:
    protocol::BackupSchedule m_schedule;
    SettingsSwitch *m_activeSwitch;
    QPushButton *m_runButton;
    QPushButton *m_editButton;
    QPushButton *m_deleteButton;
    QLabel *m_destinationLine;
    QLabel *m_summaryLine;
    QLabel *m_lastRunLine;
};

class BackupSettingsCard : public QWidget
{
    Q_OBJECT
public:
    explicit BackupSettingsCard(ProviderContainer &container, QWidget *parent = nullptr);
    ~BackupSettingsCard() override;   // a sign-in still waiting for the browser ends with the card

    [[nodiscard]] QPushButton *connectButton(protocol::CloudStorageProvider provider) const;
    [[nodiscard]] QPushButton *addScheduleButton() const { return m_addSchedule; }
    [[nodiscard]] QLabel *messageText() const { return m_message; }
    [[nodiscard]] std::vector<ScheduleTile *> tiles() const;
    [[nodiscard]] std::vector<QPushButton *> disconnectButtons() const;
    [[nodiscard]] std::optional<protocol::CloudStorageProvider> connecting() const { return m_connecting; }
    [[nodiscard]] QString shownText() const;   // every label's text, for tests that read the card

private:
    void showConnections();
    void showSchedules();
    void setMessage(const QString &text, bool isError);
    [[nodiscard]] std::vector<protocol::CloudStorageConnectionStatus> connections() const;
    [[nodiscard]] std::vector<protocol::CloudStorageProvider> offeredProviders() const;   // none until the server answered
    [[nodiscard]] bool offersNoStorage() const;   // the server answered, and has no provider at all
    QCoro::Task<> connectProvider(protocol::CloudStorageProvider provider);
    QCoro::Task<> disconnectAccount(protocol::CloudStorageConnectionStatus connection);
    QCoro::Task<> openEditor(std::optional<protocol::BackupSchedule> schedule);
    QCoro::Task<> runNow(protocol::Uuid scheduleId);
    QCoro::Task<> setActive(protocol::BackupSchedule schedule, bool active);
    QCoro::Task<> deleteSchedule(protocol::Uuid scheduleId);
    void setTileBusy(const protocol::Uuid &scheduleId, bool busy);

    ProviderContainer &m_container;
    QStackedWidget *m_stack;
    QLabel *m_loadError;
    QVBoxLayout *m_accountRows;
    QLabel *m_noAccounts;
    QLabel *m_unavailable;   // the server has no storage provider at all
    std::vector<QPushButton *> m_connectButtons;
    std::vector<ProgressRing *> m_connectRings;
    QPushButton *m_addSchedule;
    QStackedWidget *m_scheduleStack;
    QLabel *m_schedulesText;
    QVBoxLayout *m_tileColumn;
    QLabel *m_message;
    std::optional<protocol::CloudStorageProvider> m_connecting;
    std::set<protocol::Uuid> m_busy;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
