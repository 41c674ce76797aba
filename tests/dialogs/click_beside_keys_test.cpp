// tests/dialogs/click_beside_keys_test.cpp: a dialog that is a window of its own keeps the
// keyboard while it is shown, however the window behind comes to be active: the author's next
// words go on in the dialog's field, and neither a button, a field nor a shortcut behind reacts.
#include "app/dialogs/new_note_and_folder_dialogs.h"
#include "app/dialogs/new_task_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace brevadine::app::testing {
namespace {

// How the window behind comes to be active while the dialog is still shown.
enum class Activation {
    clickOnBarrier,       // X asks for the window under a click before the press is delivered
    windowManager,        // the window manager activates it, no click
    keysBeforeHandBack,   // the activation lands and keys follow before anything else runs
};

struct KeysCase
{
    const char *name;
    Activation activation;
    bool fieldFocusedBehind;   // else the "New Task" button behind has the focus
};

// Counts the activations of the windows it watches: a hand-back that looped would show here.
class ActivationCounter : public QObject
{
public:
    explicit ActivationCounter(std::initializer_list<QWidget *> windows)
    {
        for (QWidget *window : windows)
            window->installEventFilter(this);
    }
    int of(const QWidget *window) const { return int(std::ranges::count(m_activated, window)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            m_activated.push_back(watched);
        return false;
    }

private:
    std::vector<const QObject *> m_activated;
};

const QString kFirstWords = QStringLiteral("Check the tide tables");
const QString kMoreWords = QStringLiteral(" soon");

// The tasks screen in small: a field, the "New Task" button and a single-key shortcut.
class ClickBesideKeys : public DialogFixture, public ::testing::WithParamInterface<KeysCase>
{
protected:
    ClickBesideKeys()
    {
        auto *column = new QVBoxLayout(&window);
        behindField->setObjectName(QStringLiteral("behindField"));
        column->addWidget(behindField);
        column->addWidget(newTask);
        column->addStretch();
        QObject::connect(newTask, &QPushButton::clicked, &window, [this] { opened.push_back(open(NewTaskDialog::show(*container, &window))); });
        QObject::connect(shortcutBehind, &QShortcut::activated, &window, [this] { ++shortcutsBehind; });
    }

    void waitForActiveWindow(QWidget *expected)
    {
        ASSERT_TRUE(spinUntil([&] { return QApplication::activeWindow() == expected; }))
            << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    }
    // The author's keys go where the keyboard is now, as a real keyboard's do.
    static void typeWhereTheKeyboardIs(const QString &words)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), words);
    }
    // The author opens New Task from what has the focus behind, and types its title.
    QLineEdit *openNewTaskAndType(QWidget *focusBehind)
    {
        waitForActiveWindow(&window);
        focusBehind->setFocus();
        if (focusBehind == newTask)
            QTest::keyClick(newTask, Qt::Key_Space);
        else
            opened.push_back(open(NewTaskDialog::show(*container, &window)));   // as a menu would
        EXPECT_TRUE(spinUntil([&] { return dialog() && QApplication::activeWindow() == dialog(); }));
        if (!dialog())
            return nullptr;
        typeWhereTheKeyboardIs(kFirstWords);
        return dialog()->findChild<QLineEdit *>(QStringLiteral("titleField"));
    }
    int shownDialogs()
    {
        const QList<NewTaskDialog *> all = window.findChildren<NewTaskDialog *>();
        return int(std::ranges::count_if(all, [](const NewTaskDialog *each) { return each->isVisible(); }));
    }

    QLineEdit *behindField = new QLineEdit(&window);
    QPushButton *newTask = new QPushButton(QStringLiteral("New Task"), &window);
    QShortcut *shortcutBehind = new QShortcut(QKeySequence(Qt::Key_S), &window);
    int shortcutsBehind = 0;
    std::vector<std::shared_ptr<Outcome<std::optional<protocol::Task>>>> opened;   // every New Task opened
};

