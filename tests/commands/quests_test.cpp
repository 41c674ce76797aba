// tests/commands/quests_test.cpp: the Quests section and the celebration of completed quests over
// a signed-in window against the local server, whose catalogue offers the quests: the level-bar
// and quest-bar figures, the three tabs, a chapter created in the app completing a quest, the
// card dismissed from the keyboard and acknowledged on the server, several completions in turn on
// a hand-driven clock, quests switched off, the words saved in a scene counting towards the word
// quests, and the server asked for celebrations only when a quest may have been completed.
#include "app/events/quest_tracker.h"
#include "app/export/import_export_section.h"
#include "app/local/clock_provider.h"
#include "app/quests/quest_celebration_host.h"
#include "app/quests/quest_figures.h"
#include "app/quests/quests_section.h"
#include "app/state/quest_answers.h"
#include "app/state/project_actions.h"
#include "app/state/quest_state.h"
#include "tests/commands/command_fixture.h"
#include "tests/server/call_log.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

using namespace std::chrono_literals;

TEST(QuestFigures, TheLevelBarStaysWithinItsTrackWhateverTheServerSends)
{
    const struct
    {
        const char *name;
        qint64 level, points, next;
        double fill;
        qint64 remaining;
    } rows[] = {
        {"first_level", 1, 40, 100, 0.4, 60},
        {"second_level", 2, 200, 300, 0.5, 100},
        {"points_past_next", 1, 150, 100, 1.0, 0},
        {"next_at_level_start_empty", 2, 100, 100, 0.0, 0},
        {"next_at_level_start_full", 2, 101, 100, 1.0, 0},
        {"next_below_level_start", 3, 350, 200, 1.0, 0},
        {"points_below_level_start", 3, 100, 600, 0.0, 500},
        {"points_near_2_31", 1, 2147483647, 2147483647, 1.0, 0},
        {"span_beyond_2_30", 1, 0, 4294967296, 0.0, 1073741824},
        {"level_near_2_31", 2147483647, 2147483647, 2147483647, 0.0, 0},
        {"negative_points", 1, -50, 100, 0.0, 150},
    };
    for (const auto &row : rows) {
        const LevelProgress progress = levelProgress(row.level, row.points, row.next);
        EXPECT_FALSE(std::isnan(progress.fill)) << row.name;
        EXPECT_NEAR(progress.fill, row.fill, 1e-9) << row.name;
        EXPECT_EQ(progress.remaining, row.remaining) << row.name;
    }
}

TEST(QuestFigures, AQuestsBarIsFullWhenDoneAndNeverUndefined)
{
    const auto entry = [](qint64 amount, qint64 goal, qint64 completions, qint64 repeatable) {
        protocol::QuestBoardEntry made;
        made.quest = protocol::Quest{};
        made.quest->goalAmount = goal;
        made.quest->repeatable = repeatable;
        made.currentAmount = amount;
        made.completionsThisPeriod = completions;
        return made;
    };
    const struct
    {
        const char *name;
        protocol::QuestBoardEntry entry;
        bool done;
        double fill;
    } rows[] = {
        {"partial", entry(1, 3, 0, 1), false, 1.0 / 3},
        {"done_whatever_the_amount", entry(0, 3, 1, 1), true, 1.0},
        {"repeatable_once_done_again_partly", entry(4, 3, 1, 3), false, 1.0},
        {"repeatable_partly", entry(1, 3, 1, 3), false, 1.0 / 3},
        {"goal_zero", entry(0, 0, 0, 1), false, 0.0},
        {"goal_zero_counted", entry(5, 0, 0, 1), false, 0.0},
        {"negative_amount", entry(-2, 3, 0, 1), false, 0.0},
    };
    for (const auto &row : rows) {
        const QuestProgress progress = questProgress(row.entry);
        EXPECT_EQ(progress.done, row.done) << row.name;
        EXPECT_NEAR(progress.fill, row.fill, 1e-9) << row.name;
    }
    EXPECT_EQ(questIconName(QStringLiteral("movie")), u"movie");
    EXPECT_EQ(questIconName(QStringLiteral("no-such-icon")), u"emoji_events");
    EXPECT_EQ(questIconName(std::nullopt), u"emoji_events");
}

