// app/speech/qt_speech_engine.cpp
#include "app/speech/qt_speech_engine.h"

#include <QTextToSpeech>

#include <utility>

namespace brevadine::app {

// Turns the state changes of a QTextToSpeech into speech reports. onStateChanged() compares each
// new state with the last one and with two flags that say() and stop() leave behind, so that one
// and the same return to Ready can mean completed, cancelled or nothing at all. The flags are set
// before the call into m_speech, because a state change may be signalled while that call is still
// running.
QtSpeechEngine::QtSpeechEngine(QObject *parent) : SpeechEngine(parent), m_speech(new QTextToSpeech(this)), m_last(m_speech->state())
{
    connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) { onStateChanged(state); });
}

bool QtSpeechEngine::isAvailable() const
{
    // Without a plugin or a reachable daemon the engine sits in its error state from the start.
    return !m_speech->engine().isEmpty() && m_speech->state() != QTextToSpeech::Error;
}

void QtSpeechEngine::say(const QString &text)
{
    m_stopping = false;
    m_starting = true;
    m_speech->say(text);
}

void QtSpeechEngine::pause()
{
    m_speech->pause();
}

void QtSpeechEngine::stop()
{
    // In any other state there is no speech to cut short, so no cancel is noted.
    m_stopping = m_speech->state() == QTextToSpeech::Speaking || m_speech->state() == QTextToSpeech::Paused;
    m_starting = false;
    m_speech->stop();
}

void QtSpeechEngine::setRate(double engineRate)
{
    m_speech->setRate(engineRate);
}

void QtSpeechEngine::onStateChanged(int state)
{
    const int before = std::exchange(m_last, state);
    switch (QTextToSpeech::State(state)) {
    case QTextToSpeech::Speaking:
        m_starting = false;
        // From Paused to Speaking is a resume; from Ready to Speaking is a start.
        Q_EMIT reported(before == QTextToSpeech::Paused ? SpeechReport::resumed : SpeechReport::started);
        break;
    case QTextToSpeech::Paused: Q_EMIT reported(SpeechReport::paused); break;
    case QTextToSpeech::Ready:
        if (m_starting)
            break;   // the end of what stop() cut short, come after the new text was handed over
        Q_EMIT reported(m_stopping ? SpeechReport::cancelled : SpeechReport::completed);
        m_stopping = false;
        break;
    case QTextToSpeech::Error:
        m_starting = false;
        Q_EMIT reported(SpeechReport::failed);
        Q_EMIT availabilityChanged(false);
        break;
    }
    // Only leaving the error state tells of availability again; a change between working states
    // does not.
    if (before == QTextToSpeech::Error && state != QTextToSpeech::Error)
        Q_EMIT availabilityChanged(true);
}

} // namespace brevadine::app
