// app/speech/speech_engine.h: what the text-to-speech service needs of a speech engine: speak,
// pause, stop, a rate, whether it can speak at all, and its reports. The platform's engine is one
// implementation; tests drive a fake one.
#pragma once

#include <QObject>
#include <QString>

namespace brevadine::app {

enum class SpeechReport { started, resumed, paused, completed, cancelled, failed };

class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the system has no engine, or the one it has cannot be reached.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // Still being made: not ready to speak, and not known to be unavailable either.
    [[nodiscard]] virtual bool isPreparing() const { return false; }
    virtual void say(const QString &text) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // The engine's own scale: -1 slowest, 0 normal, 1 fastest.
    virtual void setRate(double engineRate) = 0;

Q_SIGNALS:
    void reported(brevadine::app::SpeechReport report);
    // Also told when preparing ends.
    void availabilityChanged(bool available);
};

} // namespace brevadine::app
