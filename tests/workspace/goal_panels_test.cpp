// tests/workspace/goal_panels_test.cpp: the goals, quest tracker, settings and timeline panels of
// the writing toolbar beside a real chapter editor, against the local server, driven from the
// keyboard as an author would (the words typed advancing the word quests); and the creative
// documents' goals panel with its targets dialog. Each panel leaves a picture in build/screenshots/.
#include "app/components/manuscript/document_editor.h"
#include "app/local/clock_provider.h"
#include "app/platform/app_config.h"
#include "app/state/creative_state.h"
#include "app/state/navigation_state.h"
#include "app/state/quest_state.h"
#include "app/state/timeline_state.h"
#include "app/writing_panels/creative_goals_panel.h"
#include "app/writing_panels/deadline_card.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/goal_widgets.h"
#include "app/writing_panels/goals_panel.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/quest_tracker_panel.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/settings_panel.h"
#include "app/writing_panels/sprint_card.h"
#include "app/writing_panels/writing_sprint.h"
#include "app/writing_panels/timeline_panel.h"
#include "app/writing_panels/tool_panel.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "tests/manuscript/chapter_on_server.h"
#include "tests/manuscript/shown_dialogs.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace brevadine::app::testing {
namespace {

using namespace std::chrono_literals;

// Runs the event loop for a while, as the author would wait.
void wait(int ms)
{
    // A nested loop keeps timers, painting and network replies going during the wait, which a
    // plain sleep would block.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Presses a button as the keyboard does: focus, then Space.
void press(QAbstractButton *button)
{
    // A failed ASSERT returns from press() only: the test is marked as failed but goes on after
    // the call.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(spinUntil([&] { return button->isVisible(); }));   // a loaded machine lays out late
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

// Replaces a field's text as an author does: select all, type, and Enter.
void typeInto(QLineEdit *edit, const QString &text, bool enter = true)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // The deletion is a step of its own because typing an empty text sends no keys: without it a
    // field could not be emptied this way.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Enter submits the dialog. Without it a test can fill one field, go on to the next and submit
    // both together.
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

QString fieldMessage(QWidget *dialog, const QString &fieldName)
{
    // The message is looked for among the labels under the field's own parent, so each field of a
    // dialog answers for itself. A hidden error label counts as no message, even if it still holds
    // a text.
    const auto *edit = dialog->findChild<QLineEdit *>(fieldName);
    for (const QLabel *label : edit->parentWidget()->findChildren<QLabel *>())
        if (label->property("fieldError").toBool())
            return label->isVisible() ? label->text() : QString();
    return {};
}

QWidget *shownWindow(const QString &name)
{
    QWidget *found = nullptr;
    // EXPECT_TRUE is used because an ASSERT cannot return from a function that has a result. After
    // a failed wait the caller gets null and has to check for it.
    EXPECT_TRUE(protocol::testing::spinUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible())
                found = top;
        return found != nullptr;
    })) << "no window " << name.toStdString() << " is shown";
    return found;
}

// Sets the writing toolbar next to a real editor on one host window. The editor's autosave runs on
// a clock that a test moves by hand, while the server's answers come through the event loop, so
// checks on loaded figures have to poll. Tests reach the current panel through panel() and compare
// it with what the server itself says.
class PanelsOnServer : public ChapterOnServer
{
protected:
    PanelsOnServer()
    {
        // Started again with the profile's current project as the server has it.
        projectId = cachedTree().id;
        // The profile has to name the project before the restart, since the new run takes its
        // current project from it.
        author->profile.currentProjectId = projectId;
        restart();
    }
    // Starts the app anew but hands the same preference store on, so a test can see what outlives
    // a run. The store is taken out of the old container first and put into the new one last.
    void restart()
    {
        const std::shared_ptr<PreferenceStore> prefs = container->read(preferenceStoreProvider);
        // The editor and the toolbar are built on the container, so they have to go before
        // startApp() sets up another.
        host.reset();
        startApp();
        container->overrideWithValue(preferenceStoreProvider, prefs);
    }

