// tests/workspace/screenplay_tab_test.cpp: the screenplay tab against the local server, driven
// through its editor as an author would: the script's keys, the save half a second after the
// last one under the stored block ids, a save refused because another device saved first, a
// tab closed while its save is out, and edits made offline. Pictures go to build/screenshots/.
#include "app/components/view_helpers.h"
#include "app/screenplay/screenplay_preferences.h"
#include "app/screenplay/screenplay_right_toolbar.h"
#include "app/screenplay/screenplay_statistics.h"
#include "app/screenplay/script_inspector.h"
#include "app/screenplay/screenplay_workspace.h"
#include "app/screenplay/script_block_column.h"
#include "app/screenplay/script_block_widget.h"
#include "app/screenplay/script_editor.h"
#include "app/state/cached_lists.h"
#include "app/state/preference_store.h"
#include "app/state/screenplay_actions.h"
#include "app/state/screenplay_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/ui_scale.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "export/screenplay/screenplay_paginator.h"
#include "tests/app/device_fixture.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/area_colours.h"
#include "app/theme/text_contrast.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using screenplay::ScriptElementType;

class ScreenplayTab : public DeviceFixture
{
protected:
    ScreenplayTab()
    {
        projectId = serverTree()->id;
        document = finish(author->client->screenplay.createDocument(projectId, u"Pilot"_s, Timestamp::now()));
        RecordList<ScreenplayBlock> blocks;
        blocks.push_back(block(0, "sceneHeading", u"INT. KITCHEN - NIGHT"_s));
        blocks.push_back(block(1, "action", u"Rain on the glass."_s));
        const ScreenplayDocument saved = finish(author->client->screenplay.saveBlocks(document.id, blocks, Timestamp::now(), std::nullopt));
        for (const ScreenplayBlock &each : *saved.blocks)
            storedIds.push_back(each.id);
        container->overrideWithValue(preferenceStoreProvider, preferences);
        workspace = container->read(workspaceControllerProvider).get();
        EXPECT_TRUE(spinUntil([&] { return workspace->projectId() && !workspace->isRestoring(); }));
        window = std::make_unique<QWidget>();
        area = new DockingArea(*container, *workspace, window.get());
        (new QVBoxLayout(window.get()))->addWidget(area);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(1000, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~ScreenplayTab() override
    {
        window.reset();
        protocol::testing::settle();
        queueState.close();
        container.reset();
    }

    ScreenplayBlock block(qint64 order, const char *type, const QString &text) const
    {
        return ScreenplayBlock{.documentId = document.id, .sortOrder = order, .elementType = QString::fromLatin1(type), .text = text,
                               .createdAt = Timestamp::now()};
    }
    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::screenplayDocument, document.id.toString(), u"Pilot"_s).id(); }
    // Opens the script as the project tree does and waits for its editor.
    ScreenplayWorkspace *open()
    {
        workspace->openTab(WorkspaceTab(WorkspaceTabKind::screenplayDocument, document.id.toString(), u"Pilot"_s));
        ScreenplayWorkspace *shown = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            WorkspaceTabContent *content = area->content(tabId());
            shown = content ? qobject_cast<ScreenplayWorkspace *>(content->view()) : nullptr;
            return shown && shown->editor();
        }));
        return shown;
    }
    ScriptTextField *focusedField(ScreenplayWorkspace &view)
    {
        ScriptTextField *field = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            const auto &id = view.controller()->focusedBlockId();
            ScriptBlockWidget *shown = id ? view.editor()->blockWidget(*id) : nullptr;
            field = shown ? shown->field() : nullptr;
            return field && field->hasFocus();
        }));
        return field;
    }
    static void typeEnd(ScriptTextField *field, const QString &text)
    {
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    ScreenplayDocument onServer() { return finish(author->client->screenplay.getDocument(document.id)); }
    static std::vector<std::pair<QString, QString>> typesAndTexts(const RecordList<ScreenplayBlock> &blocks)
    {
        std::vector<std::pair<QString, QString>> out;
        for (const ScreenplayBlock &each : blocks)
            out.emplace_back(each.elementType, each.text);
        return out;
    }
    static std::vector<std::pair<QString, QString>> typesAndTexts(const screenplay::ScriptDocument &script)
    {
        std::vector<std::pair<QString, QString>> out;
        for (const screenplay::ScriptBlock &each : script.blocks)
            out.emplace_back(screenplay::elementTypeName(each.type), each.text);
        return out;
    }
    bool serverHolds(const screenplay::ScriptDocument &script) { return typesAndTexts(*onServer().blocks) == typesAndTexts(script); }
    void screenshot(const QString &name, QWidget *of = nullptr)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE((of ? of : window.get())->grab().save(folder.filePath(name + u".png"_s)));
    }
    static screenplay::ScriptElementType focusedType(ScreenplayWorkspace &view)
    {
        return view.controller()->document().blocks[view.controller()->focusedIndex()].type;
    }
    // Runs `act` on the first window `find` gives, from inside the event loop that shows it
    // (a dialog's or a menu's), so that a test can answer what blocks its own call.
    static void whenShown(std::function<QWidget *()> find, std::function<void(QWidget *)> act)
    {
        auto *poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, find = std::move(find), act = std::move(act)] {
            QWidget *shown = find();
            if (!shown || !shown->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            act(shown);
        });
        poll->start();
    }
    static QToolButton *toolButtonNamed(QWidget &parent, const QString &tip)
    {
        for (QToolButton *button : parent.findChildren<QToolButton *>())
            if (button->toolTip() == tip)
                return button;
        return nullptr;
    }

    QTemporaryDir prefsFolder;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s));
    Uuid projectId;
    ScreenplayDocument document;
    std::vector<Uuid> storedIds;
    WorkspaceController *workspace = nullptr;
    std::unique_ptr<QWidget> window;
    DockingArea *area = nullptr;
};

TEST_F(ScreenplayTab, TheAuthorWritesWithTheScriptKeysAndTheServerHoldsTheBlocksHalfASecondLater)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->editor()->pageLabel(), u"1 page"_s);
    ScriptTextField *field = focusedField(*view);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(view->controller()->focusedIndex(), 0);
    screenshot(u"screenplay-01-opened-labels-on"_s);

    // Down to the action, Ctrl+Enter opens a block after it; Tab and Shift+Tab change its type.
    QTest::keyClick(field, Qt::Key_Down);
    field = focusedField(*view);
    EXPECT_EQ(view->controller()->focusedIndex(), 1);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    field = focusedField(*view);
    ASSERT_EQ(view->controller()->document().blocks.size(), 3);
    EXPECT_EQ(view->controller()->focusedIndex(), 2);
    const ScriptElementType opened = focusedType(*view);
    QTest::keyClick(field, Qt::Key_Tab);
    const ScriptElementType next = focusedType(*view);
    EXPECT_NE(next, opened);
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedType(*view), opened);
    while (focusedType(*view) != ScriptElementType::character)
        QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClicks(field, u"anna"_s);
    EXPECT_EQ(field->toPlainText(), u"ANNA"_s);   // a cue is shown in capitals
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    field = focusedField(*view);
    EXPECT_EQ(focusedType(*view), ScriptElementType::dialogue);
    QTest::keyClicks(field, u"Who left the door open?"_s);
    screenshot(u"screenplay-02-typed"_s);

    // Undo takes the words back step by step, redo brings them again.
    const screenplay::ScriptDocument typed = view->controller()->document();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(view->controller()->document(), typed);
    QTest::keyClick(focusedField(*view), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->controller()->document(), typed);

    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(typed); }));
    EXPECT_EQ(saveStatusLabel(view->status()), u"Saved"_s);
    const RecordList<ScreenplayBlock> first = *onServer().blocks;
    // The blocks read from the server went back under their own ids, and those made here took
    // the ids they are stored under, undo history included.
    EXPECT_EQ(first[0].id, storedIds[0]);
    EXPECT_EQ(first[1].id, storedIds[1]);
    ASSERT_EQ(first.size(), size_t(view->controller()->document().blocks.size()));
    for (size_t n = 0; n < first.size(); ++n)
        EXPECT_EQ(view->controller()->document().blocks[qsizetype(n)].id, first[n].id.toString()) << n;

    // The next save sends every block under the id it was stored under.
    typeEnd(focusedField(*view), u" Now."_s);
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));
    const RecordList<ScreenplayBlock> second = *onServer().blocks;
    ASSERT_EQ(second.size(), first.size());
    for (size_t n = 0; n < first.size(); ++n)
        EXPECT_EQ(second[n].id, first[n].id) << n;

    // The labels switched off leave only the blocks.
    finish(showScreenplayElementLabelsProvider.notifier(*container).setEnabled(false));
    EXPECT_EQ(finish(preferences->readBool(QString::fromLatin1(kShowScreenplayElementLabelsKey))), std::optional(false));
    ASSERT_TRUE(spinUntil([&] {
        const auto &id = view->controller()->focusedBlockId();
        return id && !view->editor()->blockWidget(*id)->labelShown();
    }));
    screenshot(u"screenplay-03-labels-off"_s);
}

