// tests/dialogs/dialog_frame_test.cpp: the frame's size and ways of closing, and the delete
// confirmation.
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/name_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

// Tests the frame that the dialogs share: its width against the window beneath, the closings that
// give no answer, the delete confirmation, the loss of the host window, and what Enter does
// depending on the focus. Real dialogs serve for most of this, and the Enter tests build a bare
// frame with two fields and two buttons. Each opening yields an outcome that resultOf waits for,
// so one dialog has finished before the next opens over the same window.
class DialogFrame : public DialogFixture
{
protected:
    std::shared_ptr<Outcome<bool>> confirm()
    {
        return open(ConfirmDeleteDialog::show(*container, &window, QStringLiteral("Delete Book"),
                                              QStringLiteral("Delete \"One\" and all its drafts? This cannot be undone.")));
    }
    // A card of 450 belongs to a dialog 498 wide, and a dialog as wide as a 400 window leaves 352
    // for the card.
    int cardWidth() { return dialog()->width() - 48; }   // the shadow's room on both sides
};

TEST_F(DialogFrame, TheCardIsItsWidthOrWhatTheWindowHoldsWithItsShadow)
{
    auto wide = confirm();
    EXPECT_EQ(cardWidth(), 450);
    screenshot(QStringLiteral("confirm_delete_dialog"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_FALSE(resultOf(wide));

    window.resize(400, 300);
    // Lets the new window size settle before the dialog measures itself against it.
    QApplication::processEvents();
    auto narrow = confirm();
    EXPECT_EQ(cardWidth(), 400 - 48);
    // The dialog is a window of its own: past the window it covers it runs off the screen.
    EXPECT_TRUE(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).contains(dialog()->frameGeometry()))
        << dialog()->frameGeometry().width() << " px wide over a window of " << window.width();
    EXPECT_GE(dialog()->findChild<QScrollArea *>(QStringLiteral("dialogBody"))->maximumHeight(), 200);   // never lower
    screenshot(QStringLiteral("confirm_delete_dialog_narrow"));
    click(button(QStringLiteral("Delete")));
    EXPECT_TRUE(resultOf(narrow));
}

TEST_F(DialogFrame, CloseButtonClickBesideAndEscapeAnswerNone)
{
    // With cancelResult at false, the nullopt expected below cannot be mistaken for that value.
    // Being static, the texts outlive the dialogs opened from them.
    static const NameDialogTexts texts{.title = "Frame", .intro = nullptr, .label = "Name", .hint = "", .icon = "book",
                                       .confirm = "Go", .emptyMessage = "Please enter a name", .errorPrefix = "Error: ",
                                       .cancelWhileBusy = true, .cancelResult = false};
    const auto nothing = [](ProviderContainer &, QString) -> QCoro::Task<> { co_return; };
    // The functions look the dialog up when they are called, so each one closes the dialog of its
    // own round.
    const std::vector<std::function<void()>> closings{
        [&] { click(dialog()->findChild<QToolButton *>(QStringLiteral("dialogClose"))); },
        [&] { clickBeside(); },
        [&] { QTest::keyClick(dialog(), Qt::Key_Escape); }};
    for (const auto &close : closings) {
        const DialogOutcome outcome = open(NameDialog::show(*container, &window, texts, std::nullopt, nothing));
        ASSERT_NE(dialog(), nullptr);
        close();
        EXPECT_EQ(resultOf(outcome), std::nullopt);
        // A barrier left visible would keep the window dimmed and take its clicks after the dialog
        // is gone.
        EXPECT_FALSE(window.findChild<ModalBarrier *>() && window.findChild<ModalBarrier *>()->isVisible());
    }
}

TEST_F(DialogFrame, TheConfirmationRunsItsActionOnlyOnYes)
{
    int runs = 0;
    // The captures of a coroutine lambda live in the lambda object and not in the coroutine's
    // frame, so it is kept in a named variable that outlives the runs.
    const auto action = [&runs]() -> QCoro::Task<> {
        ++runs;
        co_return;
    };
    auto no = open(ConfirmDeleteDialog::run(*container, &window, action, QStringLiteral("Delete"), QStringLiteral("Sure?")));
    click(dialog()->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    EXPECT_FALSE(resultOf(no));
    auto beside = open(ConfirmDeleteDialog::run(*container, &window, action, QStringLiteral("Delete"), QStringLiteral("Sure?")));
    clickBeside();
    EXPECT_FALSE(resultOf(beside));
    // Both refusals come first, so the count of one at the end belongs to the confirmation alone.
    EXPECT_EQ(runs, 0);
    auto yes = open(ConfirmDeleteDialog::run(*container, &window, action, QStringLiteral("Delete"), QStringLiteral("Sure?"),
                                             QStringLiteral("Remove")));
    click(button(QStringLiteral("Remove")));
    EXPECT_TRUE(resultOf(yes));
    EXPECT_EQ(runs, 1);
}

TEST_F(DialogFrame, ADialogDestroyedWithItsWindowAnswersNone)
{
    // Uses a host of its own because the fixture's window must outlive the test. dialog() searches
    // only that window, so this dialog is reached through its outcome alone.
    auto host = std::make_unique<QWidget>();
    host->resize(800, 600);
    host->show();
    auto outcome = open(ConfirmDeleteDialog::show(*container, host.get(), QStringLiteral("Delete"), QStringLiteral("Sure?")));
    // The dialog goes down with its parent while the task still waits for it; the task must finish
    // all the same, with a refusal.
    host.reset();
    EXPECT_FALSE(resultOf(outcome));
}


// Enter with the focus on a button presses it, from a drop-down it confirms, in a text field it
// does what the dialog says (here: nothing), as the desktop's own dialogs do.
struct EnterCase
{
    const char *name;
    const char *focus;                  // the object name of the widget Enter is pressed in
    BrevadineDialog::Result expected;   // none also when the dialog stays open
    bool staysOpen;
};

class EnterKey : public DialogFrame, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKey, PressesTheFocusedButtonOrConfirmsFromADropDown)
{
    auto *frame = new BrevadineDialog(*container, QStringLiteral("Keys"), BrevadineDialog::kSmallWidth, &window);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *name = new QLineEdit(content);
    // These object names are what the focus column of the table refers to.
    name->setObjectName(QStringLiteral("field"));
    auto *choice = new QComboBox(content);
    choice->setObjectName(QStringLiteral("choice"));
    choice->addItems({QStringLiteral("Novel"), QStringLiteral("Screenplay")});
    column->addWidget(name);
    column->addWidget(choice);
    frame->setContent(content);
    DialogButton *cancel = frame->addAction(QStringLiteral("Cancel"), false);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Cancel answers false and Save true, so the outcome tells which button Enter reached, and
    // none means neither.
    QObject::connect(cancel, &QPushButton::clicked, frame, [frame] { frame->closeWith(false); });
    DialogButton *save = frame->addAction(QStringLiteral("Save"), true);
    save->setObjectName(QStringLiteral("save"));
    QObject::connect(save, &QPushButton::clicked, frame, [frame] { frame->closeWith(true); });
    frame->setFirstFocus(name);
    const DialogOutcome outcome = open(frame->run());
    ASSERT_NE(dialog(), nullptr);

    auto *target = dialog()->findChild<QWidget *>(QString::fromLatin1(GetParam().focus));
    ASSERT_NE(target, nullptr);
    target->setFocus(Qt::TabFocusReason);
    // The key has to wait for the focus to arrive, since what Enter does is decided by the focused
    // widget.
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == target; }));
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
    // An empty result could also mean that Enter closed the dialog without an answer, so the open
    // dialog is checked first. Escape then ends the task, which resultOf would otherwise wait for
    // in vain.
    if (GetParam().staysOpen) {
        EXPECT_NE(dialog(), nullptr) << "Enter in the field closed the dialog";
        QTest::keyClick(dialog(), Qt::Key_Escape);
    }
    EXPECT_EQ(resultOf(outcome), GetParam().expected);
}

// The first row shows that a focused Cancel wins over the primary button; the drop-down has no
// press of its own to offer, so Enter there gives Save's true.
INSTANTIATE_TEST_SUITE_P(Focus, EnterKey, ::testing::Values(
    EnterCase{"cancel_button", "cancel", false, false},
    EnterCase{"primary_button", "save", true, false},
    EnterCase{"drop_down", "choice", true, false},
    EnterCase{"text_field", "field", std::nullopt, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
