// app/shell/home_page.h: the one page of the window once an author is in: the top bar (or the
// mobile bar below 600 pixels), the update and offline banners, the navigation rail (or the
// drawer) and the content of the current section; the section changes other views ask for,
// the background jobs while the page is shown, and the first-run setup wizard.
#pragma once

#include "app/providers/providers.h"
#include "app/shell/navigation_drawer.h"
#include "app/state/sections.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <QCoroTask>

#include <functional>

namespace brevadine::protocol { class AuthorProfile; }

namespace brevadine::app {

class BrevadineNavigationRail;
class ImpersonationBanner;
class PowerBarOverlay;
class MobileTopBar;
class OfflineBanner;
class TopWindowBar;
class UpdateBanner;

// Keeps every section's pane alive and shows one, so a pane keeps its state meanwhile.
class MainContentFrame : public QStackedWidget
{
    Q_OBJECT
public:
    explicit MainContentFrame(ProviderContainer &container, QWidget *parent = nullptr);
    void showPane(int index) { setCurrentIndex(index); }
};

// The first-run setup wizard, opened at the profile's setup step over `parent`; true when the
// author finished it. An empty one offers nothing.
using SetupWizard = std::function<QCoro::Task<bool>(QWidget *parent, int setupStep)>;
extern const Provider<SetupWizard> setupWizardProvider;

class MyHomePage : public QStackedWidget
{
    Q_OBJECT
public:
    explicit MyHomePage(ProviderContainer &container, QWidget *parent = nullptr);
    ~MyHomePage() override;

    [[nodiscard]] BrevadineSection currentSection() const { return m_section; }
    [[nodiscard]] MainContentFrame *content() const { return m_content; }
    [[nodiscard]] bool showsSplash() const;
    [[nodiscard]] bool isMobileLayout() const { return m_mobile; }
    [[nodiscard]] TopWindowBar *topWindowBar() const { return m_topBar; }
    [[nodiscard]] MobileTopBar *mobileTopBar() const { return m_mobileBar; }
    [[nodiscard]] BrevadineNavigationRail *rail() const { return m_rail; }
    [[nodiscard]] BrevadineNavigationDrawer *drawer() const { return m_drawer; }
    [[nodiscard]] UpdateBanner *updateBanner() const { return m_updateBanner; }
    [[nodiscard]] ImpersonationBanner *impersonationBanner() const { return m_impersonationBanner; }
    [[nodiscard]] OfflineBanner *offlineBanner() const { return m_offlineBanner; }

    QCoro::Task<> navigateToSection(BrevadineSection section);
    // The drawer over the page, on narrow windows outside distraction-free mode; else nothing.
    void openDrawer();
    // The command bar over the window (Ctrl+Space, Cmd+Space on a Mac); one at a time.
    void openPowerBar();
    [[nodiscard]] PowerBarOverlay *powerBar() const;   // the open command bar, or none

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void layOut();
    void startBackgroundJobs();
    void maybeShowSetupWizard(const protocol::AuthorProfile &profile);
    QCoro::Task<> runSetupWizard(int setupStep);

    ProviderContainer &m_container;
    QWidget *m_splash;
    QWidget *m_page;
    QWidget *m_barSlot;
    TopWindowBar *m_topBar = nullptr;
    MobileTopBar *m_mobileBar = nullptr;
    ImpersonationBanner *m_impersonationBanner;
    UpdateBanner *m_updateBanner;
    OfflineBanner *m_offlineBanner;
    BrevadineNavigationRail *m_rail;
    QWidget *m_railDivider;
    MainContentFrame *m_content;
    QPointer<BrevadineNavigationDrawer> m_drawer;
    QPointer<PowerBarOverlay> m_powerBar;
    BrevadineSection m_section = BrevadineSection::dashboard;
    bool m_profileLoaded = false;
    bool m_mobile = false;
    bool m_distractionFree = false;
    bool m_wizardShown = false;
    bool m_jobsStarted = false;
    Subscription m_profileWatch;
    Subscription m_impersonationWatch;
    Subscription m_requestWatch;
    Subscription m_distractionWatch;
    Subscription m_liveReloadWatch;
    Subscription m_presenceWatch;
    Subscription m_notificationStreamWatch;
    Subscription m_releaseStreamWatch;
    Subscription m_cacheWarmingWatch;
    Subscription m_writeQueueWatch;
};

} // namespace brevadine::app
