// tests/tools/name_generator_test.cpp: the name generator driven as an author would, through the
// Tools section against the local server and the fake model provider: a run on the server with
// its names, notes, copies and bookmarks; a run on a model server of the author's that the
// server cannot reach, recorded on the server; the history panel listing, restoring and deleting
// runs; names filed in the world builder and seen in the workspace tree; a failed run with Try
// Again; leaving during a run; and the narrow layout.
#include "app/ai/ai_platform_views.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/events/app_event.h"
#include "app/state/preference_store.h"
#include "app/state/world_state.h"
#include "app/tools/name_generator_screen.h"
#include "app/tools/name_generator_tiles.h"
#include "app/workspace/tree/project_tree_model.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_controller.h"
#include "app/writing_aids/ai_prompts.h"
#include "tests/tools/tools_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::AiPlatform;
using protocol::WorldNode;
using protocol::WorldNodeType;

// The tests press the screen's own buttons and then compare three views of the same run: what the
// screen shows, what the fake provider was asked, and what the server has stored, read through the
// author's client. A run goes from the queued answer through the provider to the result tiles, and
// is followed by a read of the history, so waits cover both steps. Runs made by the server and
// runs made by the device reach the same provider and are told apart by the key they carry. Tiles
// show their actions only under certain conditions, so tests move the keyboard focus into a tile
// before pressing its buttons.
const QString kNamesChat = QStringLiteral("/v1/chat/completions");
// One name with a note, one without and one with two notes, of which only the first is shown. The
// raw string needs its own delimiter because the text itself contains a bracket followed by a
// quote, which would end a plain one.
const QString kNames = QStringLiteral(R"j(["Mira Ashfen (warm but secretive herbalist)", "Corin Vale", "Tess Rook (a smuggler) (eldest)"])j");

// Besides the ways to drive the screen, it gives direct access to the server's history, log and
// world nodes, so a result can be checked without relying on what the screen believes.
class NameGeneratorTest : public ToolsFixture
{
protected:
    NameGeneratorScreen *openGenerator() { return openTool<NameGeneratorScreen>(QStringLiteral("Name Generator")); }
    void generate(NameGeneratorScreen *screen)
    {
        pressKey(screen->generateButton());
        // Generating is over before the history has been read again, so the end of the run alone
        // is not enough: a test that looked at history() or pressed the toggle too early would
        // meet a read still under way.
        ASSERT_TRUE(spinUntil([&] { return !screen->isGenerating() && !screen->isHistoryLoading() && !screen->isFiling(); }));
    }
    // The tile reached with the keyboard: its actions show while it holds the focus.
    static NameResultTile *tabInto(NameGeneratorScreen *screen, size_t index)
    {
        // The index counts the tiles as they stand now and must be within the list.
        NameResultTile *tile = screen->resultTiles().at(index);
        tile->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(tile->actionsShown());
        return tile;
    }
    static HistoryEntryTile *tabInto(HistoryEntryTile *tile)
    {
        // After a question, the keyboard comes back to the window once it is active again.
        tile->window()->activateWindow();
        // A widget gets the keyboard focus only in an active window, so setting it earlier would
        // leave the actions hidden and fail the check below.
        EXPECT_TRUE(spinUntil([&] { return tile->window()->isActiveWindow(); }));
        tile->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(tile->actionsShown());
        return tile;
    }
    static QString bodyPage(NameGeneratorScreen *screen)
    {
        return screen->findChild<QStackedWidget *>(QStringLiteral("nameResultsBody"))->currentWidget()->objectName();
    }
    static void chooseChip(QPushButton *chip) { pressKey(chip); }
    std::vector<protocol::NameGeneratorHistory> serverHistory()
    {
        // Asks the server anew at each call, past the screen and its cached list. Newest run
        // first.
        return finish(author->client->nameGenerator.getHistory());
    }
    void useLocalModel()
    {
        // The address is given with /v1/ at its end, as an author may paste it. The answers are
        // queued for /v1/chat/completions, so the run only gets them if that part is neither
        // doubled nor left with an extra slash.
        finish(apiKeysProvider.notifier(*container).saveLocalConnection(AiPlatform::lmStudio, fake.baseUrl() + QStringLiteral("/v1/"),
                                                                        QStringLiteral("local-model"), std::nullopt, false, true, std::nullopt));
    }
    // How often the server was asked for the history, from its log of calls.
    qsizetype historyReads() const
    {
        QFile log(QDir(dir.path()).filePath(QStringLiteral("server.log")));
        // Counts the log's lines for this call by their text; the colon at the end keeps longer
        // call names out. A log that cannot be opened gives -1, which the caller's check for at
        // least one read turns into a failure.
        return log.open(QIODevice::ReadOnly) ? log.readAll().count("call nameGenerator.getHistory:") : -1;
    }
    Uuid projectId() { return serverTree()->id; }
    std::vector<WorldNode> serverNodes() { return finish(author->client->world.getAllNodes(projectId())); }
    // Creates a node through the client and returns the server's answer, whose id can then serve
    // as the parent of another node. Without a parent the node stands at the top level. The sort
    // order is left at its default.
    WorldNode makeNode(const QString &name, WorldNodeType type, std::optional<Uuid> parent = std::nullopt)
    {
        WorldNode node;
        node.name = name;
        node.projectId = projectId();
        node.type = type;
        node.parentId = parent;
        node.createdAt = protocol::Timestamp::now();
        return finish(author->client->world.createNode(node));
    }
    // The pointer leads into the list that was passed in, so that list must be kept for as long as
    // the pointer is used; with a fresh serverNodes() it is good only for a null check in the same
    // expression. Of several nodes with the name, the first is returned.
    const WorldNode *nodeNamed(const std::vector<WorldNode> &nodes, const QString &name)
    {
        const auto at = std::ranges::find(nodes, name, &WorldNode::name);
        return at == nodes.end() ? nullptr : &*at;
    }
};

