// app/shell/app_bootstrap.cpp
#include "app/shell/app_bootstrap.h"

#include "app/events/activity_logger.h"
#include "app/events/quest_tracker.h"
#include "app/local/write_queue.h"
#include "app/screens/sign_in_form.h"
#include "app/screens/sign_in_screen.h"
#include "app/screens/startup_screens.h"
#include "app/shell/my_app.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/session_state.h"
#include "protocol/auth/keychain_session_store.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "protocol/client/one_shot.h"
#include "server/local_server.h"

#include <QEvent>
#include <QTimer>

#include <utility>

namespace brevadine::app {
namespace {

// The client and the session manager of the attempt that succeeded, for the view tree; none
// before. Guarded: the bootstrap that owns them may go before the container.
struct SucceededAttempt
{
    QPointer<protocol::Client> client;
    QPointer<protocol::SessionManager> sessions;
};

class SucceededAttemptNotifier final : public Notifier<SucceededAttempt>
{
public:
    SucceededAttempt build() override { return {}; }
};

const NotifierProvider<SucceededAttemptNotifier> succeededAttempt(QStringLiteral("succeededAttempt"));

const Provider<protocol::Client *> currentClient(QStringLiteral("currentClient"), [](Ref &ref) -> protocol::Client * {
    return ref.watch(succeededAttempt).client.data();
});
const Provider<protocol::SessionManager *> currentSessions(QStringLiteral("currentSessions"),
                                                           [](Ref &ref) -> protocol::SessionManager * {
    return ref.watch(succeededAttempt).sessions.data();
});
// The queue is the session's user's from the start, before the profile has loaded.
const Provider<protocol::Uuid> sessionQueueOwner(QStringLiteral("sessionQueueOwner"), [](Ref &ref) {
    const protocol::SessionManager *sessions = ref.read(succeededAttempt).sessions.data();
    return sessions && sessions->session() ? sessions->session()->authUserId : protocol::Uuid();
});

class BootstrapTimeout : public protocol::ClientError
{
public:
    using ClientError::ClientError;
};

// Restores the session, then asks the server once whether it is signed in: an answer of any
// kind, or a refused connection (offline), lets start-up go on; only silence holds it. The
// embedded server is not asked: it is this process's own, and it has not started yet.
QCoro::Task<> initialize(QPointer<protocol::SessionManager> sessions, QPointer<protocol::Client> client,
                         std::chrono::milliseconds limit, bool askServer, protocol::OneShot<> done)
{
    try {
        co_await sessions->initialize(limit);
        if (askServer && sessions && client) {
            try {
                co_await client->modules.authCore.status.isSignedIn();
            } catch (const std::exception &) {
                // Refused or unreachable: the server was heard from, or the device is offline.
            }
        }
        done.set();
    } catch (...) {
        done.fail(std::current_exception());
    }
}

// Runs `then` once `view` has painted, so that work holding the event loop waits until the
// author sees the screen; at the latest after kLimit (a window kept off screen never paints).
// Any paint inside the view counts: a view covered by opaque children gets none of its own.
class AfterFirstPaint final : public QObject
{
public:
    static constexpr std::chrono::milliseconds kLimit{500};

    AfterFirstPaint(QWidget *view, std::function<void()> then) : QObject(view), m_view(view), m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(kLimit, this, &AfterFirstPaint::run);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_view || m_view->isAncestorOf(static_cast<QWidget *>(watched)))) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, &AfterFirstPaint::run);   // after the rest of the frame
        }
        return false;
    }

private:
    void run()
    {
        if (const auto then = std::exchange(m_then, {}))
            then();
        deleteLater();
    }

    QWidget *m_view;   // the parent
    std::function<void()> m_then;
};

} // namespace

struct AppBootstrap::Attempt
{
    std::unique_ptr<protocol::SessionStore> store;
    std::unique_ptr<protocol::ConnectivityMonitor> connectivity;   // before the client, which points to it
    std::unique_ptr<protocol::Client> client;
    std::unique_ptr<protocol::SessionManager> sessions;
    // Opened once the calls may go: the launch that shows the sign-in form first holds them.
    protocol::OneShot<> callsOpen;
};

void AppBootstrap::cancel(Attempt &attempt)
{
    attempt.callsOpen.fail(std::make_exception_ptr(protocol::ServerClientClosed()));
    attempt.sessions.reset();   // detaches itself from the client
    attempt.client.reset();     // its calls end as closed, its connections drop
    attempt.connectivity.reset();
}

