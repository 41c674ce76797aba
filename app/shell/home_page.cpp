// app/shell/home_page.cpp
#include "app/shell/home_page.h"

#include "app/components/snack_bar.h"
#include "app/components/window_controls.h"
#include "app/events/app_event.h"
#include "app/local/write_queue.h"
#include "app/screens/startup_screens.h"
#include "app/shell/my_app.h"
#include "app/shell/shell_window.h"
#include "app/spell_check/spell_check_service.h"
#include "app/state/author_profile_state.h"
#include "app/state/cache_warming.h"
#include "app/state/discussion_poll.h"
#include "app/state/live_reload.h"
#include "app/state/navigation_state.h"
#include "app/state/notification_state.h"
#include "app/state/notification_stream.h"
#include "app/state/presence.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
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

QColor slot(Argb color)
{
    return QColor::fromRgba(color);
}

// Without a current project there is no task board to show.
class TasksPane : public SectionPlaceholder
{
public:
    TasksPane(ProviderContainer &container, QWidget *parent)
        : SectionPlaceholder(container, sectionLabel(BrevadineSection::tasks), parent), m_hint(new QLabel(this))
    {
        m_hint->setObjectName(QStringLiteral("tasksHint"));
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setText(tr("Select a project to manage tasks."));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_hint);
        m_watch = container.listen(
            initialLoadProvider, [this](const auto *, const auto &project) { follow(project); }, true);
    }
private:
    // The task board itself joins here; until then the pane says what it waits for.
    void follow(const AsyncValue<std::optional<protocol::Project>> &project)
    {
        m_hint->setVisible(!project.hasData() || !project.value());
    }
    QLabel *m_hint;
    Subscription m_watch;
};

} // namespace

SectionPlaceholder::SectionPlaceholder(ProviderContainer &container, const QString &title, QWidget *parent)
    : QWidget(parent), m_container(container), m_title(title)
{
    setObjectName(QStringLiteral("sectionPlaceholder"));
    QFont titleFont = font();   // the widget's own, so that the text scale reaches the painted title
    titleFont.setPointSize(20);
    titleFont.setWeight(QFont::DemiBold);
    setFont(titleFont);
}

void SectionPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(0xFFEDEEF8));
    painter.setPen(slot(m_container.read(brevadineColorsProvider).ink));
    painter.drawText(rect().adjusted(0, 0, 0, -rect().height() / 3), Qt::AlignCenter, m_title);
}

MainContentFrame::MainContentFrame(ProviderContainer &container, QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("mainContentFrame"));
    std::array<QWidget *, kSectionPaneCount> panes{};
    for (BrevadineSection section : kBrevadineSections) {
        const QString title = section == BrevadineSection::activityLog ? tr("Activity Log") : sectionLabel(section);
        QWidget *pane = section == BrevadineSection::tasks ? static_cast<QWidget *>(new TasksPane(container, this))
                                                           : new SectionPlaceholder(container, title, this);
        pane->setProperty("section", sectionName(section));
        panes[size_t(sectionPaneIndex(section))] = pane;
    }
    for (QWidget *pane : panes)
        addWidget(pane);
}