    // The chapter's editor with the writing toolbar beside it, the tool's panel open.
    void openToolbar(WritingTool tool)
    {
        // May be called again in the same test: the new host takes the place of the old one, which
        // is deleted with its editor and toolbar. Pointers to earlier panels are then no longer
        // valid.
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("host"));
        QPalette dark = host->palette();
        dark.setColor(QPalette::Window, QColor(0xFF10111B));
        dark.setColor(QPalette::WindowText, QColor(0xFFF2EBDD));
        host->setPalette(dark);
        host->setAutoFillBackground(true);
        auto *row = new QHBoxLayout(host.get());
        row->setContentsMargins(0, 0, 0, 0);
        // The editor gets the hand-driven clock, so nothing is saved until a test moves it by the
        // autosave delay. The spelling check finds nothing, which keeps marks out of the text and
        // the pictures.
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
        view = new DocumentEditor(std::move(services), std::move(inputs), host.get());
        // The toolbar is given the editor only as ref, which goes through this key; attaching the
        // key is what ties the two together.
        key->attach(&view->state());
        row->addWidget(view, 1);
        WritingToolbarInputs bar;
        bar.initialTool = tool;
        bar.defaultPanelOpen = true;
        bar.sceneId = scenes[0];
        bar.chapter = chapter;
        bar.editorRef = ref;
        toolbar = new WritingRightToolbar(*container, bar, false, host.get());
        row->addWidget(toolbar);
        host->resize(1100, 860);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        ASSERT_TRUE(allLoaded(view->state()));
        // The panel appears only after the event loop has run, so both the tool and the panel
        // itself are waited for. A test may call panel() right after this.
        ASSERT_TRUE(spinUntil([&] { return toolbar->toolPanel() && toolbar->toolPanel()->tool() == tool && toolbar->toolPanel()->panel(); }));
    }
    // Gives null when no panel is there or when it belongs to another tool. It has to be asked
    // again after a change of tool, as the panel is then another object.
    template<typename P>
    P *panel()
    {
        return toolbar->toolPanel() ? qobject_cast<P *>(toolbar->toolPanel()->panel()) : nullptr;
    }
    // The words saved on the server, as the frame's refresh would fetch them again.
    void typeAndSave(const QString &text)
    {
        type(view->state(), scenes[0], text);
        // Moves the editor's clock past the autosave delay, which starts the save; settledClean()
        // then waits until nothing is left to write.
        editorClock.advance(kDelay);
        ASSERT_TRUE(settledClean(view->state()));
        // Drops the count fetched earlier, so that panels showing it ask the server again.
        container->invalidate(projectWordCountProvider);
    }
    // Asks the server directly, past the container's cached count. The pair holds the count first
    // and the project's target second.
    qint64 serverWords() { return finish(author->client->projects.getProjectWordCount(projectId)).first; }
    // Uses the app's own number format, so the expected texts match whatever grouping mark the
    // locale has.
    QString grouped(qint64 n) { return container->read(numberFormat).toString(n); }
    void picture(const QString &name)
    {
        wait(250);   // the panel's fade has ended
        saveScreenshot(host.get(), name);
    }

    Uuid projectId;
    std::shared_ptr<DocumentEditorKey> key = std::make_shared<DocumentEditorKey>();
    // Built from key and therefore declared after it, since members are initialised in the order
    // of their declaration.
    std::shared_ptr<const DocumentEditorRef> ref = std::make_shared<GlobalKeyEditorRef>(key);
    // As a member of the derived class it is destroyed before the container in the base class, on
    // which its widgets depend.
    std::unique_ptr<QWidget> host;
    // Owned by the host and not cleared when the host goes, unlike the toolbar pointer below.
    DocumentEditor *view = nullptr;
    QPointer<WritingRightToolbar> toolbar;
};

// ---- goals (the sprint on a hand-driven clock: sprint_card_test.cpp)

TEST_F(PanelsOnServer, GoalsShowTheServersCountsAndTheDailyGoalIsSetFromTheKeyboard)
{
    openToolbar(WritingTool::goals);
    GoalsPanel *goals = panel<GoalsPanel>();
    ASSERT_NE(goals, nullptr);
    // The cards become visible once their figures have arrived, so visibility is the sign that the
    // values can be read.
    ASSERT_TRUE(spinUntil([&] { return goals->todayCard()->isVisible() && goals->manuscriptCard()->isVisible(); }));
    EXPECT_EQ(goals->manuscriptCard()->value(), grouped(serverWords()));
    EXPECT_EQ(goals->wordsRow()->value(), grouped(chapter.wordCount));
    EXPECT_EQ(goals->charactersRow()->value(), grouped(chapter.characterCount.value_or(0)));
    EXPECT_EQ(goals->readingTimeRow()->value(), readingTimeText(chapter.wordCount));
    // A new account has set no goals: the cards say what they count, not "of 0 words".
    EXPECT_EQ(goals->todayCard()->subLabel(), QStringLiteral("words written today"));
    EXPECT_EQ(goals->manuscriptCard()->subLabel(), QStringLiteral("words in the manuscript"));

    // The gear opens the daily goal; a saved goal reloads the card from the server.
    press(goals->todayCard()->settingsButton());
    BrevadineDialog *dialog = shownDialog(QStringLiteral("Daily Word Goal"));
    ASSERT_NE(dialog, nullptr);
    // Enter in the field saves and closes the dialog, so no button has to be pressed.
    typeInto(dialog->findChild<QLineEdit *>(QStringLiteral("goalField")), QStringLiteral("1500"));
    ASSERT_TRUE(noDialogShown());
    // The text is checked along with the visibility, because the card may still show its old
    // figures until the reload has finished.
    ASSERT_TRUE(spinUntil([&] { return goals->todayCard()->isVisible() && goals->todayCard()->subLabel().contains(grouped(1500)); }));
    EXPECT_EQ(goals->todayCard()->subLabel(), QStringLiteral("of %1 words written").arg(grouped(1500)));
    const std::optional<protocol::AuthorWordGoal> stored = finish(author->client->projects.getTodaysWordGoal(author->profile.id));
    ASSERT_TRUE(stored);
    // Read back from the server, so the goal was really stored and not just shown.
    EXPECT_EQ(stored->targetWordCount, 1500);
    EXPECT_EQ(goals->todayCard()->value(), QString::number(stored->currentWordCount.value_or(0)));

    // Words saved in the editor reach the manuscript card once the count is fetched again.
    const qint64 before = serverWords();
    typeAndSave(QStringLiteral(" Then came three more words"));
    ASSERT_GT(serverWords(), before);
    // The server is asked anew on every turn of the wait, so the card is compared with the current
    // count.
    ASSERT_TRUE(spinUntil([&] { return goals->manuscriptCard()->isVisible() && goals->manuscriptCard()->value() == grouped(serverWords()); }));

    // Another chapter in view keeps the panel and shows its figures.
    protocol::Chapter longer = chapter;
    protocol::Scene written;
    written.id = Uuid::random();
    written.wordCount = 1234;
    longer.scenes = protocol::RecordList<protocol::Scene>{written};
    longer.wordCount = 1234;
    longer.characterCount = 6500;
    WritingToolbarInputs next = toolbar->inputs();
    next.chapter = longer;
    toolbar->setInputs(next);
    // The same pointer as before: new inputs update the panel in place instead of building
    // another.
    EXPECT_EQ(panel<GoalsPanel>(), goals);
    EXPECT_EQ(goals->wordsRow()->value(), grouped(1234));
    EXPECT_EQ(goals->readingTimeRow()->value(), QStringLiteral("4.936 min"));
    picture(QStringLiteral("goals-panel"));
}