class Quests : public CommandFixture
{
protected:
    Quests()
    {
        appClock = &appTime;   // the host's 6- and 20-second timers move only when the test says
        startApp();
        appContext(*container).authorProfile = author->profile;
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(deviceFolder.filePath(QStringLiteral("preferences.ini"))));
        questTracker(*container).listen();
        window.resize(1100, 760);
    }

    // Progress recorded straight on the server, as another device of the author would.
    RecordList<QuestCompletion> record(QuestGoalType goal, qint64 amount)
    {
        return finish(author->client->quest.recordAction(goal, amount));
    }
    RecordList<QuestCompletion> pending() { return finish(author->client->quest.getPendingCelebrations()); }
    void acknowledgeAll()
    {
        std::vector<Uuid> ids;
        for (const QuestCompletion &each : pending())
            ids.push_back(each.id);
        finish(author->client->quest.acknowledgeCompletions(ids));
    }

    QuestsSection *showSection()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        section = new QuestsSection(*container);
        host = new QuestCelebrationHost(*container, section, &window);
        layout->addWidget(host);
        window.show();
        QApplication::processEvents();
        return section;
    }
    QStringList namesIn(const char *page, const char *rowName, const char *property = "questName")
    {
        QStringList names;
        auto *area = section->findChild<QScrollArea *>(QString::fromLatin1(page));
        for (QWidget *row : area->widget()->findChildren<QWidget *>(QString::fromLatin1(rowName)))
            names << row->property(property).toString();
        return names;
    }
    QString labelIn(QWidget *in, const char *name)
    {
        auto *label = in->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    void shootWindow(const QString &name)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        if (CelebrationOverlay *overlay = host->overlay()) {
            QPainter painter(&picture);
            painter.drawPixmap(window.mapFromGlobal(overlay->pos()), overlay->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }
    QString shownName() { return host->shownCompletion() ? host->shownCompletion()->questName : QString(); }

    protocol::testing::ManualClock appTime;
    QPointer<QuestsSection> section;
    QPointer<QuestCelebrationHost> host;
};

TEST_F(Quests, AChapterCreatedInTheAppCompletesAQuestThatIsCelebratedAcknowledgedAndShownOnTheBoard)
{
    // 85 points from four quests, and two of the three chapters of the weekly chapter quest.
    record(QuestGoalType::wordsWritten, 500);
    record(QuestGoalType::scenesCreated, 1);
    record(QuestGoalType::tasksCompleted, 3);
    record(QuestGoalType::worldNodesCreated, 5);
    record(QuestGoalType::chaptersCreated, 2);
    acknowledgeAll();
    auto other = registerAuthor(QStringLiteral("bob@example.org"));
    finish(other->client->quest.recordAction(QuestGoalType::scenesCreated, 1));   // a private profile: no name shown

    showSection();
    ASSERT_TRUE(spinUntil([&] { return section->findChild<QLabel *>(QStringLiteral("levelPill"))->isVisible(); }));
    EXPECT_EQ(labelIn(section, "levelPill"), u"Level 1");
    EXPECT_EQ(labelIn(section, "pointsPill"), u"85 pts");
    ASSERT_TRUE(spinUntil([&] { return !namesIn("questsPage", "questCard").isEmpty(); }));
    EXPECT_EQ(namesIn("questsPage", "cadenceHeader", "cadence"), (QStringList{"Daily", "Weekly", "Monthly"}));
    auto *card = section->findChild<QuestLevelCard *>(QStringLiteral("questLevelCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->fill(), 0.85, 1e-9);
    EXPECT_EQ(labelIn(card, "levelRemaining"), u"15 points to level 2");
    for (QWidget *each : section->findChildren<QWidget *>(QStringLiteral("questCard")))
        if (each->property("questName").toString() == u"Chapter builder") {
            EXPECT_EQ(labelIn(each, "questAmount"), u"2/3");
            EXPECT_FALSE(each->property("done").toBool());
        } else if (each->property("questName").toString() == u"Scene starter") {
            EXPECT_EQ(labelIn(each, "questAmount"), u"Done");
            EXPECT_NE(each->findChild<QLabel *>(QStringLiteral("questDoneMark")), nullptr);
        }
    shootWindow(QStringLiteral("quests-01-quests-tab"));

    // The tabs from the keyboard.
    auto *leaderboardTab = section->findChild<QToolButton *>(QStringLiteral("leaderboardTab"));
    leaderboardTab->setFocus();
    QTest::keyClick(leaderboardTab, Qt::Key_Space);
    EXPECT_EQ(section->selectedTab(), QuestsSection::Tab::leaderboard);
    ASSERT_TRUE(spinUntil([&] { return section->findChildren<QWidget *>(QStringLiteral("leaderRow")).size() == 2; }));
    QStringList levels;
    QStringList names;
    for (QWidget *row : section->findChildren<QWidget *>(QStringLiteral("leaderRow"))) {
        levels << labelIn(row, "leaderLevel");
        names << labelIn(row, "leaderName");
    }
    EXPECT_EQ(levels, (QStringList{"Level 1 · You", "Level 1"}));
    EXPECT_EQ(names.value(1), u"Anonymous Author");
    shootWindow(QStringLiteral("quests-02-leaderboard-tab"));
    auto *historyTab = section->findChild<QToolButton *>(QStringLiteral("historyTab"));
    historyTab->setFocus();
    QTest::keyClick(historyTab, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return namesIn("historyPage", "historyRow").size() == 4; }));
    shootWindow(QStringLiteral("quests-03-history-tab"));

    // The third chapter, created as the author would: the quest completes and is celebrated.
    NewChapterRequest chapter;
    chapter.draftId = draftId;
    chapter.title = QStringLiteral("Three");
    finish(ProjectActions::createChapter(*container, chapter));
    ASSERT_TRUE(spinUntil([&] { return host->overlay() != nullptr; }));
    EXPECT_EQ(shownName(), u"Chapter builder");
    QWidget *celebration = host->overlay()->card();
    EXPECT_EQ(labelIn(celebration, "celebrationHeading"), u"Quest Complete!");
    EXPECT_EQ(labelIn(celebration, "celebrationText"),
              u"Congratulations, you completed \"Chapter builder\" and have been awarded 50 points!");
    EXPECT_EQ(labelIn(celebration, "celebrationLevelText"), u"Level up! You reached level 2");
    EXPECT_EQ(host->overlay()->confettiBursts(), 1);
    EXPECT_GT(host->overlay()->particles(), 0u);
    const int from = host->overlay()->frames();
    ASSERT_TRUE(spinUntil([&] { return host->overlay()->frames() >= from + 8; }));   // the confetti on its way down
    shootWindow(QStringLiteral("quests-04-celebration-card"));

    // "Awesome!" has the focus: Space dismisses, and the server holds the completion acknowledged.
    auto *awesome = celebration->findChild<QPushButton *>(QStringLiteral("celebrationAwesome"));
    ASSERT_EQ(QApplication::focusWidget(), awesome);
    {
        // Its light border is the one focus look: between that border and the words the button
        // is gold only, with no dotted box of the style's drawn inside.
        awesome->window()->setAttribute(Qt::WA_KeyboardFocusChange);   // the author has used the keyboard: Qt shows focus
        const QImage face = awesome->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor gold = QColor::fromRgba(0xFFE0B341);
        QRect words = awesome->fontMetrics().boundingRect(awesome->rect(), Qt::AlignCenter, awesome->text());
        words = words.adjusted(-3, -3, 3, 3);
        const double ratio = face.devicePixelRatio();
        int stray = 0;
        for (int y = 6; y < awesome->height() - 6; ++y)
            for (int x = 6; x < awesome->width() - 6; ++x) {
                if (words.contains(x, y))
                    continue;
                const QColor at = face.pixelColor(int(x * ratio), int(y * ratio));
                stray += std::abs(at.red() - gold.red()) + std::abs(at.green() - gold.green()) + std::abs(at.blue() - gold.blue()) > 60 ? 1 : 0;
            }
        EXPECT_EQ(stray, 0) << "a second focus box inside \"Awesome!\"";
    }
    QTest::keyClick(awesome, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion(); }));
    EXPECT_EQ(host->overlay(), nullptr);
    EXPECT_TRUE(spinUntil([&] { return window.isActiveWindow(); })) << "the keyboard goes back to the window the card covered";
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(appTime.pendingTimers(), 0u) << "the 6-second timer went with the card, and nothing polls the server";

    // The board, the leaderboard and the history follow.
    ASSERT_TRUE(spinUntil([&] { return labelIn(section, "levelPill") == u"Level 2"; }));
    EXPECT_EQ(labelIn(section, "pointsPill"), u"135 pts");
    ASSERT_TRUE(spinUntil([&] { return namesIn("historyPage", "historyRow").size() == 5; }));
    EXPECT_TRUE(namesIn("historyPage", "historyRow").contains(u"Chapter builder"));
    ASSERT_TRUE(spinUntil([&] {
        const QList<QWidget *> rows = section->findChildren<QWidget *>(QStringLiteral("leaderRow"));
        return !rows.isEmpty() && labelIn(rows.front(), "leaderLevel") == u"Level 2 · You";
    }));
}