MyHomePage::MyHomePage(ProviderContainer &container, QWidget *parent)
    : QStackedWidget(parent), m_container(container), m_splash(new SplashScreen(this)), m_page(new QWidget(this)),
      m_windowBar(new QWidget(m_page)), m_content(new MainContentFrame(container, m_page))
{
    setObjectName(QStringLiteral("homePage"));
    preloadDictionary(container.read(dictionarySpellCheckerProvider));
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_windowBar->setObjectName(QStringLiteral("windowBar"));
    m_windowBar->setFixedHeight(int(40 * uiScaleFactor(container.read(uiScaleProvider))));
    m_windowBar->setAutoFillBackground(true);
    ShellWindow::markDragArea(m_windowBar);
    auto *bar = new QHBoxLayout(m_windowBar);
    bar->setContentsMargins(16, 0, 0, 0);
    auto *brand = new QLabel(QStringLiteral("Brevadine Studio"), m_windowBar);
    brand->setStyleSheet(QStringLiteral("color: #F7F7FC; font-weight: 600;"));
    bar->addWidget(brand);
    bar->addStretch();
    bar->addWidget(new WindowControls(m_windowBar), 0, Qt::AlignTop);
    column->addWidget(m_windowBar);
    column->addWidget(m_content, 1);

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
    m_requestWatch = container.listen(requestedSectionProvider, [this](const auto *, const std::optional<BrevadineSection> &section) {
        if (!section)
            return;
        requestedSectionProvider.notifier(m_container).clear();
        navigateToSection(*section);
    });
    qApp->installEventFilter(new ActivityDetector(container, this));
    // Holding the write queue replays what was queued offline as soon as the author is in, and
    // tells the author when a queue file could not be read and was set aside.
    m_writeQueueWatch = container.listen(
        writeQueueProvider,
        [this](const WriteQueueState *previous, const WriteQueueState &queue) {
            if (queue.notice && (!previous || previous->notice != queue.notice))
                SnackBar::show(this, *queue.notice);
        },
        true);
    m_distractionWatch = container.listen(distractionFreeModeProvider, [this](const bool *, const bool &on) {
        m_windowBar->setVisible(!on);
    });
    m_content->showPane(sectionPaneIndex(m_section));
    refresh();
}

MyHomePage::~MyHomePage()
{
    if (m_pollerStarted)
        m_container.read(discussionPollServiceProvider)->stop();
    setAppEventHook({});   // the hook reaches into this page's container, which may go next
}

void MyHomePage::startWindowBarJobs()
{
    setupNotifications(m_container);
    m_container.read(discussionPollServiceProvider)->start();
    m_pollerStarted = true;
}

ActivityDetector::ActivityDetector(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
}

bool ActivityDetector::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (m_container.holds(presenceProvider))   // before the page starts presence, nothing listens
            presenceProvider.notifier(m_container).reportActivity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool MyHomePage::showsSplash() const
{
    return currentWidget() == m_splash;
}

void MyHomePage::refresh()
{
    QPalette bar = m_windowBar->palette();
    bar.setColor(QPalette::Window, slot(m_container.read(brevadineColorsProvider).inkBlack));
    m_windowBar->setPalette(bar);
    const bool impersonating = m_container.read(impersonatedProfileProvider).has_value();
    setCurrentWidget(!m_profileLoaded && !impersonating ? m_splash : m_page);
    if (currentWidget() == m_page && !m_jobsStarted)
        startBackgroundJobs();
}

void MyHomePage::startBackgroundJobs()
{
    // Once the splash has given way: the page keeps the live updates, presence, the
    // notification and release streams and the cache warming alive while it is shown.
    m_jobsStarted = true;
    m_liveReloadWatch = m_container.listen(liveReloadProvider, [](const auto *, const auto &) {});
    m_presenceWatch = m_container.listen(presenceProvider, [](const auto *, const auto &) {});
    m_notificationStreamWatch = m_container.listen(notificationStreamProvider, [](const auto *, const auto &) {});
    m_releaseStreamWatch = m_container.listen(releaseUpdateStreamProvider, [](const auto *, const auto &) {});
    m_cacheWarmingWatch = m_container.listen(cacheWarmingProvider, [](const auto *, const auto &) {});
    QTimer::singleShot(0, this, &MyHomePage::startWindowBarJobs);   // after the window bar's first frame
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
            worldBuildingGuardProvider.notifier(m_container).markClean();
        } else {
            co_return;   // stays on the Workspace
        }
    }
    distractionFreeModeProvider.notifier(m_container).disable();
    m_section = section;
    m_content->showPane(sectionPaneIndex(section));
}

} // namespace brevadine::app