// Unlike typeAndSave(), this test never invalidates the word count, so the new figures can only
// come from the editor's own save. Two clocks are moved separately: the editor's for the autosave
// and the sprint's for its timer.
TEST_F(PanelsOnServer, TheFiguresAndASprintFollowEverySaveWithoutARefetch)
{
    protocol::testing::ManualClock sprintClock;   // the sprint's timer, driven by hand
    // Set before the restart, because the clock is taken up when the app starts.
    appClock = &sprintClock;
    restart();
    openToolbar(WritingTool::goals);
    GoalsPanel *goals = panel<GoalsPanel>();
    ASSERT_TRUE(spinUntil([&] { return goals->manuscriptCard()->isVisible(); }));
    const qint64 before = serverWords();
    EXPECT_EQ(goals->manuscriptCard()->value(), grouped(before));
    SprintCard *sprint = goals->sprintCard();
    press(sprint->chip(5));
    press(sprint->mainButton());
    ASSERT_TRUE(sprint->sprint().isRunning());

    // Saved, and nothing asked for the count again: the panel shows the save at once.
    type(view->state(), scenes[0], QStringLiteral(" Three more words"));
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(view->state()));
    // Makes sure the server has counted exactly the three typed words before the panel is compared
    // with it.
    ASSERT_EQ(serverWords(), before + 3);
    EXPECT_EQ(goals->manuscriptCard()->value(), grouped(before + 3));
    EXPECT_EQ(goals->wordsRow()->value(), grouped(chapter.wordCount + 3));
    // The sprint's card is redrawn by its timer, so one tick is let through before its words are
    // read.
    sprintClock.advance(1s);
    EXPECT_EQ(sprint->wordsText(), QStringLiteral("3 words"));
    picture(QStringLiteral("goals-panel-sprint-running"));
    // Together with the second above this is 5:01, just past the end of the five minutes.
    sprintClock.advance(5min);
    EXPECT_EQ(sprint->doneText(), QStringLiteral("Sprint done — 3 words in 5 min!"));
    picture(QStringLiteral("goals-panel-sprint-done"));
    host.reset();   // the card's timer goes before its clock
    // The clock is a local of this test while the fixture lives on, so the pointer is cleared and
    // the app started again without it.
    appClock = nullptr;
    restart();
}

