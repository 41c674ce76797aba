// tests/dialogs/move_and_goal_dialogs_test.cpp: moving a chapter to a part of its draft, and the
// daily word goal, against the local server.
#include "app/dialogs/daily_goal_settings_dialog.h"
#include "app/dialogs/move_to_part_dialog.h"
#include "app/state/project_actions.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/case_row_printer.h"

#include <QRadioButton>

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;

class MoveToPart : public DialogFixture
{
protected:
    // Fetched anew at each call, so the same expression gives the chapter's part before and after
    // a move. The draft must have a chapter.
    Chapter chapter() { return serverDraft().chapters->front(); }
    // The texts come in the order findChildren walks the child objects, not by position on the
    // screen.
    QStringList rows()
    {
        QStringList texts;
        for (QRadioButton *row : dialog()->findChildren<QRadioButton *>())
            texts << row->text();
        return texts;
    }
    // Matches the whole text and gives null if no row has it, so callers ask for rows they know
    // are listed.
    QRadioButton *row(const QString &text)
    {
        for (QRadioButton *each : dialog()->findChildren<QRadioButton *>())
            if (each->text() == text)
                return each;
        return nullptr;
    }
    // Two parts whose order is neither that of their titles nor that of their making.
    void makeParts()
    {
        // Made as Alpha, Zeta, Mid; by title they would be Alpha, Mid, Zeta. The reordering below
        // sets Zeta, Alpha, Mid, so a list in that order can have come only from the sort order.
        finish(ProjectActions::createPart(*container, draftId, QStringLiteral("Alpha")));
        finish(ProjectActions::createPart(*container, draftId, QStringLiteral("Zeta")));
        finish(ProjectActions::createPart(*container, draftId, QStringLiteral("Mid")));
        const RecordList<BookPart> parts = *serverDraft().parts;
        // The result of find is used without a check for the end, so the title must be one of the
        // three just made.
        const auto idOf = [&](const char *title) { return std::ranges::find(parts, QString::fromLatin1(title), &BookPart::title)->id; };
        finish(ProjectActions::reorderParts(*container, {idOf("Zeta"), idOf("Alpha"), idOf("Mid")}));
        // Waits for the app's own tree before a test opens a dialog on it.
        finish(futureOf(*container, initialLoadProvider));
    }
    // Filled whenever it returns, and optional so that it compares directly with a chapter's
    // partId. The title must exist in the draft.
    std::optional<Uuid> partIdTitled(const QString &title)
    {
        const RecordList<BookPart> parts = *serverDraft().parts;
        return std::ranges::find(parts, title, &BookPart::title)->id;
    }
};

TEST_F(MoveToPart, ADraftWithoutPartsExplainsAndOnlyCancels)
{
    const DialogOutcome outcome = open(MoveToPartDialog::show(*container, &window, chapter().id, draftId));
    const auto *text = dialog()->findChild<QLabel *>(QStringLiteral("noPartsText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("This draft has no Parts yet. Create one from the draft's menu (\"New Part\") first."));
    // With no part to choose, Move is disabled and Cancel is the button left to press.
    EXPECT_FALSE(button(QStringLiteral("Move"))->isEnabled());
    screenshot(QStringLiteral("move_to_part_dialog_no_parts"));
    click(button(QStringLiteral("Cancel")));
    // Cancel answers false in this dialog; closing it by the close button answers nullopt.
    EXPECT_EQ(resultOf(outcome), std::optional(false));
}

TEST_F(MoveToPart, PartsAreListedBySortOrderAndTheChapterMovesIntoTheChosenOne)
{
    makeParts();
    const DialogOutcome outcome = open(MoveToPartDialog::show(*container, &window, chapter().id, draftId));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("None (ungrouped)"), QStringLiteral("Zeta"), QStringLiteral("Alpha"),
                                   QStringLiteral("Mid")}));
    // The chapter is in no part yet, so the dialog opens on the row that stands for none.
    EXPECT_TRUE(row(QStringLiteral("None (ungrouped)"))->isChecked());
    click(row(QStringLiteral("Alpha")));
    screenshot(QStringLiteral("move_to_part_dialog"));
    click(button(QStringLiteral("Move")));
    // Checked right after the press, while the move is still running.
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    click(row(QStringLiteral("Mid")));   // selectable while moving, without changing the move
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    // Alpha and not Mid: the target was fixed when Move was pressed, and the later click did not
    // reach it.
    EXPECT_EQ(chapter().partId, partIdTitled(QStringLiteral("Alpha")));
}

