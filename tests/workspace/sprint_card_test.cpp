// tests/workspace/sprint_card_test.cpp: the goals panel's writing sprint on the toolbar, on a
// hand-driven clock, driven from the keyboard: a length chosen, the clock counting down with the
// project's words, exactly one SprintCompletedEvent at the end, and a sprint dropped without a
// word when the author turns to another tool.
#include "app/events/shell_events.h"
#include "app/state/quest_state.h"
#include "app/writing_panels/goal_widgets.h"
#include "app/writing_panels/goals_panel.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/settings_panel.h"
#include "app/writing_panels/sprint_card.h"
#include "app/writing_panels/tool_panel.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "tests/workspace/controller_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace brevadine::app::testing {
namespace {

// Runs the writing toolbar in a real window over providers whose word count the test sets, and
// checks what the sprint card shows and which completion events reach the event bus. A test
// fetches the card through goals(), works its buttons with press(), then moves the project's count
// with wordsBecome() and time with the clock. The word count provider reads the words field when
// it is fetched, so a changed field reaches the card only through a new fetch. Completed sprints
// land in told as text, which lets a test check their number as well as their wording.
class SprintOnTheToolbar : public Controller
{
protected:
    SprintOnTheToolbar()
    {
        // The overrides come before the toolbar is built, so its panels never read the providers
        // they replace.
        container.overrideWithValue(questsEnabledProvider, false);
        container.overrideWith(projectWordCountProvider, wordCounts);
        container.overrideWith(authorDailyWordGoalProvider, dailyGoal);
        window = std::make_unique<QWidget>();
        window->resize(420, 900);
        QPalette dark = window->palette();
        dark.setColor(QPalette::Window, QColor(0xFF10111B));
        window->setPalette(dark);
        WritingToolbarInputs inputs;
        inputs.initialTool = WritingTool::goals;
        inputs.defaultPanelOpen = true;
        inputs.chapter = chapter();
        toolbar = new WritingRightToolbar(container, inputs, false, window.get());
        toolbar->setGeometry(0, 0, 420, 900);
        window->show();
        // EXPECT, not ASSERT: a fatal assertion returns from its function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        listening = appEventBus(container).listen([this](const std::shared_ptr<const AppEvent> &event) {
            // The bus carries other events too; the cast leaves null for those, and they are not
            // recorded.
            if (const auto *done = dynamic_cast<const SprintCompletedEvent *>(event.get()))
                told.push_back(done->toString());
        });
    }
    GoalsPanel *goals()
    {
        GoalsPanel *shown = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            // Null while no tool panel is up or while it holds another tool's panel, so the wait
            // goes on through a change of tool.
            shown = toolbar->toolPanel() ? qobject_cast<GoalsPanel *>(toolbar->toolPanel()->panel()) : nullptr;
            return shown && shown->manuscriptCard()->isVisible();
        }));
        return shown;
    }
    static void press(QAbstractButton *button)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::TabFocusReason);
        // A focused button clicks when Space is released, and keyClick sends both the press and
        // the release.
        QTest::keyClick(button, Qt::Key_Space);
    }
    // The project's count as the state container fetches it again.
    void wordsBecome(qint64 count)
    {
        // Set before the invalidate, since the fetch that follows reads it.
        words = count;
        container.invalidate(projectWordCountProvider);
        finish(futureOf(container, projectWordCountProvider));
    }
    void picture(const QString &name)
    {
        settle(250);
        const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // Creates the folder itself, because saving an image does not create missing folders.
        dir.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window->grab().save(dir.filePath(name + QStringLiteral(".png"))));
    }

    qint64 words = 2000;
    FutureProvider<WordCountPair> wordCounts{QStringLiteral("heldWords"), [this](Ref) -> QCoro::Task<WordCountPair> {
                                                 const WordCountPair pair{words, 50000};
                                                 co_return pair;
                                             }};
    FutureProvider<std::optional<protocol::AuthorWordGoal>> dailyGoal{
        QStringLiteral("heldGoal"), [](Ref) -> QCoro::Task<std::optional<protocol::AuthorWordGoal>> {
            const std::optional<protocol::AuthorWordGoal> goal = protocol::AuthorWordGoal{.currentWordCount = 320, .targetWordCount = 500};
            co_return goal;
        }};
    std::vector<QString> told;
    // Declared after told, so it is released before the vector its listener writes to.
    std::shared_ptr<void> listening;
    std::unique_ptr<QWidget> window;
    QPointer<WritingRightToolbar> toolbar;
};

