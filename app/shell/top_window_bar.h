// app/shell/top_window_bar.h: the bar across the top of the window on desktop widths: the
// brand, the project selector, the save or offline state, the project's word count with the
// daily-goal ring, the search, the bell, the refresh and help buttons and the window buttons. While shown it runs the discussion poll, and after
// its first frame it installs the app-event hook that turns events into notifications.
#pragma once

#include "app/providers/provider_container.h"
#include "app/state/top_window_bar_state.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;

namespace brevadine::app {

class HelpButton;
class NotificationIcon;
class ProjectSelector;
class RefreshButton;
class SearchBar;
class WindowControls;

// "Auto-saved", "Auto-saved just now", "Auto-saved 3 min ago", "Auto-saved 2 hr ago".
[[nodiscard]] QString saveAgeLabel(const std::optional<QDateTime> &lastSaved, const QDateTime &now);

// A thin ring filled to a part of a turn; indeterminate turns like the progress ring.
class ValueRing : public QWidget
{
    Q_OBJECT
public:
    ValueRing(double diameter, double stroke, QColor color, QWidget *parent = nullptr);
    void setValue(std::optional<double> value);   // none: indeterminate
    [[nodiscard]] std::optional<double> value() const { return m_value; }
protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
private:
    double m_stroke;
    QColor m_color;
    std::optional<double> m_value = 0.0;
    int m_angle = 0;
    int m_timer = 0;
};

class SaveOrOfflineIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit SaveOrOfflineIndicator(ProviderContainer &container, QWidget *parent = nullptr);
    void present(const std::optional<QDateTime> &lastSaved, const QString &label);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool showsCaching() const;
    // The word beside the caching ring: the ring alone says it where the bar has no room.
    [[nodiscard]] QWidget *cachingWord() const { return m_cachingWord; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    void refresh();
    ProviderContainer &m_container;
    std::optional<QDateTime> m_lastSaved;
    QLabel *m_label;
    QWidget *m_caching;
    QWidget *m_cachingWord = nullptr;
    ValueRing *m_cachingRing;
    bool m_online = true;
    Subscription m_connectivityWatch;
    Subscription m_warmingWatch;
    Subscription m_queueWatch;   // once the signed-in application runs its queue
    Subscription m_conflictWatch;
    Subscription m_unsavedWatch;
    bool m_queueWatched = false;
    bool m_waiting = false;      // saves wait in the queue
    bool m_conflicted = false;   // a refused save waits on the author's answer
    bool m_unsaved = false;      // an open scene has edits not saved yet
};

class TopWindowBar : public QWidget, public TopWindowBarSink
{
    Q_OBJECT
public:
    static constexpr int kAgeTickMs = 30'000;

    explicit TopWindowBar(ProviderContainer &container, QWidget *parent = nullptr);
    ~TopWindowBar() override;

    void setWordCount(int count) override;
    void setLastSaved(const QDateTime &time) override;
    [[nodiscard]] int wordCount() const { return m_wordCount; }
    [[nodiscard]] SaveOrOfflineIndicator *indicator() const { return m_indicator; }
    [[nodiscard]] RefreshButton *refreshButton() const { return m_refresh; }
    [[nodiscard]] ProjectSelector *projectSelector() const { return m_projectSelector; }
    [[nodiscard]] SearchBar *searchBar() const { return m_search; }
    [[nodiscard]] NotificationIcon *notificationIcon() const { return m_bell; }
    [[nodiscard]] HelpButton *helpButton() const { return m_help; }
    [[nodiscard]] ValueRing *goalRing() const { return m_goalRing; }
    [[nodiscard]] QString wordCountText() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void startJobs();
    void showSavedWords();
    // A narrow window leaves out the least needed items first, so that none is drawn over another.
    void fitToWidth();

    ProviderContainer &m_container;
    int m_wordCount = 0;
    std::optional<QDateTime> m_lastSaved;
    QTimer m_ageTimer;
    QLabel *m_studio;
    QLabel *m_brandName = nullptr;
    int m_fittedWidth = 0;   // what the pieces shown needed at the last fit
    QWidget *m_brandDivider = nullptr;
    SaveOrOfflineIndicator *m_indicator;
    QLabel *m_words;
    ValueRing *m_goalRing;
    RefreshButton *m_refresh;
    ProjectSelector *m_projectSelector;
    SearchBar *m_search;
    NotificationIcon *m_bell;
    HelpButton *m_help;
    bool m_pollStarted = false;
    Subscription m_profileWatch;
    Subscription m_wordsWatch;
};

} // namespace brevadine::app