// A script with no element yet takes the author's first keys: they start a scene heading and
// land in it, instead of going nowhere under "Add a script element to begin writing."
TEST_F(ScreenplayTab, TheFirstKeysTypedIntoAnEmptyScriptStartItsFirstElement)
{
    finish(author->client->screenplay.saveBlocks(document.id, {}, Timestamp::now(), std::nullopt));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(spinUntil([&] { return view->controller()->document().blocks.isEmpty(); }));
    ScriptEditor *editor = view->editor();
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(spinUntil([&] { return editor->hasFocus(); }));
    // Each key goes where the keyboard is, as the window system sends it: the first to the sheet,
    // the rest to the new element's field.
    for (const QChar key : u"int. dock"_s)
        QTest::keyClicks(QApplication::focusWidget(), QString(key));
    const screenplay::ScriptDocument typed = view->controller()->document();
    ASSERT_EQ(typed.blocks.size(), 1) << "the typed keys went nowhere";
    EXPECT_EQ(typed.blocks.front().type, ScriptElementType::sceneHeading);
    EXPECT_EQ(typed.blocks.front().text.toUpper(), u"INT. DOCK"_s);
    screenshot(u"screenplay-empty-typed-into"_s);
}

TEST_F(ScreenplayTab, ASaveRefusedBecauseAnotherDeviceSavedFirstAsksAndLosesNothing)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    RecordList<ScreenplayBlock> theirs;
    theirs.push_back(block(0, "action", u"Theirs."_s));
    finish(author->client->screenplay.saveBlocks(document.id, theirs, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));

    typeEnd(focusedField(*view), u" MINE"_s);
    ASSERT_TRUE(spinUntil([&] { return bool(queue().pendingConflict); }));
    EXPECT_EQ(queue().pendingConflict->screenplayId, document.id.toString());
    EXPECT_EQ(typesAndTexts(*onServer().blocks), typesAndTexts(theirs));   // nothing overwritten
    EXPECT_EQ(view->controller()->document().blocks.front().text, u"INT. KITCHEN - NIGHT MINE"_s);
    screenshot(u"screenplay-04-refused-save"_s);

    finish(writeQueue().resolveConflict(true));
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().pendingConflict);
    EXPECT_TRUE(serverHolds(view->controller()->document()));
}

// The document read again with the same update time and block count keeps the controller and
// its history; read again while edits wait, a newer version does not replace them.
TEST_F(ScreenplayTab, AReloadKeepsTheControllerAndNeverTakesUnsavedEdits)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    const auto first = view->controller();
    container->invalidate(screenplayDocumentProvider(std::optional(document.id)));
    ASSERT_TRUE(spinUntil([&] { return !container->read(screenplayDocumentProvider(std::optional(document.id))).isLoading(); }));
    EXPECT_EQ(view->controller(), first);

    typeEnd(focusedField(*view), u" KEPT"_s);
    RecordList<ScreenplayBlock> theirs;
    theirs.push_back(block(0, "action", u"Theirs."_s));
    finish(author->client->screenplay.saveBlocks(document.id, theirs, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));
    container->invalidate(screenplayDocumentProvider(std::optional(document.id)));
    ASSERT_TRUE(spinUntil([&] { return !container->read(screenplayDocumentProvider(std::optional(document.id))).isLoading(); }));
    EXPECT_EQ(view->controller(), first);
    EXPECT_EQ(view->controller()->document().blocks.front().text, u"INT. KITCHEN - NIGHT KEPT"_s);
    EXPECT_TRUE(view->controller()->canUndo());
    // Its save then meets the other version and asks.
    ASSERT_TRUE(spinUntil([&] { return bool(queue().pendingConflict); }));
}

// Ctrl+F finds a block by a few letters in any case; Ctrl+Backspace asks before the element goes.
TEST_F(ScreenplayTab, FindInScriptAndDeleteFromTheKeyboard)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    bool listed = false;
    // Answered once the dialog is up: on a loaded machine a first look may come before it shows.
    QTimer answer;
    answer.start(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->findChild<QLineEdit *>(u"findInScriptQuery"_s))
            return;
        answer.stop();
        auto *query = dialog->findChild<QLineEdit *>(u"findInScriptQuery"_s);
        auto *matches = dialog->findChild<QListWidget *>(u"findInScriptMatches"_s);
        ASSERT_TRUE(query && matches);
        EXPECT_EQ(matches->count(), 2);   // an empty query lists every block
        QTest::keyClicks(query, u"  GLASS"_s);
        listed = matches->count() == 1;
        screenshot(u"screenplay-12-find"_s);
        QTest::mouseClick(matches->viewport(), Qt::LeftButton, {}, matches->visualItemRect(matches->item(0)).center());
    });
    QTest::keyClick(focusedField(*view), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(listed);
    QApplication::setActiveWindow(window.get());   // the offscreen platform gives the window no focus back by itself
    ASSERT_TRUE(spinUntil([&] { return view->controller()->focusedIndex() == 1; }));

    QTest::keyClick(focusedField(*view), Qt::Key_Backspace, Qt::ControlModifier);
    QPushButton *remove = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QPushButton *button : top->findChildren<QPushButton *>())
                if (button->text() == u"Delete" && button->isVisible())
                    remove = button;
        return remove != nullptr;
    }));
    screenshot(u"screenplay-13-delete-question"_s);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view->controller()->document().blocks.size() == 1; }));
    EXPECT_EQ(view->controller()->document().blocks.front().text, u"INT. KITCHEN - NIGHT"_s);
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));
}

TEST_F(ScreenplayTab, ClosingTheTabWhileItSavesLosesNothing)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScriptTextField *field = focusedField(*view);
    typeEnd(field, u" (LATER)"_s);
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);   // the save is out
    typeEnd(field, u" AGAIN"_s);                               // and more waits for the delay
    const screenplay::ScriptDocument typed = view->controller()->document();
    EXPECT_TRUE(workspace->hasUnsavedChanges(tabId()));
    finish(workspace->closeTab(tabId()));
    ASSERT_TRUE(spinUntil([&] { return serverHolds(typed); }));
    EXPECT_EQ(onServer().blocks->front().text, u"INT. KITCHEN - NIGHT (LATER) AGAIN"_s);
}

TEST_F(ScreenplayTab, AnOfflineEditIsQueuedAndReplays)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    setOnline(false);
    typeEnd(focusedField(*view), u" OFFLINE"_s);
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && !queue().pending.empty(); }));
    const screenplay::ScriptDocument typed = view->controller()->document();
    EXPECT_FALSE(serverHolds(typed));
    screenshot(u"screenplay-05-offline"_s);
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(serverHolds(typed));
}