TEST_F(PanelsOnServer, ADeadlineIsPickedTypedWithGroupingAndKeptForTheProject)
{
    openToolbar(WritingTool::goals);
    GoalsPanel *goals = panel<GoalsPanel>();
    DeadlineCard *deadline = goals->deadlineCard();
    ASSERT_TRUE(spinUntil([&] { return deadline->isLoaded() && goals->manuscriptCard()->isVisible(); }));
    // The key holds the project's id, so every project keeps a deadline of its own.
    EXPECT_EQ(deadline->dateKey(), QStringLiteral("deadline_date_") + projectId.toString());
    // Taken from the app's clock and the system's zone, so that the offered day can be worked out
    // from it.
    const QDate today = localDay(container->read(clockProvider)->currentTime(), QTimeZone::systemTimeZone());

    // Dismissing the target dialog stores nothing, the picked day included.
    press(deadline->setButton());
    QWidget *picker = shownWindow(QStringLiteral("timelineDatePicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->findChild<QLabel *>(QStringLiteral("pickerHelp"))->text(), QStringLiteral("Target completion date"));
    auto *calendar = picker->findChild<QCalendarWidget *>();
    // The picker opens on a day 30 days ahead; Enter accepts it unchanged.
    EXPECT_EQ(calendar->selectedDate(), today.addDays(30));
    // The keys go to the part of the calendar that holds the focus, and to the calendar itself if
    // none does.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    BrevadineDialog *target = shownDialog(QStringLiteral("Target word count"));
    ASSERT_NE(target, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(noDialogShown());
    const auto prefs = container->read(preferenceStoreProvider);
    // The day was already accepted in the first dialog, but day and target are stored together
    // after the second one.
    EXPECT_EQ(finish(prefs->readText(deadline->dateKey())), std::nullopt);
    EXPECT_TRUE(deadline->setButton()->isVisible());

    // Two days later than offered; a negative target is refused in place, "1,000" is a thousand.
    press(deadline->setButton());
    picker = shownWindow(QStringLiteral("timelineDatePicker"));
    calendar = picker->findChild<QCalendarWidget *>();
    QWidget *days = calendar->focusWidget() ? calendar->focusWidget() : calendar;
    // Each press moves one day on, from 30 to 32 days ahead.
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Right);
    EXPECT_EQ(calendar->selectedDate(), today.addDays(32));
    QTest::keyClick(days, Qt::Key_Return);
    target = shownDialog(QStringLiteral("Target word count"));
    ASSERT_NE(target, nullptr);
    auto *field = target->findChild<QLineEdit *>(QStringLiteral("deadlineTarget"));
    const qint64 projectTarget = finish(author->client->projects.getProjectWordCount(projectId)).second;
    // The offered target is the project's own if it has one above zero, and 50000 otherwise.
    EXPECT_EQ(field->text(), QString::number(projectTarget > 0 ? projectTarget : 50000));   // nothing stored yet
    typeInto(field, QStringLiteral("-5"));
    // A refused value keeps the dialog open with its message beside the field, so it can be
    // corrected there.
    EXPECT_TRUE(target->isShown());
    EXPECT_EQ(fieldMessage(target, QStringLiteral("deadlineTarget")), QStringLiteral("Enter a number greater than 0"));
    typeInto(field, QStringLiteral("1,000"));
    ASSERT_TRUE(noDialogShown());
    ASSERT_TRUE(spinUntil([&] { return deadline->clearButton()->isVisible(); }));
    EXPECT_EQ(finish(prefs->readText(deadline->dateKey())), deadlineDayText(today.addDays(32)));
    EXPECT_EQ(finish(prefs->readInt(deadline->targetKey())), 1000);

    // Held at zero in case the manuscript already has more than the target. With 400 words
    // written, 600 would be left, and 600 / 32 = 18.75 gives 19 words a day.
    const qint64 left = std::max<qint64>(1000 - serverWords(), 0);
    EXPECT_EQ(deadline->headline(), QStringLiteral("%1 words/day to finish").arg(wordsPerDay(left, 32)));
    EXPECT_EQ(deadline->summary(), QStringLiteral("%1 · 32 days left · %2 words to go")
                                       .arg(today.addDays(32).toString(QStringLiteral("yyyy-MM-dd")), grouped(left)));
    picture(QStringLiteral("goals-deadline"));

    // A deadline of yesterday with words left has passed.
    finish(prefs->writeText(deadline->dateKey(), deadlineDayText(today.addDays(-1))));
    openToolbar(WritingTool::goals);
    deadline = panel<GoalsPanel>()->deadlineCard();
    ASSERT_TRUE(spinUntil([&] { return deadline->isLoaded() && deadline->clearButton()->isVisible(); }));
    EXPECT_EQ(deadline->headline(), QStringLiteral("Deadline passed"));
    // The count of days stops at 0 and does not show -1.
    EXPECT_TRUE(deadline->summary().contains(QStringLiteral(" · 0 days left · ")));

    // Clearing asks nothing and removes both keys.
    press(deadline->clearButton());
    ASSERT_TRUE(spinUntil([&] { return deadline->setButton()->isVisible(); }));
    EXPECT_EQ(finish(prefs->readText(deadline->dateKey())), std::nullopt);
    // The target has to go along with the day, or it would turn up again with the next deadline.
    EXPECT_EQ(finish(prefs->readInt(deadline->targetKey())), std::nullopt);
}

// Runs without a server: the store, the clock, the project and the word count are all overridden.
// With no project the keys end in "global" instead of an id. With 1200 words against a target of
// 1000 the words to go are held at 0, and a deadline of today leaves 0 days.
TEST(DeadlineScope, WithoutAProjectTheDeadlineIsGlobalAndAReachedTargetSaysSo)
{
    QTemporaryDir folder;
    protocol::testing::ManualClock clock;
    ProviderContainer container;
    const auto prefs = PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini")));
    container.overrideWithValue(preferenceStoreProvider, prefs);
    // The cast gives the override the type the provider holds, a pointer to the Clock interface
    // and not to the test's own class.
    container.overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&clock));
    FutureProvider<std::optional<protocol::Project>> noProject(QStringLiteral("noProject"),
                                                               [](Ref) -> QCoro::Task<std::optional<protocol::Project>> { co_return std::nullopt; });
    container.overrideWith(initialLoadProvider, noProject);
    FutureProvider<WordCountPair> words(QStringLiteral("words"), [](Ref) -> QCoro::Task<WordCountPair> { co_return WordCountPair{1200, 1000}; });
    container.overrideWith(projectWordCountProvider, words);
    // Finished before the card is built, because the scope is checked right after that, without a
    // wait.
    finish(futureOf(container, initialLoadProvider));
    const QDate today = localDay(clock.currentTime(), QTimeZone::systemTimeZone());
    finish(prefs->writeText(QStringLiteral("deadline_date_global"), deadlineDayText(today)));
    finish(prefs->writeInt(QStringLiteral("deadline_target_global"), 1000));

    DeadlineCard card(container, ToolbarLook::read(container));
    EXPECT_EQ(card.scope(), QStringLiteral("global"));
    ASSERT_TRUE(spinUntil([&] { return card.isLoaded(); }));
    finish(futureOf(container, projectWordCountProvider));
    // The headline depends on the word count as well as on the stored deadline, so it may settle
    // later than isLoaded().
    ASSERT_TRUE(spinUntil([&] { return card.headline() == QStringLiteral("Target reached! 🎉"); }));
    EXPECT_TRUE(card.summary().endsWith(QStringLiteral(" · 0 days left · 0 words to go")));
}

// ---- quests

TEST_F(PanelsOnServer, TheQuestTrackerShowsTheServersBoardAndItsOpenQuests)
{
    openToolbar(WritingTool::goals);
    press(toolbar->railButton(WritingTool::questTracker));
    // The panel is asked for on every turn, since the tool's change replaces it. The level text
    // stays empty until the board has come, so it also tells that the data is there.
    ASSERT_TRUE(spinUntil([&] { return panel<QuestTrackerPanel>() && !panel<QuestTrackerPanel>()->levelText().isEmpty(); }));
    QuestTrackerPanel *quests = panel<QuestTrackerPanel>();
    const protocol::QuestBoard board = finish(author->client->quest.getQuestBoard());
    EXPECT_EQ(quests->levelText(), QStringLiteral("Level %1").arg(board.questLevel));
    EXPECT_EQ(quests->pointsText(), QStringLiteral("%1 pts").arg(board.questPoints));
    EXPECT_DOUBLE_EQ(quests->levelProgress(), progressOf(board.questPoints, board.nextLevelAt));
    const std::vector<protocol::QuestBoardEntry> open = openQuests(board);
    // Only the first kShownQuests open quests get a row, so the board may hold more than are
    // compared here.
    ASSERT_EQ(size_t(quests->rows().size()), std::min(open.size(), QuestTrackerPanel::kShownQuests));
    for (qsizetype n = 0; n < quests->rows().size(); ++n) {
        EXPECT_EQ(quests->rows()[n]->name(), open[size_t(n)].quest->name);
        EXPECT_EQ(quests->rows()[n]->amountText(),
                  QStringLiteral("%1/%2").arg(open[size_t(n)].currentAmount).arg(open[size_t(n)].quest->goalAmount));
    }
    picture(QStringLiteral("quest-tracker-panel"));
}