TEST_F(NameGeneratorTest, AServerRunShowsNamesWithNotesAndCopiesTheBareNames)
{
    // Declared before the listener that writes into it, so it is destroyed after it.
    std::vector<QString> heard;
    const auto listening = appEventBus(*container).listen([&](const auto &event) { heard.push_back(event->toString()); });
    NameGeneratorScreen *screen = openGenerator();
    EXPECT_EQ(screen->nameType(), u"Character");
    EXPECT_EQ(screen->genre(), u"Fantasy");
    EXPECT_EQ(screen->gender(), u"Any");
    EXPECT_EQ(screen->count(), 10);
    EXPECT_TRUE(screen->countChip(10)->isChecked());
    EXPECT_EQ(bodyPage(screen), u"namesEmpty");
    EXPECT_EQ(textOf(screen, "emptyHint"), QStringLiteral("Set your genre, type, and options on the left,\nthen click Generate Names."));
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("Results"));
    EXPECT_FALSE(in<QPushButton>(screen, "copyAll")->isVisible());
    EXPECT_EQ(screen->settingField()->placeholderText(), QStringLiteral("e.g. ancient Rome, space station"));
    shootWindow(QStringLiteral("name-generator-01-empty"));

    // Settings from the keyboard: a genre, a gender, a setting typed as it stands, a count.
    screen->genreBox()->setFocus();
    // Down moves the closed box one entry on, from Fantasy to Dark Fantasy.
    QTest::keyClick(screen->genreBox(), Qt::Key_Down);
    EXPECT_EQ(screen->genre(), u"Dark Fantasy");
    chooseChip(screen->genderChip(QStringLiteral("Female")));
    screen->settingField()->setFocus();
    QTest::keyClicks(screen->settingField(), QStringLiteral(" misty harbour "));
    EXPECT_EQ(screen->setting(), QStringLiteral(" misty harbour ")) << "not trimmed";
    chooseChip(screen->countChip(5));
    EXPECT_EQ(screen->count(), 5);
    EXPECT_FALSE(screen->countChip(10)->isChecked());

    Answer slow = Answer::chat(kNames);
    // Long enough to see the button and the page in their generating state before the answer
    // arrives.
    slow.delay = std::chrono::milliseconds(1200);
    fake.answerNext(kNamesChat, slow);
    pressKey(screen->generateButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isGenerating(); }));
    EXPECT_EQ(screen->generateButton()->text(), QStringLiteral("Generating..."));
    EXPECT_FALSE(screen->generateButton()->isEnabled());
    EXPECT_EQ(bodyPage(screen), u"namesGenerating");
    ASSERT_TRUE(spinUntil([&] { return !screen->isGenerating() && !screen->isHistoryLoading(); }));

    ASSERT_EQ(chats().size(), 1u);
    EXPECT_EQ(chats().front().bearer(), server::testing::kDefaultKey) << "no platform of the author's: the server's own";
    // Setting and genre must both have travelled from the controls to the server and on into its
    // prompt.
    EXPECT_NE(chats().front().prompt().indexOf(u"misty harbour"), -1);
    EXPECT_NE(chats().front().prompt().indexOf(u"Dark Fantasy"), -1);
    EXPECT_EQ(bodyPage(screen), u"namesList");
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("3 Names Generated"));
    // The full line is read from a property and not from the label's visible text. The two blanks
    // before misty are right: one belongs to the separator, the other to the setting, which is
    // kept as typed.
    EXPECT_EQ(in<QLabel>(screen, "resultsSubtitle")->property("fullText").toString(), QStringLiteral("Character · Dark Fantasy ·  misty harbour "));
    // Stops the test here if the count is wrong, as the lines below index the tiles directly.
    ASSERT_EQ(screen->resultTiles().size(), 3u);
    EXPECT_EQ(screen->resultTiles()[0]->nameText(), QStringLiteral("Mira Ashfen"));
    EXPECT_EQ(screen->resultTiles()[0]->noteText(), QStringLiteral("warm but secretive herbalist"));
    EXPECT_EQ(screen->resultTiles()[1]->noteText(), std::nullopt);
    EXPECT_EQ(screen->resultTiles()[2]->nameText(), QStringLiteral("Tess Rook"));
    EXPECT_EQ(screen->resultTiles()[2]->noteText(), QStringLiteral("a smuggler"));
    // The whole list is compared, so a second event for the same run would fail too.
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("Generated 3 Character names (Dark Fantasy)")}));
    EXPECT_EQ(screen->history().size(), 1u) << "the history is read after a run";
    EXPECT_FALSE(screen->resultTiles()[1]->actionsShown()) << "no pointer, no keyboard: no actions";

    // Copying one name and all of them puts the bare names on the clipboard.
    pressKey(tabInto(screen, 0)->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Mira Ashfen"));
    EXPECT_EQ(notice(), QStringLiteral("Copied \"Mira Ashfen\""));
    // A copy is confirmed for one second; filing a name in the world keeps its notice for two.
    EXPECT_EQ(SnackBar::current(&window)->duration(), std::chrono::milliseconds(1000));
    pressKey(in<QPushButton>(screen, "copyAll"));
    // The names are joined by line breaks, without notes and without a break at the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Mira Ashfen\nCorin Vale\nTess Rook"));
    EXPECT_EQ(notice(), QStringLiteral("All names copied to clipboard"));

    // A bookmark keeps the tile's actions shown and can be taken back.
    NameResultTile *corin = tabInto(screen, 1);
    EXPECT_EQ(corin->saveButton()->toolTip(), QStringLiteral("Save"));
    pressKey(corin->saveButton());
    EXPECT_TRUE(screen->saved().contains(QStringLiteral("Corin Vale")));
    EXPECT_EQ(corin->saveButton()->toolTip(), QStringLiteral("Unsave"));
    // Takes the focus off the tile, so the bookmark is the only thing left that can keep its
    // actions shown. The first tile, which had the focus earlier and is not saved, has lost them.
    screen->generateButton()->setFocus();
    EXPECT_TRUE(corin->actionsShown()) << "a saved tile keeps its actions";
    EXPECT_FALSE(screen->resultTiles()[0]->actionsShown());
    shootWindow(QStringLiteral("name-generator-02-results"));
    pressKey(corin->saveButton());
    EXPECT_TRUE(screen->saved().isEmpty());
}