// A stage play never cached on this device and saved offline stays a stage play.
TEST_F(ScreenplayTab, AnUncachedStagePlaySavedOfflineKeepsItsProfile)
{
    const Uuid stageId = Uuid::random();
    auto saver = std::make_shared<ScreenplaySaver>(*container, stageId);
    screenplay::ScriptDocument play{screenplay::ScriptFormatProfile::stage, {}};
    play.blocks.push_back(screenplay::ScriptBlock{.id = u"local-1"_s, .type = ScriptElementType::act, .text = u"ACT ONE"_s});
    saver->setController(std::make_shared<screenplay::ScriptEditorController>(play));
    saver->setProfile(u"stage"_s);
    setOnline(false);
    saver->saveNow();
    ASSERT_TRUE(spinUntil([&] { return saver->status() == SaveStatus::saved; }));
    const std::optional<QString> cached = store->get(CK::screenplayDocument(stageId));
    ASSERT_TRUE(cached);
    EXPECT_EQ(decodedRecord<ScreenplayDocument>(*cached).profile, u"stage"_s);
    // The block made here keeps the id it was first stored under.
    const RecordList<ScreenplayBlock> once = saver->storedBlocksOf(play);
    EXPECT_EQ(saver->storedBlocksOf(play).front().id, once.front().id);
}

// A stage play read from this device's cache, shown as the author sees it.
TEST_F(ScreenplayTab, AStagePlayShowsItsOwnElements)
{
    ScreenplayDocument stage = onServer();
    stage.profile = u"stage"_s;
    RecordList<ScreenplayBlock> blocks;
    blocks.push_back(block(0, "act", u"ACT ONE"_s));
    blocks.push_back(block(1, "scene", u"SCENE 1"_s));
    blocks.push_back(block(2, "stageDirection", u"A bare stage. A chair."_s));
    blocks.push_back(block(3, "character", u"NORA"_s));
    blocks.push_back(block(4, "dialogue", u"Is anyone there?"_s));
    stage.blocks = blocks;
    setOnline(false);
    store->put(CK::screenplayDocument(document.id), encodedRecord(stage));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->controller()->document().profile, screenplay::ScriptFormatProfile::stage);
    focusedField(*view);
    screenshot(u"screenplay-06-stage-play"_s);
}

// The tool rail beside the script, used as the author would: metadata typed into the inspector,
// a scene moved in the outline, the counts under the goals, the save entry, the rail collapsed.
TEST_F(ScreenplayTab, TheToolRailEditsMovesCountsAndSaves)
{
    RecordList<ScreenplayBlock> blocks;
    blocks.push_back(block(0, "sceneHeading", u"INT. KITCHEN - NIGHT"_s));
    blocks.push_back(block(1, "character", u"Anna"_s));
    blocks.push_back(block(2, "dialogue", u"Who left the door open?"_s));
    blocks.push_back(block(3, "sceneHeading", u"EXT. YARD - NIGHT"_s));
    blocks.push_back(block(4, "character", u"anna "_s));
    blocks.push_back(block(5, "parenthetical", u"(quietly)"_s));
    finish(author->client->screenplay.saveBlocks(document.id, blocks, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScreenplayRightToolbar *rail = view->toolbar();
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->activePanel(), ScreenplayToolbarPanel::inspector);
    focusedField(*view);

    // Timing typed with blanks around it is kept trimmed, after the delay.
    auto *inspector = rail->content()->findChild<ScriptInspector *>();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->findChild<QLabel *>(u"scriptInspectorType"_s)->text(), u"Scene heading"_s);   // the author's word, not the stored one
    QPlainTextEdit *timing = inspector->field("timing")->edit();
    timing->setFocus();
    QTest::keyClicks(timing, u" 2 min "_s);
    EXPECT_EQ(view->controller()->document().blocks.front().metadata.text("timing"), u"2 min"_s);
    EXPECT_EQ(view->status(), SaveStatus::unsaved);   // waits for the delay, not saved per keystroke
    ASSERT_TRUE(spinUntil([&] {
        const auto held = onServer().blocks->front().metadataJson;
        return view->status() == SaveStatus::saved && held && held->contains(u"2 min"_s);
    }));
    screenshot(u"screenplay-07-inspector"_s);

    // The outline lists both scenes; moving the second up saves the new order.
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::outline), Qt::LeftButton);
    ASSERT_EQ(rail->activePanel(), ScreenplayToolbarPanel::outline);
    QWidget *second = rail->content()->findChild<QWidget *>(u"outlineScene_1"_s);
    ASSERT_NE(second, nullptr);
    QToolButton *up = nullptr;
    for (QToolButton *button : second->findChildren<QToolButton *>())
        if (button->toolTip() == u"Move scene up")
            up = button;
    ASSERT_NE(up, nullptr);
    screenshot(u"screenplay-08-outline"_s);
    QTest::mouseClick(up, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view->controller()->document().blocks.front().text == u"EXT. YARD - NIGHT"; }));
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));

    // The goals count the script as it stands: Anna and "anna " are one character.
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::goals), Qt::LeftButton);
    auto *goals = rail->content()->findChild<GoalsAndInsightsPanel *>();
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(goals->bar()->figures(), (QStringList{u"2 Scenes"_s, u"1 Characters"_s, u"2 Dialogue"_s, u"1 Est. pages"_s, u"16 Words"_s}));
    ASSERT_TRUE(spinUntil([&] { return goals->card() != nullptr; }));
    screenshot(u"screenplay-09-goals"_s);

    // The document panel's save entry tells the state and saves at once.
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::document), Qt::LeftButton);
    auto *panel = rail->content()->findChild<ScreenplayDocumentPanel *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->saveStatusLabel(), u"Saved"_s);
    QTest::mouseClick(view->editor()->blockWidget(*view->controller()->focusedBlockId())->field()->viewport(), Qt::LeftButton);
    typeEnd(focusedField(*view), u" LATER"_s);
    EXPECT_EQ(panel->saveStatusLabel(), u"Unsaved changes"_s);
    QTest::mouseClick(panel->saveEntry(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return panel->saveStatusLabel() == u"Saved" && serverHolds(view->controller()->document()); }));
    screenshot(u"screenplay-10-document-panel"_s);

    // Closed, then collapsed and expanded: the rail comes back without the panel.
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::document), Qt::LeftButton);
    rail->closePanel();
    QTest::mouseClick(rail->toggle(), Qt::LeftButton);
    EXPECT_TRUE(rail->collapsed());
    EXPECT_EQ(rail->toggle()->toolTip(), u"Expand toolbar"_s);
    screenshot(u"screenplay-11-rail-collapsed"_s);
    QTest::mouseClick(rail->toggle(), Qt::LeftButton);
    EXPECT_FALSE(rail->collapsed());
    EXPECT_TRUE(spinUntil([&] { return !rail->panelArea()->isVisible(); }));
    EXPECT_TRUE(rail->rail()->isVisible());
}

