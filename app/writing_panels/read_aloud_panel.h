// app/writing_panels/read_aloud_panel.h: the writing toolbar's "Read Aloud": the focused scene
// read by the application's text-to-speech service, with play or pause, stop, the state and the
// speed. The service outlives the panel; the panel stops the reading when it goes, so nothing is
// read for a panel that is closed or for a scene that is no longer the one shown. While the
// service's engine is still being made, play waits and the status says so.
#pragma once

#include "app/providers/providers.h"
#include "app/speech/tts_service.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QAbstractButton>

#include <memory>

class QSlider;

namespace brevadine::app {

// A round button: the icon in its colour over a 16 % tint; disabled, a 6 % tint and a muted icon.
class CircleButton : public QAbstractButton
{
    Q_OBJECT
public:
    CircleButton(const ToolbarLook &look, QColor color, double iconSize, QWidget *parent = nullptr);
    void setIcon(const QString &icon, const QString &label);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ToolbarLook m_look;
    QColor m_color;
    int m_iconSize;
    QString m_icon;
};

class ReadAloudPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    ReadAloudPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    ~ReadAloudPanel() override;
    // Nothing: the panel is keyed by its scene, and another scene builds another panel.
    void setInputs(const ToolPanelInputs &) override {}

    // Pause while reading; otherwise read the scene from its start.
    void playOrPause();

    [[nodiscard]] CircleButton *playButton() const { return m_play; }
    [[nodiscard]] CircleButton *stopButton() const { return m_stop; }
    [[nodiscard]] QSlider *speedSlider() const { return m_slider; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString speedText() const;
    [[nodiscard]] double speed() const { return m_speed; }
    [[nodiscard]] bool showsUnavailable() const;

    // "1.0×" for the normal rate.
    [[nodiscard]] static QString speedDisplay(double rate);

private:
    void showState(TtsState state);
    void showSpeed(double speed);
    void giveSpeed();

    std::shared_ptr<TtsService> m_service;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    double m_speed;
    CircleButton *m_play;
    CircleButton *m_stop;
    QLabel *m_status;
    QLabel *m_unavailable;
    QLabel *m_speedValue;
    QSlider *m_slider;
};

} // namespace brevadine::app
