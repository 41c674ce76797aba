// app/shell/home_page.cpp
#include "app/shell/home_page.h"

#include "app/settings/setup_wizard_dialog.h"

#include "app/export/import_export_section.h"
#include "app/home/activity_log_section.h"
#include "app/home/dashboard_section.h"
#include "app/home/projects_section_new.h"
#include "app/profile/impersonation_banner.h"

#include "app/commands/power_bar.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/events/app_event.h"
#include "app/export/import_export_section.h"
#include "app/local/write_queue.h"
#include "app/collaboration/collaboration_section.h"
#include "app/quests/quests_section.h"
#include "app/social/social_section.h"
#include "app/screens/startup_screens.h"
#include "app/settings/settings_section.h"
#include "app/shell/mobile_top_bar.h"
#include "app/shell/navigation_drawer.h"
#include "app/theme/appearance_state.h"
#include "app/shell/navigation_rail.h"
#include "app/shell/offline_banner.h"
#include "app/shell/top_window_bar.h"
#include "app/shell/update_banner.h"
#include "app/spell_check/spell_check_service.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/cache_warming.h"
#include "app/state/live_reload.h"
#include "app/state/navigation_state.h"
#include "app/state/notification_stream.h"
#include "app/state/presence.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/tasks/task_manager_screen.h"
#include "app/theme/brevadine_colors.h"
#include "app/tools/tools_section.h"
#include "app/workspace/workspace_section.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroSignal>

namespace brevadine::app {
namespace {

// The built-in word list, read in the background so the first check rarely waits for it. A list
// that cannot be read fails each check later, where the editors handle it.
QCoro::Task<> preloadDictionary(std::shared_ptr<DictionarySpellChecker> dictionary)
{
    try {
        co_await dictionary->ensureLoaded();
    } catch (const std::exception &) {
    }
}

// The task board while a project is open, a fresh one for each project; without one, the
// section's name over a hint.
class TasksPane : public QWidget
{
public:
    TasksPane(ProviderContainer &container, QWidget *parent)
        : QWidget(parent), m_container(container), m_hint(new QLabel(this)), m_layout(new QVBoxLayout(this))
    {
        m_hint->setObjectName(QStringLiteral("tasksHint"));
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setText(tr("Select a project to manage tasks."));
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(m_hint);
        m_watch = container.listen(
            initialLoadProvider, [this](const auto *, const auto &project) { follow(project); }, true);
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(0xFFEDEEF8));
        // A font of the painter's alone: set on the pane, it would be the whole board's.
        QFont title = font();
        title.setPointSizeF(20 * uiScaleFactor(m_container.read(uiScaleProvider)));
        title.setWeight(QFont::DemiBold);
        painter.setFont(title);
        painter.setPen(QColor::fromRgba(m_container.read(brevadineColorsProvider).ink));
        painter.drawText(rect().adjusted(0, 0, 0, -rect().height() / 3), Qt::AlignCenter, sectionLabel(BrevadineSection::tasks));
    }

private:
    void follow(const AsyncValue<std::optional<protocol::Project>> &project)
    {
        if (!project.hasData() && !project.hasError())
            return;   // loading: the board at hand stays
        const std::optional<protocol::Uuid> id = project.hasData() && project.value() ? std::optional(project.value()->id) : std::nullopt;
        m_hint->setVisible(!id);
        if (id == m_projectId && (m_board || !id))
            return;
        m_projectId = id;
        delete m_board.data();
        if (id) {
            m_board = new TaskManagerScreen(m_container, this);
            m_layout->addWidget(m_board);
        }
    }
    ProviderContainer &m_container;
    QLabel *m_hint;
    QVBoxLayout *m_layout;
    QPointer<TaskManagerScreen> m_board;
    std::optional<protocol::Uuid> m_projectId;
    Subscription m_watch;
};

} // namespace

const Provider<SetupWizard> setupWizardProvider(QStringLiteral("setupWizardProvider"), [](Ref &ref) {
    ProviderContainer *container = &ref.container();   // the application's: it outlives the page
    return SetupWizard([container](QWidget *parent, int setupStep) -> QCoro::Task<bool> {
        const std::optional<bool> finished = co_await SetupWizardDialog::show(*container, parent, setupStep);
        co_return finished.value_or(false);
    });
});