TEST_F(Quests, CompletionsArrivingTogetherAreShownInTurnEachForAtMostSixSeconds)
{
    showSection();
    ASSERT_TRUE(spinUntil([&] { return section->findChild<QLabel *>(QStringLiteral("levelPill"))->isVisible(); }));
    // Three completions waiting on the server, fetched by one flush.
    record(QuestGoalType::scenesCreated, 1);
    record(QuestGoalType::wordsWritten, 500);
    record(QuestGoalType::tasksCompleted, 3);
    ASSERT_EQ(pending().size(), 3u);
    finish(questTracker(*container).flushPending());
    ASSERT_EQ(shownName(), u"Scene starter");
    EXPECT_EQ(host->queued(), 2u);
    // The same completion again, from the tracker and a flush at once: not shown twice.
    finish(questTracker(*container).flushPending());
    EXPECT_EQ(host->queued(), 2u);
    EXPECT_EQ(host->overlay()->confettiBursts(), 1);

    const QStringList expected{"Daily words", "Task tamer"};
    for (int turn = 0; turn < 2; ++turn) {
        appTime.advance(5999ms);
        EXPECT_NE(shownName(), expected[turn]) << "not before its 6 seconds";
        appTime.advance(1ms);
        ASSERT_TRUE(spinUntil([&] { return shownName() == expected[turn]; }));
        EXPECT_EQ(host->overlay()->confettiBursts(), turn + 2) << "a new burst for each";
        EXPECT_EQ(pending().size(), size_t(2 - turn));
    }
    shootWindow(QStringLiteral("quests-05-third-celebration"));
    appTime.advance(6s);
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion(); }));
    EXPECT_TRUE(pending().empty());
}

