// tests/board/corkboard_view_test.cpp: Ada's corkboard of her draft, offscreen, against the
// local server: chapters with their counts and cards, a synopsis written and cleared with the
// keyboard, a status chosen from the pill's menu, a scene opened in its one tab, and offline the
// failures told while each card keeps what is stored.
#include "app/plot_grid/corkboard_view.h"
#include "app/plot_grid/scene_card.h"
#include "tests/board/board_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

// Drives a CorkboardView with key presses and compares what a card shows with what the server
// stores. A test opens the board first, because cardOf and labelsNamed read the shared board
// pointer, then takes a scene's card and reaches the card's parts by object name. Saves finish
// later than the key press that starts them, so results are awaited with spinUntil before they are
// compared. The offline test also checks the notice and that a failed edit can be sent again.
class Corkboard : public BoardFixture
{
protected:
    CorkboardView *openBoard(const Uuid &draft)
    {
        board = show(new CorkboardView(*container, controller.get(), draft));
        return board;
    }
    CorkboardView *openBoard() { return openBoard(draftId); }
    SceneCard *cardOf(const Scene &scene)
    {
        // The wait's condition assigns the pointer on every try, so the caller gets the card found
        // last. A wait that runs out is recorded but does not stop the helper, so the result can
        // be null.
        SceneCard *card = nullptr;
        EXPECT_TRUE(spinUntil([&] { return (card = board->card(scene.id)) && card->isVisible(); }))
            << "no shown card for " << scene.title.toStdString();
        return card;
    }
    // Null when the card has no descendant of that name. Callers cast the result without a check,
    // so name and widget class have to match what the card builds.
    QWidget *partOf(SceneCard *card, const char *name) { return card->findChild<QWidget *>(QString::fromLatin1(name)); }
    QStringList labelsNamed(const char *name)
    {
        // Hidden labels are collected too, in the order findChildren yields them, which the tests
        // compare with the order of the chapters.
        QStringList texts;
        for (QLabel *label : board->findChildren<QLabel *>(QString::fromLatin1(name)))
            texts << label->text();
        return texts;
    }
    // The pill's menu opened with Space, the status picked with the arrow keys and Return.
    void chooseStatus(SceneCard *card, int row)
    {
        press(partOf(card, "statusPill"));
        QMenu *menu = nullptr;
        // The menu is a top-level window of its own, not a descendant of the card, so it is sought
        // among the application's windows by name and visibility.
        ASSERT_TRUE(spinUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == u"statusMenu" && top->isVisible())
                    menu = static_cast<QMenu *>(top);
            return menu != nullptr;
        }));
        // Sends row + 1 presses, since the first Down lands on the first entry: row 1 takes two
        // presses to reach Draft, row 3 takes four to reach Final.
        for (int step = 0; step <= row; ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // Initialized while the fixture is constructed, before SetUp runs, so the base class must
    // already have made the container in its constructor.
    std::shared_ptr<WorkspaceController> controller = container->read(workspaceControllerProvider);
    CorkboardView *board = nullptr;
};

TEST_F(Corkboard, ShowsEachChapterWithItsCountsAndItsCardsInOrder)
{
    openBoard();
    SceneCard *stationCard = cardOf(station);
    ASSERT_NE(stationCard, nullptr);
    EXPECT_EQ(labelsNamed("chapterTitle"), (QStringList{"Arrival", "Night", "Later"}));
    // One scene takes the singular, two and none the plural. The exact lists also fix the number
    // of chapters, and the single note below shows that chapters with scenes carry none.
    EXPECT_EQ(labelsNamed("chapterSummary"), (QStringList{"1 scene · 1200 words", "2 scenes · 0 words", "0 scenes · 0 words"}));
    EXPECT_EQ(labelsNamed("noScenesNote"), QStringList{"No scenes in this chapter."});

    // Ice was moved before Frost: it comes first, left of it.
    SceneCard *iceCard = cardOf(ice);
    SceneCard *frostCard = cardOf(frost);
    // Both corners are mapped to the board, since positions relative to different parents could
    // not be compared. A smaller x with an equal y means the same row, further left.
    EXPECT_LT(iceCard->mapTo(board, QPoint()).x(), frostCard->mapTo(board, QPoint()).x());
    EXPECT_EQ(iceCard->mapTo(board, QPoint()).y(), frostCard->mapTo(board, QPoint()).y());

    // A synopsis of spaces shows the placeholder; a status the board does not offer keeps its text.
    EXPECT_EQ(static_cast<QPushButton *>(partOf(stationCard, "synopsisArea"))->text(), QString());
    // The stored in_progress gets a capital first letter and keeps its underscore.
    EXPECT_EQ(static_cast<QPushButton *>(partOf(stationCard, "statusPill"))->text(), QStringLiteral("In_progress"));
    EXPECT_EQ(static_cast<QLabel *>(partOf(stationCard, "cardWords"))->text(), QStringLiteral("1200 words"));
    EXPECT_EQ(static_cast<QPushButton *>(partOf(frostCard, "statusPill"))->text(), QStringLiteral("Outline"));
    saveScreenshot(window.get(), QStringLiteral("corkboard-01-board"));
}