// A keystroke pays only for its own block: the page count and the panels beside the script
// follow once typing pauses, a structural edit shows in them at once, and a tab closed before
// they followed keeps every key.
TEST_F(ScreenplayTab, ThePanelsFollowTypingAndStructuralEditsOnceTheyPause)
{
    // A heading and as many short actions as one page holds: a long line typed makes it two.
    screenplay::ScriptDocument counted;
    RecordList<ScreenplayBlock> blocks;
    const auto add = [&](const char *type, const QString &text) {
        blocks.push_back(block(qint64(blocks.size()), type, text));
        counted.blocks.push_back({QString::number(blocks.size()), *screenplay::elementTypeFromName(QString::fromLatin1(type)), text, {}});
    };
    add("sceneHeading", u"INT. KITCHEN - NIGHT"_s);
    for (add("action", u"Rain."_s); screenplay::ScreenplayPaginator::pageCount(counted) == 1;)
        add("action", u"Rain."_s);
    blocks.pop_back();
    finish(author->client->screenplay.saveBlocks(document.id, blocks, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScriptTextField *field = focusedField(*view);
    ASSERT_EQ(view->editor()->pageLabel(), u"1 page"_s);
    ScreenplayRightToolbar *rail = view->toolbar();
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::outline), Qt::LeftButton);
    const auto row = [&](int n) { return rail->content()->findChild<QWidget *>(u"outlineScene_%1"_s.arg(n)); };
    ASSERT_NE(row(0), nullptr);

    typeEnd(field, u" UPSTAIRS"_s);
    EXPECT_EQ(field->toPlainText(), u"INT. KITCHEN - NIGHT UPSTAIRS"_s);
    EXPECT_EQ(row(0)->accessibleName(), u"INT. KITCHEN - NIGHT"_s);   // the keys paid for no outline
    ASSERT_TRUE(spinUntil([&] { return row(0) && row(0)->accessibleName() == u"INT. KITCHEN - NIGHT UPSTAIRS"; }));

    // The last action made long enough to wrap onto the next page; the outline's row stays.
    const QString last = view->controller()->document().blocks.back().id;
    const QPointer<QWidget> highlighted = row(0);
    view->editor()->focusElement(last);
    field = focusedField(*view);
    ASSERT_EQ(view->controller()->focusedBlockId(), std::optional(last));
    // The heading's row loses its highlight after the pause, and is made again for that alone.
    ASSERT_TRUE(spinUntil([&] { return !highlighted && row(0); }));
    const QPointer<QWidget> heading = row(0);
    typeEnd(field, u" It drums on the roof, on the sill, on the upturned bucket by the door, on the old car in the yard,"
                   " on the tin of the shed and on the leaves of the walnut tree until the whole house hums with it."_s);
    EXPECT_EQ(view->editor()->pageLabel(), u"1 page"_s);
    ASSERT_TRUE(spinUntil([&] { return view->editor()->pageLabel() == u"2 pages"; }));
    EXPECT_TRUE(heading) << "typing outside the headings made the outline's rows again";
    screenshot(u"screenplay-17-panels-after-a-pause"_s);

    // A new block turned into a scene heading is a second scene in the outline once the keys pause.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    field = focusedField(*view);
    while (focusedType(*view) != ScriptElementType::sceneHeading)
        QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(row(1), nullptr) << "the structural keys paid for the outline";
    ASSERT_TRUE(spinUntil([&] { return row(1) != nullptr; }));

    // On the beat board too the heading's new words wait for the pause.
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::beats), Qt::LeftButton);
    QTest::keyClicks(field, u"EXT. YARD"_s);
    const QString newHeading = *view->controller()->focusedBlockId();
    const auto beatTitle = [&] {
        QWidget *card = rail->content()->findChild<QWidget *>(u"beat-card-"_s + newHeading);
        QLabel *title = card ? card->findChild<QLabel *>(u"beatTitle"_s) : nullptr;
        return title ? title->toolTip() : QString();
    };
    EXPECT_NE(beatTitle(), u"EXT. YARD"_s);
    ASSERT_TRUE(spinUntil([&] { return beatTitle() == u"EXT. YARD"; }));

    // Closed before the panels followed the last keys: the keys are saved all the same.
    typeEnd(field, u" - DAWN"_s);
    const screenplay::ScriptDocument typed = view->controller()->document();
    finish(workspace->closeTab(tabId()));
    ASSERT_TRUE(spinUntil([&] { return serverHolds(typed); }));
}

// The script's keys that add, move, retype, refocus and undo blocks touch only the views they
// change: every other view stays the same object in its place, the column follows the document's
// order, and the outline and the beat board show the script once the keys pause.
TEST_F(ScreenplayTab, StructuralKeysTouchOnlyTheViewsTheyChangeAndThePanelsFollowThePause)
{
    RecordList<ScreenplayBlock> blocks;
    blocks.push_back(block(0, "sceneHeading", u"INT. KITCHEN - NIGHT"_s));
    blocks.push_back(block(1, "action", u"Rain on the glass."_s));
    blocks.push_back(block(2, "character", u"MARA"_s));
    blocks.push_back(block(3, "dialogue", u"Not again."_s));
    blocks.push_back(block(4, "sceneHeading", u"EXT. YARD - NIGHT"_s));
    blocks.push_back(block(5, "action", u"Mud to the ankles."_s));
    finish(author->client->screenplay.saveBlocks(document.id, blocks, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScriptEditor *editor = view->editor();
    const auto fieldAt = [&](int line) {
        SCOPED_TRACE(line);
        return focusedField(*view);
    };
    const QList<screenplay::ScriptBlock> &script = view->controller()->document().blocks;
    ASSERT_EQ(script.size(), 6);
    ScreenplayRightToolbar *rail = view->toolbar();
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::outline), Qt::LeftButton);
    const auto outlineRows = [&] {
        QStringList rows;
        for (int n = 0; QWidget *row = rail->content()->findChild<QWidget *>(u"outlineScene_%1"_s.arg(n)); ++n)
            rows.push_back(row->accessibleName());
        return rows;
    };
    const auto headings = [&] {
        QStringList texts;
        for (const screenplay::ScriptBlock &each : script)
            if (screenplay::isSceneStart(each.type))
                texts.push_back(each.text);
        return texts;
    };
    ASSERT_EQ(outlineRows(), headings());
    // The views in the column's order, through the groups that hold them.
    QLayout *column = editor->findChild<QWidget *>(u"scriptSheet"_s)->layout();
    const auto columnIds = [&] {
        QStringList ids;
        const std::function<void(QLayout *)> walk = [&](QLayout *layout) {
            for (int n = 0; n < layout->count(); ++n) {
                QWidget *item = layout->itemAt(n)->widget();
                if (auto *shown = qobject_cast<ScriptBlockWidget *>(item))
                    ids.push_back(shown->block().id);
                else if (item && item->layout())
                    walk(item->layout());
            }
        };
        walk(column);
        return ids;
    };
    const auto documentIds = [&] {
        QStringList ids;
        for (const screenplay::ScriptBlock &each : script)
            ids.push_back(each.id);
        return ids;
    };
    std::map<QString, QPointer<ScriptBlockWidget>> views;
    for (const screenplay::ScriptBlock &each : script)
        views[each.id] = editor->blockWidget(each.id);
    // Each view once made stays the same object while its block is in the script, shows that
    // block, and only the focused block is shown focused.
    const auto viewsKept = [&](const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(columnIds(), documentIds());
        for (const screenplay::ScriptBlock &each : script) {
            ScriptBlockWidget *shown = editor->blockWidget(each.id);
            ASSERT_NE(shown, nullptr) << each.text.toStdString();
            if (views.contains(each.id))
                EXPECT_EQ(shown, views[each.id].data()) << each.text.toStdString();
            views[each.id] = shown;
            EXPECT_EQ(shown->block(), each);
            EXPECT_EQ(shown->showsFocused(), view->controller()->focusedBlockId() == each.id) << each.text.toStdString();
        }
    };

    editor->focusElement(script[2].id);
    ScriptTextField *field = fieldAt(__LINE__);
    viewsKept("focused the cue");
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);   // a block after the cue
    field = fieldAt(__LINE__);
    ASSERT_EQ(script.size(), 7);
    const QString added = script[3].id;
    viewsKept("added a block");
    QTest::keyClicks(field, u"EXT. BARN - NIGHT"_s);
    while (focusedType(*view) != ScriptElementType::sceneHeading)
        QTest::keyClick(field, Qt::Key_Tab);
    viewsKept("made it a heading");
    EXPECT_EQ(outlineRows().size(), 2) << "the keys paid for the outline";
    ASSERT_TRUE(spinUntil([&] { return outlineRows() == headings(); }));
    EXPECT_EQ(outlineRows().size(), 3);

    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);   // the new heading below the dialogue
    field = fieldAt(__LINE__);
    ASSERT_EQ(script[4].id, added);
    viewsKept("moved it down");
    QTest::keyClick(field, Qt::Key_Up);
    field = fieldAt(__LINE__);
    EXPECT_EQ(view->controller()->focusedIndex(), 3);
    viewsKept("moved the focus up");

    // The beat board opened now shows the three scenes with their blocks as they stand.
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::beats), Qt::LeftButton);
    const auto beatTitles = [&] {
        QStringList titles;
        for (const screenplay::ScriptBlock &each : script)
            if (QWidget *card = rail->content()->findChild<QWidget *>(u"beat-card-"_s + each.id))
                if (auto *title = card->findChild<QLabel *>(u"beatTitle"_s))
                    titles.push_back(title->toolTip());
        return titles;
    };
    ASSERT_TRUE(spinUntil([&] { return beatTitles() == headings(); }));
    EXPECT_EQ(beatTitles().size(), 3);

    // Undo takes the move and the heading back; the view of the block that left goes with it.
    const QPointer<ScriptBlockWidget> addedView = editor->blockWidget(added);
    QTest::mouseClick(field->viewport(), Qt::LeftButton);   // the rail's click took the keyboard
    while (view->controller()->document().blocks.size() > 6 && view->controller()->canUndo())
        QTest::keyClick(fieldAt(__LINE__), Qt::Key_Z, Qt::ControlModifier);
    viewsKept("undone");
    EXPECT_EQ(editor->blockWidget(added), nullptr);
    ASSERT_TRUE(spinUntil([&] { return !addedView && beatTitles() == headings(); }));
    EXPECT_EQ(headings(), (QStringList{u"INT. KITCHEN - NIGHT"_s, u"EXT. YARD - NIGHT"_s}));
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));
}

