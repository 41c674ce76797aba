// bench/first_frame_probe.cpp: preloaded (LD_PRELOAD) into a program that launch_bench starts, it
// prints "ready" on stdout when the first widget of the class named by BREVADINE_PROBE_CLASS is
// painted, so that a launch from exec is timed to its first frame without the program taking part;
// the line carries the processor time the process has spent until then.
// It hooks in through Qt's start-up hook (the one debugging tools use), which QCoreApplication calls
// once it exists; until then it does nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

#include <sys/resource.h>

// Qt's hook table (qhooks_p.h); slot 5 is the start-up callback, a plain function.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

constexpr int kStartupHook = 5;
quintptr previousStartup = 0;

class FirstPaint final : public QObject
{
public:
    FirstPaint(QByteArray className, QObject *parent) : QObject(parent), m_className(std::move(className)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->inherits(m_className.constData())) {
            // With the processor time spent so far, all threads: under a loaded machine the
            // wall clock mostly measures the wait for a core.
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const double cpuMs = (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3
                + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
            std::printf("ready cpu_ms=%.3f\n", cpuMs);
            std::fflush(stdout);
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

private:
    QByteArray m_className;
};

void onStartup()
{
    if (previousStartup)
        reinterpret_cast<void (*)()>(previousStartup)();
    const QByteArray className = qgetenv("BREVADINE_PROBE_CLASS");
    if (className.isEmpty())
        return;
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaint(className, application));
}

[[gnu::constructor]] void installHook()
{
    previousStartup = qtHookData[kStartupHook];
    qtHookData[kStartupHook] = reinterpret_cast<quintptr>(&onStartup);
}

} // namespace