// Words typed in the chapter count towards the word quests once their save reached the server:
// when the writing pauses the tracker's rows show them, with no refresh asked for.
TEST_F(PanelsOnServer, WordsTypedInTheEditorAdvanceTheWordQuestsTheTrackerShows)
{
    openToolbar(WritingTool::goals);
    press(toolbar->railButton(WritingTool::questTracker));
    // Looks the panel and its rows up afresh at every call, as a reload may replace them. The text
    // is empty while the panel or the row is missing.
    const auto dailyWords = [&] {
        if (QuestTrackerPanel *quests = panel<QuestTrackerPanel>())
            for (QuestTrackerRow *row : quests->rows())
                if (row->name() == u"Daily words")
                    return row->amountText();
        return QString();
    };
    ASSERT_TRUE(spinUntil([&] { return dailyWords().endsWith(u"/500"); }));
    // Takes the part before the slash: "12/500" gives 12. The server may already have counted
    // words today, so the test works from a difference.
    const qint64 before = dailyWords().section(u'/', 0, 0).toLongLong();

    typeAndSave(QStringLiteral(" Then came three more words"));
    // The text typed above has five words.
    const QString after = QStringLiteral("%1/500").arg(before + 5);
    // The tracker waits for a pause in the writing, and that pause passes in real time, hence the
    // long limit.
    ASSERT_TRUE(spinUntil([&] { return dailyWords() == after; }, 60s)) << dailyWords().toStdString();
    picture(QStringLiteral("quest-tracker-panel-after-writing"));
}

// One made-up board by its open and finished quests, and what the panel should show of it.
struct BoardCase
{
    const char *name;
    qint64 openEntries;
    qint64 doneEntries;
    qint64 nextLevelAt;
    qint64 rows;
    double levelProgress;
    bool caughtUp;
};

protocol::QuestBoardEntry questEntry(int n, bool done)
{
    protocol::QuestBoardEntry entry;
    entry.quest = protocol::Quest{.name = QStringLiteral("Quest %1").arg(n), .goalAmount = 5, .pointsReward = 10, .repeatable = 1};
    // More than the goal of 5 on purpose: the amount is shown as "7/5" while the bar stops at
    // full.
    entry.currentAmount = 7;
    // The quest can be completed once, so one completion closes it and none leaves it open.
    entry.completionsThisPeriod = done ? 1 : 0;
    return entry;
}

class QuestBoards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(QuestBoards, ShowAtMostEightOpenQuestsUnderTheLevel)
{
    const BoardCase &row = GetParam();
    protocol::QuestBoard board{.questLevel = 3, .questPoints = 120, .nextLevelAt = row.nextLevelAt};
    // The finished quests are put in first, so that the expected "Quest 0" on top proves they were
    // skipped. Their numbers start at 100 to keep the names apart.
    for (int n = 0; n < row.doneEntries; ++n)
        board.entries.push_back(questEntry(100 + n, true));
    for (int n = 0; n < row.openEntries; ++n)
        board.entries.push_back(questEntry(n, false));
    ProviderContainer container;
    FutureProvider<protocol::QuestBoard> held(QStringLiteral("heldBoard"), [board](Ref) -> QCoro::Task<protocol::QuestBoard> {
        const protocol::QuestBoard copy = board;
        co_return copy;
    });
    container.overrideWith(questBoardProvider, held);
    QuestTrackerPanel quests(container, ToolbarLook::read(container));
    // The board arrives through the event loop even though it is made on the spot, so the level
    // text is waited for.
    ASSERT_TRUE(spinUntil([&] { return !quests.levelText().isEmpty(); }));
    EXPECT_EQ(quests.rows().size(), row.rows);
    EXPECT_DOUBLE_EQ(quests.levelProgress(), row.levelProgress);
    // Checked in both directions: the praise must be there when no quest is open and must be
    // missing when one is.
    EXPECT_EQ(quests.message().startsWith(QStringLiteral("All caught up — great work!")), row.caughtUp);
    if (!quests.rows().isEmpty()) {
        EXPECT_EQ(quests.rows().front()->name(), QStringLiteral("Quest 0"));
        EXPECT_EQ(quests.rows().front()->amountText(), QStringLiteral("7/5"));
        EXPECT_DOUBLE_EQ(quests.rows().front()->progress(), 1.0);
    }
}

