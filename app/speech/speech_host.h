// app/speech/speech_host.h: the speech thread's side of ThreadedSpeechEngine. It makes the engine
// there, runs the calls handed over to it, and passes the engine's reports on as its own signals,
// which reach the UI thread queued.
#pragma once

#include "app/speech/speech_engine.h"

#include <functional>
#include <memory>

namespace brevadine::app {

class SpeechHost final : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<SpeechEngine>()>;

    explicit SpeechHost(Factory make);
    ~SpeechHost() override;

    // Makes the engine; with a speech daemon that never answers, this may not come back for long.
    void make();
    // Runs on the engine once it is made; an engine that could not be made takes no calls.
    void run(const std::function<void(SpeechEngine &)> &call);

Q_SIGNALS:
    void made(bool available);
    void reported(brevadine::app::SpeechReport report);
    void availabilityChanged(bool available);

private:
    Factory m_make;
    std::unique_ptr<SpeechEngine> m_engine;
};

} // namespace brevadine::app