TEST_F(SprintOnTheToolbar, RunsFromTheKeyboardAndTellsItsResultExactlyOnce)
{
    SprintCard *sprint = goals()->sprintCard();
    EXPECT_EQ(sprint->clockText(), QStringLiteral("15:00"));
    EXPECT_TRUE(sprint->chipHighlighted(15));
    press(sprint->chip(5));
    EXPECT_EQ(sprint->clockText(), QStringLiteral("05:00"));
    EXPECT_TRUE(sprint->chipHighlighted(5));
    EXPECT_EQ(sprint->mainButton()->text(), QStringLiteral("Start sprint"));
    press(sprint->mainButton());
    ASSERT_TRUE(sprint->sprint().isRunning());
    EXPECT_EQ(sprint->mainButton()->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(sprint->chip(5)->isVisible());

    // 2140 against the 2000 at the start gives the 140 words expected below.
    wordsBecome(2140);
    clock.advance(90s);
    // 300 s less 90 s leaves 210 s, shown as 03:30.
    EXPECT_EQ(sprint->clockText(), QStringLiteral("03:30"));
    EXPECT_EQ(sprint->wordsText(), QStringLiteral("140 words"));
    picture(QStringLiteral("goals-sprint-running"));

    // 90 s and 210 s make exactly the 5 minutes chosen, so the sprint must end on this step.
    clock.advance(210s);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(), QStringLiteral("Finished a 5-min writing sprint (140 words)"));
    EXPECT_EQ(sprint->doneText(), QStringLiteral("Sprint done — 140 words in 5 min!"));
    EXPECT_EQ(sprint->mainButton()->text(), QStringLiteral("Start another"));
    EXPECT_FALSE(sprint->chipHighlighted(5));
    // Time running on past the end must not tell the same sprint again.
    clock.advance(10min);
    EXPECT_EQ(told.size(), 1u);
    picture(QStringLiteral("goals-sprint-done"));

    // A chip leaves the result; a count that went down during the sprint ends with 0 words.
    press(sprint->chip(10));
    EXPECT_TRUE(sprint->doneText().isEmpty());
    EXPECT_EQ(sprint->clockText(), QStringLiteral("10:00"));
    press(sprint->mainButton());
    // This sprint began at 2140, so the difference is -240, which must be told as 0.
    wordsBecome(1900);
    clock.advance(10min);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), QStringLiteral("Finished a 10-min writing sprint (0 words)"));
}

TEST_F(SprintOnTheToolbar, StoppingOrTurningToAnotherToolDropsTheSprintUntold)
{
    SprintCard *sprint = goals()->sprintCard();
    press(sprint->mainButton());
    clock.advance(7min);
    EXPECT_EQ(sprint->clockText(), QStringLiteral("08:00"));
    press(sprint->mainButton());   // "Stop"
    EXPECT_FALSE(sprint->sprint().isRunning());
    // Stopping goes back to the full length rather than holding the 08:00 reached.
    EXPECT_EQ(sprint->clockText(), QStringLiteral("15:00"));
    EXPECT_EQ(sprint->mainButton()->text(), QStringLiteral("Start sprint"));

    press(sprint->mainButton());
    // Without a running sprint here, the checks after the change of tool would pass without
    // proving anything.
    ASSERT_TRUE(sprint->sprint().isRunning());
    press(toolbar->railButton(WritingTool::settings));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<SettingsPanel *>(toolbar->toolPanel()->panel()) != nullptr; }));
    press(toolbar->railButton(WritingTool::goals));
    // Fetched anew, as the card from before the change of tool may be gone with its panel.
    SprintCard *again = goals()->sprintCard();
    // Twice the 15 minutes: a sprint still counting out of sight would have ended and been told by
    // now.
    clock.advance(30min);
    // Covers both sprints, the one stopped by its button and the one left by changing tools.
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(again->sprint().isRunning());
    EXPECT_EQ(again->clockText(), QStringLiteral("15:00"));
    EXPECT_TRUE(again->chipHighlighted(15));
}

} // namespace
} // namespace brevadine::app::testing
