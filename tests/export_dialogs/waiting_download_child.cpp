// tests/export_dialogs/waiting_download_child.cpp
#include "tests/export_dialogs/waiting_download_child.h"

#include "app/picture_studio/picture_book_images.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace brevadine::app::testing {
namespace {

// The threads of this process that a network manager runs its connections on.
int networkThreadsRunning()
{
    int found = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QNetworkAccess"))
            ++found;
    }
    return found;
}

} // namespace

int runWaitingDownloadChild(int argc, char **argv)
{
    {
        QApplication application(argc, argv);
        // The application's own limits: nothing ends the download before the program does.
        auto pictures = std::make_unique<PictureBookImages>(ImageDownloadLimits{}, QString());
        if (pictures->state(QCoreApplication::arguments().value(2)) != PictureBookImages::State::loading)
            return 2;
        std::fputs("asked\n", stdout);
        std::fflush(stdout);
        QSocketNotifier input(0, QSocketNotifier::Read);   // standard input: the test's word to quit
        QEventLoop running;
        QObject::connect(&input, &QSocketNotifier::activated, &running, &QEventLoop::quit);
        running.exec();
        pictures.reset();   // the studio closes before the application goes, as the window's do
    }
    // What still runs now runs on through the program's exit, on what the exit tears down. A
    // thread the application stopped may take a moment more to leave the process's list.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (networkThreadsRunning() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (const int left = networkThreadsRunning()) {
        std::fprintf(stderr, "%d network thread(s) still running after the application went\n", left);
        return 3;
    }
    return 0;
}

} // namespace brevadine::app::testing