namespace {

// Each section's own screen; the compiler warns of a section added without one.
QWidget *sectionPane(ProviderContainer &container, BrevadineSection section, QWidget *parent)
{
    switch (section) {
    case BrevadineSection::dashboard: return new DashboardSection(container, parent);
    case BrevadineSection::projects: return new ProjectSectionNew(container, parent);
    case BrevadineSection::workspace: return new WorkspaceSection(container, parent);
    case BrevadineSection::tasks: return new TasksPane(container, parent);
    case BrevadineSection::collaboration: return new CollaborationSection(container, parent);
    case BrevadineSection::social: return new SocialSection(container, parent);
    case BrevadineSection::quests: return new QuestsSection(container, parent);
    case BrevadineSection::tools: return new ToolsSection(container, parent);
    case BrevadineSection::importExport: return new ImportExportSection(container, parent);
    case BrevadineSection::settings: return new SettingsSection(container, parent);
    case BrevadineSection::activityLog: return new ActivityLogSection(container, parent);
    }
    Q_UNREACHABLE();
}

} // namespace

MainContentFrame::MainContentFrame(ProviderContainer &container, QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("mainContentFrame"));
    std::array<QWidget *, kSectionPaneCount> panes{};
    for (BrevadineSection section : kBrevadineSections) {
        QWidget *pane = sectionPane(container, section, this);
        pane->setProperty("section", sectionName(section));
        panes[size_t(sectionPaneIndex(section))] = pane;
    }
    for (QWidget *pane : panes)
        addWidget(pane);
}

MyHomePage::MyHomePage(ProviderContainer &container, QWidget *parent)
    : QStackedWidget(parent), m_container(container), m_splash(new SplashScreen(this)), m_page(new QWidget(this)),
      m_barSlot(new QWidget(m_page)), m_impersonationBanner(new ImpersonationBanner(container, m_page)), m_updateBanner(new UpdateBanner(container, m_page)),
      m_offlineBanner(new OfflineBanner(container, m_page)),
      m_rail(new BrevadineNavigationRail(container, BrevadineSection::dashboard, [this](BrevadineSection section) { navigateToSection(section); },
                                         m_page)),
      m_railDivider(new QWidget(m_page)), m_content(new MainContentFrame(container, m_page))
{
    setObjectName(QStringLiteral("homePage"));
    preloadDictionary(container.read(dictionarySpellCheckerProvider));
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *barLayout = new QVBoxLayout(m_barSlot);
    barLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_barSlot);
    column->addWidget(m_impersonationBanner);
    column->addWidget(m_updateBanner);
    column->addWidget(m_offlineBanner);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_rail);
    m_railDivider->setFixedWidth(1);
    m_railDivider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 20);"));
    row->addWidget(m_railDivider);
    row->addWidget(m_content, 1);
    column->addLayout(row, 1);

    addWidget(m_splash);
    addWidget(m_page);

    m_profileWatch = container.listen(
        authorProfileProvider,
        [this](const auto *, const AsyncValue<std::optional<protocol::AuthorProfile>> &profile) {
            if (!profile.isLoading())
                m_profileLoaded = true;
            refresh();
        },
        true);
    m_impersonationWatch = container.listen(impersonatedProfileProvider, [this](const auto *, const auto &) { refresh(); });
    m_requestWatch = container.listen(requestedSectionProvider, [this](const auto *, const std::optional<BrevadineSection> &request) {
        if (!request)
            return;
        const BrevadineSection section = *request;   // copied: clearing the request replaces what `request` refers to
        requestedSectionProvider.notifier(m_container).clear();
        navigateToSection(section);
    });
    // Holding the write queue replays what was queued offline as soon as the author is in, and
    // tells the author when a queue file could not be read and was set aside.
    m_writeQueueWatch = container.listen(
        writeQueueProvider,
        [this](const WriteQueueState *previous, const WriteQueueState &queue) {
            if (queue.notice && (!previous || previous->notice != queue.notice))
                SnackBar::show(this, *queue.notice, 0xFF30344B, std::chrono::seconds(12));   // about the words: time to read
        },
        true);
    m_distractionWatch = container.listen(distractionFreeModeProvider, [this](const bool *, const bool &on) {
        m_distractionFree = on;
        layOut();
    });
    m_distractionFree = container.read(distractionFreeModeProvider);
    // The shell's key, whatever has the focus in the window, with Control or Meta held (Qt's
    // Ctrl is the Mac's Cmd, its Meta the Mac's Control and elsewhere the Super key).
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Space, Qt::META | Qt::Key_Space}) {
        auto *powerBarKey = new QShortcut(QKeySequence(key), this);
        powerBarKey->setContext(Qt::WindowShortcut);
        connect(powerBarKey, &QShortcut::activated, this, &MyHomePage::openPowerBar);
    }
    m_content->showPane(sectionPaneIndex(m_section));
    layOut();
    refresh();
}

