// app/comic_studio/comic_labeled_slider.cpp
#include "app/comic_studio/comic_labeled_slider.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevadine::app {

// Maps a range of doubles onto the whole positions 0 to m_steps of a QSlider and keeps the label
// in line with it. User input runs from the slider through valueAt to the label and the moved
// signal, with started and finished sent around it. setValue runs the other way through
// positionOf, with the slider's signals blocked.
ComicLabeledSlider::ComicLabeledSlider(const QString &label, double minimum, double maximum, int steps, int decimals, QWidget *parent)
    : QWidget(parent), m_label(label), m_minimum(minimum), m_maximum(maximum), m_steps(steps > 0 ? steps : 1000), m_decimals(decimals),
      m_text(new QLabel(this)), m_slider(new QSlider(Qt::Horizontal, this))
{
    m_text->setStyleSheet(QStringLiteral("font-size: 12px;"));
    m_slider->setRange(0, m_steps);
    m_slider->setPageStep(std::max(1, m_steps / 10));
    m_slider->setAccessibleName(label);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(2);
    column->addWidget(m_text);
    column->addWidget(m_slider);
    connect(m_slider, &QSlider::sliderPressed, this, &ComicLabeledSlider::started);
    connect(m_slider, &QSlider::sliderReleased, this, &ComicLabeledSlider::finished);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        const double value = valueAt(position);
        showValue(value);
        // During a drag, sliderPressed and sliderReleased already send started and finished;
        // sending them here too would cut the drag into one gesture per position.
        if (m_slider->isSliderDown()) {
            emit moved(value);
            return;
        }
        emit started();   // a key or a tap on the track: one step, one gesture
        emit moved(value);
        emit finished();
    });
    showValue(minimum);
}

double ComicLabeledSlider::valueAt(int position) const
{
    // With a range of 0 to 360 and 1000 steps, position 250 gives 90.
    return m_minimum + (m_maximum - m_minimum) * double(std::clamp(position, 0, m_steps)) / m_steps;
}

int ComicLabeledSlider::positionOf(double value) const
{
    // NaN would pass through std::clamp and has no meaningful rounding, so a value that isn't
    // finite takes the minimum.
    const double clamped = std::isfinite(value) ? std::clamp(value, m_minimum, m_maximum) : m_minimum;
    return int(std::lround((clamped - m_minimum) / (m_maximum - m_minimum) * m_steps));
}

void ComicLabeledSlider::setValue(double stored)
{
    if (m_slider->isSliderDown())
        return;   // the author's drag wins over the rebuild it causes
    // Without the blocker, valueChanged would report this programmatic change as a user gesture.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(positionOf(stored));
    // The label gets the clamped value, not the rounded position: over 0 to 1 in 10 steps, 0.26
    // moves the slider to position 3, and shownValue then returns 0.3.
    showValue(std::isfinite(stored) ? std::clamp(stored, m_minimum, m_maximum) : m_minimum);
}

double ComicLabeledSlider::shownValue() const { return valueAt(m_slider->value()); }

QString ComicLabeledSlider::labelText() const { return m_text->text(); }

void ComicLabeledSlider::showValue(double value) { m_text->setText(m_label + u' ' + QString::number(value, 'f', m_decimals)); }

} // namespace brevadine::app

#include "moc_comic_labeled_slider.cpp"