TEST_F(MoveToPart, ItOpensOnTheChaptersPartSoMovingAtOnceKeepsIt)
{
    makeParts();
    // Moved by the action, without a dialog, so that the dialog below opens on a chapter that
    // already has a part.
    finish(ProjectActions::moveChapterToPart(*container, chapter().id, partIdTitled(QStringLiteral("Mid"))));
    finish(futureOf(*container, initialLoadProvider));
    const DialogOutcome outcome = open(MoveToPartDialog::show(*container, &window, chapter().id, draftId));
    // Mid is the last row, so a dialog that simply checked its first row or first part would fail
    // here.
    EXPECT_TRUE(row(QStringLiteral("Mid"))->isChecked());
    click(button(QStringLiteral("Move")));
    // Moving to the part it is already in still answers true, unlike the goal dialog, which
    // answers false when nothing changed.
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(chapter().partId, partIdTitled(QStringLiteral("Mid")));

    // A second dialog takes the chapter out again: the ungrouped row must clear partId.
    const DialogOutcome out = open(MoveToPartDialog::show(*container, &window, chapter().id, draftId));
    click(row(QStringLiteral("None (ungrouped)")));
    click(button(QStringLiteral("Move")));
    EXPECT_EQ(resultOf(out), std::optional(true));
    EXPECT_FALSE(chapter().partId);
}

TEST_F(MoveToPart, AFailedMoveIsToldAndKeepsTheChoice)
{
    makeParts();
    const DialogOutcome outcome = open(MoveToPartDialog::show(*container, &window, chapter().id, draftId));
    click(row(QStringLiteral("Zeta")));
    // Stopped only now, because making the parts needs the server; the move is what is left to
    // fail.
    stopServer();
    click(button(QStringLiteral("Move")));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    // Only the start is compared, as the rest gives the cause; the whole notice is printed if the
    // check fails.
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error moving chapter: "))) << notice().toStdString();
    EXPECT_TRUE(row(QStringLiteral("Zeta"))->isChecked());
    clickCloseButton();
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

// ---- the daily word goal

class DailyGoal : public DialogFixture
{
protected:
    // Read from the author's profile through the client, not from the dialog or the number it was
    // given. Empty if no goal is set.
    std::optional<qint64> storedGoal()
    {
        return finish(author->client->author.getAuthorProfile(author->profile.authUserId))->dailyWordGoal;
    }
};

// One row per typed text. If saved holds a number, the dialog must close with true and store it;
// if not, it must show message and store nothing. Accepted rows leave message null, as it is read
// only for refused ones.
struct GoalCase
{
    // Names the test as well as the screenshot, so it keeps to letters, digits and underscores,
    // which is what GoogleTest accepts.
    const char *name;
    const char *typed;
    std::optional<qint64> saved;   // none: refused with the message
    const char *message;
};

class GoalTexts : public DailyGoal, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalTexts, AreReadAsStrictWholeNumbers)
{
    const GoalCase &row = GetParam();
    // The 500 below is only what the dialog is told, so a refused row is compared with the goal
    // really stored beforehand.
    const std::optional<qint64> before = storedGoal();
    const DialogOutcome outcome = open(DailyGoalSettingsDialog::show(*container, &window, 500));
    EXPECT_EQ(field("goalField")->text(), QStringLiteral("500"));
    typeInto(field("goalField"), QString::fromLatin1(row.typed));
    pressEnter(field("goalField"));
    if (row.saved) {
        EXPECT_EQ(resultOf(outcome), std::optional(true));
        EXPECT_EQ(storedGoal(), row.saved);
    } else {
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(row.message)});
        // A refusal leaves the dialog open, so Cancel has to close it before the stored goal is
        // compared.
        EXPECT_FALSE(outcome->done);
        screenshot(QStringLiteral("daily_goal_dialog_%1").arg(QString::fromLatin1(row.name)));
        click(button(QStringLiteral("Cancel")));
        EXPECT_EQ(resultOf(outcome), std::nullopt);
        EXPECT_EQ(storedGoal(), before);
    }
}

