// app/writing_panels/read_aloud_panel.cpp
#include "app/writing_panels/read_aloud_panel.h"

#include "app/components/snack_bar.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace brevadine::app {
namespace {

// Drives a shared speech service from a column of controls and mirrors that service's state back
// into them. Clicks go to playOrPause() or to the service's stop(), while the icon, the enabled
// buttons and the status line are redrawn by showState(), which runs on the service's signals
// rather than from the click handlers. Speed passes from the slider's whole units to m_speed
// through showSpeed(), and from there to the service through giveSpeed(). The constructor ends
// with one showSpeed() and one showState(), because no signal has yet reported the starting
// values.
constexpr double kReadAloudPanelPadding = 16;
// These two bound the rate handed to the service, not the multiple the user reads; speedDisplay()
// divides by the normal rate for that.
constexpr double kSlowest = 0.2;
constexpr double kFastest = 1.0;
constexpr int kSliderUnits = 1000;   // fine enough to read as stepless
constexpr std::chrono::milliseconds kNothingToReadNotice{4'000};

// Rounds instead of truncating, so a product that lands a hair under a whole number does not lose
// a unit. 0.2 becomes 200 and 1.0 becomes 1000, the ends of the slider; 0.05 becomes a key step of
// 50.
int sliderValue(double speed)
{
    return int(std::lround(speed * kSliderUnits));
}

// The colour goes in through the palette's WindowText role, and wrapping is on, so a caller that
// wants a single line has to turn it off again.
QLabel *line(const QString &text, Argb colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ToolbarLook::color(colour));
    label->setPalette(colours);
    return label;
}

} // namespace

CircleButton::CircleButton(const ToolbarLook &look, QColor color, double iconSize, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_color(std::move(color)), m_iconSize(look.px(iconSize))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Needs m_iconSize, which the initialiser list has already set. A virtual call made in a
    // constructor resolves to this class's own sizeHint(), not to an override further down.
    setFixedSize(sizeHint());
}

// The button draws no text, so the label serves as both its tooltip and its name for screen
// readers.
void CircleButton::setIcon(const QString &icon, const QString &label)
{
    m_icon = icon;
    setToolTip(label);
    setAccessibleName(label);
    update();
}

QSize CircleButton::sizeHint() const
{
    const int side = m_iconSize + 2 * m_look.px(12);
    return {side, side};
}

void CircleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    QColor tint = m_color;
    // Focus and press share the strongest tint. No focus ring is drawn, so this tint is what shows
    // a keyboard user where the focus is.
    tint.setAlphaF(!enabled ? 0.06f : hasFocus() || isDown() ? 0.28f : 0.16f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    // Inset by one pixel so that the antialiased edge is not cut off at the widget's border.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    const QColor glyph = enabled ? m_color : ToolbarLook::color(kToolbarMutedText, 0.4);
    const QRectF box((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize);
    common::Icon(m_icon, glyph).paint(painter, box);
}

void CircleButton::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter become a click here; other keys, Space among them, go on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return click();
    QAbstractButton::keyPressEvent(event);
}

