// bench/startup_bench.cpp: launch to the first screen an author can use, as main() launches.
// Run: build/bench/startup_bench (offscreen unless QT_QPA_PLATFORM says otherwise).
// FreshProfileToSignInInWarmProcess: a new application-support folder and nothing listening on
// the configured address, so the probe is refused and the embedded server starts; timed to the
// sign-in form shown, inside this running process, whose libraries are loaded and resolved
// already: it is not a launch. KeptSessionToMainWindowInWarmProcess: the same with a session kept
// from an earlier run, timed to the main window with the profile loaded. Each run loads the
// shipped fonts again. The target is 0.3 s; `of_target` is the time as a share of it (below 1 meets it). The
// session is kept in memory: the desktop keychain is the machine's, and its reads have a limit of
// their own. FreshProfileToSignInFromExec starts a process for each launch, and its time runs on
// through the launch's teardown; FreshProfileToSignInPaintFromExec stops at the sign-in form's
// first paint.
#include "app/screens/sign_in_form.h"
#include "app/screens/sign_in_screen.h"
#include "app/shell/home_page.h"
#include "app/shell/main_app.h"
#include "app/state/preference_store.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::testing::finish;
using protocol::testing::spinUntil;

constexpr double kTargetSeconds = 0.3;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class SharedStore final : public protocol::SessionStore
{
public:
    explicit SharedStore(protocol::testing::MemorySessionStore &inner) : m_inner(inner) {}
    QCoro::Task<std::optional<QString>> read() override { return m_inner.read(); }
    QCoro::Task<> write(QString text) override { return m_inner.write(std::move(text)); }
    QCoro::Task<> remove() override { return m_inner.remove(); }
private:
    protocol::testing::MemorySessionStore &m_inner;
};

// One launch in a profile folder: the time from the start to `ready`, the window shown meanwhile.
double launch(const AppConfig &config, const QString &profile, protocol::testing::MemorySessionStore &store,
              const std::function<bool(MainApp &)> &ready)
{
    QFontDatabase::removeAllApplicationFonts();   // as in a new process
    QElapsedTimer clock;
    clock.start();
    StartOptions options;
    options.config = config;
    options.applicationSupportFolder = profile;
    options.preferences = PreferenceStore::settingsFile(profile + QStringLiteral("/preferences.ini"));
    options.shell.sessionStore = [&store] { return std::make_unique<SharedStore>(store); };
    options.shell.embeddedServer.logToStderr = false;
    MainApp app(std::move(options));
    app.window().resize(1280, 800);
    app.window().show();
    if (!spinUntil([&] { return ready(app); }))
        throw std::runtime_error("the launch never got there");
    return double(clock.nsecsElapsed()) / 1e9;
}

bool showsSignIn(MainApp &app)
{
    const auto *gate = app.window().findChild<SignInScreen *>();
    return gate && gate->form()->isVisible();
}

bool showsMainWindow(MainApp &app)
{
    const auto *home = app.window().findChild<MyHomePage *>();
    return home && home->isVisible() && !home->showsSplash();
}

// The launch's own time, and its mean over the run as a share of the target.
struct Launches
{
    double seconds = 0;
    int count = 0;
};

void report(benchmark::State &state, double seconds, Launches &launches)
{
    state.SetIterationTime(seconds);
    launches.seconds += seconds;
    ++launches.count;
    state.counters["of_target"] = launches.seconds / launches.count / kTargetSeconds;
}

