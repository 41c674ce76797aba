// app/speech/threaded_speech_engine.cpp
#include "app/speech/threaded_speech_engine.h"

#include "app/speech/speech_host.h"

#include <QThread>

namespace brevadine::app {
namespace {

// How long quitting waits for an engine that was made to let go of the daemon.
constexpr std::chrono::milliseconds kLetGoWithin{1'000};

} // namespace

ThreadedSpeechEngine::ThreadedSpeechEngine(Factory make, std::chrono::milliseconds readyWithin, QObject *parent)
    : SpeechEngine(parent), m_thread(new QThread), m_host(new SpeechHost(std::move(make)))
{
    m_thread->setObjectName(QStringLiteral("speech"));
    m_host->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_host, &QObject::deleteLater);   // the engine goes on its own thread
    connect(m_host, &SpeechHost::made, this, &ThreadedSpeechEngine::onMade);
    connect(m_host, &SpeechHost::reported, this, &SpeechEngine::reported);
    connect(m_host, &SpeechHost::availabilityChanged, this, &ThreadedSpeechEngine::setAvailable);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        m_gaveUp = true;
        Q_EMIT availabilityChanged(false);
    });
    m_limit.start(readyWithin);
    QMetaObject::invokeMethod(m_host, &SpeechHost::make, Qt::QueuedConnection);
    m_thread->start();
}

ThreadedSpeechEngine::~ThreadedSpeechEngine()
{
    m_thread->quit();
    // An engine never made is stuck in the daemon: no waiting at all for it.
    if (m_thread->wait(QDeadlineTimer(m_made ? kLetGoWithin : std::chrono::milliseconds(0)))) {
        delete m_thread;
        return;
    }
    // Deleting a running thread aborts the process; this one deletes itself once it ends.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    if (m_thread->isFinished())
        delete m_thread;   // it ended just now, perhaps before the connection stood
}

void ThreadedSpeechEngine::say(const QString &text)
{
    hand([text](SpeechEngine &engine) { engine.say(text); });
}

void ThreadedSpeechEngine::pause()
{
    hand([](SpeechEngine &engine) { engine.pause(); });
}

void ThreadedSpeechEngine::stop()
{
    hand([](SpeechEngine &engine) { engine.stop(); });
}

void ThreadedSpeechEngine::setRate(double engineRate)
{
    hand([engineRate](SpeechEngine &engine) { engine.setRate(engineRate); });
}

void ThreadedSpeechEngine::hand(std::function<void(SpeechEngine &)> call)
{
    // Queued behind the making, so calls given while preparing reach the engine once it stands.
    QMetaObject::invokeMethod(m_host, [host = m_host, call = std::move(call)] { host->run(call); }, Qt::QueuedConnection);
}

void ThreadedSpeechEngine::onMade(bool available)
{
    m_made = true;
    m_limit.stop();
    m_available = available;
    Q_EMIT availabilityChanged(available);   // told even when unchanged: preparing is over
}

void ThreadedSpeechEngine::setAvailable(bool available)
{
    m_available = available;
    Q_EMIT availabilityChanged(available);
}

} // namespace brevadine::app