// m_speed is computed from m_service, so m_service must stay declared before it in the class. A
// service rate outside the slider's range is shown at the nearer end.
ReadAloudPanel::ReadAloudPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_service(container.read(ttsServiceProvider)), m_editor(inputs.editorRef),
      m_speed(std::clamp(m_service->rate(), kSlowest, kFastest))
{
    setObjectName(QStringLiteral("readAloudPanel"));
    auto *column = new QVBoxLayout(this);
    const int padding = look.px(kReadAloudPanelPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(look.px(14));
    auto *intro = line(tr("Read the current scene aloud to catch clumsy phrasing and typos your eyes skip over."), kToolbarMutedText, this);
    intro->setObjectName(QStringLiteral("readAloudIntro"));
    column->addWidget(intro);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(look.px(16));
    buttons->addStretch(1);
    m_play = new CircleButton(look, look.accent, 30, this);
    m_play->setObjectName(QStringLiteral("playPause"));
    buttons->addWidget(m_play);
    m_stop = new CircleButton(look, ToolbarLook::color(kToolbarMutedText), 22, this);
    m_stop->setObjectName(QStringLiteral("stopReading"));
    m_stop->setIcon(QStringLiteral("stop"), tr("Stop"));
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_play, &QAbstractButton::clicked, this, &ReadAloudPanel::playOrPause);
    connect(m_stop, &QAbstractButton::clicked, this, [this] {
        m_service->stop();
        m_play->setFocus(Qt::OtherFocusReason);   // the stop button has just turned itself off
    });

    m_status = line(QString(), kToolbarInk, this);
    m_status->setObjectName(QStringLiteral("readAloudStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);
    m_unavailable = line(tr("Read aloud is not available on this system."), kToolbarMutedText, this);
    m_unavailable->setObjectName(QStringLiteral("readAloudUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    column->addWidget(m_unavailable);

    auto *speedRow = new QHBoxLayout;
    speedRow->setSpacing(look.px(8));
    auto *gauge = new QLabel(this);
    gauge->setPixmap(common::Icon(QStringLiteral("speed"), ToolbarLook::color(kToolbarMutedText), look.px(18)).pixmap());
    speedRow->addWidget(gauge);
    speedRow->addWidget(line(tr("Speed"), kToolbarInk, this));
    speedRow->addStretch(1);
    m_speedValue = line(QString(), kToolbarInk, this);
    m_speedValue->setObjectName(QStringLiteral("speedValue"));
    m_speedValue->setWordWrap(false);
    speedRow->addWidget(m_speedValue);
    column->addLayout(speedRow);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("speedSlider"));
    m_slider->setAccessibleName(tr("Speed"));
    m_slider->setRange(sliderValue(kSlowest), sliderValue(kFastest));
    m_slider->setSingleStep(sliderValue(0.05));
    m_slider->setPageStep(sliderValue(0.1));
    // Set before valueChanged is connected, so merely opening the panel sends no rate to the
    // service.
    m_slider->setValue(sliderValue(m_speed));
    column->addWidget(m_slider);
    column->addStretch(1);
    // A drag changes the display only; the rate follows when it ends. Keys move it at once.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        showSpeed(double(value) / kSliderUnits);
        if (!m_slider->isSliderDown())
            giveSpeed();
    });
    connect(m_slider, &QSlider::sliderReleased, this, &ReadAloudPanel::giveSpeed);

    connect(m_service.get(), &TtsService::stateChanged, this, &ReadAloudPanel::showState);
    // Availability can change without a change of state, so the current state is shown again to
    // refresh the buttons and both messages.
    connect(m_service.get(), &TtsService::availabilityChanged, this, [this] { showState(m_service->state()); });
    showSpeed(m_speed);
    showState(m_service->state());
}

ReadAloudPanel::~ReadAloudPanel()
{
    // The child widgets still exist at this point, so a state change raised by stop() can still be
    // shown.
    m_service->stop();
}

void ReadAloudPanel::playOrPause()
{
    if (m_service->state() == TtsState::playing) {
        m_service->pause();
        return;
    }
    // No editor, no current state and no plain text all end as an empty string. Trimming makes a
    // scene of nothing but whitespace count as empty too.
    const DocumentEditorState *editor = m_editor ? m_editor->currentState() : nullptr;
    const QString text = editor ? editor->getPlainText().value_or(QString()).trimmed() : QString();
    if (text.isEmpty()) {
        SnackBar::show(this, tr("Nothing to read in this scene yet."), 0xFF30344B, kNothingToReadNotice);
        return;
    }
    // Reached from idle and from paused alike, with the whole text as it stands in the editor now.
    m_service->play(text);
}

// Idle without an engine has two faces: while one is being prepared the status says so and the
// unavailable line stays hidden; otherwise the status is emptied and the unavailable line appears.
void ReadAloudPanel::showState(TtsState state)
{
    const bool available = m_service->isAvailable();
    const bool preparing = m_service->isPreparing();
    const bool playing = state == TtsState::playing;
    m_play->setIcon(playing ? QStringLiteral("pause") : QStringLiteral("play_arrow"), playing ? tr("Pause") : tr("Play"));
    // Without an engine there is nothing to start; what is under way can still be paused.
    m_play->setEnabled(available || playing);
    m_stop->setEnabled(state != TtsState::idle);
    const bool unavailable = !available && !preparing;
    m_unavailable->setVisible(unavailable);
    switch (state) {
    case TtsState::idle:
        // Nothing is ready without an engine: the line below says why instead.
        m_status->setText(preparing ? tr("Preparing speech\u2026") : unavailable ? QString() : tr("Ready"));
        break;
    case TtsState::playing: m_status->setText(tr("Reading\u2026")); break;
    case TtsState::paused: m_status->setText(tr("Paused")); break;
    }
    // A hidden label takes no room in the layout, where an empty one would leave a gap.
    m_status->setVisible(!m_status->text().isEmpty());
}

void ReadAloudPanel::showSpeed(double speed)
{
    // Updated during a drag as well, so giveSpeed() finds the latest value when the slider is
    // released.
    m_speed = speed;
    m_speedValue->setText(speedDisplay(speed));
}

void ReadAloudPanel::giveSpeed()
{
    m_service->setRate(m_speed);
}

QString ReadAloudPanel::statusText() const
{
    return m_status->text();
}

QString ReadAloudPanel::speedText() const
{
    return m_speedValue->text();
}

bool ReadAloudPanel::showsUnavailable() const
{
    // isVisible() would also be false whenever the panel itself is not on screen; isHidden() tells
    // only whether this label was hidden.
    return !m_unavailable->isHidden();
}

// Half the normal rate gives "0.5×". With one decimal, neighbouring slider positions can show the
// same text.
QString ReadAloudPanel::speedDisplay(double rate)
{
    return QString::number(rate / TtsService::kNormalRate, 'f', 1) + QStringLiteral("\u00D7");
}

} // namespace brevadine::app
