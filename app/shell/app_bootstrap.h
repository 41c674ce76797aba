// app/shell/app_bootstrap.h: the first view. Each attempt builds the session manager and the
// server client, restores and checks the session within the bootstrap limit, and then hands
// over to the application root; the splash screen is up meanwhile, the error screen with
// Retry when the attempt failed. The embedded server finishes starting once the first screen
// after the splash has painted (or at once for a restored session); calls wait for it.
// When the server is this machine's and the store keeps no session, the root comes at once,
// with no splash: the address is taken and the store read once the sign-in form has painted,
// and the client holds the calls made meanwhile until then.
#pragma once

#include "app/local/server_reachability.h"
#include "app/platform/app_config.h"
#include "app/shell/embedded_server.h"

#include <QPointer>
#include <QStackedWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace brevadine::protocol {
class Client;
class SessionManager;
class SessionStore;
}

namespace brevadine::app {

class MyApp;
class ProviderContainer;

struct ShellSettings
{
    static constexpr std::chrono::milliseconds kBootstrapLimit{10'000};

    std::function<std::unique_ptr<protocol::SessionStore>()> sessionStore;   // the keychain unless a test says otherwise
    std::chrono::milliseconds bootstrapLimit = kBootstrapLimit;
    std::chrono::milliseconds reachabilityInterval = ServerReachability::kProbeInterval;   // how often the server is probed
    server::ServerOptions embeddedServer;   // its data folder: the application-support folder
};

class AppBootstrap : public QStackedWidget
{
    Q_OBJECT
public:
    enum class Phase { Splash, Error, Root };

    AppBootstrap(ProviderContainer &container, ShellSettings settings, QWidget *parent = nullptr);
    ~AppBootstrap() override;

    // The first attempt; once. Called once the bootstrap sits in its window, so that a root
    // made at once is polished there, once.
    void start();
    void retry();
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] EmbeddedServer &embeddedServer() { return m_embedded; }

    // The client and session manager of the attempt that succeeded; none before.
    [[nodiscard]] protocol::Client *client() const;
    [[nodiscard]] protocol::SessionManager *sessionManager() const;

signals:
    void phaseChanged(Phase phase);
    // Once, when the first screen after the splash has painted: work the launch put off may run.
    void firstScreenPainted();

private:
    struct Attempt;
    QCoro::Task<> bootstrap();
    Attempt &newAttempt(const QString &apiUrl, std::unique_ptr<protocol::SessionStore> store);
    // The attempt becomes the one that succeeded, and the root is made for it.
    MyApp *showRoot(Attempt &current, const AppConfig &config);
    void showSignInFirst(const AppConfig &config, std::unique_ptr<protocol::SessionStore> store);
    QCoro::Task<> finishSignInFirst(Attempt &current, QPointer<MyApp> root, QString apiUrl, quint64 generation);
    void show(Phase phase, QWidget *view);
    void showError(const QString &text);
    // Serves the embedded server's address, taken before the first screen; its failure is the
    // error screen's.
    void startEmbeddedServer();

    ProviderContainer &m_container;
    ShellSettings m_settings;
    EmbeddedServer m_embedded;
    // An attempt that failed or ran out of time is cancelled: its client and session manager
    // go, so a late answer can neither renew the session under the next attempt nor sign it
    // out. Its session store stays, for a read or write it may still have running.
    void cancel(Attempt &attempt);
    std::vector<std::unique_ptr<Attempt>> m_attempts;
    Attempt *m_succeeded = nullptr;
    quint64 m_generation = 0;
    Phase m_phase = Phase::Splash;
    bool m_firstScreenPainted = false;
    QString m_errorText;
};

// What the view tree reads as the process's client and session manager.
void installSessionProviders(ProviderContainer &container);

} // namespace brevadine::app
