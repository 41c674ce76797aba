// tests/dialogs/scene_conflict_dialog_test.cpp: "Sync Conflict" opens on the choice that keeps the
// author's words, and shows it: an author on the keyboard sees the ring of the button Enter
// presses from the moment it opens, not only once Tab has moved the focus.
#include "app/dialogs/scene_conflict_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QStyleOptionButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class ConflictQuestionFocus : public DialogFixture
{
protected:
    SceneConflictDialog *ask(DialogOutcome &outcome)
    {
        auto *question = new SceneConflictDialog(*container, onlineConflictQuestion(u"Thaw"_s), u"Keep my changes"_s, &window);
        outcome = open(question->run());
        return question;
    }
};

// The state the style draws a button from, as its own painting sets it up.
QStyle::State drawnState(const DialogButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    return option.state;
}

// The ring runs along the button's edge, 2 px wide: drawn, its colour there differs from the
// button's own ground a few pixels in; undrawn, the two are alike.
bool ringPainted(DialogButton &button)
{
    const QImage drawn = button.grab().toImage();
    const int middle = drawn.height() / 2;
    const QColor edge = drawn.pixelColor(1, middle);
    const QColor ground = drawn.pixelColor(8, middle);
    const int apart = std::abs(edge.red() - ground.red()) + std::abs(edge.green() - ground.green())
                      + std::abs(edge.blue() - ground.blue());
    return apart > 60;   // a ring an eye tells from the fill, not an anti-aliasing shade
}

TEST_F(ConflictQuestionFocus, TheDefaultAnswerShowsItsRingAsItOpensAndEnterPressesIt)
{
    DialogOutcome outcome;
    SceneConflictDialog *question = ask(outcome);
    DialogButton *keepMine = question->keepMineButton();
    DialogButton *useServer = question->useServerButton();
    ASSERT_TRUE(spinUntil([&] { return keepMine->hasFocus(); })) << "the question opened without the keyboard";
    // No key pressed yet: the ring shows all the same, for the keyboard author.
    EXPECT_TRUE(drawnState(*keepMine) & QStyle::State_HasFocus);
    EXPECT_TRUE(ringPainted(*keepMine)) << "“Keep my changes” has the focus but shows no ring";
    EXPECT_FALSE(ringPainted(*useServer));
    screenshot(u"conflict-question-01-opens-on-keep-mine"_s);

    // Tab moves the ring with the focus, and Shift+Tab brings both back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(useServer->hasFocus());
    EXPECT_TRUE(ringPainted(*useServer));
    EXPECT_FALSE(ringPainted(*keepMine)) << "the ring stayed where the focus left";
    screenshot(u"conflict-question-02-tab-to-use-server"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(keepMine->hasFocus());
    EXPECT_TRUE(ringPainted(*keepMine));

    // Enter, as the keyboard sends it, presses the button with the ring.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(resultOf(outcome), BrevadineDialog::Result(true));
}

// Enter at once, before any other key, presses the button the question opened on.
TEST_F(ConflictQuestionFocus, EnterAtOnceKeepsTheAuthorsVersion)
{
    DialogOutcome outcome;
    SceneConflictDialog *question = ask(outcome);
    ASSERT_TRUE(spinUntil([&] { return question->keepMineButton()->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(resultOf(outcome), BrevadineDialog::Result(true));
}

} // namespace
} // namespace brevadine::app::testing