void installSessionProviders(ProviderContainer &container)
{
    container.overrideWith(clientProvider, currentClient);
    container.overrideWith(sessionManagerProvider, currentSessions);
    container.overrideWith(writeQueueOwnerProvider, sessionQueueOwner);
    installAuthorProfileLoad(container);
}

AppBootstrap::AppBootstrap(ProviderContainer &container, ShellSettings settings, QWidget *parent)
    : QStackedWidget(parent), m_container(container), m_settings(std::move(settings)), m_embedded(m_settings.embeddedServer)
{
    setObjectName(QStringLiteral("appBootstrap"));
    if (!m_settings.sessionStore)
        m_settings.sessionStore = [] { return std::make_unique<protocol::KeychainSessionStore>(); };
}

void AppBootstrap::start()
{
    if (m_generation == 0)
        bootstrap();
}

AppBootstrap::~AppBootstrap()
{
    // The root goes first: its views still talk to the client and the session manager.
    while (count() > 0) {
        QWidget *view = widget(0);
        removeWidget(view);
        delete view;
    }
    for (const auto &attempt : m_attempts) {
        if (attempt->client)
            attempt->client->setKeyProvider(nullptr);
    }
}

protocol::Client *AppBootstrap::client() const
{
    return m_succeeded ? m_succeeded->client.get() : nullptr;
}

protocol::SessionManager *AppBootstrap::sessionManager() const
{
    return m_succeeded ? m_succeeded->sessions.get() : nullptr;
}

void AppBootstrap::retry()
{
    if (m_phase == Phase::Error)
        bootstrap();
}

void AppBootstrap::show(Phase phase, QWidget *view)
{
    addWidget(view);
    setCurrentWidget(view);
    for (int index = count() - 1; index >= 0; --index) {
        if (QWidget *old = widget(index); old != view) {
            removeWidget(old);
            old->deleteLater();
        }
    }
    m_phase = phase;
    if (phase != Phase::Splash && (m_embedded.isStarting() || !m_firstScreenPainted)) {
        new AfterFirstPaint(view, [this] {
            startEmbeddedServer();
            if (!std::exchange(m_firstScreenPainted, true))
                emit firstScreenPainted();
        });
    }
    emit phaseChanged(phase);
}

AppBootstrap::Attempt &AppBootstrap::newAttempt(const QString &apiUrl, std::unique_ptr<protocol::SessionStore> store)
{
    auto attempt = std::make_unique<Attempt>();
    attempt->store = std::move(store);
    attempt->client = std::make_unique<protocol::Client>(apiUrl);
    attempt->connectivity = connectivityMonitorFor(m_container);
    attempt->client->setConnectivityMonitor(attempt->connectivity.get());
    attempt->sessions = std::make_unique<protocol::SessionManager>(*attempt->store);
    attempt->sessions->attach(*attempt->client);
    m_attempts.push_back(std::move(attempt));
    return *m_attempts.back();
}

MyApp *AppBootstrap::showRoot(Attempt &current, const AppConfig &config)
{
    m_succeeded = &current;
    succeededAttempt.notifier(m_container).setState({current.client.get(), current.sessions.get()});
    m_container.invalidate(appContextProvider);
    activityLogger(m_container).listen();
    questTracker(m_container).listen();
    const std::optional<QString> site = config.webUrl;
    // This machine's own server has no web site to register on.
    const bool registerInApp = !site || EmbeddedServer::isLoopback(QUrl(*site));
    auto *root = new MyApp(m_container, *current.client, *current.sessions, registerInApp, this);
    if (EmbeddedServer::isLoopback(QUrl(config.apiUrl)))   // this machine's server sends no mail
        root->signInScreen()->form()->showCodesInServerLog(m_embedded.server() ? m_embedded.server()->logPath() : QString());
    return root;
}