// A leading zero does not mean octal: 010 is 10, not 8. Hexadecimal is read with its sign, so 0x1F
// is 16 + 15 = 31 and -0x1f is -31. 9223372036854775808 is one more than a qint64 can hold. The
// row named empty holds spaces, which trim to nothing and get a message of their own.
INSTANTIATE_TEST_SUITE_P(Goals, GoalTexts, ::testing::Values(
    GoalCase{"leading_zero", "010", 10, nullptr},
    GoalCase{"hexadecimal", "0x1F", 31, nullptr},
    GoalCase{"spaces_around", "  750 ", 750, nullptr},
    GoalCase{"zero", "0", 0, nullptr},
    GoalCase{"negative", "-20", -20, nullptr},
    GoalCase{"negative_hexadecimal", "-0x1f", -31, nullptr},
    GoalCase{"beyond_64_bits", "9223372036854775808", std::nullopt, "Please enter a valid number"},
    GoalCase{"bare_prefix", "0x", std::nullopt, "Please enter a valid number"},
    GoalCase{"fraction", "1.5", std::nullopt, "Please enter a valid number"},
    GoalCase{"inner_space", "1 5", std::nullopt, "Please enter a valid number"},
    GoalCase{"words", "many", std::nullopt, "Please enter a valid number"},
    GoalCase{"empty", "   ", std::nullopt, "Please enter a goal"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DailyGoal, TheUnchangedGoalClosesWithFalseAndSendsNothing)
{
    stopServer();   // a call would fail and keep the dialog open
    const DialogOutcome outcome = open(DailyGoalSettingsDialog::show(*container, &window, 500));
    screenshot(QStringLiteral("daily_goal_dialog"));
    // 256 + 15 * 16 + 4 = 500. The dialog has to compare numbers, since the text differs from what
    // it opened with.
    typeInto(field("goalField"), QStringLiteral(" 0x1F4 "));   // 500 written otherwise
    click(button(QStringLiteral("Save")));
    EXPECT_EQ(resultOf(outcome), std::optional(false));
}

TEST_F(DailyGoal, TodaysTargetFollowsTheSavedGoal)
{
    // Today is counted once a scene is saved; its target is the goal then.
    const Chapter first = serverDraft().chapters->front();
    finish(ProjectActions::saveSceneContent(*container, first.scenes->front().id, QStringLiteral("[]"), 3, 3, 12));
    // Today's count already exists with the earlier goal as its target, so the 1200 expected below
    // shows that saving a goal also updates a day already begun.
    const DialogOutcome outcome = open(DailyGoalSettingsDialog::show(*container, &window, 500));
    typeInto(field("goalField"), QStringLiteral("1200"));
    pressEnter(field("goalField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    const std::optional<AuthorWordGoal> today = finish(futureOf(*container, authorDailyWordGoalProvider));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->targetWordCount, std::optional<qint64>(1200));
}

TEST_F(DailyGoal, AFailedSaveIsToldAndKeepsTheNumber)
{
    stopServer();
    const DialogOutcome outcome = open(DailyGoalSettingsDialog::show(*container, &window, 500));
    // It must differ from 500: an unchanged goal would close the dialog without a call, and
    // nothing would fail.
    typeInto(field("goalField"), QStringLiteral("800"));
    pressEnter(field("goalField"));
    EXPECT_TRUE(button(QStringLiteral("Cancel"))->isEnabled());   // pressable while it saves
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error updating daily goal: "))) << notice().toStdString();
    // The typed number survives the failure, so the author can try again without entering it anew.
    EXPECT_EQ(field("goalField")->text(), QStringLiteral("800"));
    screenshot(QStringLiteral("daily_goal_dialog_error"));
    click(button(QStringLiteral("Cancel")));
    // Here Cancel answers nullopt; false is kept for a goal saved unchanged.
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
