// app/speech/tts_service.cpp
#include "app/speech/tts_service.h"

#include "app/speech/qt_speech_engine.h"
#include "app/speech/threaded_speech_engine.h"

#include <algorithm>

namespace brevadine::app {

// Keeps one playback state over a speech engine. play(), pause() and stop() set the state at once,
// and the engine's reports then move it through onReport(), but only while m_reading is set. The
// rate is kept here on the service's own scale and converted whenever it is handed to the engine.
TtsService::TtsService(std::unique_ptr<SpeechEngine> engine, QObject *parent) : QObject(parent), m_engine(std::move(engine))
{
    connect(m_engine.get(), &SpeechEngine::availabilityChanged, this, &TtsService::availabilityChanged);
}

TtsService::~TtsService() = default;

bool TtsService::isAvailable() const
{
    return m_engine->isAvailable();
}

bool TtsService::isPreparing() const
{
    return m_engine->isPreparing();
}

double TtsService::engineRate(double rate)
{
    // With the limits 0.1 to 1.0, a rate of 0.1 gives (0.1 - 0.5) * 2 = -0.8, 0.5 gives 0 and 1.0
    // gives 1, so the engine's slowest -1 is not reached.
    return std::clamp((std::clamp(rate, kMinRate, kMaxRate) - kNormalRate) * 2.0, -1.0, 1.0);
}

void TtsService::play(const QString &text)
{
    if (!m_configured) {
        m_configured = true;
        connect(m_engine.get(), &SpeechEngine::reported, this, &TtsService::onReport);
    }
    if (text.trimmed().isEmpty() || !m_engine->isAvailable())
        return;
    m_reading = false;   // the end of what was being read is no news
    m_engine->stop();
    m_engine->setRate(engineRate(m_rate));
    m_reading = true;
    // Set before say(): an engine that reports a failure from within the call must find this state
    // already there, or playing would overwrite the idle it leads to.
    setState(TtsState::playing);
    m_engine->say(text);
}

void TtsService::pause()
{
    m_engine->pause();
    setState(TtsState::paused);
}

void TtsService::stop()
{
    m_reading = false;
    m_engine->stop();
    setState(TtsState::idle);
}

void TtsService::setRate(double rate)
{
    m_rate = std::clamp(rate, kMinRate, kMaxRate);
    m_engine->setRate(engineRate(m_rate));
}

void TtsService::onReport(SpeechReport report)
{
    if (!m_reading)
        return;
    switch (report) {
    case SpeechReport::started:
    case SpeechReport::resumed: setState(TtsState::playing); break;
    case SpeechReport::paused: setState(TtsState::paused); break;
    case SpeechReport::completed:
    case SpeechReport::cancelled:
    case SpeechReport::failed:
        m_reading = false;
        setState(TtsState::idle);
        break;
    }
}

void TtsService::setState(TtsState state)
{
    // The started report that follows play() finds playing already set and sends no second signal.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

const Provider<std::shared_ptr<TtsService>> ttsServiceProvider(QStringLiteral("ttsServiceProvider"), [](Ref &) {
    // The inner lambda is only stored here; the speech thread calls it, so the QTextToSpeech is
    // created there.
    return std::make_shared<TtsService>(
        std::make_unique<ThreadedSpeechEngine>([]() -> std::unique_ptr<SpeechEngine> { return std::make_unique<QtSpeechEngine>(); }));
});

} // namespace brevadine::app
