// app/comic_studio/comic_labeled_slider.h: the inspectors' slider: a label line with the value
// above a slider over a fixed range in whole steps. It shows the stored value clamped into its
// range and leaves the stored value alone until the author moves it. A drag is one gesture
// (started, moved..., finished); a key press or a tap on the track is a gesture of one step.
#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace brevadine::app {

class ComicLabeledSlider : public QWidget
{
    Q_OBJECT
public:
    // steps 0 gives a continuous slider (a thousand steps).
    ComicLabeledSlider(const QString &label, double minimum, double maximum, int steps, int decimals, QWidget *parent = nullptr);

    void setValue(double stored);   // no signals
    [[nodiscard]] double shownValue() const;
    [[nodiscard]] QString labelText() const;
    [[nodiscard]] QSlider *slider() const { return m_slider; }
    // The value at a slider position, and the position nearest a value (clamped).
    [[nodiscard]] double valueAt(int position) const;
    [[nodiscard]] int positionOf(double value) const;

Q_SIGNALS:
    void started();
    void moved(double value);
    void finished();

private:
    void showValue(double value);

    QString m_label;
    double m_minimum;
    double m_maximum;
    int m_steps;
    int m_decimals;
    QLabel *m_text;
    QSlider *m_slider;
};

} // namespace brevadine::app