// With 120 points the progress is 120 / 200 = 0.6, stops at 1.0 when the next level is at 100, and
// is 0.0 when there is no next level to divide by. Twelve open quests show 8 rows; a board of 3
// open and 2 finished shows 3.
INSTANTIATE_TEST_SUITE_P(Boards, QuestBoards, ::testing::Values(
    BoardCase{"twelve_open", 12, 0, 200, 8, 0.6, false},
    BoardCase{"all_caught_up", 0, 4, 200, 0, 0.6, true},
    BoardCase{"mixed", 3, 2, 100, 3, 1.0, false},
    BoardCase{"no_next_level", 1, 0, 0, 1, 0.0, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuestBoardFailure, SaysItCouldNotLoad)
{
    ProviderContainer container;
    FutureProvider<protocol::QuestBoard> failing(QStringLiteral("failingBoard"), [](Ref) -> QCoro::Task<protocol::QuestBoard> {
        throw std::runtime_error("offline");
        // Never reached, but it makes the lambda a coroutine: the error then ends up in the task,
        // as a failed request would, instead of being thrown at the caller.
        co_return protocol::QuestBoard{};
    });
    container.overrideWith(questBoardProvider, failing);
    QuestTrackerPanel quests(container, ToolbarLook::read(container));
    ASSERT_TRUE(spinUntil([&] { return !quests.message().isEmpty(); }));
    EXPECT_EQ(quests.message(), QStringLiteral("Could not load quests."));
    // A failed load leaves no rows, so the message stands alone.
    EXPECT_TRUE(quests.rows().isEmpty());
}

// ---- settings

TEST_F(PanelsOnServer, SceneNamesAreSwitchedOffFromTheKeyboardAndStayOffAfterARestart)
{
    openToolbar(WritingTool::settings);
    SettingsPanel *settings = panel<SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    ToggleSwitch *toggle = settings->sceneNamesRow()->toggle();
    // The switch starts on, so the press below turns it off.
    ASSERT_TRUE(spinUntil([&] { return toggle->isChecked(); }));
    press(toggle);
    EXPECT_FALSE(toggle->isChecked());
    // The provider changes at once, while the store is written a little later; that is why the
    // next check polls.
    EXPECT_FALSE(container->read(showSceneNamesProvider));
    const auto prefs = container->read(preferenceStoreProvider);
    // Compared with a stored false: a missing entry reads as an empty optional and would not pass.
    ASSERT_TRUE(spinUntil([&] { return finish(prefs->readBool(QStringLiteral("show_scene_names"))) == std::optional(false); }));
    picture(QStringLiteral("settings-panel"));

    // A new run over the same preferences shows the switch off once the store answered.
    restart();
    openToolbar(WritingTool::settings);
    ToggleSwitch *again = panel<SettingsPanel>()->sceneNamesRow()->toggle();
    // The switch may first show its default until the store has been read, so the off state is
    // waited for.
    ASSERT_TRUE(spinUntil([&] { return !again->isChecked(); }));
    // Turned on again at the end, so the store is not left with the switch off.
    press(again);
    EXPECT_TRUE(container->read(showSceneNamesProvider));
}

// ---- timeline

TEST_F(PanelsOnServer, TheTimelineListsTheScenesEventsTimelineByTimelineWithTheirPlaces)
{
    auto &timelines = author->client->timeline;
    // One timeline counts in numbers and the other in dates, so both kinds of place are shown in
    // one list.
    const protocol::Timeline ages = finish(timelines.createTimeline(protocol::Timeline{
        .projectId = projectId, .name = QStringLiteral("Ages"), .coordinateMode = protocol::TimelineCoordinateMode::numeric,
        .startValue = 0, .endValue = 100, .valuePrefix = QStringLiteral("Year")}));
    const protocol::Timeline calendar = finish(timelines.createTimeline(protocol::Timeline{
        .projectId = projectId, .name = QStringLiteral("Calendar"), .coordinateMode = protocol::TimelineCoordinateMode::timestamp,
        .startTimestamp = Timestamp::parse(u"2024-01-01T00:00:00Z"), .endTimestamp = Timestamp::parse(u"2024-12-31T00:00:00Z")}));
    const std::vector<Uuid> here{scenes[0]};
    finish(timelines.createTimelineEvent(protocol::TimelineEvent{.timelineId = ages.id, .title = QStringLiteral("The long winter"),
                                                                  .description = QStringLiteral("Snow until the river froze."),
                                                                  .startValue = 12, .endValue = 15},
                                         here, {}));
    // Linked to another scene, so it must not appear: of the three events created, two cards are
    // expected.
    finish(timelines.createTimelineEvent(protocol::TimelineEvent{.timelineId = ages.id, .title = QStringLiteral("Elsewhere"), .startValue = 40},
                                         {scenes[1]}, {}));
    finish(timelines.createTimelineEvent(protocol::TimelineEvent{.timelineId = calendar.id, .title = QStringLiteral("Thaw"),
                                                                  .startTimestamp = Timestamp::parse(u"2024-03-05T15:00:00Z")},
                                         here, {}));
    // The timelines were created directly through the client, which the app's own list knows
    // nothing of, so it has to be fetched again.
    container->invalidate(timelinesProvider);

    openToolbar(WritingTool::timeline);
    TimelinePanel *events = panel<TimelinePanel>();
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(spinUntil([&] { return events->cards().size() == 2; }));
    // Gives an empty text when the card has no such label, so a missing label fails the comparison
    // and not the test run.
    const auto textOf = [&](int card, const char *name) {
        const auto *label = events->cards()[card]->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    EXPECT_EQ(textOf(0, "eventTitle"), QStringLiteral("The long winter"));
    EXPECT_EQ(textOf(0, "eventPlace"), QStringLiteral("Year 12 – Year 15"));
    EXPECT_EQ(textOf(0, "eventDescription"), QStringLiteral("Snow until the river froze."));
    EXPECT_EQ(textOf(1, "eventTitle"), QStringLiteral("Thaw"));
    // The expected date is made with the same function and the system's zone, since the local day
    // depends on the machine.
    EXPECT_EQ(textOf(1, "eventPlace"), sceneTimelineCoordinateLabel(calendar, protocol::TimelineEvent{.startTimestamp = Timestamp::parse(u"2024-03-05T15:00:00Z")},
                                                                    QTimeZone::systemTimeZone()));
    // The second event has no description, and then no label is made for it, not even an empty
    // one.
    EXPECT_EQ(events->cards()[1]->findChild<QLabel *>(QStringLiteral("eventDescription")), nullptr);
    picture(QStringLiteral("timeline-panel"));

    // The panel stays for another scene and lists its events; without a scene it says so.
    WritingToolbarInputs next = toolbar->inputs();
    // No event was linked to this scene, which is a different case from having no scene at all
    // further down.
    next.sceneId = scenes[2];
    toolbar->setInputs(next);
    EXPECT_EQ(panel<TimelinePanel>(), events);
    EXPECT_EQ(events->message(), QStringLiteral("No timeline events linked to this scene."));
    next.sceneId = std::nullopt;
    toolbar->setInputs(next);
    EXPECT_EQ(events->message(), QStringLiteral("Select a scene to view linked timeline events"));
}

// ---- creative documents

class CreativeOnServer : public ChapterOnServer
{
protected:
    // Creates an empty comic book on the server for every test, so all counts start at 0 and no
    // target is set.
    CreativeOnServer()
    {
        projectId = cachedTree().id;
        const protocol::ComicBookDocument comic =
            finish(author->client->comicBook.createDocument(protocol::ComicBookDocument{.projectId = projectId, .title = QStringLiteral("Moths")}));
        target = CreativeProgressTarget{protocol::CreativeDocumentType::comicBook, comic.id};
    }
    // The studio's part: the snapshot from its provider, the save through the actions.
    void openPanel()
    {
        host = std::make_unique<QWidget>();
        QPalette dark = host->palette();
        dark.setColor(QPalette::Window, QColor(0xFF10111B));
        host->setPalette(dark);
        host->setAutoFillBackground(true);
        auto *column = new QHBoxLayout(host.get());
        // Both widgets take a snapshot when they are built, so the first one is fetched to its end
        // beforehand.
        const protocol::CreativeProgressSnapshot first = finish(futureOf(*container, creativeProgressProvider(target)));
        ProviderContainer &c = *container;
        // Copied so that the save function holds its own target and does not depend on the
        // fixture's member.
        const CreativeProgressTarget document = target;
        const SaveCreativeTargets save = [&c, document](std::optional<qint64> words, std::optional<qint64> units,
                                                         protocol::CreativeUnitKind kind) -> QCoro::Task<> {
            // The order changes here: the dialog gives words, then units, while updateTargets()
            // takes units, then words. Both have the same type, so the compiler would not notice a
            // mix-up.
            co_await CreativeProgressActions::updateTargets(c, document, kind, units, words);
        };
        panel = new CreativeGoalsPanel(c, first, QStringLiteral("Comic Book"), save, host.get());
        panel->setFixedWidth(320);
        column->addWidget(panel);
        card = new CreativeProgressCard(c, first, save, host.get());
        card->setFixedWidth(380);
        column->addWidget(card, 0, Qt::AlignTop);
        // A save changes what the provider holds, and this listener passes it on to both widgets.
        // States without data are left out, so the last figures stay on view while a new snapshot
        // is loading.
        snapshots = container->listen(creativeProgressProvider(target), [this](const auto *, const auto &now) {
            if (now.hasData()) {
                panel->setSnapshot(now.value());
                card->setSnapshot(now.value());
            }
        });
        host->resize(760, 520);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    // Read straight from the server, so it shows what was stored and not what the provider has
    // cached.
    protocol::CreativeProgressSnapshot serverSnapshot()
    {
        return finish(author->client->creativeProgress.getCreativeProgress(target.documentType, target.documentId));
    }

    Uuid projectId;
    CreativeProgressTarget target;
    std::unique_ptr<QWidget> host;
    QPointer<CreativeGoalsPanel> panel;
    QPointer<CreativeProgressCard> card;
    // Declared last and so destroyed first: the listener ends before the host deletes the two
    // widgets it writes to.
    Subscription snapshots;
};

TEST_F(CreativeOnServer, TargetsAreTypedWithGroupingRefusedWhenNegativeAndSavedOnTheServer)
{
    openPanel();
    ASSERT_TRUE(spinUntil([&] { return panel->todayCard() && !panel->todayCard()->valueText().isEmpty(); }));
    CreativeGoalsStatCard *document = panel->documentCard();
    EXPECT_EQ(document->captionText(), QStringLiteral("words written"));
    EXPECT_EQ(document->footerText(), QStringLiteral("0 pages created"));
    EXPECT_EQ(document->progress(), 0.0);
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("creativeUnits"))->text(), QStringLiteral("0 pages"));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("creativeWords"))->text(), QStringLiteral("0 words"));

    press(document->settingsButton());
    BrevadineDialog *dialog = shownDialog(QStringLiteral("Progress targets"));
    ASSERT_NE(dialog, nullptr);
    auto *words = dialog->findChild<QLineEdit *>(QStringLiteral("creative-progress-word-target"));
    auto *units = dialog->findChild<QLineEdit *>(QStringLiteral("creative-progress-unit-target"));
    auto *kind = dialog->findChild<QComboBox *>(QStringLiteral("creative-progress-unit-kind"));
    ASSERT_NE(kind, nullptr);   // a comic book chooses its unit
    EXPECT_EQ(units->accessibleName(), QStringLiteral("pages target"));
    kind->setFocus(Qt::TabFocusReason);
    // Down moves from the pages to the next entry, which changes the unit and with it the caption
    // of the field below.
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Panels"));
    const auto labels = units->parentWidget()->findChildren<QLabel *>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel *label) { return label->text() == QStringLiteral("panels target"); }));
    // Left without Enter so that the next field's Enter submits both values at once, one of them
    // bad.
    typeInto(units, QStringLiteral("-5"), false);
    typeInto(words, QStringLiteral("1,000"));
    EXPECT_TRUE(dialog->isShown());   // the negative unit target is refused, not cleared
    EXPECT_EQ(fieldMessage(dialog, QStringLiteral("creative-progress-unit-target")), QStringLiteral("Enter a number of 0 or more"));
    saveScreenshot(dialog, QStringLiteral("creative-progress-targets-dialog"));
    // Only the refused field is typed again; the 1,000 words entered before are still in theirs
    // and are saved along with it.
    typeInto(units, QStringLiteral("12"));
    ASSERT_TRUE(noDialogShown());

    // The footer changes only after the save, the new snapshot and the listener, so it marks the
    // end of the whole round.
    ASSERT_TRUE(spinUntil([&] { return panel->documentCard()->footerText() == QStringLiteral("0 / 12 panels"); }));
    const protocol::CreativeProgressSnapshot stored = serverSnapshot();
    EXPECT_EQ(stored.wordTarget, 1000);
    EXPECT_EQ(stored.unitTarget, 12);
    EXPECT_EQ(stored.unitKind, protocol::CreativeUnitKind::panels);
    EXPECT_EQ(panel->documentCard()->captionText(), QStringLiteral("of %1 words").arg(container->read(numberFormat).toString(1000)));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("creativeUnits"))->text(), QStringLiteral("0 / 12 panels"));
    // The card writes the target without grouping, while the panel above uses the app's number
    // format.
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("creativeWords"))->text(), QStringLiteral("0 / 1000 words"));
    wait(100);
    saveScreenshot(host.get(), QStringLiteral("creative-goals-panel"));

    // The card's pencil opens the same dialog; an emptied word target asks for none.
    press(card->editButton());
    dialog = shownDialog(QStringLiteral("Progress targets"));
    ASSERT_NE(dialog, nullptr);
    // The dialog is a new one, so the pointer to the earlier field must not be used again.
    words = dialog->findChild<QLineEdit *>(QStringLiteral("creative-progress-word-target"));
    EXPECT_EQ(words->text(), QStringLiteral("1000"));
    typeInto(words, QString());
    ASSERT_TRUE(noDialogShown());
    ASSERT_TRUE(spinUntil([&] { return panel->documentCard()->captionText() == QStringLiteral("words written"); }));
    // An empty field removes the word target from the server, while the unit target that was not
    // touched stays at 12.
    EXPECT_EQ(serverSnapshot().wordTarget, std::nullopt);
    EXPECT_EQ(serverSnapshot().unitTarget, 12);
}

