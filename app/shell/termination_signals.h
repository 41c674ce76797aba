// app/shell/termination_signals.h: SIGTERM (the desktop logging out, a service manager), SIGINT
// and SIGHUP turned into an ordinary call on the event loop, so that the application ends the
// orderly way, saving what the author typed, rather than dying with it.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace brevadine::app {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // One per process (main() makes it): the handlers it installs are the process's.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    [[nodiscard]] bool isWatching() const { return m_notifier != nullptr; }

signals:
    // A signal arrived; told on the event loop, once per signal.
    void requested(int signal);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace brevadine::app
