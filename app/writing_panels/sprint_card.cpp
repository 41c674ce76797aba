// app/writing_panels/sprint_card.cpp
#include "app/writing_panels/sprint_card.h"

#include "app/theme/text_contrast.h"

#include "app/events/shell_events.h"
#include "app/local/clock_provider.h"
#include "app/state/project_state.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/goal_widgets.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Shows a writing sprint and steers it. The card owns the WritingSprint and gives it hooks that
// read the project's word count, refresh the card, and fire the event on completion. Clicks on the
// chips and the button only call the sprint and do not touch the display, which follows through
// the changed hook. refresh works out visibility, texts and colours afresh from the sprint's
// state, so it does not depend on what was shown before.
constexpr Argb kTrophy = 0xFF4F46E5;

class TrophyMark : public QWidget
{
public:
    // A plain QWidget has no size hint, so the fixed size is what keeps the layout from squeezing
    // the mark away.
    TrophyMark(int size, QWidget *parent) : QWidget(parent) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        common::Icon("emoji_events", ToolbarLook::color(kTrophy)).paint(painter, QRectF(rect()));
    }
};

} // namespace

SprintCard::SprintCard(ProviderContainer &container, const ToolbarLook &look, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(look), m_chips(new QWidget(this)), m_done(new QWidget(this)),
      m_doneText(new QLabel(m_done)), m_clockRow(new QWidget(this)), m_clock(new QLabel(m_clockRow)), m_words(new QLabel(m_clockRow)),
      m_bar(new ProgressLine(look.px(5), look.accent, ToolbarLook::color(kToolbarMutedText, 0.12), this)),
      m_button(new GlyphLabelButton(QStringLiteral("play_arrow"), {}, this))
{
    setObjectName(QStringLiteral("sprintCard"));
    // The hooks capture this, which holds because the sprint is a member and goes with the card.
    // The clock is dereferenced here, so clockProvider has to yield a valid pointer.
    m_sprint = std::make_unique<WritingSprint>(*container.read(clockProvider),
                                               WritingSprint::Hooks{
                                                   .currentWords = [this] { return currentWords(); },
                                                   .changed = [this] { refresh(); },
                                                   .completed =
                                                       [this](int minutes, qint64 words) {
                                                           AppEvent::fire<SprintCompletedEvent>(m_container, qint64(minutes), words);
                                                       },
                                               });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.px(10));

    auto *chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(look.px(8));
    for (size_t n = 0; n < kLengths.size(); ++n) {
        const int minutes = kLengths[n];
        auto *chip = new QPushButton(tr("%1m").arg(minutes), m_chips);
        chip->setObjectName(QStringLiteral("sprintChip%1").arg(minutes));
        chip->setFocusPolicy(Qt::StrongFocus);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, minutes] { m_sprint->setMinutes(minutes); });
        chips->addWidget(chip);
        // Stored at the same index as its length in kLengths; chip() relies on the two arrays
        // running in parallel.
        m_chipButtons[n] = chip;
    }
    chips->addStretch(1);
    column->addWidget(m_chips);

    auto *done = new QHBoxLayout(m_done);
    done->setContentsMargins(0, 0, 0, 0);
    done->addWidget(new TrophyMark(look.px(22), m_done));
    m_doneText->setObjectName(QStringLiteral("sprintDone"));
    m_doneText->setWordWrap(true);
    m_doneText->setStyleSheet(QStringLiteral("color: %1;").arg(ToolbarLook::color(kToolbarInk).name()));
    done->addWidget(m_doneText, 1);
    column->addWidget(m_done);

    auto *clockRow = new QHBoxLayout(m_clockRow);
    clockRow->setContentsMargins(0, 0, 0, 0);
    m_clock->setObjectName(QStringLiteral("sprintClock"));
    QFont clockFont = m_clock->font();
    clockFont.setPointSizeF(30);
    clockFont.setBold(true);
    m_clock->setFont(clockFont);
    // As wide as the widest time: the row does not shift while the digits change.
    m_clock->setMinimumWidth(QFontMetrics(clockFont).horizontalAdvance(QStringLiteral("88:88")));
    clockRow->addWidget(m_clock);
    clockRow->addStretch(1);
    m_words->setObjectName(QStringLiteral("sprintWords"));
    m_words->setStyleSheet(QStringLiteral("color: %1;").arg(ToolbarLook::color(look.colors.mist).name()));
    clockRow->addWidget(m_words);
    column->addWidget(m_clockRow);
    column->addWidget(m_bar);

    m_button->setObjectName(QStringLiteral("sprintButton"));
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // The state is asked at the click, so one button serves both ways: it cancels a running
        // sprint and otherwise starts one, also after a finished sprint.
        if (m_sprint->isRunning())
            m_sprint->cancel();
        else
            m_sprint->start();
    });
    column->addWidget(m_button);
    // The first refresh has to wait until here: it dereferences the button of each length, and
    // those pointers are null until the loop above has filled them.
    refresh();
}