TEST_P(ClickBesideKeys, TheNextWordsGoOnInTheDialogAndNothingBehindReacts)
{
    const KeysCase &row = GetParam();
    const QString name = QStringLiteral("click_beside_keys_%1").arg(QString::fromLatin1(row.name));
    QWidget *focusBehind = row.fieldFocusedBehind ? static_cast<QWidget *>(behindField) : newTask;

    QLineEdit *title = openNewTaskAndType(focusBehind);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text(), kFirstWords);
    BrevadineDialog *shown = dialog();
    screenshot(name + QStringLiteral("_1_typed"));

    const ActivationCounter activations{&window, shown};
    switch (row.activation) {
    case Activation::clickOnBarrier:
        window.activateWindow();
        clickBeside();
        break;
    case Activation::windowManager:
        window.activateWindow();
        break;
    case Activation::keysBeforeHandBack:
        QApplication::setActiveWindow(&window);
        ASSERT_EQ(QApplication::activeWindow(), &window);
        break;
    }
    if (row.activation == Activation::keysBeforeHandBack) {
        ASSERT_NE(QApplication::focusWidget(), title);   // no event has run since: the hand-back is still on its way
        typeWhereTheKeyboardIs(kMoreWords);
        screenshot(name + QStringLiteral("_2_typed_at_once"));
    } else {
        ASSERT_TRUE(spinUntil([&] { return activations.of(&window) > 0; })) << "the window behind never became active";
        waitForActiveWindow(shown);
        ASSERT_EQ(QApplication::focusWidget(), title) << "the title lost its caret";
        screenshot(name + QStringLiteral("_2_after_click"));
        typeWhereTheKeyboardIs(kMoreWords);
    }
    waitForActiveWindow(shown);

    EXPECT_EQ(title->text(), kFirstWords + kMoreWords);
    EXPECT_EQ(title->cursorPosition(), title->text().size());
    EXPECT_TRUE(title->hasFocus());
    EXPECT_EQ(opened.size(), 1u) << "a key pressed the button behind";
    EXPECT_EQ(shownDialogs(), 1);
    EXPECT_EQ(behindField->text(), QString());
    EXPECT_EQ(shortcutsBehind, 0);
    screenshot(name + QStringLiteral("_3_more_typed"));

    // Every pending event through: a hand-back that answered itself would activate again.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(activations.of(&window), 1);
    EXPECT_EQ(activations.of(shown), 1);
    EXPECT_EQ(QApplication::activeWindow(), shown);

    // Once the dialog is gone the window behind has its own focus back.
    clickCloseButton();
    ASSERT_TRUE(spinUntil([&] { return opened.front()->done; }));
    window.activateWindow();
    waitForActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), focusBehind);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ClickBesideKeys,
                         ::testing::Values(KeysCase{"click_button_behind", Activation::clickOnBarrier, false},
                                           KeysCase{"click_field_behind", Activation::clickOnBarrier, true},
                                           KeysCase{"window_manager_button_behind", Activation::windowManager, false},
                                           KeysCase{"window_manager_field_behind", Activation::windowManager, true},
                                           KeysCase{"keys_first_button_behind", Activation::keysBeforeHandBack, false},
                                           KeysCase{"keys_first_field_behind", Activation::keysBeforeHandBack, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// An untouched dialog closes on the click, and the keyboard is the window's again.
TEST_F(ClickBesideKeys, AnUntouchedDialogClosesAndTheWindowBehindHasTheKeyboard)
{
    waitForActiveWindow(&window);
    newTask->setFocus();
    QTest::keyClick(newTask, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return dialog() && QApplication::activeWindow() == dialog(); }));
    window.activateWindow();
    clickBeside();
    ASSERT_TRUE(spinUntil([&] { return opened.front()->done; }));
    waitForActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), newTask);
    EXPECT_EQ(shownDialogs(), 0);
}

// Of a dialog opened over another, the one on top takes the keyboard straight back: the one
// under it is never activated on the way.
TEST_F(ClickBesideKeys, ADialogOverADialogTakesTheKeyboardStraightBack)
{
    QLineEdit *title = openNewTaskAndType(newTask);
    ASSERT_NE(title, nullptr);
    BrevadineDialog *under = dialog();
    const auto folder = open(NewPlanningFolderDialog::show(*container, under));
    ASSERT_TRUE(spinUntil([&] { return dialog() != under && QApplication::activeWindow() == dialog(); }));
    BrevadineDialog *over = dialog();
    typeWhereTheKeyboardIs(QStringLiteral("Act One"));
    auto *name = over->findChild<QLineEdit *>(QStringLiteral("nameField"));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->text(), QStringLiteral("Act One"));

    const ActivationCounter activations{&window, under, over};
    window.activateWindow();   // the window manager's doing
    ASSERT_TRUE(spinUntil([&] { return activations.of(&window) > 0; }));
    waitForActiveWindow(over);
    screenshot(QStringLiteral("click_beside_keys_dialog_over_dialog"));
    typeWhereTheKeyboardIs(QStringLiteral(" draft"));
    QApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("Act One draft"));
    EXPECT_EQ(title->text(), kFirstWords);
    EXPECT_EQ(activations.of(under), 0);
    EXPECT_EQ(activations.of(over), 1);
    EXPECT_FALSE(folder->done);
}

// A message box opened from the dialog keeps the keyboard: the hand-back goes to it, not past it.
TEST_F(ClickBesideKeys, AMessageBoxOfTheDialogKeepsTheKeyboard)
{
    QLineEdit *title = openNewTaskAndType(newTask);
    ASSERT_NE(title, nullptr);
    BrevadineDialog *shown = dialog();
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Discard?"), QStringLiteral("Discard the task?"),
                                QMessageBox::Ok | QMessageBox::Cancel, shown);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QMessageBox> boxAlive(box);
    box->open();
    waitForActiveWindow(box);
    screenshot(QStringLiteral("click_beside_keys_message_box_1_shown"));

    QApplication::setActiveWindow(&window);   // the window manager's doing
    waitForActiveWindow(box);
    ASSERT_TRUE(boxAlive);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // the box answers Cancel
    ASSERT_TRUE(spinUntil([&] { return !boxAlive || !boxAlive->isVisible(); }));
    EXPECT_EQ(shownDialogs(), 1) << "Escape meant for the box closed the dialog";
    shown->activateWindow();   // the offscreen platform, unlike a window manager, activates no window of its own accord
    waitForActiveWindow(shown);
    screenshot(QStringLiteral("click_beside_keys_message_box_2_answered"));
    typeWhereTheKeyboardIs(kMoreWords);
    EXPECT_EQ(title->text(), kFirstWords + kMoreWords);
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
} // namespace brevadine::app::testing