TEST_F(NameGeneratorTest, ALocalRunIsRecordedAndTheHistoryRestoresAndDeletesRuns)
{
    NameGeneratorScreen *screen = openGenerator();
    // Chosen now for the character run, and followed through the rest of the test: it stays in
    // force while a place run hides it.
    chooseChip(screen->genderChip(QStringLiteral("Female")));
    fake.answerNext(kNamesChat, Answer::chat(kNames));
    generate(screen);
    ASSERT_EQ(screen->results().size(), 3u);

    // The author's own model server, which the server cannot reach: the device asks it.
    useLocalModel();
    // The saved connection reaches the open screen on its own, without the tool being opened
    // again, but not at once.
    ASSERT_TRUE(spinUntil([&] { return screen->platformChoice()->isOffered(); }));
    EXPECT_EQ(screen->platformChoice()->box()->currentText(), QStringLiteral("LM Studio"));
    chooseChip(screen->nameTypeChip(QStringLiteral("Place")));
    EXPECT_FALSE(screen->genderSection()->isVisible()) << "gender is for characters";
    EXPECT_EQ(screen->settingField()->placeholderText(), QStringLiteral("e.g. coastal empire, desert wasteland"));
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QStringLiteral("Port %1 (harbour town)").arg(i);
    // Builds a list such as ["Port 1 (harbour town)", "Port 2 (harbour town)"] up to nine, behind
    // a line of prose that the reading has to skip. Nine and not ten, so that the count asked for
    // and the count received can be told apart later.
    fake.answerNext(kNamesChat, Answer::chat(QStringLiteral("Here you go:\n[\"") + nine.join(QStringLiteral("\", \"")) + QStringLiteral("\"]")));
    generate(screen);
    // One request from the server's run and one from the device's. A local run that also went
    // through the server would make three.
    ASSERT_EQ(chats().size(), 2u);
    const FakeModelProvider::Request local = chats().back();
    EXPECT_TRUE(local.header("authorization").isEmpty());
    // value() returns the given default when the field is missing, so an absent model or token
    // limit fails the comparison instead of throwing.
    EXPECT_EQ(local.json().value("model", std::string()), "local-model");
    EXPECT_EQ(local.json().value("max_tokens", 0), 1024);
    // The prompt must match word for word the one the shared builder makes from the current
    // choices: no setting, a count of 10, and the gender although its controls are hidden.
    EXPECT_EQ(local.prompt(), AiPrompts::buildNamePrompt(QStringLiteral("Place"), QStringLiteral("Fantasy"), QString(), QStringLiteral("Female"), 10));
    // The results keep the full text with its notes, in the order of the answer; it is the tiles
    // that split name and note.
    EXPECT_EQ(screen->results(), nine);

    // Both runs are on the server, newest first; the local one as the device recorded it.
    const std::vector<protocol::NameGeneratorHistory> stored = serverHistory();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].nameType, u"Place");
    EXPECT_EQ(stored[0].gender, u"Female") << "the hidden gender goes with every run";
    // The number asked for is stored, although nine names came back.
    EXPECT_EQ(stored[0].numRequested, 10);

    pressKey(in<QPushButton>(screen, "historyToggle"));
    EXPECT_TRUE(screen->isHistoryShown());
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryLoading(); }));
    ASSERT_EQ(screen->historyTiles().size(), 2u);
    HistoryEntryTile *placeTile = screen->historyTiles()[0];
    HistoryEntryTile *characterTile = screen->historyTiles()[1];
    // Both runs were stored with a gender, but the title names it for characters only.
    EXPECT_EQ(placeTile->findChild<QLabel *>(QStringLiteral("historyTitle"))->text(), QStringLiteral("Place · Fantasy"));
    EXPECT_EQ(characterTile->findChild<QLabel *>(QStringLiteral("historyTitle"))->text(), QStringLiteral("Character · Fantasy · Female"));
    EXPECT_EQ(placeTile->findChild<QLabel *>(QStringLiteral("historyLine"))->text(),
              QStringLiteral("9 names · ") + HistoryEntryTile::dateText(stored[0].createdAt));
    EXPECT_TRUE(HistoryEntryTile::dateText(stored[0].createdAt).contains(QStringLiteral(" · ")));
    // The expand button belongs to the tile's actions, so the tile needs the focus first.
    pressKey(tabInto(characterTile)->expandButton());
    EXPECT_TRUE(characterTile->isExpanded());
    EXPECT_EQ(characterTile->chipTexts(), (QStringList{QStringLiteral("Mira Ashfen"), QStringLiteral("Corin Vale"), QStringLiteral("Tess Rook")}));
    shootWindow(QStringLiteral("name-generator-03-history"));

    // Restoring the character run brings back its settings and names and closes the panel.
    screen->settingField()->setPlainText(QStringLiteral("left over"));
    pressKey(tabInto(characterTile)->restoreButton());
    EXPECT_FALSE(screen->isHistoryShown());
    EXPECT_EQ(screen->nameType(), u"Character");
    EXPECT_EQ(screen->gender(), u"Female");
    EXPECT_TRUE(screen->genderChip(QStringLiteral("Female"))->isChecked());
    EXPECT_TRUE(screen->genderSection()->isVisible());
    // The text left over was put there just before, so an empty field proves that restoring
    // overwrites what was typed and does not merely skip a missing setting.
    EXPECT_EQ(screen->settingField()->toPlainText(), QString()) << "a run without a setting empties the field";
    EXPECT_EQ(screen->setting(), QString());
    EXPECT_EQ(screen->results().size(), 3u);
    EXPECT_EQ(bodyPage(screen), u"namesList");
    // The place run: 10 asked for, 9 received.
    pressKey(in<QPushButton>(screen, "historyToggle"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryLoading(); }));
    // The panel was opened and read again, so the tile is taken from the current list and not from
    // the pointer held earlier.
    pressKey(tabInto(screen->historyTiles()[0])->restoreButton());
    EXPECT_EQ(screen->nameType(), u"Place");
    EXPECT_FALSE(screen->genderSection()->isVisible());
    EXPECT_EQ(screen->gender(), u"Female");
    // The chip follows the number asked for, 10, while the title below counts the names that are
    // there, 9.
    EXPECT_TRUE(screen->countChip(10)->isChecked());
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("9 Names Generated"));
    // Back to Character: the gender chosen before is still there.
    chooseChip(screen->nameTypeChip(QStringLiteral("Character")));
    EXPECT_TRUE(screen->genderSection()->isVisible());
    EXPECT_TRUE(screen->genderChip(QStringLiteral("Female"))->isChecked());

    // Deleting asks first; cancelling changes nothing and calls nothing.
    pressKey(in<QPushButton>(screen, "historyToggle"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryLoading(); }));
    // Index 1 is the older run, the one for characters; the place run must be the survivor.
    pressKey(tabInto(screen->historyTiles()[1])->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delete history entry?"));
    screenshot(QStringLiteral("name-generator-04-delete-question"));
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(screen->history().size(), 2u);
    // The server is asked too, as the screen's own list could be unchanged while the entry was
    // already gone there.
    EXPECT_EQ(serverHistory().size(), 2u);
    pressKey(tabInto(screen->historyTiles()[1])->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    // The entry leaves the screen some time after the question is answered, so this is waited for
    // before the server's list is compared.
    ASSERT_TRUE(spinUntil([&] { return screen->history().size() == 1; }));
    ASSERT_EQ(serverHistory().size(), 1u);
    EXPECT_EQ(serverHistory().front().nameType, u"Place");
    EXPECT_EQ(screen->historyTiles().size(), 1u);
}

TEST_F(NameGeneratorTest, AHistoryReadWhileOneRunsIsDropped)
{
    NameGeneratorScreen *screen = openGenerator();
    fake.answerNext(kNamesChat, Answer::chat(kNames));
    generate(screen);
    // A baseline, because opening the tool and the run itself have already read the history a
    // number of times that does not matter here.
    const qsizetype before = historyReads();
    ASSERT_GE(before, 1) << "the run read the history";
    // Opened, closed and opened again before any answer: the second opening asks nothing.
    pressKey(in<QPushButton>(screen, "historyToggle"));
    // The read has to be under way already when the press returns; otherwise closing and opening
    // again would not overlap with it and the test would prove nothing.
    ASSERT_TRUE(screen->isHistoryLoading());
    pressKey(in<QPushButton>(screen, "historyClose"));
    pressKey(in<QPushButton>(screen, "historyToggle"));
    EXPECT_EQ(in<QStackedWidget>(screen, "historyBody")->currentWidget()->objectName(), u"historyLoading");
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryLoading(); }));
    // Exactly one more read: the first opening asked, and the second waited for the same answer.
    EXPECT_EQ(historyReads(), before + 1);
    EXPECT_EQ(screen->historyTiles().size(), 1u);
}

