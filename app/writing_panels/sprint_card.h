// app/writing_panels/sprint_card.h: the goals panel's writing sprint: length chips, the clock
// counting down, the words written so far, and the result once the time is up, which is also
// announced as a SprintCompletedEvent. The sprint lives as long as the card: a card that goes away
// mid-sprint takes its timer with it and announces nothing.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_sprint.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPushButton;

namespace brevadine::app {

class GlyphLabelButton;
class ProgressLine;

class SprintCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::array kLengths{5, 10, 15, 25};

    SprintCard(ProviderContainer &container, const ToolbarLook &look, QWidget *parent = nullptr);

    [[nodiscard]] const WritingSprint &sprint() const { return *m_sprint; }
    [[nodiscard]] QPushButton *chip(int minutes) const;
    [[nodiscard]] GlyphLabelButton *mainButton() const { return m_button; }
    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QString wordsText() const;   // empty unless a sprint runs
    [[nodiscard]] QString doneText() const;    // empty unless the last sprint finished
    [[nodiscard]] bool chipHighlighted(int minutes) const;

private:
    void refresh();
    [[nodiscard]] qint64 currentWords() const;

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::unique_ptr<WritingSprint> m_sprint;
    QWidget *m_chips;
    std::array<QPushButton *, kLengths.size()> m_chipButtons{};
    QWidget *m_done;
    QLabel *m_doneText;
    QWidget *m_clockRow;
    QLabel *m_clock;
    QLabel *m_words;
    ProgressLine *m_bar;
    GlyphLabelButton *m_button;
};

} // namespace brevadine::app