MyHomePage::~MyHomePage() = default;

void MyHomePage::resizeEvent(QResizeEvent *event)
{
    QStackedWidget::resizeEvent(event);
    if (isMobileScreen(event->size().width()) != m_mobile)
        layOut();
}

// The window's shortcut sees the key only while the window is active; right after a dialog
// closes the window may not be yet, and the key then comes up here from the focused widget.
void MyHomePage::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (event->key() == Qt::Key_Space && (held == Qt::ControlModifier || held == Qt::MetaModifier)) {
        openPowerBar();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

void MyHomePage::layOut()
{
    m_mobile = isMobileScreen(width());
    // A bar is made anew each time it returns: it starts at no words and "Auto-saved", and
    // its poll runs only while it is shown.
    const bool wantsTopBar = !m_distractionFree && !m_mobile;
    const bool wantsMobileBar = !m_distractionFree && m_mobile;
    if (!wantsTopBar && m_topBar) {
        delete m_topBar;
        m_topBar = nullptr;
    }
    if (!wantsMobileBar && m_mobileBar) {
        delete m_mobileBar;
        m_mobileBar = nullptr;
    }
    if (wantsTopBar && !m_topBar) {
        m_topBar = new TopWindowBar(m_container, m_barSlot);
        m_barSlot->layout()->addWidget(m_topBar);
    }
    if (wantsMobileBar && !m_mobileBar) {
        m_mobileBar = new MobileTopBar(m_container, [this] { openDrawer(); }, m_barSlot);
        m_barSlot->layout()->addWidget(m_mobileBar);
    }
    m_barSlot->setVisible(!m_distractionFree);
    const bool showsRail = !m_distractionFree && !m_mobile;
    m_rail->setVisible(showsRail);
    m_railDivider->setVisible(showsRail);
    if (m_drawer && (!m_mobile || m_distractionFree))
        m_drawer->close();
}

void MyHomePage::openDrawer()
{
    if (!m_mobile || m_distractionFree || m_drawer)
        return;
    m_drawer = new BrevadineNavigationDrawer(m_container, m_section,
                                             [this](BrevadineSection section) { navigateToSection(section); }, m_page);
    connect(m_drawer, &BrevadineNavigationDrawer::closed, this, [this] { m_drawer = nullptr; });   // gone for the page at once
}

void MyHomePage::openPowerBar()
{
    if (m_powerBar || currentWidget() != m_page)
        return;
    m_powerBar = PowerBarOverlay::show(m_container, this);
    connect(m_powerBar, &PowerBarOverlay::closed, this, [this] { m_powerBar = nullptr; });   // gone for the page at once
}

PowerBarOverlay *MyHomePage::powerBar() const
{
    return m_powerBar.data();
}

bool MyHomePage::showsSplash() const
{
    return currentWidget() == m_splash;
}

void MyHomePage::refresh()
{
    const bool impersonating = m_container.read(impersonatedProfileProvider).has_value();
    const std::optional<protocol::AuthorProfile> profile = currentProfile(m_container.read(authorProfileProvider));
    if (profile) {
        m_container.read(appContextProvider)->authorProfile = profile;
        if (!impersonating)
            maybeShowSetupWizard(*profile);
    }
    setCurrentWidget(!m_profileLoaded && !impersonating ? m_splash : m_page);
    if (currentWidget() == m_page && !m_jobsStarted)
        startBackgroundJobs();
}

void MyHomePage::startBackgroundJobs()
{
    // Once the splash has given way: the page keeps the live updates, presence, the
    // notification and release streams and the cache warming alive while it is shown.
    m_jobsStarted = true;
    // Where words the server would not take were kept: the workspace keeps the notice until the
    // author closes it; seen from another section, it is said here at once too.
    m_liveReloadWatch = m_container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
        const std::optional<LiveReloadEvent> &told = state.lastEvent;
        const bool ofScene = told && told->tabId.isEmpty() && told->sceneId && !told->text.isEmpty();
        if (ofScene && m_section != BrevadineSection::workspace)
            SnackBar::show(this, told->text, 0xFF30344B, std::chrono::seconds(12));   // about the words: time to read
    });
    m_presenceWatch = m_container.listen(presenceProvider, [](const auto *, const auto &) {});
    m_notificationStreamWatch = m_container.listen(notificationStreamProvider, [](const auto *, const auto &) {});
    m_releaseStreamWatch = m_container.listen(releaseUpdateStreamProvider, [](const auto *, const auto &) {});
    m_cacheWarmingWatch = m_container.listen(cacheWarmingProvider, [](const auto *, const auto &) {});
}