// Two metadata fields typed into one after the other, before the pause: both entries are kept.
TEST_F(ScreenplayTab, InspectorFieldsTypedOneAfterTheOtherKeepEachOther)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    focusedField(*view);
    auto *inspector = view->toolbar()->content()->findChild<ScriptInspector *>();
    ASSERT_NE(inspector, nullptr);
    QPlainTextEdit *timing = inspector->field("timing")->edit();
    timing->setFocus();
    QTest::keyClicks(timing, u"2 min"_s);
    QPlainTextEdit *location = inspector->field("location")->edit();
    location->setFocus();
    QTest::keyClicks(location, u"Kitchen"_s);
    const screenplay::ScriptMetadata &held = view->controller()->document().blocks.front().metadata;
    EXPECT_EQ(held.text("timing"), u"2 min"_s);
    EXPECT_EQ(held.text("location"), u"Kitchen"_s);
    ASSERT_TRUE(spinUntil([&] {
        const auto stored = onServer().blocks->front().metadataJson;
        return view->status() == SaveStatus::saved && stored && stored->contains(u"2 min"_s) && stored->contains(u"Kitchen"_s);
    }));
}

// The toolbar's widths slide and a new panel fades in over the old one; an interface scale
// chosen while the script is open reaches the toolbar.
TEST_F(ScreenplayTab, TheToolbarSlidesFadesAndFollowsTheScale)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScreenplayRightToolbar *rail = view->toolbar();
    ASSERT_NE(rail, nullptr);
    using T = ScreenplayRightToolbar;
    // Shown: a toolbar that is not on screen ends its slides and fades at once.
    ASSERT_TRUE(spinUntil([&] { return rail->isVisible() && rail->panelArea()->width() == T::kPanelWidth; }));
    QToolButton *close = nullptr;
    for (QToolButton *button : rail->panelFrame()->findChildren<QToolButton *>())
        if (button->toolTip() == u"Close")
            close = button;
    ASSERT_NE(close, nullptr);

    // Closed, the panel area slides shut; the panel inside keeps its width and is cut instead.
    QElapsedTimer slide;
    slide.start();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_GT(rail->panelArea()->width(), 0) << "not at once";
    ASSERT_TRUE(spinUntil([&] { return !rail->panelArea()->isVisible(); }));
    EXPECT_GE(slide.elapsed(), T::kSlideMs / 2) << "slid, not jumped";
    EXPECT_EQ(rail->panelFrame()->width(), T::kPanelWidth);
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::inspector), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return rail->panelArea()->width() == T::kPanelWidth; }));

    // Another panel: the inspector's last look fades out above the outline fading in.
    QElapsedTimer fade;
    fade.start();
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::outline), Qt::LeftButton);
    QWidget *outline = rail->content();
    ASSERT_NE(outline->graphicsEffect(), nullptr);
    EXPECT_NE(rail->panelFrame()->findChild<QLabel *>(u"screenplayPanelLeaving"_s), nullptr);
    ASSERT_TRUE(spinUntil([&] {
        return outline->graphicsEffect() == nullptr && !rail->panelFrame()->findChild<QLabel *>(u"screenplayPanelLeaving"_s);
    }));
    EXPECT_GE(fade.elapsed(), T::kFadeMs / 2) << "faded, not swapped";
    EXPECT_EQ(rail->content(), outline);

    // The larger interface scale, chosen meanwhile, reaches the open script's toolbar.
    finish(uiScaleProvider.notifier(*container).setScale(UiScale::larger));
    const double larger = uiScaleFactor(UiScale::larger);
    ASSERT_TRUE(spinUntil([&] {
        return rail->railButton(ScreenplayToolbarPanel::outline)->width() == int(T::kButton * larger)
               && rail->panelArea()->width() == int(T::kPanelWidth * larger) && rail->rail()->width() == int(T::kRailWidth * larger);
    }));
    EXPECT_EQ(rail->panelArea()->width(), int(T::kPanelWidth * larger));
    EXPECT_EQ(rail->panelFrame()->width(), int(T::kPanelWidth * larger));
    EXPECT_EQ(rail->rail()->width(), int(T::kRailWidth * larger));
    EXPECT_EQ(rail->toggle()->width(), int(T::kStrip * larger));
    screenshot(u"screenplay-17-toolbar-larger"_s);
}