qint64 SprintCard::currentWords() const
{
    const auto pair = m_container.read(projectWordCountProvider);
    // While the provider has no value the count is taken as 0.
    return pair.hasValue() ? pair.valueOrNull()->current : 0;
}

QPushButton *SprintCard::chip(int minutes) const
{
    // chip(15) finds index 2 and returns the third button; a length not offered, such as 20, gives
    // nullptr. refresh needs no null test because it passes only values from kLengths.
    for (size_t n = 0; n < kLengths.size(); ++n)
        if (kLengths[n] == minutes)
            return m_chipButtons[n];
    return nullptr;
}

// isVisibleTo(this) takes the hidden row around the label into account but not whether the card
// itself is on screen, so these three texts can be read before the card is shown.
QString SprintCard::clockText() const { return m_clock->isVisibleTo(this) ? m_clock->text() : QString(); }
QString SprintCard::wordsText() const { return m_words->isVisibleTo(this) ? m_words->text() : QString(); }
QString SprintCard::doneText() const { return m_done->isVisibleTo(this) ? m_doneText->text() : QString(); }

bool SprintCard::chipHighlighted(int minutes) const
{
    // After a finished sprint no chip is marked, even though minutes() still supplies the length
    // for the result text.
    return !m_sprint->isFinished() && m_sprint->minutes() == minutes;
}

void SprintCard::refresh()
{
    const WritingSprint &sprint = *m_sprint;
    const bool running = sprint.isRunning();
    // With the chips hidden, the length cannot be changed by a click while a sprint runs.
    m_chips->setVisible(!running);
    // The accent as a text on a chosen chip: its tint laid over the panel is the ground it reads on.
    constexpr float kTint = 0.18f;
    const QColor panel = ToolbarLook::color(m_look.colors.interfaceBlue);
    // Works out the opaque colour that the translucent tint gives on the panel, channel by
    // channel, so that contrast can be measured against it. With the panel at 0.2 and the accent
    // at 0.6 a channel becomes 0.2 + 0.4 * 0.18 = 0.272.
    const QColor chipGround = QColor::fromRgbF(panel.redF() + (m_look.accent.redF() - panel.redF()) * kTint,
                                               panel.greenF() + (m_look.accent.greenF() - panel.greenF()) * kTint,
                                               panel.blueF() + (m_look.accent.blueF() - panel.blueF()) * kTint);
    const QString accent = readableOn(m_look.accent, chipGround, kMinimumTextContrast + 0.2).name();
    for (const int minutes : kLengths) {
        QColor tint = m_look.accent;
        // The alpha survives into the style sheet only through name(QColor::HexArgb) below; the
        // plain name() would drop it and paint the chip in the solid accent.
        tint.setAlphaF(kTint);
        const bool on = chipHighlighted(minutes);
        chip(minutes)->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 14px; padding: 4px 12px; }"
                           "QPushButton:focus { border: 2px solid %4; }")
                .arg(on ? accent : ToolbarLook::color(kToolbarInk).name(),
                     on ? tint.name(QColor::HexArgb) : QStringLiteral("transparent"),
                     on ? accent : QStringLiteral("rgba(255,255,255,0.15)"), accent));
    }
    // The result and the clock row take turns: isFinished shows one and hides the other.
    m_done->setVisible(sprint.isFinished());
    // Set on each refresh, even while hidden; doneText() returns an empty string until the row is
    // shown.
    m_doneText->setText(tr("Sprint done — %1 words in %2 min!").arg(sprint.words()).arg(sprint.minutes()));
    m_clockRow->setVisible(!sprint.isFinished());
    m_clock->setText(sprintClockText(sprint.remaining()));
    m_clock->setStyleSheet(QStringLiteral("color: %1;").arg(running ? accent : ToolbarLook::color(kToolbarInk).name()));
    m_words->setVisible(running);
    m_words->setText(tr("%1 words").arg(sprint.words()));
    m_bar->setVisible(running);
    m_bar->setValue(sprint.progress());
    // The accent is adjusted against a different colour in each branch: against the panel's colour
    // while "Stop" is shown, and against white for the start button.
    if (running) {
        m_button->setText(tr("Stop"));
        m_button->setGlyph(QStringLiteral("stop"));
        m_button->setLook(readableOn(m_look.accent, ToolbarLook::color(m_look.colors.interfaceBlue)), false, m_look.px(42));
    } else {
        m_button->setText(sprint.isFinished() ? tr("Start another") : tr("Start sprint"));
        m_button->setGlyph(QStringLiteral("play_arrow"));
        m_button->setLook(readableOn(m_look.accent, Qt::white), true, m_look.px(42));   // a fill white reads on
    }
}

} // namespace brevadine::app