TEST_F(NameGeneratorTest, NamesAreFiledInTheWorldUnderTheirFolderOneAfterAnother)
{
    // Two folders that could both be meant. The one chosen must have the whole name, whatever its
    // case, so "Main Characters" is passed over although it contains the word and was made first.
    const WorldNode otherFolder = makeNode(QStringLiteral("Main Characters"), WorldNodeType::folder);
    const WorldNode folder = makeNode(QStringLiteral("cHARACTERS"), WorldNodeType::folder);
    makeNode(QStringLiteral("Ana"), WorldNodeType::character, folder.id);
    makeNode(QStringLiteral("Old Mill"), WorldNodeType::location);

    NameGeneratorScreen *screen = openGenerator();
    fake.answerNext(kNamesChat, Answer::chat(kNames));
    generate(screen);
    pressKey(tabInto(screen, 0)->addButton());
    // The flag alone could be down before the node is there, so the server is asked until it has
    // it.
    ASSERT_TRUE(spinUntil([&] { return !screen->isFiling() && nodeNamed(serverNodes(), QStringLiteral("Mira Ashfen")); }));
    const std::vector<WorldNode> afterOne = serverNodes();
    const WorldNode *mira = nodeNamed(afterOne, QStringLiteral("Mira Ashfen"));
    EXPECT_EQ(mira->type, WorldNodeType::character);
    EXPECT_EQ(mira->parentId, folder.id);
    // Ana is already in the folder, at the front, so the new name takes the next place, 1.
    EXPECT_EQ(mira->sortOrder, 1);
    EXPECT_EQ(notice(), QStringLiteral("\"Mira Ashfen\" added under \"cHARACTERS\""));
    EXPECT_EQ(SnackBar::current(&window)->duration(), std::chrono::milliseconds(2000));

    // Two quick presses: the second is filed after the first, at the next place.
    pressKey(tabInto(screen, 1)->addButton());
    // Pressed without waiting for the first filing. If both worked out their place from the same
    // state of the folder, they would get the same sort order; the checks for 2 and 3 below rule
    // that out.
    pressKey(tabInto(screen, 2)->addButton());
    ASSERT_TRUE(spinUntil([&] { return !screen->isFiling(); }));
    const std::vector<WorldNode> afterThree = serverNodes();
    ASSERT_NE(nodeNamed(afterThree, QStringLiteral("Corin Vale")), nullptr);
    ASSERT_NE(nodeNamed(afterThree, QStringLiteral("Tess Rook")), nullptr);
    EXPECT_EQ(nodeNamed(afterThree, QStringLiteral("Corin Vale"))->sortOrder, 2);
    EXPECT_EQ(nodeNamed(afterThree, QStringLiteral("Tess Rook"))->sortOrder, 3);
    // Filed once only, although its request had to wait for another.
    EXPECT_EQ(std::ranges::count(afterThree, QStringLiteral("Tess Rook"), &WorldNode::name), 1);

    // The current selection decides: a place without a places folder goes to the top.
    chooseChip(screen->nameTypeChip(QStringLiteral("Place")));
    // Counted from the nodes as they are before the next name is added, because a new last entry
    // takes a sort order equal to the number of nodes already there.
    const qint64 topLevel = std::ranges::count_if(afterThree, [](const WorldNode &node) { return !node.parentId; });
    pressKey(tabInto(screen, 1)->addButton());
    // The name already exists as a character, so the wait is for a second node of that name and
    // not just for one.
    ASSERT_TRUE(spinUntil([&] { return !screen->isFiling() && std::ranges::count(serverNodes(), QStringLiteral("Corin Vale"), &WorldNode::name) == 2; }));
    const std::vector<WorldNode> afterPlace = serverNodes();
    // The name alone would find either node; the type picks out the new one. It is a location
    // although the names were generated as characters, because the type chosen at the time of
    // filing counts.
    const auto placed = std::ranges::find_if(afterPlace, [](const WorldNode &node) { return node.name == u"Corin Vale" && node.type == WorldNodeType::location; });
    ASSERT_NE(placed, afterPlace.end());
    EXPECT_EQ(placed->parentId, std::nullopt);
    EXPECT_EQ(placed->sortOrder, topLevel);
    EXPECT_EQ(notice(), QStringLiteral("\"Corin Vale\" added in Vezad Ivazide"));
    EXPECT_NE(otherFolder.id, folder.id);

    // Titles are not world entries.
    chooseChip(screen->nameTypeChip(QStringLiteral("Title")));
    // Only the button for filing goes; copying stays possible, which also shows that the tile's
    // actions are not hidden as a whole.
    EXPECT_FALSE(tabInto(screen, 0)->addButton()->isVisible());
    EXPECT_TRUE(screen->resultTiles()[0]->copyButton()->isVisible());

    // The entries show in the workspace tree.
    const auto controller = container->read(workspaceControllerProvider);
    // Held by a pointer so that it can be destroyed at a chosen point before the test ends.
    auto tree = std::make_unique<WorkspaceTree>(*container);
    tree->resize(340, 700);
    tree->show();
    ASSERT_TRUE(spinUntil([&] { return tree->isReady(); }));
    // Looks for a label anywhere in the world section, at whatever depth, and is called again and
    // again while the tree fills.
    const auto treeShows = [&](const QString &label) {
        ProjectTreeModel &model = *tree->sectionView(WSSection::world)->projectModel();
        // A std::function and not auto, since the lambda calls itself by name. The captured
        // references are good because it is used only within this one call.
        std::function<bool(const QModelIndex &)> below = [&](const QModelIndex &parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                // nodeAt() is tested for null before its label is read; a row without a node is
                // still searched for children.
                if ((model.nodeAt(index) && model.nodeAt(index)->label == label) || below(index))
                    return true;
            }
            return false;
        };
        // The default index stands for the invisible root, so the search starts with the top-level
        // rows.
        return below({});
    };
    EXPECT_TRUE(spinUntil([&] { return treeShows(QStringLiteral("Mira Ashfen")) && treeShows(QStringLiteral("Tess Rook")); }));
    // The tree goes first and the controller stops following afterwards, so no view is left that
    // still depends on it.
    tree.reset();
    controller->stopFollowing();
}