// The toggle strip: 14 wide, 28 on a window narrow enough for the mobile layout; its tooltip
// says which way it goes, and it hides rail and panel together, the panel's open flag kept for
// when it comes back.
TEST_F(ScreenplayTab, TheToggleStripWidensOnANarrowWindowAndHidesTheToolbar)
{
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScreenplayRightToolbar *rail = view->toolbar();
    ASSERT_NE(rail, nullptr);
    using T = ScreenplayRightToolbar;
    QToolButton *strip = rail->toggle();
    ASSERT_TRUE(spinUntil([&] { return rail->isVisible() && rail->panelArea()->width() == T::kPanelWidth; }));
    EXPECT_EQ(strip->width(), T::kStrip);
    EXPECT_EQ(strip->height(), rail->height()) << "the whole strip is the target";
    EXPECT_EQ(strip->toolTip(), u"Collapse toolbar"_s);

    // Dragged as an author drags the window's edge, 40 px at a time: each step held until the
    // window takes it (narrow, only once the script's own toolbar has folded into its menu), and
    // the strip as wide as that width asks.
    const auto dragTo = [&](int width) {
        const int step = width < window->width() ? -40 : 40;
        for (int at = window->width() + step; step < 0 ? at >= width : at <= width; at += step) {
            ASSERT_TRUE(spinUntil([&] {
                window->resize(at, 700);
                return window->width() == at;
            })) << "held at " << window->width() << " on the way to " << at;
            const int wanted = isMobileScreen(at) ? T::kMobileStrip : T::kStrip;
            ASSERT_TRUE(spinUntil([&] { return strip->width() == wanted; })) << at << ": " << strip->width();
        }
    };
    ASSERT_NO_FATAL_FAILURE(dragTo(480));
    EXPECT_TRUE(rail->rail()->isVisible());
    screenshot(u"screenplay-18-toolbar-narrow"_s);

    // Collapsed: the strip alone, pointing the way it opens; the panel was open and comes back.
    QTest::mouseClick(strip, Qt::LeftButton);
    EXPECT_EQ(strip->toolTip(), u"Expand toolbar"_s);
    ASSERT_TRUE(spinUntil([&] { return !rail->panelArea()->isVisible() && !rail->rail()->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] { return rail->width() == T::kMobileStrip; })) << rail->width();
    EXPECT_EQ(strip->width(), T::kMobileStrip);
    screenshot(u"screenplay-19-toolbar-narrow-collapsed"_s);
    QTest::mouseClick(strip, Qt::LeftButton);
    EXPECT_EQ(strip->toolTip(), u"Collapse toolbar"_s);
    // At its narrowest in a window this narrow: the script keeps what room there is.
    ASSERT_TRUE(spinUntil([&] { return rail->panelArea()->width() == T::kNarrowestPanel && rail->rail()->width() == T::kRailWidth; }));

    // Closed, then collapsed and expanded: the rail without the panel area.
    QTest::mouseClick(toolButtonNamed(*rail->panelFrame(), u"Close"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !rail->panelArea()->isVisible(); }));
    QTest::mouseClick(strip, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !rail->rail()->isVisible(); }));
    QTest::mouseClick(strip, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return rail->rail()->isVisible() && rail->rail()->width() == T::kRailWidth; }));
    EXPECT_FALSE(rail->panelArea()->isVisible());
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::outline), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return rail->panelArea()->width() == T::kNarrowestPanel; }));
    EXPECT_EQ(rail->activePanel(), ScreenplayToolbarPanel::outline);

    // Wide again: the thin strip, and the toolbar as the author left it.
    ASSERT_NO_FATAL_FAILURE(dragTo(1000));
    EXPECT_TRUE(rail->rail()->isVisible());
    EXPECT_EQ(rail->panelArea()->width(), T::kPanelWidth);
    EXPECT_EQ(rail->activePanel(), ScreenplayToolbarPanel::outline);
    screenshot(u"screenplay-20-toolbar-wide-again"_s);
}

// The outline rebuilds on every answer it gives, so each click, key and move button is run by a
// row or button that is gone by the time the script has changed: clicked again and again, the
// outline keeps up and the editor follows.
TEST_F(ScreenplayTab, OutlineRowsSelectTheirScenesByMouseAndKeyboardAgainAndAgain)
{
    RecordList<ScreenplayBlock> blocks;
    const QStringList headings{u"INT. KITCHEN - NIGHT"_s, u"EXT. YARD - NIGHT"_s, u"INT. CELLAR - DAWN"_s};
    for (int n = 0; n < headings.size(); ++n) {
        blocks.push_back(block(2 * n, "sceneHeading", headings[n]));
        blocks.push_back(block(2 * n + 1, "action", u"Beat %1."_s.arg(n + 1)));
    }
    finish(author->client->screenplay.saveBlocks(document.id, blocks, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    focusedField(*view);
    ScreenplayRightToolbar *rail = view->toolbar();
    QTest::mouseClick(rail->railButton(ScreenplayToolbarPanel::outline), Qt::LeftButton);
    ASSERT_EQ(rail->activePanel(), ScreenplayToolbarPanel::outline);
    const auto row = [&](int n) { return rail->content()->findChild<QWidget *>(u"outlineScene_%1"_s.arg(n)); };
    const auto focusedText = [&] {
        const int at = view->controller()->focusedIndex();
        return at >= 0 ? view->controller()->document().blocks[at].text : QString();
    };
    // Shown as the editor's scene: the block focused and its field holding the keyboard.
    const auto selected = [&](const QString &heading) {
        return spinUntil([&] {
            const std::optional<QString> id = view->controller()->focusedBlockId();
            ScriptBlockWidget *shown = id ? view->editor()->blockWidget(*id) : nullptr;
            return focusedText() == heading && shown && shown->field()->hasFocus();
        });
    };

    for (int round = 0; round < 10; ++round) {
        const int n = (round * 2 + 1) % 3;
        QWidget *clicked = row(n);
        ASSERT_NE(clicked, nullptr);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(24, clicked->height() / 2));
        ASSERT_TRUE(selected(headings[n])) << "round " << round << " showed " << focusedText().toStdString();
    }
    screenshot(u"screenplay-14-outline-clicked"_s);

    // From the keyboard: a row takes Enter and Space as a click.
    for (const auto &[n, key] : {std::pair{2, Qt::Key_Return}, std::pair{0, Qt::Key_Space}, std::pair{1, Qt::Key_Enter}}) {
        QWidget *chosen = row(n);
        ASSERT_NE(chosen, nullptr);
        chosen->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chosen, key);
        ASSERT_TRUE(selected(headings[n])) << "key on row " << n;
    }

    // The move button pressed with the keyboard, twice over as its row is made again each time.
    for (int step = 0; step < 2; ++step) {
        QToolButton *up = toolButtonNamed(*row(2 - step), u"Move scene up"_s);
        ASSERT_NE(up, nullptr);
        up->setFocus(Qt::TabFocusReason);
        QTest::keyClick(up, Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return view->controller()->document().blocks[2 * (1 - step)].text == headings[2]; }));
    }
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));
    EXPECT_EQ(onServer().blocks->front().text, headings[2]);
}