// A completion that arrives while the author types is shown, but the keys go on into the text:
// none lands on the card.
TEST_F(Quests, ACelebrationWhileTheAuthorTypesLeavesTheKeyboardInTheText)
{
    showSection();
    auto *field = new QLineEdit(&window);
    window.layout()->addWidget(field);
    field->show();
    field->setFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("The harbour"));
    record(QuestGoalType::scenesCreated, 1);
    finish(questTracker(*container).flushPending());
    ASSERT_EQ(shownName(), u"Scene starter");
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" froze."));
    EXPECT_EQ(field->text(), QStringLiteral("The harbour froze."));
    EXPECT_TRUE(host->shownCompletion()) << "a key meant for the text never dismisses the card";
}

TEST_F(Quests, WithQuestsOffNothingIsDrawnButEachCompletionIsStillAcknowledgedInItsTurn)
{
    container->overrideWithValue(questsEnabledProvider, false);
    showSection();
    record(QuestGoalType::scenesCreated, 1);
    record(QuestGoalType::wordsWritten, 500);
    finish(questTracker(*container).flushPending());
    ASSERT_EQ(shownName(), u"Scene starter");
    EXPECT_EQ(host->overlay(), nullptr);
    appTime.advance(6s);
    ASSERT_TRUE(spinUntil([&] { return shownName() == u"Daily words"; }));
    EXPECT_EQ(host->overlay(), nullptr);
    EXPECT_EQ(pending().size(), 1u);
    appTime.advance(6s);
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion(); }));
    EXPECT_TRUE(pending().empty());
}