TEST_F(NameGeneratorTest, AFailedRunShowsInPlaceOfTheEarlierNamesAndTriesAgain)
{
    NameGeneratorScreen *screen = openGenerator();
    fake.answerNext(kNamesChat, Answer::chat(kNames));
    // A good run comes first, so that the failure has names it could wrongly leave on show.
    generate(screen);
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("3 Names Generated"));
    fake.answerNext(kNamesChat, Answer::error(500, QStringLiteral("overloaded")));
    generate(screen);
    ASSERT_TRUE(screen->errorText().has_value());
    EXPECT_EQ(bodyPage(screen), u"namesError");
    // The page shows the same message that the screen reports, and the next check makes sure that
    // it is not blank.
    EXPECT_EQ(textOf(screen, "errorText"), *screen->errorText());
    EXPECT_FALSE(screen->errorText()->isEmpty());
    // The header speaks of what is shown: the failure, not the names behind it.
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("Results"));
    EXPECT_FALSE(in<QPushButton>(screen, "copyAll")->isVisible());
    shootWindow(QStringLiteral("name-generator-05-failed"));

    fake.answerNext(kNamesChat, Answer::chat(QStringLiteral(R"j(["Wren (a thief)"])j")));
    pressKey(in<QPushButton>(screen, "tryAgain"));
    // The retry is an ordinary run, followed by its own read of the history, so both flags are
    // waited for.
    ASSERT_TRUE(spinUntil([&] { return !screen->isGenerating() && !screen->isHistoryLoading(); }));
    EXPECT_EQ(screen->errorText(), std::nullopt);
    // The whole list is compared: the names of the first run are replaced, not added to.
    EXPECT_EQ(screen->results(), QStringList{QStringLiteral("Wren (a thief)")});
    EXPECT_EQ(textOf(screen, "resultsTitle"), QStringLiteral("1 Names Generated"));
}