TEST_F(Corkboard, ASynopsisIsWrittenCancelledAndClearedWithTheKeyboard)
{
    openBoard();
    SceneCard *card = cardOf(frost);
    press(partOf(card, "synopsisArea"));
    ASSERT_TRUE(card->isEditing());
    typeInto(QStringLiteral("synopsisField"), QStringLiteral("Ice on the"));
    key(Qt::Key_Return);   // a new line, not a save
    // The two trailing spaces are typed on purpose: the stored synopsis below ends at the full
    // stop, while the line break inside it is kept.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("windows.  "));
    EXPECT_TRUE(card->isEditing());
    saveScreenshot(window.get(), QStringLiteral("corkboard-02-editing"));
    key(Qt::Key_Tab);   // Cancel
    key(Qt::Key_Tab);   // Save
    // Checked before Space is sent, because Space acts on whatever has the focus and would
    // otherwise press another button or type into the field.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("synopsisSave"));
    key(Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !card->isSaving() && !card->isEditing(); }));
    EXPECT_EQ(storedScene(frost.id).summary, std::optional(QStringLiteral("Ice on the\nwindows.")));
    card = cardOf(frost);
    // Waited for separately, as the board may show the new text later than the server stores it.
    ASSERT_TRUE(spinUntil([&] { return static_cast<QPushButton *>(partOf(card, "synopsisArea"))->text() == u"Ice on the\nwindows."; }));

    // Cancel throws the typing away and sends nothing.
    press(partOf(card, "synopsisArea"));
    typeInto(QStringLiteral("synopsisField"), QStringLiteral(" More"));
    press(partOf(card, "synopsisCancel"));
    EXPECT_FALSE(card->isEditing());
    // Opening the editor again shows that it starts from the stored synopsis and not from the
    // cancelled typing.
    press(partOf(card, "synopsisArea"));
    EXPECT_EQ(static_cast<QPlainTextEdit *>(partOf(card, "synopsisField"))->toPlainText(), QStringLiteral("Ice on the\nwindows."));

    // An emptied field clears the synopsis.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    press(partOf(card, "synopsisSave"));
    ASSERT_TRUE(spinUntil([&] { return !card->isSaving() && !card->isEditing(); }));
    // A cleared synopsis may be stored as absent or as an empty string; value_or accepts both.
    EXPECT_EQ(storedScene(frost.id).summary.value_or(QString()), QString());
    EXPECT_EQ(static_cast<QPushButton *>(partOf(cardOf(frost), "synopsisArea"))->text(), QString());
}

TEST_F(Corkboard, AStatusIsChosenFromThePillsMenu)
{
    openBoard();
    chooseStatus(cardOf(frost), 3);   // Final
    ASSERT_TRUE(spinUntil([&] { return storedScene(frost.id).status == u"final"; }));
    ASSERT_TRUE(spinUntil([&] { return static_cast<QPushButton *>(partOf(cardOf(frost), "statusPill"))->text() == u"Final"; }));
    chooseStatus(cardOf(station), 1);   // Draft, over the unknown in_progress
    ASSERT_TRUE(spinUntil([&] { return storedScene(station.id).status == u"draft"; }));
    EXPECT_EQ(storedScene(station.id).summary, std::optional(QStringLiteral("   ")));   // the synopsis left as it was
}

