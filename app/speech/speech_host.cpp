// app/speech/speech_host.cpp
#include "app/speech/speech_host.h"

#include <QtDebug>

#include <exception>

namespace brevadine::app {

// Makes the engine once, relays its signals, and runs calls on it. A factory that throws and one
// that returns null both end in made(false), after which run() drops its calls.
SpeechHost::SpeechHost(Factory make) : m_make(std::move(make)) {}

SpeechHost::~SpeechHost() = default;

void SpeechHost::make()
{
    try {
        // The factory is moved out first, so its captures go after this call.
        m_engine = std::exchange(m_make, nullptr)();
    } catch (const std::exception &error) {
        qWarning() << "The speech engine could not be made:" << error.what();
    }
    if (!m_engine) {
        Q_EMIT made(false);
        return;
    }
    connect(m_engine.get(), &SpeechEngine::reported, this, &SpeechHost::reported);
    connect(m_engine.get(), &SpeechEngine::availabilityChanged, this, &SpeechHost::availabilityChanged);
    Q_EMIT made(m_engine->isAvailable());
}

void SpeechHost::run(const std::function<void(SpeechEngine &)> &call)
{
    if (m_engine)
        call(*m_engine);
}

} // namespace brevadine::app
