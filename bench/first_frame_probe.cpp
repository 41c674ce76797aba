// bench/first_frame_probe.cpp: preloaded (LD_PRELOAD) into a program that launch_bench starts, it
// prints "ready" on stdout when the first widget of the class named by BREVADINE_PROBE_CLASS is
// painted, so that a launch from exec is timed to its first frame without the program taking part.
// It hooks in through Qt's start-up hook (the one debugging tools use), which QCoreApplication calls
// once it exists; until then it does nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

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
            std::printf("ready\n");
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