// Over an author's session the server is asked for what waits to be celebrated only when a quest
// may have been completed: once the window is up, and once the writing pauses. Leaving the window
// and coming back, or time alone, ask nothing; the board's figures follow the saved words.
TEST_F(Quests, CelebrationsAreAskedForOnlyWhenAQuestMayHaveBeenCompleted)
{
    server::testing::logEveryCall(server, clock);
    const auto asked = [&] { return server::testing::callsInLog(*server, {QStringLiteral("quest")}).filter(QStringLiteral("getPendingCelebrations")).size(); };
    const Uuid scene = sceneTitled(cachedTree(), QStringLiteral("Scene 1"))->id;
    const auto save = [&](qint64 words, qint64 added) {
        const QString text = QStringList(words, QStringLiteral("snow")).join(u' ');
        const QString content = QString::fromStdString(nlohmann::ordered_json::array({{{"insert", (text + u'\n').toStdString()}}}).dump());
        finish(ProjectActions::saveSceneContent(*container, scene, content, words, added, text.size()));
    };
    const auto dailyWordsShown = [&] {
        for (QWidget *card : section->findChildren<QWidget *>(QStringLiteral("questCard")))
            if (card->property("questName").toString() == u"Daily words")
                return labelIn(card, "questAmount");
        return QString();
    };

    showSection();
    ASSERT_TRUE(spinUntil([&] { return dailyWordsShown() == u"0/500"; }));
    ASSERT_TRUE(spinUntil([&] { return asked() == 1; })) << "once, after the first frame";

    // The author switches to another window and back, three times, and time passes.
    for (int n = 0; n < 3; ++n) {
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        finish(author->client->quest.getQuestBoard());   // a call behind whatever the return asked
    }
    appTime.advance(10min);
    protocol::testing::settle();
    EXPECT_EQ(asked(), 1);

    // Two saves while the author writes, then a pause: the board shows the words, asked once.
    save(300, 300);
    appTime.advance(QuestTracker::kAfterWords / 2);
    save(350, 50);
    appTime.advance(QuestTracker::kAfterWords);
    ASSERT_TRUE(spinUntil([&] { return dailyWordsShown() == u"350/500"; })) << "without the refresh button";
    ASSERT_TRUE(spinUntil([&] { return asked() == 2; }));

    // The words that complete the quest are celebrated after the next pause.
    save(550, 200);
    appTime.advance(QuestTracker::kAfterWords);
    ASSERT_TRUE(spinUntil([&] { return shownName() == u"Daily words"; }));
    shootWindow(QStringLiteral("quests-08-daily-words-after-the-pause"));
    click(host->overlay()->card()->findChild<QPushButton *>(QStringLiteral("celebrationAwesome")));
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion() && dailyWordsShown() == u"Done"; }));
    protocol::testing::settle();
    EXPECT_EQ(asked(), 3) << server::testing::callsInLog(*server, {QStringLiteral("quest")}).join(u", ").toStdString();
    EXPECT_TRUE(spinUntil([&] { return pending().empty(); })) << "the card's dismissal acknowledged it";
}

// The words an author saves in a scene count towards the word quests on the server; what they
// complete is fetched once, when the writing pauses, and celebrated.
TEST_F(Quests, WordsSavedInASceneAdvanceTheWordQuestsAndAreCelebratedWhenTheWritingPauses)
{
    showSection();
    ASSERT_TRUE(spinUntil([&] { return section->findChild<QLabel *>(QStringLiteral("levelPill"))->isVisible(); }));
    const Uuid scene = sceneTitled(cachedTree(), QStringLiteral("Scene 1"))->id;
    const auto save = [&](qint64 words, qint64 added) {
        const QString text = QStringList(words, QStringLiteral("snow")).join(u' ');
        const QString content = QString::fromStdString(nlohmann::ordered_json::array({{{"insert", (text + u'\n').toStdString()}}}).dump());
        finish(ProjectActions::saveSceneContent(*container, scene, content, words, added, text.size()));
    };
    const auto dailyWords = [&] {
        for (const QuestBoardEntry &entry : finish(author->client->quest.getQuestBoard()).entries)
            if (entry.quest->name == u"Daily words")
                return entry.currentAmount;
        return qint64(-1);
    };

    save(300, 300);
    EXPECT_EQ(dailyWords(), 300);
    appTime.advance(QuestTracker::kAfterWords / 2);
    save(550, 250);   // the author writes on: the wait starts again
    EXPECT_EQ(dailyWords(), 550);
    ASSERT_EQ(pending().size(), 1u) << "500 words today completed the daily quest";
    appTime.advance(QuestTracker::kAfterWords - 1ms);
    protocol::testing::settle();
    EXPECT_FALSE(host->shownCompletion()) << "not asked for while the author writes";
    appTime.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return shownName() == u"Daily words"; }));
    shootWindow(QStringLiteral("quests-07-daily-words-from-the-scene"));

    // Words deleted count nothing, and fetch nothing.
    click(host->overlay()->card()->findChild<QPushButton *>(QStringLiteral("celebrationAwesome")));
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion() && pending().empty(); }));
    save(500, -50);
    EXPECT_EQ(dailyWords(), 550);
    EXPECT_FALSE(questTracker(*container).isFlushDue());
}

