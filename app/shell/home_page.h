// app/shell/home_page.h: the one page of the window once an author is in: the window bar, the
// content of the current section, and the section changes other views ask for.
#pragma once

#include "app/providers/provider_container.h"
#include "app/state/sections.h"

#include <QStackedWidget>
#include <QWidget>

#include <QCoroTask>

namespace brevadine::app {

// Keeps every section's pane alive and shows one, so a pane keeps its state meanwhile.
class MainContentFrame : public QStackedWidget
{
    Q_OBJECT
public:
    explicit MainContentFrame(ProviderContainer &container, QWidget *parent = nullptr);
    void showPane(int index) { setCurrentIndex(index); }
};

// What a section shows until its own screen exists: its name.
class SectionPlaceholder : public QWidget
{
    Q_OBJECT
public:
    SectionPlaceholder(ProviderContainer &container, const QString &title, QWidget *parent = nullptr);
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    ProviderContainer &m_container;
    QString m_title;
};

// Tells presence of every key press (repeats included) and pointer press or movement anywhere
// in the application; it only restarts a timer unless the author was idle.
class ActivityDetector : public QObject
{
    Q_OBJECT
public:
    ActivityDetector(ProviderContainer &container, QObject *parent);
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
private:
    ProviderContainer &m_container;
};

class MyHomePage : public QStackedWidget
{
    Q_OBJECT
public:
    explicit MyHomePage(ProviderContainer &container, QWidget *parent = nullptr);
    ~MyHomePage() override;

    [[nodiscard]] BrevadineSection currentSection() const { return m_section; }
    [[nodiscard]] MainContentFrame *content() const { return m_content; }
    [[nodiscard]] bool showsSplash() const;

    QCoro::Task<> navigateToSection(BrevadineSection section);

private:
    void refresh();
    void startBackgroundJobs();
    // The window bar's start after its first frame: the event hook and the poller.
    void startWindowBarJobs();

    ProviderContainer &m_container;
    QWidget *m_splash;
    QWidget *m_page;
    QWidget *m_windowBar;
    MainContentFrame *m_content;
    BrevadineSection m_section = BrevadineSection::dashboard;
    bool m_profileLoaded = false;
    Subscription m_profileWatch;
    Subscription m_requestWatch;
    Subscription m_distractionWatch;
    Subscription m_liveReloadWatch;
    Subscription m_presenceWatch;
    Subscription m_notificationStreamWatch;
    Subscription m_releaseStreamWatch;
    Subscription m_cacheWarmingWatch;
    bool m_jobsStarted = false;
    bool m_pollerStarted = false;
    Subscription m_writeQueueWatch;
};

} // namespace brevadine::app