QCoro::Task<> AppBootstrap::bootstrap()
{
    QPointer self(this);
    const quint64 generation = ++m_generation;
    m_errorText.clear();
    const AppConfig config = m_container.read(appConfigProvider);
    std::unique_ptr<protocol::SessionStore> store = m_settings.sessionStore();
    if (EmbeddedServer::isLoopback(QUrl(config.apiUrl)) && !store->mayHoldSession()) {
        showSignInFirst(config, std::move(store));
        co_return;
    }
    show(Phase::Splash, new SplashScreen(this));
    Attempt *pending = nullptr;
    try {
        co_await m_embedded.ensureListening(config.apiUrl);
        if (!self || generation != m_generation)
            co_return;
        const bool ownServer = m_embedded.isStarting();
        Attempt &current = newAttempt(config.apiUrl, std::move(store));
        current.callsOpen.set();
        if (ownServer) {
            // A restored session is checked with the server at once: it starts then.
            connect(current.sessions.get(), &protocol::SessionManager::sessionChanged, this,
                    [this] { startEmbeddedServer(); }, Qt::QueuedConnection);
        }
        pending = &current;

        const protocol::OneShot<> done;
        const auto limit = m_settings.bootstrapLimit;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [done, limit] {
            done.fail(std::make_exception_ptr(BootstrapTimeout(
                tr("The server did not answer within %n second(s).", nullptr, int(std::max<qint64>(1, limit.count() / 1000))))));
        });
        timer.start(limit);
        initialize(current.sessions.get(), current.client.get(), limit, !ownServer, done);   // runs on by itself
        co_await done.wait();
        if (!self || generation != m_generation)
            co_return;
        show(Phase::Root, showRoot(current, config));
    } catch (const std::exception &error) {
        if (!self || generation != m_generation)
            co_return;
        if (pending)
            cancel(*pending);
        showError(QString::fromUtf8(error.what()));
    }
}

void AppBootstrap::showSignInFirst(const AppConfig &config, std::unique_ptr<protocol::SessionStore> store)
{
    Attempt &current = newAttempt(config.apiUrl, std::move(store));
    current.client->holdCallsUntil(current.callsOpen);
    MyApp *root = showRoot(current, config);
    // Made before show()'s own, so that the address is asked for first once the form has painted.
    new AfterFirstPaint(root, [this, &current, root, apiUrl = config.apiUrl, generation = m_generation] {
        finishSignInFirst(current, root, apiUrl, generation);
    });
    show(Phase::Root, root);
}

QCoro::Task<> AppBootstrap::finishSignInFirst(Attempt &current, QPointer<MyApp> root, QString apiUrl, quint64 generation)
{
    QPointer self(this);
    const protocol::OneShot<> opened = current.callsOpen;
    try {
        co_await m_embedded.ensureListening(apiUrl);
        if (!self || generation != m_generation)
            co_return;
        // The address is this process's now, or another server's there: the calls may go once
        // the stored session is read, so that a sign-in never races the restore.
        if (m_embedded.server() && root)
            root->signInScreen()->form()->showCodesInServerLog(m_embedded.server()->logPath());
        // A session the read finds is checked with the server at once: its calls may go then.
        connect(current.sessions.get(), &protocol::SessionManager::sessionChanged, this, [this, opened] {
            opened.set();
            startEmbeddedServer();
        }, Qt::QueuedConnection);
        co_await current.sessions->initialize(m_settings.bootstrapLimit);
        if (!self || generation != m_generation)
            co_return;
        opened.set();
        startEmbeddedServer();
    } catch (const std::exception &error) {
        opened.fail(std::current_exception());
        if (!self || generation != m_generation)
            co_return;
        ++m_generation;
        cancel(current);
        if (m_succeeded) {
            m_succeeded = nullptr;
            succeededAttempt.notifier(m_container).setState({});
        }
        showError(QString::fromUtf8(error.what()));
    }
}

void AppBootstrap::showError(const QString &text)
{
    m_errorText = text;
    auto *screen = new StartupErrorScreen(m_errorText, this);
    connect(screen, &StartupErrorScreen::retryRequested, this, &AppBootstrap::retry);
    show(Phase::Error, screen);
}

void AppBootstrap::startEmbeddedServer()
{
    if (!m_embedded.isStarting())
        return;
    try {
        m_embedded.finishStart();
    } catch (const std::exception &error) {
        ++m_generation;   // an attempt still under way ends here
        for (const auto &attempt : m_attempts)
            cancel(*attempt);
        if (m_succeeded) {
            m_succeeded = nullptr;
            succeededAttempt.notifier(m_container).setState({});
        }
        showError(QString::fromUtf8(error.what()));
    }
}

} // namespace brevadine::app