// Closed by a click or by a key, the card lets nothing it covered be pressed: not by the click it
// took, nor by the release of a second click whose press it took before it went.
TEST_F(Quests, ACelebrationClosedByClickOrKeyReachesNothingItCovered)
{
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *cards = new ImportExportSection(*container);
    host = new QuestCelebrationHost(*container, cards, &window);
    layout->addWidget(host);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ImportExportCard *pdf = nullptr;
    for (ImportExportCard *each : cards->cards())
        if (each->title() == u"PDF")
            pdf = each;
    ASSERT_NE(pdf, nullptr);
    const auto shownDialogs = [] {
        qsizetype shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += qobject_cast<QDialog *>(top) && top->isVisible();
        return shown;
    };
    record(QuestGoalType::scenesCreated, 1);
    finish(questTracker(*container).flushPending());   // or the host's own first flush brings it
    ASSERT_TRUE(spinUntil([&] { return shownName() == u"Scene starter"; }));
    QPointer<CelebrationOverlay> overlay = host->overlay();
    ASSERT_TRUE(overlay && overlay->isVisible());
    shootWindow(QStringLiteral("quests-06-celebration-over-the-export-cards"));

    // A click on the scrim over the PDF card, and a second one pressed while the card waits for
    // the server: its release comes to the PDF card once the scrim has gone.
    const QPoint overCard = overlay->mapFromGlobal(pdf->mapToGlobal(pdf->rect().center()));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overCard);
    QTest::mousePress(overlay, Qt::LeftButton, {}, overCard);
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion(); }));
    QTest::mouseRelease(pdf, Qt::LeftButton, {}, pdf->rect().center());

    // Escape closes the next one.
    record(QuestGoalType::wordsWritten, 500);
    finish(questTracker(*container).flushPending());
    ASSERT_TRUE(spinUntil([&] { return shownName() == u"Daily words"; }));
    QTest::keyClick(host->overlay(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion(); }));

    // Enter closes the one after, shown while the PDF card had the keyboard: it goes to
    // "Awesome!", never to the card beneath.
    window.activateWindow();
    pdf->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(spinUntil([&] { return pdf->hasFocus(); }));
    record(QuestGoalType::tasksCompleted, 3);
    finish(questTracker(*container).flushPending());
    ASSERT_TRUE(spinUntil([&] { return host->shownCompletion().has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == host->overlay(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("no focus"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion(); }));

    // One shown while a dialog was open leaves the keyboard to it; once the dialog has closed and
    // the PDF card has the keyboard back, the card takes it, and Enter closes it there too.
    auto *question = new QDialog(&window);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::ApplicationModal);
    question->show();
    ASSERT_TRUE(spinUntil([&] { return QApplication::activeModalWidget() == question; }));
    record(QuestGoalType::exportsCompleted, 1);
    finish(questTracker(*container).flushPending());
    ASSERT_TRUE(spinUntil([&] { return shownName() == u"Out the door"; }));
    EXPECT_NE(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, host->overlay())
        << "the card took the keyboard from the dialog";
    question->close();
    window.activateWindow();
    pdf->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == host->overlay(); }))
        << "the keyboard stayed on the card beneath";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !host->shownCompletion(); }));
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(shownDialogs(), 0) << "what lay beneath was pressed";
}