void MyHomePage::maybeShowSetupWizard(const protocol::AuthorProfile &profile)
{
    if (m_wizardShown || profile.setupStep >= 4 || !m_container.read(setupWizardProvider))
        return;
    m_wizardShown = true;   // once per page, however often the profile reloads
    const int step = int(profile.setupStep);
    QTimer::singleShot(0, this, [this, step] { runSetupWizard(step); });   // after the current frame
}

QCoro::Task<> MyHomePage::runSetupWizard(int setupStep)
{
    QPointer self(this);
    const SetupWizard wizard = m_container.read(setupWizardProvider);
    bool finished = false;
    try {
        finished = co_await wizard(this, setupStep);
    } catch (const std::exception &) {
        // A wizard that fails leaves the author on the page as it is.
    }
    if (!self || !finished)
        co_return;
    m_section = BrevadineSection::workspace;   // directly, without the checks of a section change
    m_content->showPane(sectionPaneIndex(m_section));
    m_rail->setCurrentSection(m_section);
}

QCoro::Task<> MyHomePage::navigateToSection(BrevadineSection section)
{
    if (section == m_section)
        co_return;
    QPointer self(this);
    if (m_section == BrevadineSection::workspace && m_container.read(worldBuildingGuardProvider)) {
        auto *ask = new QMessageBox(QMessageBox::NoIcon, tr("Unsaved Changes"),
                                    tr("You have unsaved changes. Would you like to save them before leaving?"),
                                    QMessageBox::NoButton, this);
        QPushButton *cancel = ask->addButton(tr("Cancel"), QMessageBox::RejectRole);
        QPushButton *discard = ask->addButton(tr("Discard"), QMessageBox::DestructiveRole);
        QPushButton *save = ask->addButton(tr("Save"), QMessageBox::AcceptRole);
        discard->setStyleSheet(QStringLiteral("color: #B3261E;"));
        Q_UNUSED(cancel);
        ask->open();
        co_await qCoro(ask, &QMessageBox::finished);
        if (!self)
            co_return;
        QAbstractButton *chosen = ask->clickedButton();
        ask->deleteLater();
        if (chosen == save) {
            co_await worldBuildingGuardProvider.notifier(m_container).saveAndClear();
            if (!self)
                co_return;
        } else if (chosen == discard) {
            worldBuildingGuardProvider.notifier(m_container).discardAndClear();
        } else {
            m_rail->showCurrentSection();   // the rail's highlight goes back to the Workspace
            co_return;   // stays on the Workspace
        }
    }
    distractionFreeModeProvider.notifier(m_container).disable();
    m_section = section;
    m_content->showPane(sectionPaneIndex(section));
    m_rail->setCurrentSection(section);
    if (m_drawer)
        m_drawer->setCurrentSection(section);
}

} // namespace brevadine::app