void FreshProfileToSignInInWarmProcess(benchmark::State &state)
{
    Launches launches;
    for (auto _ : state) {   // the time is the launch's own: report() sets it
        const QTemporaryDir profile;
        const AppConfig config{QStringLiteral("http://127.0.0.1:%1/").arg(freePort()), std::nullopt};
        protocol::testing::MemorySessionStore store;
        report(state, launch(config, profile.path(), store, showsSignIn), launches);
    }
}
BENCHMARK(FreshProfileToSignInInWarmProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Registers once, as another device would, and keeps that session for every launch.
void KeptSessionToMainWindowInWarmProcess(benchmark::State &state)
{
    const QTemporaryDir profile;
    const AppConfig config{QStringLiteral("http://127.0.0.1:%1/").arg(freePort()), std::nullopt};
    protocol::testing::MemorySessionStore store;
    {
        StartOptions options;
        options.config = config;
        options.applicationSupportFolder = profile.path();
        options.preferences = PreferenceStore::settingsFile(profile.filePath(QStringLiteral("preferences.ini")));
        options.shell.sessionStore = [&store] { return std::make_unique<SharedStore>(store); };
        options.shell.embeddedServer.logToStderr = false;
        options.shell.embeddedServer.passwordIterations = 1000;
        MainApp app(std::move(options));
        app.window().show();
        if (!spinUntil([&] { return showsSignIn(app); }))
            throw std::runtime_error("no sign-in screen");
        server::LocalServer &server = *app.bootstrap().embeddedServer().server();
        protocol::Client client(server.baseUrl());
        protocol::SessionManager device(store);
        device.attach(client);
        protocol::EmailSignIn flow(client, device);
        const QString email = QStringLiteral("bench@example.org");
        finish(flow.startRegistration(email));
        QFile log(server.logPath());
        log.open(QIODevice::ReadOnly);
        const QString code = QRegularExpression(QStringLiteral("code for bench@example.org is (\\w+)"))
                                 .match(QString::fromUtf8(log.readAll()))
                                 .captured(1);
        finish(flow.verifyRegistrationCode(code));
        finish(flow.finishRegistration(QStringLiteral("WinterBook2027!")));
    }
    Launches launches;
    for (auto _ : state)
        report(state, launch(config, profile.path(), store, showsMainWindow), launches);
    if (!store.text)
        state.SkipWithError("the session was not kept");
}
BENCHMARK(KeptSessionToMainWindowInWarmProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Launches from exec: a new process of this program, which launches as FreshProfileToSignInInWarmProcess does
// and prints "ready" at the sign-in form, alternated with a new process of a bare Qt window that
// prints it at its first frame. Each time runs from the start of the process to its "ready"; the
// window's median and the ratio to it are printed beside ours.
const char kLaunchChild[] = "--launch-from-exec";
const char kFirstPaintChild[] = "--launch-to-first-paint";

int launchInChild()
{
    const QTemporaryDir profile;
    const AppConfig config{QStringLiteral("http://127.0.0.1:%1/").arg(freePort()), std::nullopt};
    protocol::testing::MemorySessionStore store;
    launch(config, profile.path(), store, showsSignIn);
    std::printf("ready\n");
    std::fflush(stdout);
    return 0;
}

// Says "ready" when a sign-in form is first painted.
class SignInPainted final : public QObject
{
public:
    bool seen = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Paint && qobject_cast<SignInForm *>(watched)) {
            seen = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
        return false;
    }
};

int launchToFirstPaintInChild()
{
    const QTemporaryDir profile;
    const AppConfig config{QStringLiteral("http://127.0.0.1:%1/").arg(freePort()), std::nullopt};
    protocol::testing::MemorySessionStore store;
    SignInPainted painted;
    QCoreApplication::instance()->installEventFilter(&painted);
    launch(config, profile.path(), store, [&painted](MainApp &) { return painted.seen; });
    QCoreApplication::instance()->removeEventFilter(&painted);
    return 0;
}

double untilReady(const QString &program, const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    QByteArray said;
    while (!said.contains("ready")) {
        if (!child.waitForReadyRead(60'000))
            throw std::runtime_error("the launched process never got ready");
        said += child.readAllStandardOutput();
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    child.waitForFinished(60'000);
    return seconds;
}

// Launches of this program as `child`, each alternated with a bare window.
void fromExec(benchmark::State &state, const char *child)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString window = QFileInfo(self).dir().filePath(QStringLiteral("bare_qt_window"));
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        ours.push_back(untilReady(self, {QString::fromLatin1(child)}));
        bare.push_back(untilReady(window, {}));
        state.SetIterationTime(ours.back());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["median_ms"] = median(ours) * 1e3;
    state.counters["window_median_ms"] = median(bare) * 1e3;
    state.counters["ratio"] = median(ours) / median(bare);
    state.counters["of_target"] = median(ours) / kTargetSeconds;
}

void FreshProfileToSignInFromExec(benchmark::State &state)
{
    fromExec(state, kLaunchChild);
}
BENCHMARK(FreshProfileToSignInFromExec)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void FreshProfileToSignInPaintFromExec(benchmark::State &state)
{
    fromExec(state, kFirstPaintChild);
}
BENCHMARK(FreshProfileToSignInPaintFromExec)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == kLaunchChild)
        return launchInChild();
    if (argc == 2 && std::string_view(argv[1]) == kFirstPaintChild)
        return launchToFirstPaintInChild();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