// A flush whose work fails with anything at all, not only a standard exception, leaves the next
// flush free to run.
TEST_F(Quests, AFlushThatFailsInAnyWayLeavesTheNextOneFree)
{
    record(QuestGoalType::scenesCreated, 1);
    int heard = 0;
    const std::shared_ptr<void> listening = questCelebrationBus(*container).listen([&](const auto &) {
        if (++heard == 1)
            throw 7;   // not a standard exception
    });
    EXPECT_NO_THROW(finish(questTracker(*container).flushPending()));
    ASSERT_EQ(heard, 1);
    finish(questTracker(*container).flushPending());
    EXPECT_EQ(heard, 2) << "the first flush left the tracker busy";
}

TEST_F(Quests, EmptyTabsSayWhatWillAppear)
{
    finish(author->client->quest.setQuestsEnabled(false));   // out of the leaderboard
    showSection();
    ASSERT_TRUE(spinUntil([&] { return !section->findChildren<QWidget *>(QStringLiteral("questEmptyState")).isEmpty(); }));
    QStringList titles;
    ASSERT_TRUE(spinUntil([&] {
        titles.clear();
        for (QLabel *title : section->findChildren<QLabel *>(QStringLiteral("emptyTitle")))
            titles << title->text();
        return titles.size() == 2;
    }));
    EXPECT_TRUE(titles.contains(u"The leaderboard is empty"));
    EXPECT_TRUE(titles.contains(u"No completed quests yet"));
}

} // namespace
} // namespace brevadine::app::testing

namespace brevadine::app::testing {
namespace {

protocol::QuestBoardEntry boardEntry(const char *name, protocol::QuestCadence cadence)
{
    protocol::QuestBoardEntry entry;
    protocol::Quest quest;
    quest.name = QString::fromLatin1(name);
    quest.cadence = cadence;
    quest.goalType = protocol::QuestGoalType::scenesCreated;
    quest.goalAmount = 1;
    entry.quest = quest;
    return entry;
}

// A newer server's cadence or goal costs only the entry that holds it, never the board or history.
TEST(QuestAnswers, AnUnknownValueLeavesEveryOtherEntryOnScreen)
{
    const protocol::Protocol &wire = protocol::Protocol::standard();
    protocol::QuestBoard board;
    board.questLevel = 2;
    board.questPoints = 150;
    board.nextLevelAt = 300;
    board.entries.push_back(boardEntry("Daily words", protocol::QuestCadence::daily));
    board.entries.push_back(boardEntry("Yearly saga", protocol::QuestCadence::weekly));
    board.entries.push_back(boardEntry("Poem a week", protocol::QuestCadence::weekly));
    protocol::Json answer = board.toJson();
    answer["entries"][1]["quest"]["cadence"] = "yearly";
    answer["entries"][2]["quest"]["goalType"] = "poemsWritten";
    EXPECT_ANY_THROW((void)wire.deserialize<protocol::QuestBoard>(answer)) << "the record as a whole cannot be read";

    const protocol::QuestBoard read = readQuestBoard(wire, answer);
    EXPECT_EQ(read.questLevel, 2);
    EXPECT_EQ(read.questPoints, 150);
    QStringList names;
    for (const protocol::QuestBoardEntry &entry : read.entries)
        names << entry.quest->name;
    EXPECT_EQ(names, (QStringList{"Daily words", "Poem a week"}));
    EXPECT_EQ(readQuestBoard(wire, board.toJson()).entries.size(), 3u) << "a readable board as it is";

    protocol::RecordList<protocol::QuestCompletion> history;
    for (const char *name : {"Daily words", "Yearly saga"}) {
        protocol::QuestCompletion done;
        done.questName = QString::fromLatin1(name);
        done.pointsAwarded = 10;
        done.levelAfter = 1;
        done.completedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'000);
        done.quest = boardEntry(name, protocol::QuestCadence::daily).quest;
        history.push_back(done);
    }
    protocol::Json log = protocol::Json::array();
    for (const protocol::QuestCompletion &done : history)
        log.push_back(done.toJson());
    log[1]["quest"]["cadence"] = "yearly";
    const protocol::RecordList<protocol::QuestCompletion> shown = readQuestHistory(wire, log);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].questName, u"Yearly saga");
    EXPECT_FALSE(shown[1].quest.has_value());
}

} // namespace
} // namespace brevadine::app::testing
