// app/speech/tts_service.h: reading text aloud. One service per application (the container's),
// so its state and rate outlive the panels that use it: play, pause, stop, a rate, and the state
// they and the engine's reports leave it in. There is no resume: play always starts anew.
#pragma once

#include "app/providers/providers.h"
#include "app/speech/speech_engine.h"

#include <QObject>

#include <memory>

namespace brevadine::app {

enum class TtsState { idle, playing, paused };

class TtsService : public QObject
{
    Q_OBJECT
public:
    static constexpr double kMinRate = 0.1;
    static constexpr double kMaxRate = 1.0;
    static constexpr double kNormalRate = 0.5;

    explicit TtsService(std::unique_ptr<SpeechEngine> engine, QObject *parent = nullptr);
    ~TtsService() override;

    // Reads the text from its start at the current rate, stopping whatever was being read. A
    // blank text, or an engine that cannot speak, changes nothing.
    void play(const QString &text);
    void pause();
    void stop();
    // Clamped to kMinRate..kMaxRate, kept, and given to the engine at once.
    void setRate(double rate);

    [[nodiscard]] TtsState state() const { return m_state; }
    [[nodiscard]] double rate() const { return m_rate; }
    [[nodiscard]] bool isAvailable() const;
    // The engine is still being made; availabilityChanged tells when it is done.
    [[nodiscard]] bool isPreparing() const;

    // The service's rate on the engine's -1..1 scale: kNormalRate is the engine's normal 0.
    [[nodiscard]] static double engineRate(double rate);

Q_SIGNALS:
    void stateChanged(brevadine::app::TtsState state);
    void availabilityChanged(bool available);

private:
    void onReport(SpeechReport report);
    void setState(TtsState state);

    std::unique_ptr<SpeechEngine> m_engine;
    bool m_configured = false;   // the engine's reports are heard from the first play on
    bool m_reading = false;      // a report after stop() belongs to reading nobody follows any more
    TtsState m_state = TtsState::idle;
    double m_rate = kNormalRate;
};

// The application's service over the platform's engine, made when first read; the engine is made
// and driven on a thread of its own.
extern const Provider<std::shared_ptr<TtsService>> ttsServiceProvider;

} // namespace brevadine::app
