// app/settings/schedule_editor_dialog.h: creating or editing one backup schedule: the account, the
// project or all of them, the folder (through the folder picker), the cadence in UTC, the formats
// and how many backups to keep. It closes with the schedule to save; the card saves it.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace brevadine::app {

// A format's toggle chip; its label is drawn in ink black while not selected, and a selected
// one in the accent of the dialog it sits in.
class BackupFormatChoice : public QPushButton
{
    Q_OBJECT
public:
    BackupFormatChoice(const QString &label, bool selected, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;   // a restyled dialog brings a new accent
    void showEvent(QShowEvent *event) override;  // shown inside its dialog at last

private:
    void restyle();
};

class ScheduleEditorDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    ScheduleEditorDialog(ProviderContainer &container, std::vector<protocol::CloudStorageConnectionStatus> connections,
                         std::optional<protocol::BackupSchedule> schedule, DialogAnswer<protocol::BackupSchedule> answer,
                         QWidget *parent);

    static QCoro::Task<std::optional<protocol::BackupSchedule>> show(ProviderContainer &container, QWidget *parent,
                                                                     std::vector<protocol::CloudStorageConnectionStatus> connections,
                                                                     std::optional<protocol::BackupSchedule> schedule);

    [[nodiscard]] QComboBox *accountBox() const { return m_account; }
    [[nodiscard]] QComboBox *projectBox() const { return m_project; }
    [[nodiscard]] QLabel *folderText() const { return m_folderText; }
    [[nodiscard]] QPushButton *chooseButton() const { return m_choose; }
    [[nodiscard]] QComboBox *frequencyBox() const { return m_frequency; }
    [[nodiscard]] QComboBox *hourBox() const { return m_hour; }
    [[nodiscard]] QComboBox *minuteBox() const { return m_minute; }
    [[nodiscard]] QComboBox *weekdayBox() const { return m_weekday; }
    [[nodiscard]] QComboBox *dayBox() const { return m_day; }
    [[nodiscard]] QComboBox *keepBox() const { return m_keep; }
    [[nodiscard]] BackupFormatChoice *formatChip(int index) const { return m_formats.at(size_t(index)); }   // ZIP, DOCX, PDF, EPUB
    [[nodiscard]] QLabel *errorText() const { return m_error; }
    [[nodiscard]] DialogButton *saveButton() const { return m_save; }
    [[nodiscard]] bool isLoadingProjects() const { return m_loadingProjects; }

private:
    QCoro::Task<> loadProjects();
    QCoro::Task<> chooseFolder();
    void showFolder();
    void showCadence();
    void save();

    std::vector<protocol::CloudStorageConnectionStatus> m_connections;
    std::optional<protocol::BackupSchedule> m_edited;
    DialogAnswer<protocol::BackupSchedule> m_answer;
    std::optional<QString> m_folderId;
    std::optional<QString> m_folderPath;
    bool m_loadingProjects = true;
    QComboBox *m_account;
    QComboBox *m_project;
    QLabel *m_folderText;
    QPushButton *m_choose;
    QComboBox *m_frequency;
    QComboBox *m_hour;
    QComboBox *m_minute;
    QComboBox *m_weekday;
    QComboBox *m_day;
    QWidget *m_weekdayRow;
    QWidget *m_dayRow;
    std::vector<BackupFormatChoice *> m_formats;
    QComboBox *m_keep;
    QLabel *m_error;
    DialogButton *m_save;
};

} // namespace brevadine::app
