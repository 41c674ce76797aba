// app/settings/settings_section.h: the Settings section: one scrolling page of titled cards with
// the appearance pickers, the editing preferences, the quests and AI switches (which change the
// profile on the server), the offline cache and the automatic backups, all in the accent colour.
#pragma once

#include "app/providers/provider_container.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class AutoSaveDelayPicker;
class ProgressRing;
class SettingsAccentTheme;
class SettingsSwitch;

// One card: the title, 4 below the description, 20 below that the content, inset 24.
class SectionCard : public QWidget
{
    Q_OBJECT
public:
    SectionCard(const QString &title, const QString &description, QWidget *content, QWidget *parent = nullptr);
    [[nodiscard]] QString title() const { return m_title; }
private:
    QString m_title;
};

// The compact cards two to a row from 760 pixels up, one column below; the full-width cards
// under them.
class SettingsResponsiveLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnWidth = 760;
    SettingsResponsiveLayout(std::vector<QWidget *> compact, std::vector<QWidget *> fullWidth, QWidget *parent = nullptr);
    [[nodiscard]] bool isTwoColumns() const { return m_twoColumns; }
protected:
    void resizeEvent(QResizeEvent *event) override;
private:
    void arrange(bool twoColumns);
    std::vector<QWidget *> m_compact;
    std::vector<QWidget *> m_fullWidth;
    QGridLayout *m_grid;
    bool m_twoColumns = false;
    bool m_arranged = false;
};

// The page is built the first time the section is shown; its parts are none before.
class SettingsSection : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSection(ProviderContainer &container, QWidget *parent = nullptr);

    [[nodiscard]] SettingsResponsiveLayout *cards() const { return m_cards; }
    [[nodiscard]] SettingsSwitch *aiSwitch() const { return m_aiSwitch; }
    [[nodiscard]] SettingsSwitch *questsSwitch() const { return m_questsSwitch; }
    [[nodiscard]] AutoSaveDelayPicker *autoSaveDelayPicker() const { return m_delayPicker; }
    [[nodiscard]] QLabel *cacheSizeText() const { return m_cacheSize; }
    [[nodiscard]] QPushButton *clearCacheButton() const { return m_clearCache; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] SectionCard *aiKeysCard() const { return m_aiKeysCard; }
    [[nodiscard]] bool isAiBusy() const { return m_aiBusy; }
    [[nodiscard]] bool isQuestsBusy() const { return m_questsBusy; }
    [[nodiscard]] bool isClearingCache() const { return m_clearing; }
    [[nodiscard]] std::optional<qint64> cacheSize() const { return m_cacheBytes; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void placeMargins();
    QWidget *switchRow(QLabel *&status, SettingsSwitch *&toggle, QStackedWidget **busy, QWidget *parent);
    QCoro::Task<> setAiEnabled(bool enabled);
    QCoro::Task<> setQuestsEnabled(bool enabled);
    QCoro::Task<> setAutoSaveDelay(qint64 seconds);
    QCoro::Task<> loadCacheSize();
    QCoro::Task<> clearCache();
    void showSwitches();
    void showCache();

    ProviderContainer &m_container;
    QVBoxLayout *m_outer;
    SettingsAccentTheme *m_theme = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    SettingsResponsiveLayout *m_cards = nullptr;
    QLabel *m_questsStatus = nullptr;
    SettingsSwitch *m_questsSwitch = nullptr;
    QStackedWidget *m_questsBusyStack = nullptr;
    QLabel *m_aiStatus = nullptr;
    SettingsSwitch *m_aiSwitch = nullptr;
    QStackedWidget *m_aiBusyStack = nullptr;
    QLabel *m_spellStatus = nullptr;
    SettingsSwitch *m_spellSwitch = nullptr;
    QLabel *m_labelsStatus = nullptr;
    SettingsSwitch *m_labelsSwitch = nullptr;
    AutoSaveDelayPicker *m_delayPicker = nullptr;
    ProgressRing *m_delayRing = nullptr;
    QLabel *m_cacheSize = nullptr;
    QPushButton *m_clearCache = nullptr;
    ProgressRing *m_clearRing = nullptr;
    SectionCard *m_aiKeysCard = nullptr;
    std::optional<qint64> m_cacheBytes;
    bool m_aiBusy = false;
    bool m_questsBusy = false;
    bool m_delayBusy = false;
    bool m_clearing = false;
    bool m_measuring = false;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
