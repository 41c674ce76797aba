// bench/launch_bench.cpp: the application launched from exec, as an author launches it, beside a
// bare Qt window launched the same way in the same run.
// Run: build/bench/launch_bench (offscreen unless QT_QPA_PLATFORM says otherwise; under Xvfb give
// DISPLAY and QT_QPA_PLATFORM=xcb).
// SignInFormFromExec: the real brevadine-studio with a fresh profile and nothing listening on its
// configured address, so its probe is refused and the embedded server starts, as on a first run;
// timed from the start of its process to the first paint of the sign-in form. Each launch
// alternates with one of bare_qt_window, timed to the first paint of its window. Neither program
// takes part: bench/first_frame_probe is preloaded into both and prints "ready" at that paint.
// Counters: the medians of both (median_ms, window_median_ms) and `ratio`, ours to the window's,
// whose goal is 1.5 at most; the run ends with it printed beside the goal. Beside them, the same
// for the processor time each spent until its first frame (cpu_median_ms, window_cpu_median_ms,
// cpu_ratio), which a loaded machine stretches far less than the clock. Each launch alternates
// also with bare_qt_window --text, the same window showing one line of text: text_window_ratio is
// its median to the bare window's, what any window with text pays at least, and text_ratio ours to
// it.
// The copy of the program runs from a folder of its own, whose assets/config.json names a free
// port (the other assets are read from the source tree); the desktop keychain is kept out of it
// (no session bus), so a session kept on this machine never turns the launch into a sign-in.
#include "bench/goal_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::array kGoals{brevadine::bench::Goal{"SignInFormFromExec", "ratio", 1.5}};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("could not write " + path.toStdString());
}

// A program's environment with the probe preloaded, watching for `className`, and its own
// home, so that every launch starts from an empty profile.
QProcessEnvironment launchEnvironment(const QString &home, const char *className)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BREVADINE_FIRST_FRAME_PROBE));
    environment.insert(QStringLiteral("BREVADINE_PROBE_CLASS"), QString::fromLatin1(className));
    environment.insert(QStringLiteral("HOME"), home);
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder), home + QLatin1Char('/') + QString::fromLatin1(folder));
    const QString runtime = home + QStringLiteral("/runtime");   // private, or Qt warns at each start
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

struct Launch
{
    double seconds = 0;     // from the start of its process to its first frame
    double cpuSeconds = 0;  // the processor time it spent until then, as the probe read it
};

// From the start of the process to its "ready"; the process is ended then.
Launch untilReady(const QString &program, const QProcessEnvironment &environment, const QStringList &arguments = {})
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    QByteArray said;
    while (!said.contains("ready")) {
        if (!child.waitForReadyRead(60'000))
            throw std::runtime_error(program.toStdString() + " never painted its first frame");
        said += child.readAllStandardOutput();
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    child.kill();
    child.waitForFinished(60'000);
    const qsizetype cpu = said.indexOf("cpu_ms=");
    const double cpuMs = cpu < 0 ? 0 : said.mid(cpu + 7).split('\n').first().toDouble();
    return {seconds, cpuMs / 1e3};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void SignInFormFromExec(benchmark::State &state)
{
    const QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("app"));
    QDir().mkpath(folder + QStringLiteral("/assets"));
    const QString program = folder + QStringLiteral("/brevadine-studio");
    if (!QFile::copy(QStringLiteral(BREVADINE_STUDIO_PROGRAM), program)) {
        state.SkipWithError("could not copy the application");
        return;
    }
    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> oursCpu;
    std::vector<double> bareCpu;
    std::vector<double> text;
    int launch = 0;
    for (auto _ : state) {
        const QString home = root.filePath(QStringLiteral("home-%1").arg(++launch));
        QDir().mkpath(home);
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(freePort());
        const QByteArray config = QStringLiteral("{\"apiUrl\": \"%1\", \"webUrl\": \"%1\"}\n").arg(address).toUtf8();
        writeFile(folder + QStringLiteral("/assets/config.json"), config);
        const Launch app = untilReady(program, launchEnvironment(home, "brevadine::app::SignInForm"));
        const Launch window = untilReady(QStringLiteral(BREVADINE_BARE_WINDOW_PROGRAM), launchEnvironment(home, "QWidget"));
        const Launch textWindow = untilReady(QStringLiteral(BREVADINE_BARE_WINDOW_PROGRAM), launchEnvironment(home, "QWidget"),
                                             {QStringLiteral("--text")});
        text.push_back(textWindow.seconds);
        ours.push_back(app.seconds);
        bare.push_back(window.seconds);
        oursCpu.push_back(app.cpuSeconds);
        bareCpu.push_back(window.cpuSeconds);
        state.SetIterationTime(ours.back());
    }
    state.counters["median_ms"] = median(ours) * 1e3;
    state.counters["window_median_ms"] = median(bare) * 1e3;
    state.counters["ratio"] = median(ours) / median(bare);
    // Beside it, the processor time of each until its first frame: it says where the launch
    // spends its work when the machine's load makes the clock wait for a core.
    state.counters["cpu_median_ms"] = median(oursCpu) * 1e3;
    state.counters["window_cpu_median_ms"] = median(bareCpu) * 1e3;
    state.counters["cpu_ratio"] = median(oursCpu) / median(bareCpu);
    state.counters["text_window_median_ms"] = median(text) * 1e3;
    state.counters["text_window_ratio"] = median(text) / median(bare);
    state.counters["text_ratio"] = median(ours) / median(text);
}
BENCHMARK(SignInFormFromExec)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