TEST_F(NameGeneratorTest, LeavingDuringARunChangesNothing)
{
    // Must stay empty to the end: an event heard here would mean that the abandoned run was still
    // announced on the device.
    std::vector<QString> heard;
    const auto listening = appEventBus(*container).listen([&](const auto &event) { heard.push_back(event->toString()); });
    Answer slow = Answer::chat(kNames);
    slow.delay = std::chrono::milliseconds(1000);
    fake.answerNext(kNamesChat, slow);
    QPointer<NameGeneratorScreen> screen = openGenerator();
    pressKey(screen->generateButton());
    // Makes sure that the run has really begun; leaving earlier might cancel it before anything
    // was asked.
    ASSERT_TRUE(spinUntil([&] { return chats().size() == 1; }));
    pressKey(screen->backButton());
    EXPECT_TRUE(tools->openTool().isEmpty());
    // The tool is closed at once, but the screen object is destroyed a little later, and only then
    // is the case of a late answer set up.
    ASSERT_TRUE(spinUntil([&] { return screen.isNull(); }));
    ASSERT_TRUE(spinUntil([&] { return serverHistory().size() == 1; })) << "the server finished its run";
    QTest::qWait(300);   // the client's answer reaches a screen that is gone
    // The run is in the server's history and yet nothing was announced, so leaving silences the
    // device without undoing the server's work.
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(tools->toolScreen(), nullptr);
}