TEST_F(Corkboard, OfflineTheFailuresAreToldAndEachCardKeepsWhatIsStored)
{
    openBoard();
    setOnline(false);
    SceneCard *card = cardOf(station);
    chooseStatus(card, 3);
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error: "))) << notice().toStdString();
    // shownStatus gives the raw stored value and the pill its label, so both are compared once the
    // failed choice has been taken back.
    ASSERT_TRUE(spinUntil([&] { return card->shownStatus() == u"in_progress"; }));
    EXPECT_EQ(static_cast<QPushButton *>(partOf(card, "statusPill"))->text(), QStringLiteral("In_progress"));

    press(partOf(card, "synopsisArea"));
    typeInto(QStringLiteral("synopsisField"), QStringLiteral("Late again"));
    press(partOf(card, "synopsisSave"));
    // Unlike a successful save, a failed one leaves the editor open with its text, so the author
    // can try again.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Could not save synopsis: ")); })) << notice().toStdString();
    EXPECT_TRUE(card->isEditing());
    EXPECT_FALSE(card->isSaving());
    // Only the end is compared, because the field opened on the stored synopsis of three spaces.
    EXPECT_TRUE(static_cast<QPlainTextEdit *>(partOf(card, "synopsisField"))->toPlainText().endsWith(u"Late again"));
    saveScreenshot(window.get(), QStringLiteral("corkboard-03-offline"));
    const Scene stored = storedScene(station.id);
    EXPECT_EQ(stored.status, QStringLiteral("in_progress"));
    EXPECT_EQ(stored.summary, std::optional(QStringLiteral("   ")));

    // Back online, the same edit saves.
    setOnline(true);
    // Pressed without typing again: the text kept in the open editor is what gets saved.
    press(partOf(card, "synopsisSave"));
    ASSERT_TRUE(spinUntil([&] { return !card->isEditing(); }));
    EXPECT_TRUE(storedScene(station.id).summary.value_or(QString()).endsWith(u"Late again"));
}

TEST_F(Corkboard, TheTitleBandOpensTheSceneInItsOneTab)
{
    // Waits for the project and the end of restoring, so that a restore still under way cannot
    // change the tabs counted below.
    ASSERT_TRUE(spinUntil([&] { return controller->projectId() && !controller->isRestoring(); }));
    openBoard();
    // The expected id comes from a tab built with the same kind and scene id, so the test does not
    // repeat how ids are composed.
    const QString tabId = WorkspaceTab(WorkspaceTabKind::scene, frost.id.toString(), frost.title).id();
    // Opened twice: the second time has to activate the existing tab, so the count stays at one.
    for (int time = 0; time < 2; ++time)
        press(partOf(cardOf(frost), "cardTitleBand"), Qt::Key_Return);
    int frostTabs = 0;
    for (const WorkspaceTab &tab : controller->tabs())
        frostTabs += tab.id() == tabId ? 1 : 0;
    EXPECT_EQ(frostTabs, 1);
    EXPECT_EQ(controller->state().activeTabId, std::optional(tabId));
    EXPECT_EQ(controller->tab(tabId)->title(), QStringLiteral("Frost"));
}

TEST_F(Corkboard, AnEmptyDraftAndAMissingOneSayWhy)
{
    const Book other = finish(author->client->projects.createBook(NewBookRequest{.project = *serverTree(), .title = QStringLiteral("Two")}));
    const Draft draft = other.drafts->front();   // a new book's draft starts empty
    openBoard(draft.id);
    QLabel *message = findShown<QLabel>(QStringLiteral("corkboardMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("No chapters yet. Add chapters and scenes to see them here."));

    // A random id matches no draft, so loading fails. The label has the same name as in the empty
    // case, hence the filter on how its text begins.
    openBoard(Uuid::random());
    message = findShown<QLabel>(QStringLiteral("corkboardMessage"), [](QLabel *label) { return label->text().startsWith(u"Could not load outline: "); });
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->styleSheet().contains(QStringLiteral("#ff8a4a4a")));
}

} // namespace
} // namespace brevadine::app::testing
