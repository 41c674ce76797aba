// server/main.cpp: brevadine-server, the local server on its own. The first line on stdout is
// the port it listens on, so that a script that asked for port 0 can read it.
#include "server/local_server.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The one thing a signal handler may touch: the write end of a socket pair whose read end the
// event loop watches, so that the stop itself runs as ordinary code.
int g_stopPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    (void)!::write(g_stopPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so that the server closes its database (SQLite then
// folds its write-ahead log into the file and removes it) instead of dying with it.
bool stopOnSignals(QSocketNotifier *&notifier)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_stopPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGINT, &action, nullptr) != 0)
        return false;
    notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char byte = 0;
        (void)!::read(g_stopPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Script PDFs are drawn with Qt's fonts and painter, which need a GUI application; the
    // offscreen platform gives one without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brevadine-server"));
    using namespace brevadine::server;

    const ParsedOptions parsed =
        parseServerOptions(QCoreApplication::arguments().mid(1), QProcessEnvironment::systemEnvironment());
    if (parsed.helpRequested) {
        std::fputs(serverUsage().toUtf8().constData(), stdout);
        return 0;
    }
    if (parsed.error) {
        std::fprintf(stderr, "brevadine-server: %s\n%s", parsed.error->toUtf8().constData(),
                     serverUsage().toUtf8().constData());
        return 2;
    }
    QSocketNotifier *stopNotifier = nullptr;
    if (!stopOnSignals(stopNotifier))
        std::fprintf(stderr, "brevadine-server: cannot watch for SIGTERM and SIGINT\n");
    LocalServer server(parsed.options);
    try {
        const quint16 port = server.start();
        std::printf("%u\n", unsigned(port));
        std::fflush(stdout);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "brevadine-server: %s\n", error.what());
        return 1;
    }
    return application.exec();
}