TEST(CreativeTargetsDialog, APictureBookHasNoUnitChoiceAndCancelSavesNothing)
{
    ProviderContainer container;
    QWidget host;
    host.resize(600, 400);
    host.show();
    // The word target is 0 and the unit target is not set, two cases that must look different: the
    // first fills its field with "0" and gives "1200 / 0 words", the second leaves the field empty
    // and gives "3 pages".
    const protocol::CreativeProgressSnapshot book{.documentType = protocol::CreativeDocumentType::pictureBook, .documentId = Uuid::random(),
                                                  .wordCount = 1200, .wordTarget = 0, .unitCount = 3, .unitKind = protocol::CreativeUnitKind::pages};
    // The outer optional tells whether the dialog has answered at all, the inner one whether it
    // gave targets. Cancel fills the outer one with an empty inner one.
    std::optional<std::optional<CreativeTargets>> answer;
    // The coroutine runs up to the open dialog and finishes after the test has pressed a button.
    // It takes everything as parameters because the lambda is gone by then and captures would go
    // with it; the snapshot is passed by value, so the coroutine keeps its own copy.
    [](ProviderContainer &c, QWidget *over, protocol::CreativeProgressSnapshot s, auto &out) -> QCoro::Task<> {
        out = co_await askCreativeTargets(c, over, s);
    }(container, &host, book, answer);
    BrevadineDialog *dialog = shownDialog(QStringLiteral("Progress targets"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QComboBox *>(QStringLiteral("creative-progress-unit-kind")), nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("creative-progress-word-target"))->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("creative-progress-unit-target"))->text(), QString());
    press(buttonLabelled(dialog, QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_EQ(creativeUnitsText(book), QStringLiteral("3 pages"));
    EXPECT_EQ(creativeWordsText(book), QStringLiteral("1200 / 0 words"));
}

// The singular is used for exactly 1 without a target. With a target the word belongs to the
// whole, so 1 of 10 reads "1 / 10 pages".
TEST(CreativeUnits, OneIsSingularAndATargetKeepsThePlural)
{
    struct Case
    {
        protocol::CreativeUnitKind kind;
        qint64 count;
        std::optional<qint64> target;
        const char *text;
    };
    const Case cases[] = {{protocol::CreativeUnitKind::pages, 0, {}, "0 pages"},   {protocol::CreativeUnitKind::pages, 1, {}, "1 page"},
                          {protocol::CreativeUnitKind::panels, 1, {}, "1 panel"},  {protocol::CreativeUnitKind::panels, 2, {}, "2 panels"},
                          {protocol::CreativeUnitKind::pages, 1, 10, "1 / 10 pages"}};
    for (const Case &each : cases) {
        protocol::CreativeProgressSnapshot snapshot;
        snapshot.unitKind = each.kind;
        snapshot.unitCount = each.count;
        snapshot.unitTarget = each.target;
        EXPECT_EQ(creativeUnitsText(snapshot), QString::fromLatin1(each.text));
        // Without a target the text is a number, a space and the word, so the part after the first
        // space, "page" in "1 page", is what creativeUnitWord() should give. With a target that
        // part would be "/ 10 pages".
        if (!each.target) {
            EXPECT_EQ(creativeUnitWord(each.kind, each.count), QString::fromLatin1(each.text).section(u' ', 1));
        }
    }
}

} // namespace
} // namespace brevadine::app::testing
