// app/speech/qt_speech_engine.h: the speech engine over Qt TextToSpeech (speech-dispatcher on
// Debian). Its state changes become reports; an engine in its error state is not available. Every
// call may wait on the daemon, creation included: the application runs it inside a
// ThreadedSpeechEngine.
#pragma once

#include "app/speech/speech_engine.h"

class QTextToSpeech;

namespace brevadine::app {

class QtSpeechEngine final : public SpeechEngine
{
    Q_OBJECT
public:
    explicit QtSpeechEngine(QObject *parent = nullptr);

    [[nodiscard]] bool isAvailable() const override;
    void say(const QString &text) override;
    void pause() override;
    void stop() override;
    void setRate(double engineRate) override;

private:
    void onStateChanged(int state);

    QTextToSpeech *m_speech;
    int m_last;   // a QTextToSpeech::State; its header stays out of this one
    bool m_stopping = false;   // a return to Ready that stop() asked for is a cancel, not the end
    bool m_starting = false;   // said, and not yet speaking
};

} // namespace brevadine::app