TEST_F(NameGeneratorTest, TheNarrowWindowShowsOneViewAtATime)
{
    window.resize(480, 760);
    NameGeneratorScreen *screen = openGenerator();
    // The layout follows the size with a delay, so the narrow form is waited for before visibility
    // is checked.
    ASSERT_TRUE(spinUntil([&] { return screen->isNarrow(); }));
    // Both are fetched once and checked throughout: the window shows either the controls or the
    // side with results and history, never the two together.
    QWidget *controls = in<QWidget>(screen, "nameGeneratorControls");
    QWidget *side = in<QWidget>(screen, "nameGeneratorSide");
    EXPECT_TRUE(controls->isVisible());
    EXPECT_FALSE(side->isVisible());
    EXPECT_FALSE(in<QPushButton>(screen, "viewResults")->isVisible()) << "nothing to view yet";
    shootWindow(QStringLiteral("name-generator-06-narrow-controls"));

    fake.answerNext(kNamesChat, Answer::chat(kNames));
    generate(screen);
    // The end of a run switches to the names by itself; no button was pressed for it.
    EXPECT_FALSE(controls->isVisible());
    EXPECT_TRUE(side->isVisible());
    // This tile has neither the focus nor a bookmark, which in the wide window would leave its
    // actions hidden.
    EXPECT_TRUE(screen->resultTiles()[1]->actionsShown()) << "always on a narrow window";
    EXPECT_FALSE(in<QPushButton>(screen, "copyAll")->isVisible());
    // The narrow header has an icon in place of the wide button, and it must copy the same bare
    // names.
    pressKey(in<QToolButton>(screen, "copyAllIcon"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Mira Ashfen\nCorin Vale\nTess Rook"));
    shootWindow(QStringLiteral("name-generator-07-narrow-results"));

    pressKey(in<QToolButton>(screen, "configure"));
    EXPECT_TRUE(controls->isVisible());
    EXPECT_FALSE(side->isVisible());
    // Neither of the views may push the window wider than the size it was given.
    EXPECT_EQ(window.width(), 480);
    pressKey(in<QPushButton>(screen, "viewResults"));
    EXPECT_TRUE(side->isVisible());

    pressKey(in<QToolButton>(screen, "historyToggleIcon"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryLoading(); }));
    EXPECT_TRUE(in<QWidget>(screen, "nameHistoryPanel")->isVisible());
    ASSERT_EQ(screen->historyTiles().size(), 1u);
    EXPECT_TRUE(screen->historyTiles()[0]->actionsShown());
    shootWindow(QStringLiteral("name-generator-08-narrow-history"));
    // Pressed without moving the focus into the tile first, as its actions are already shown.
    pressKey(screen->historyTiles()[0]->restoreButton());
    EXPECT_FALSE(screen->isHistoryShown());
    EXPECT_TRUE(in<QWidget>(screen, "nameResultsView")->isVisible()) << "the restored names show";
    // Opened and closed again without restoring anything: the way back from the history leads to
    // the names, not to the controls.
    pressKey(in<QToolButton>(screen, "historyToggleIcon"));
    pressKey(in<QToolButton>(screen, "historyCloseIcon"));
    EXPECT_TRUE(in<QWidget>(screen, "nameResultsView")->isVisible());
}

} // namespace
} // namespace brevadine::app::testing