TEST_F(ScreenplayTab, TheScriptCheckTheNameChipsAndTheCompactToolbarWorkInTheEditor)
{
    finish(author->client->screenplay.upsertBibleEntry(projectId, u"character"_s, u"MARA"_s, u"The farmer."_s, Timestamp::now()));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScriptTextField *field = focusedField(*view);
    EXPECT_EQ(field->document()->firstBlock().blockFormat().lineHeight(), ScriptTextField::kLineHeightPercent);

    // A line of dialogue nobody speaks: the check finds it and a click on the finding goes there.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(focusedField(*view), Qt::Key_Return, Qt::ControlModifier);
    field = focusedField(*view);
    while (focusedType(*view) != ScriptElementType::dialogue)
        QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClicks(field, u"Is anyone there?"_s);
    const QString unspoken = *view->controller()->focusedBlockId();
    // A line that wraps as it is typed makes its field taller: no line is hidden.
    const int oneLine = field->height();
    QTest::keyClicks(field, u" The water is up to the door and the lights are out in the whole valley tonight."_s);
    ASSERT_TRUE(spinUntil([&] { return field->height() > oneLine; }));
    EXPECT_GE(field->height(), int(field->document()->size().height()));
    QTest::keyClick(field, Qt::Key_Up);
    ASSERT_TRUE(spinUntil([&] { return view->controller()->focusedIndex() == 1; }));
    QString heading;
    whenShown([] { return QApplication::activeModalWidget(); }, [&](QWidget *dialog) {
        heading = dialog->findChild<QLabel *>(u"checkScriptTitle"_s)->text();
        auto *findings = dialog->findChild<QListWidget *>(u"checkScriptFindings"_s);
        ASSERT_NE(findings, nullptr);
        ASSERT_EQ(findings->count(), 1);
        EXPECT_TRUE(findings->item(0)->text().contains(u"dialogue_without_character"_s));
        screenshot(u"screenplay-14-check-findings"_s, dialog);
        QTest::mouseClick(findings->viewport(), Qt::LeftButton, {}, findings->visualItemRect(findings->item(0)).center());
    });
    QTest::mouseClick(toolButtonNamed(*view->editor(), u"Check script"_s), Qt::LeftButton);
    EXPECT_EQ(heading, u"1 script finding"_s);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(spinUntil([&] { return view->controller()->focusedBlockId() == unspoken && focusedField(*view); }));

    // A cue offers the bible's names that start with what is typed; a chip fills the cue in.
    QTest::keyClick(focusedField(*view), Qt::Key_Return, Qt::ControlModifier);
    field = focusedField(*view);
    while (focusedType(*view) != ScriptElementType::character)
        QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClicks(field, u"ma"_s);
    ScriptBlockWidget *cue = view->editor()->blockWidget(*view->controller()->focusedBlockId());
    EXPECT_EQ(cue->shownSuggestions(), QStringList{u"MARA"_s});
    QPushButton *chip = cue->findChild<QPushButton *>(u"scriptSuggestion"_s);
    ASSERT_TRUE(chip && chip->isVisible());
    screenshot(u"screenplay-15-name-chips"_s);
    // The click fills the cue in, which lists the chips anew: the clicked one goes after its click.
    const auto clicking = std::make_shared<bool>(true);
    const auto goneInItsClick = std::make_shared<bool>(false);
    const QPointer<QPushButton> clicked = chip;
    QObject::connect(chip, &QObject::destroyed, [clicking, goneInItsClick] { *goneInItsClick = *clicking; });
    QTest::mouseClick(chip, Qt::LeftButton);
    *clicking = false;
    EXPECT_FALSE(*goneInItsClick) << "the chip was deleted inside its own click";
    ASSERT_TRUE(spinUntil([&] { return view->controller()->document().blocks[view->controller()->focusedIndex()].text == u"MARA"; }));
    EXPECT_TRUE(view->editor()->blockWidget(*view->controller()->focusedBlockId())->shownSuggestions().isEmpty());
    EXPECT_TRUE(spinUntil([&] { return !clicked; }));

    // Narrow, the toolbar keeps only its menus; the script check is still there from the keyboard.
    window->resize(480, 700);
    ASSERT_TRUE(spinUntil([&] { return view->editor()->isCompact(); }));
    EXPECT_FALSE(toolButtonNamed(*view->editor(), u"Check script"_s)->isVisible());
    QToolButton *commands = view->editor()->findChild<QToolButton *>(u"scriptCommands"_s);
    ASSERT_TRUE(commands && commands->isVisible());
    screenshot(u"screenplay-16-compact-toolbar"_s);
    QString compactHeading;
    whenShown([] { return QApplication::activePopupWidget(); }, [&](QWidget *menu) {
        whenShown([] { return QApplication::activeModalWidget(); }, [&](QWidget *dialog) {
            compactHeading = dialog->findChild<QLabel *>(u"checkScriptTitle"_s)->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(menu, Qt::Key_Down);   // "Find in script"
        QTest::keyClick(menu, Qt::Key_Down);   // "Check script"
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(commands, Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return !compactHeading.isEmpty(); }));
    EXPECT_EQ(compactHeading, u"1 script finding"_s);   // the unspoken line is still unspoken: the cue follows it
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));
}

// In each built-in palette: the script toolbar's menu buttons read after their menu closes, with
// the pointer still over them and after it left, as they read before.
class ScriptToolbarMenus : public ScreenplayTab, public ::testing::WithParamInterface<std::string>
{
protected:
    // The share of the button's middle that stands out from the colour most of it shows by 3:1:
    // the glyph's strokes cross the middle half, where no edge or menu arrow of the button is
    // drawn; a stray smoothed pixel of a glyph that does not read is no glyph.
    double glyphShare(QToolButton &button)
    {
        QApplication::processEvents();
        const QRect shown(button.mapTo(window.get(), QPoint(0, 0)), button.size());
        const int inset = std::min(shown.width(), shown.height()) / 4;
        const QImage picture = window->grab(shown.adjusted(inset, inset, -inset, -inset)).toImage().convertToFormat(QImage::Format_RGB32);
        const auto [counts, ground] = areaColours(picture, picture.rect());
        int standing = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground)) >= 3.0)
                standing += it.value();
        return double(standing) / std::max(1, picture.width() * picture.height());
    }
};

TEST_P(ScriptToolbarMenus, ReadAgainOnceTheirMenuCloses)
{
    const AppPaletteScope themed(*container, BrevadinePalette::byId(QString::fromStdString(GetParam())));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    focusedField(*view);
    auto *sheet = view->editor()->findChild<QWidget *>(u"scriptSheet"_s);
    ASSERT_NE(sheet, nullptr);
    // "+" chooses its first element; the commands' menu is left with Escape.
    const std::vector<std::pair<QString, Qt::Key>> menus{{u"scriptAddElement"_s, Qt::Key_Return}, {u"scriptCommands"_s, Qt::Key_Escape}};
    const qsizetype blocks = view->controller()->document().blocks.size();
    for (const auto &[name, key] : menus) {
        SCOPED_TRACE(name.toStdString());
        auto *button = view->editor()->findChild<QToolButton *>(name);
        ASSERT_TRUE(button && button->isVisible());
        EXPECT_GE(glyphShare(*button), 0.05) << "before its menu";
        QTest::mouseMove(button);
        whenShown([] { return QApplication::activePopupWidget(); }, [key](QWidget *menu) {
            QTest::keyClick(menu, Qt::Key_Down);   // the first entry
            QTest::keyClick(menu, key);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([] { return !QApplication::activePopupWidget(); }));
        EXPECT_GE(glyphShare(*button), 0.05) << "with the pointer over it";
        screenshot(u"screenplay-menu-closed-%1-%2"_s.arg(name, QString::fromStdString(GetParam())));
        QTest::mouseMove(sheet, QPoint(8, 8));
        ASSERT_TRUE(spinUntil([&] { return !button->underMouse(); }));
        EXPECT_GE(glyphShare(*button), 0.05) << "after the pointer left";
    }
    EXPECT_EQ(view->controller()->document().blocks.size(), blocks + 1) << "the element chosen under +";
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, ScriptToolbarMenus, ::testing::ValuesIn(builtInPaletteIdList()),
                         [](const auto &info) { return info.param; });

TEST_F(ScreenplayTab, ALongScriptOpensAtItsTopAndTheRestFollowsInOrder)
{
    RecordList<ScreenplayBlock> blocks;
    for (int n = 0; n < 700; ++n)
        blocks.push_back(block(n, n % 2 ? "action" : "sceneHeading", n % 2 ? u"Line %1."_s.arg(n) : u"INT. ROOM %1 - DAY"_s.arg(n)));
    finish(author->client->screenplay.saveBlocks(document.id, blocks, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    const QList<screenplay::ScriptBlock> &script = view->controller()->document().blocks;
    ASSERT_EQ(script.size(), 700);
    EXPECT_NE(view->editor()->blockWidget(script.front().id), nullptr);

    // A jump to the end, as find in script makes, gets there at once and types there.
    const QString last = script.back().id;
    view->editor()->focusElement(last);
    ASSERT_NE(view->editor()->blockWidget(last), nullptr);
    typeEnd(focusedField(*view), u" The end."_s);
    ASSERT_TRUE(spinUntil([&] {
        for (const screenplay::ScriptBlock &each : view->controller()->document().blocks)
            if (!view->editor()->blockWidget(each.id))
                return false;
        return true;
    }));
    QApplication::processEvents();
    QWidget *sheet = view->editor()->findChild<QWidget *>(u"scriptSheet"_s);
    int previous = -1;
    for (const screenplay::ScriptBlock &each : view->controller()->document().blocks) {
        const int top = view->editor()->blockWidget(each.id)->mapTo(sheet, QPoint(0, 0)).y();
        ASSERT_GT(top, previous) << each.text.toStdString();
        previous = top;
    }
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));
    EXPECT_EQ(onServer().blocks->back().text, u"Line 699. The end."_s);
}

// A script of several groups of views: a block moved up across a group's edge keeps the
// keyboard and takes what is typed next; a block retyped takes its new indent, and a block that
// grows pushes every view after it down, in the groups below too.
TEST_F(ScreenplayTab, ALongScriptsViewsFollowABlockMovedRetypedOrGrownAndKeepTheKeyboard)
{
    constexpr int kGroup = ScriptBlockColumn::kGroupSize;
    RecordList<ScreenplayBlock> blocks;
    for (int n = 0; n < 4 * kGroup; ++n)
        blocks.push_back(block(n, n % 8 != 1 ? "action" : "sceneHeading", n % 8 != 1 ? u"Line %1."_s.arg(n) : u"INT. ROOM %1 - DAY"_s.arg(n)));
    finish(author->client->screenplay.saveBlocks(document.id, blocks, Timestamp::now(),
                                                 ScreenplayActions::screenplayRevisionToken(*onServer().blocks)));
    ScreenplayWorkspace *view = open();
    ASSERT_NE(view, nullptr);
    ScriptEditor *editor = view->editor();
    const QList<screenplay::ScriptBlock> &script = view->controller()->document().blocks;
    ASSERT_EQ(script.size(), 4 * kGroup);
    QWidget *sheet = editor->findChild<QWidget *>(u"scriptSheet"_s);
    const auto placed = [&](const screenplay::ScriptBlock &each) {
        ScriptBlockWidget *shown = editor->blockWidget(each.id);
        return shown ? QRect(shown->mapTo(sheet, QPoint(0, 0)), shown->size()) : QRect();
    };
    // Every block has its view, painted, each one below the one before, none over another.
    const auto laidOut = [&] {
        for (qsizetype n = 0; n < script.size(); ++n)
            if (placed(script[n]).isNull() || !editor->blockWidget(script[n].id)->updatesEnabled() ||
                (n > 0 && placed(script[n]).top() <= placed(script[n - 1]).bottom()))
                return false;
        return true;
    };
    ASSERT_TRUE(spinUntil(laidOut));

    // The first block of the second group moved up into the first: the keys go on into it.
    const QString moved = script[kGroup].id;
    editor->focusElement(moved);
    QTest::keyClick(focusedField(*view), Qt::Key_Up, Qt::AltModifier);
    ASSERT_EQ(script[kGroup - 1].id, moved);
    ScriptTextField *field = editor->blockWidget(moved)->field();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); })) << "the moved block lost the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), u" Still here."_s);
    EXPECT_EQ(script[kGroup - 1].text, u"Line %1. Still here."_s.arg(kGroup));
    ASSERT_TRUE(spinUntil(laidOut));

    // An action in the third group turned into a cue: set at the cue's indent, in its place.
    const qsizetype retyped = 2 * kGroup + 3;
    editor->focusElement(script[retyped].id);
    field = focusedField(*view);
    const int actionIndent = field->mapTo(sheet, QPoint(0, 0)).x();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(script[retyped].type, ScriptElementType::character);
    ASSERT_TRUE(spinUntil([&] { return field->mapTo(sheet, QPoint(0, 0)).x() > actionIndent && laidOut(); }))
        << "the cue kept the action's indent";

    // A long line typed into a block of the second group wraps and pushes the rest down.
    const qsizetype grown = kGroup + 5;
    editor->focusElement(script[grown].id);
    field = focusedField(*view);
    const int before = placed(script[grown]).height();
    typeEnd(field, u" It drums on the roof, on the sill, on the upturned bucket by the door, on the old car in the yard,"
                   " on the tin of the shed and on the leaves of the walnut tree until the whole house hums with it."_s);
    ASSERT_TRUE(spinUntil([&] { return placed(script[grown]).height() > before && laidOut(); }));
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && serverHolds(view->controller()->document()); }));
}

