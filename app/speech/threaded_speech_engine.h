// app/speech/threaded_speech_engine.h: a speech engine made and driven on a thread of its own. The
// platform's engine calls into the speech daemon and waits for it, at creation and after; a daemon
// that cannot open its sound device may never answer. Here every call is handed over queued and
// every report comes back queued, so the UI thread never waits on the daemon. Until the engine is
// made it is preparing; one not made within the time limit counts as unavailable, and becomes
// available should it be made after all.
#pragma once

#include "app/speech/speech_engine.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace brevadine::app {

class SpeechHost;

class ThreadedSpeechEngine final : public SpeechEngine
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<SpeechEngine>()>;
    static constexpr std::chrono::milliseconds kReadyWithin{5'000};

    // The factory runs on the speech thread, and so does everything the engine it makes is asked.
    explicit ThreadedSpeechEngine(Factory make, std::chrono::milliseconds readyWithin = kReadyWithin, QObject *parent = nullptr);
    // Never waits long: a thread stuck in the daemon is let go, and ends by itself if it comes back.
    ~ThreadedSpeechEngine() override;

    [[nodiscard]] bool isAvailable() const override { return m_available; }
    [[nodiscard]] bool isPreparing() const override { return !m_made && !m_gaveUp; }
    void say(const QString &text) override;
    void pause() override;
    void stop() override;
    void setRate(double engineRate) override;

private:
    void hand(std::function<void(SpeechEngine &)> call);
    void onMade(bool available);
    void setAvailable(bool available);

    QThread *m_thread;   // deleted here only once it has ended
    SpeechHost *m_host;  // lives on m_thread, and goes when it ends
    QTimer m_limit;
    bool m_made = false;
    bool m_gaveUp = false;   // not made within the time limit
    bool m_available = false;
};

} // namespace brevadine::app