TEST(ScriptBlockSuggestions, OfferNamesThatStartWithTheTypedTextAndAreNotItYet)
{
    const QStringList names{u"Anna"_s, u"Andrew"_s, u"Bo"_s};
    EXPECT_EQ(ScriptBlockWidget::suggestionsFor(u"aN"_s, names), (QStringList{u"Anna"_s, u"Andrew"_s}));
    EXPECT_EQ(ScriptBlockWidget::suggestionsFor(u"ANNA "_s, names), QStringList());   // typed in full
    EXPECT_EQ(ScriptBlockWidget::suggestionsFor(u"andr"_s, names), QStringList{u"Andrew"_s});
    EXPECT_EQ(ScriptBlockWidget::suggestionsFor(u"   "_s, names), QStringList());
}

// The page's indent on a sheet as wide as the printed column or wider, less in step on a
// narrower one, and never so much that the text loses its room.
TEST(ScriptBlockIndent, FollowsTheSheetAndLeavesTheTextItsRoom)
{
    using screenplay::ScriptElementLayout;
    using screenplay::ScriptTextAlign;
    const ScriptElementLayout transition{4.5, ScriptTextAlign::right, true};
    const ScriptElementLayout character{2.0, ScriptTextAlign::left, true};
    const ScriptElementLayout action{0.0, ScriptTextAlign::left, false};
    struct Case
    {
        const char *name;
        ScriptElementLayout layout;
        int width;
        int expected;
    };
    constexpr int room = 160;
    const Case cases[] = {
        {"wide sheet, the page's own", transition, 872, 324},
        {"exactly the printed column", character, 432, 144},
        {"half the column: half the indent, less the room", character, 216, 56},
        {"narrow, in step", character, 312, 104},
        {"narrow, the room wins", transition, 312, 152},
        {"narrower than the room", transition, 120, 0},
        {"not laid out yet", transition, 0, 0},
        {"no indent", action, 872, 0},
    };
    for (const Case &each : cases)
        EXPECT_EQ(ScriptBlockWidget::indentFor(each.layout, each.width, room), each.expected) << each.name;
}

TEST(ScreenplayStatisticsCounts, FollowTheScript)
{
    using screenplay::ScriptBlock;
    const auto script = [](std::initializer_list<std::pair<ScriptElementType, QString>> blocks) {
        screenplay::ScriptDocument made;
        int n = 0;
        for (const auto &[type, text] : blocks)
            made.blocks.push_back(ScriptBlock{.id = QString::number(n++), .type = type, .text = text});
        return made;
    };
    const QString words250 = QStringList(250, u"w"_s).join(u' ');
    struct Case
    {
        const char *name;
        screenplay::ScriptDocument document;
        ScreenplayStatistics expected;
    };
    const Case cases[] = {
        {"empty", script({}), {}},
        {"250 words, one page", script({{ScriptElementType::action, words250}}), {.words = 250, .estimatedPages = 1}},
        {"251 words, two pages", script({{ScriptElementType::action, words250 + u" w"_s}}), {.words = 251, .estimatedPages = 2}},
        {"blanks and tabs", script({{ScriptElementType::action, u"   "_s}, {ScriptElementType::action, u"a  b\tc"_s}}),
         {.words = 3, .estimatedPages = 1}},
        {"acts and stage scenes", script({{ScriptElementType::act, u""_s}, {ScriptElementType::scene, u""_s}, {ScriptElementType::sceneHeading, u""_s}}),
         {.scenes = 3}},
        {"cues by name", script({{ScriptElementType::character, u"Anna"_s}, {ScriptElementType::character, u"anna "_s},
                                 {ScriptElementType::character, u" "_s}, {ScriptElementType::character, u"ANNA (V.O.)"_s}}),
         {.characters = 2, .words = 4, .estimatedPages = 1}},
        {"speech", script({{ScriptElementType::parenthetical, u""_s}, {ScriptElementType::dialogue, u""_s}, {ScriptElementType::songLyric, u""_s}}),
         {.dialogueBlocks = 2}},
    };
    for (const Case &each : cases)
        EXPECT_EQ(calculateScreenplayStatistics(each.document), each.expected) << each.name;
}

} // namespace
} // namespace brevadine::app::testing
