// tests/workspace/typing_through_reloads_test.cpp: an author typing in one tab of the workspace
// while other tabs save and reload, another device saves and the connection drops and comes back,
// against the local server: every letter lands, and the keyboard and the caret stay. A refresh
// rebuilds a clean editor where the author was, and a scene takes no key before its text is in.
#include "app/components/manuscript/document_editor.h"
#include "app/state/app_context.h"
#include "app/state/auto_save_delay.h"
#include "app/state/data_reload.h"
#include "app/state/live_reload.h"
#include "app/state/preference_store.h"
#include "app/state/workspace_tabs.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "richtext/editor/rich_editor.h"
#include "tests/app/device_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

QString reloadDeltaOf(const QString &text)
{
    return QString::fromStdString(common::Json::array({common::Json{{"insert", (text + u'\n').toStdString()}}}).dump());
}

class TypingThroughReloads : public DeviceFixture
{
protected:
    TypingThroughReloads()
    {
        const Chapter made = finish(author->client->projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = u"Snow"_s, .skipInitialScene = true}));
        QStringList lines;
        for (int n = 1; n <= 60; ++n)
            lines << u"Line %1 of the long night, where the snow kept falling."_s.arg(n);
        const QStringList texts{u"The road was white."_s, u"Wind came at noon."_s, lines.join(u'\n')};
        for (const QString &text : texts) {
            const Scene scene = *finish(author->client->projects.createScene(
                NewSceneRequest{.chapterId = made.id, .name = text.section(u' ', 0, 1)}));
            finish(author->client->projects.saveSceneContent(scene.id, reloadDeltaOf(text), 4, 4, 15));
            scenes.push_back(scene.id);
        }
        startApp();
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        AuthorProfile profile = author->profile;
        profile.currentProjectId = cachedTree().id;
        appContext(*container).authorProfile = profile;
        chapterId = made.id;
        live = container->listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
            if (state.lastEvent)
                events.push_back(*state.lastEvent);
        });
    }
    ~TypingThroughReloads() override
    {
        if (workspace && server)
            for (const QString &tabId : workspace->layout().itemIds())
                if (DocumentEditor *editor = editorOf(tabId))
                    finish(editor->state().saveAll());
        window.reset();
        for (const Uuid &id : scenes) {
            try {
                finish(futureOf(*container, sceneContentProvider(OptionalId(id))));
            } catch (const std::exception &) {
                // A failed read has ended too.
            }
        }
        protocol::testing::settle();
    }

    void showWorkspace()
    {
        workspace = container->read(workspaceControllerProvider).get();
        ASSERT_TRUE(spinUntil([&] { return workspace->projectId() && !workspace->isRestoring(); }));
        // The whole section, as the shell shows it: the tree, the tabs, the notices and the writing
        // toolbar, any of which could take the keyboard.
        window = std::make_unique<QWidget>();
        auto *section = new WorkspaceSection(*container, window.get());
        (new QVBoxLayout(window.get()))->addWidget(section);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(1400, 850);
        window->show();
        area = section->dockingArea();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    WorkspaceTab chapterTab() const { return WorkspaceTab(WorkspaceTabKind::chapter, chapterId.toString(), u"Snow"_s); }
    WorkspaceTab sceneTab(int n) const { return WorkspaceTab(WorkspaceTabKind::scene, scenes[size_t(n)].toString(), u"Scene"_s); }
    DocumentEditor *editorOf(const QString &tabId) const
    {
        WorkspaceTabContent *content = area ? area->content(tabId) : nullptr;
        return content ? content->documentEditor() : nullptr;
    }
    DocumentEditor *loadedEditor(const QString &tabId, const Uuid &sceneId)
    {
        DocumentEditor *editor = nullptr;
        const bool loaded = spinUntil([&] {
            editor = editorOf(tabId);
            return editor && editor->state().isLoaded(sceneId) && editor->sceneEditor(sceneId) && editor->isVisible();
        });
        return loaded ? editor : nullptr;
    }
    richtext::RichRawEditor *rawEditorOf(const QString &tabId, const Uuid &sceneId) const
    {
        DocumentEditor *editor = editorOf(tabId);
        richtext::RichEditor *scene = editor ? editor->sceneEditor(sceneId) : nullptr;
        return scene ? &scene->rawEditor() : nullptr;
    }
    void focusEnd(const QString &tabId, const Uuid &sceneId)
    {
        richtext::RichRawEditor *raw = rawEditorOf(tabId, sceneId);
        ASSERT_NE(raw, nullptr);
        QTest::mouseClick(raw->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        ASSERT_TRUE(spinUntil([&] { return raw->hasFocus(); }));
        QTest::keyClick(raw, Qt::Key_End, Qt::ControlModifier);
    }
    // A key as the keyboard sends it: to whatever has the focus now, if anything.
    static void press(QChar letter)
    {
        if (QWidget *target = QApplication::focusWidget())
            QTest::keyClick(target, letter.toLatin1());
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        if (QWidget *target = QApplication::focusWidget())
            QTest::keyClick(target, key, modifiers);
    }
    QString textIn(const QString &tabId, const Uuid &sceneId) const
    {
        DocumentEditor *editor = editorOf(tabId);
        return editor ? editor->state().controllerFor(sceneId).document().toPlainText() : QString();
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window->grab().save(folder.filePath(name + u".png"_s)));
    }
    int reloads(const QString &tabId) { return container->read(tabReloadNonceProvider).value(tabId, 0); }

    QTemporaryDir prefsFolder;
    std::vector<Uuid> scenes;
    Uuid chapterId;
    std::vector<LiveReloadEvent> events;
    Subscription live;
    WorkspaceController *workspace = nullptr;
    std::unique_ptr<QWidget> window;
    DockingArea *area = nullptr;   // in the window
};

TEST_F(TypingThroughReloads, EveryLetterLandsWhileOtherTabsSaveAndReloadAndTheConnectionDrops)
{
    showWorkspace();
    const QString typingTab = chapterTab().id();
    const QString otherTab = sceneTab(1).id();
    workspace->openTab(chapterTab());
    workspace->openTabInSplit(sceneTab(1), DockSide::right);
    ASSERT_NE(loadedEditor(typingTab, scenes[0]), nullptr);
    ASSERT_NE(loadedEditor(otherTab, scenes[1]), nullptr);
    focusEnd(typingTab, scenes[0]);
    const std::unique_ptr<server::testing::SignedInAuthor> laptop = logIn(u"ada@example.org"_s);
    ASSERT_TRUE(spinUntil([&] { return server->openStreamCount() >= 1; }));   // the live updates listen

    // One letter every 50 ms. Each event comes once the one before has had its effect, so a slow
    // machine makes the run longer, never different.
    const QString sentence = u" the snow fell on the quiet road and nobody came."_s;
    QString typed;
    int stray = 0;        // keys that found another widget than the typing scene's editor
    int caretMoves = 0;   // keys after which the caret was not just after what was typed
    enum class Phase { SiblingSave, SecondDevice, Dropped, Restored, CaughtUp } phase = Phase::SiblingSave;
    int phaseStart = 0;
    int otherReloads = 0;
    std::shared_ptr<protocol::testing::Outcome<void>> laptopSave;
    const qsizetype start = textIn(typingTab, scenes[0]).size() - 1;
    QEventLoop loop;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, &loop, [&] {
        const int count = int(typed.size());
        richtext::RichRawEditor *raw = rawEditorOf(typingTab, scenes[0]);
        if (!raw || QApplication::focusWidget() != raw)
            ++stray;
        const QChar letter = sentence[count % sentence.size()];
        press(letter);
        typed += letter;
        DocumentEditor *editor = editorOf(typingTab);
        if (!editor || editor->state().controllerFor(scenes[0]).selection() != richtext::TextSelection::collapsed(start + typed.size()))
            ++caretMoves;

        const int since = count - phaseStart;
        switch (phase) {
        case Phase::SiblingSave:
            if (since == 40) {
                // The other tab saves an edit of a scene that the typing tab's chapter shows too.
                DocumentEditorState &other = editorOf(otherTab)->state();
                richtext::RichController &controller = other.controllerFor(scenes[1]);
                controller.replaceText(controller.document().length() - 1, 0, u" Snow lay."_s, std::nullopt);
                other.saveFocusedSceneNow();
            }
            if (since > 40 && !editorOf(otherTab)->state().hasUnsavedChanges()) {
                screenshot(u"workspace-typing-01-sibling-saved"_s);
                phase = Phase::SecondDevice;
                phaseStart = count;
                otherReloads = reloads(otherTab);
            }
            break;
        case Phase::SecondDevice:
            // Past the five seconds in which the echo of the tab's own save is passed over.
            if (since == 120)
                laptopSave = protocol::testing::start(
                    [](server::testing::SignedInAuthor &device, Uuid sceneId) -> QCoro::Task<> {
                        const QString content = reloadDeltaOf(u"Wind came at dusk."_s);
                        co_await device.client->projects.saveSceneContent(sceneId, content, 4, 0, 15);
                    }(*laptop, scenes[1]));
            // Read in place, as in the chapter tab: the other tab's editor stays.
            if (since > 120 && textIn(otherTab, scenes[1]) == u"Wind came at dusk.\n"_s) {
                EXPECT_EQ(reloads(otherTab), otherReloads) << "rebuilt to show a scene saved elsewhere";
                screenshot(u"workspace-typing-02-second-device"_s);
                stopServer();
                phase = Phase::Dropped;
                phaseStart = count;
            }
            break;
        case Phase::Dropped:
            if (since == 40) {
                screenshot(u"workspace-typing-03-connection-dropped"_s);
                otherReloads = reloads(otherTab);
                restartServer();
                phase = Phase::Restored;
                phaseStart = count;
            }
            break;
        case Phase::Restored:
            // The stream is back and its catch-up has compared what it knew; nothing changed
            // meanwhile, so the clean tab is not read anew.
            if (server->openStreamCount() >= 1 && liveReloadProvider.notifier(*container).updatesInFlight() == 0) {
                screenshot(u"workspace-typing-04-reconnected"_s);
                phase = Phase::CaughtUp;
                phaseStart = count;
            }
            break;
        case Phase::CaughtUp:
            if (count >= 400 && since >= 20)
                loop.quit();
            break;
        }
        if (count > 3000)
            loop.quit();   // a run that never got there fails below
    });
    keys.start(50);
    loop.exec();
    keys.stop();

    EXPECT_EQ(phase, Phase::CaughtUp);
    EXPECT_GE(typed.size(), 400);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(caretMoves, 0);
    EXPECT_EQ(textIn(typingTab, scenes[0]), u"The road was white."_s + typed + u'\n');
    // The chapter tab read the scene saved elsewhere alone, beside the one typed in: no question.
    EXPECT_TRUE(std::ranges::any_of(events, [&](const LiveReloadEvent &event) {
        return event.tabId == typingTab && event.sceneId == scenes[1] && !event.conflict;
    }));
    EXPECT_FALSE(std::ranges::any_of(events, [&](const LiveReloadEvent &event) { return event.tabId == typingTab && event.conflict; }));
    EXPECT_EQ(textIn(typingTab, scenes[1]), u"Wind came at dusk.\n"_s);
    EXPECT_EQ(reloads(otherTab), otherReloads) << "no change while the stream was down";
    ASSERT_TRUE(laptopSave && spinUntil([&] { return laptopSave->done; }));
    screenshot(u"workspace-typing-05-every-letter"_s);

    // And the words reach the server.
    ASSERT_TRUE(finish(editorOf(typingTab)->state().saveAll()));
    EXPECT_EQ(finish(author->client->projects.getSceneContent(scenes[0])), reloadDeltaOf(u"The road was white."_s + typed));
}

TEST_F(TypingThroughReloads, ARefreshRebuildsACleanEditorWhereTheAuthorWasAndKeepsTheKeysTypedMeanwhile)
{
    showWorkspace();
    const QString tabId = sceneTab(2).id();
    workspace->openTab(sceneTab(2));
    DocumentEditor *before = loadedEditor(tabId, scenes[2]);
    ASSERT_NE(before, nullptr);
    focusEnd(tabId, scenes[2]);
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int n = 0; n < 30; ++n)
        press(Qt::Key_Down);
    for (int n = 0; n < 5; ++n)
        press(Qt::Key_Right);
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Right, Qt::ShiftModifier);
    QScrollBar *bar = before->surface()->verticalScrollBar();
    // Once the scroll to the scene on its load has ended, the author scrolls down to the caret.
    ASSERT_TRUE(spinUntil([&] { return bar->maximum() > 300 && before->findChildren<QPropertyAnimation *>().isEmpty(); }));
    bar->setValue(250);
    QApplication::processEvents();
    const EditorPlace was = before->place();
    ASSERT_TRUE(was.focused);
    ASSERT_GT(was.scroll, 0);
    ASSERT_FALSE(was.selection.isCollapsed());
    screenshot(u"workspace-refresh-01-before"_s);

    // The refresh button: the clean tab is built anew and comes back where the author was.
    const auto refresh = protocol::testing::start(reloadAllData(*container));
    DocumentEditor *after = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        after = editorOf(tabId);
        return after && after != before && after->state().isLoaded(scenes[2]);
    }));
    ASSERT_TRUE(spinUntil([&] { return after->surface()->verticalScrollBar()->value() == was.scroll; }));
    EXPECT_EQ(QApplication::focusWidget(), rawEditorOf(tabId, scenes[2]));
    EXPECT_EQ(after->state().controllerFor(scenes[2]).selection(), was.selection);
    EXPECT_EQ(after->state().focusedSceneId(), scenes[2]);
    screenshot(u"workspace-refresh-02-after"_s);
    ASSERT_TRUE(spinUntil([&] { return refresh->done; }));

    // Keys typed while the new editor waits for its text go where the caret was, and a Ctrl+S
    // pressed after them saves them (not the text without them), long before any autosave.
    autoSaveDelayProvider.notifier(*container).syncFromProfile(3600);
    const QString text = textIn(tabId, scenes[2]);
    const auto again = protocol::testing::start(reloadAllData(*container));
    ASSERT_NE(editorOf(tabId), after);
    ASSERT_FALSE(editorOf(tabId)->state().isLoaded(scenes[2]));
    for (const QChar letter : u"kept"_s)
        press(letter);
    ASSERT_TRUE(spinUntil([&] { return editorOf(tabId)->state().isLoaded(scenes[2]) && textIn(tabId, scenes[2]) != text; }));
    const qsizetype from = was.selection.start();
    const QString typed = text.left(from) + u"kept"_s + text.mid(was.selection.end());
    EXPECT_EQ(textIn(tabId, scenes[2]), typed);
    EXPECT_EQ(editorOf(tabId)->state().controllerFor(scenes[2]).selection(), richtext::TextSelection::collapsed(from + 4));
    EXPECT_TRUE(editorOf(tabId)->state().isDirty(scenes[2]));
    screenshot(u"workspace-refresh-03-typed-meanwhile"_s);
    ASSERT_TRUE(spinUntil([&] { return again->done; }));

    const auto savedNow = [&] {
        const DocumentEditorState &state = editorOf(tabId)->state();
        return state.isLoaded(scenes[2]) && !state.isDirty(scenes[2]) && !state.isSaving(scenes[2]);
    };
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil(savedNow));
    const auto third = protocol::testing::start(reloadAllData(*container));
    ASSERT_TRUE(spinUntil([&] { return editorOf(tabId) && !editorOf(tabId)->state().isLoaded(scenes[2]); }));
    press(u'!');
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return savedNow() && textIn(tabId, scenes[2]).contains(u"kept!"_s); }));
    const QString saved = finish(author->client->projects.getSceneContent(scenes[2])).value_or(QString());
    EXPECT_TRUE(saved.contains(u"kept!"_s)) << saved.toStdString();
    ASSERT_TRUE(spinUntil([&] { return third->done; }));
}

TEST_F(TypingThroughReloads, KeysBeforeASceneHasLoadedTypeNothing)
{
    showWorkspace();
    workspace->openTab(sceneTab(0));
    DocumentEditor *editor = editorOf(sceneTab(0).id());
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->state().isLoaded(scenes[0]));   // the text is still on its way
    richtext::RichRawEditor &raw = editor->sceneEditor(scenes[0])->rawEditor();
    raw.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&raw, Qt::Key_Tab);
    QTest::keyClicks(&raw, u"lost"_s);
    EXPECT_EQ(editor->state().controllerFor(scenes[0]).document().toPlainText(), u"\n"_s);
    screenshot(u"workspace-keys-before-load"_s);
    ASSERT_EQ(loadedEditor(sceneTab(0).id(), scenes[0]), editor);
    EXPECT_EQ(textIn(sceneTab(0).id(), scenes[0]), u"The road was white.\n"_s);
    EXPECT_FALSE(editor->state().hasUnsavedChanges());
}


// The author's caret is in the chapter's last scene when another device writes more into the
// scenes above it, and a refresh builds the clean tab anew twice in a row, the second time before
// the first new editor has its text: the caret stays where it was in the text and its line in the
// view, so the next key lands there and shows there.
TEST_F(TypingThroughReloads, LongerScenesAboveAndTwoRebuildsKeepTheCaretInPlaceAndInView)
{
    showWorkspace();
    const QString tabId = chapterTab().id();
    workspace->openTab(chapterTab());
    DocumentEditor *before = loadedEditor(tabId, scenes[2]);
    ASSERT_NE(before, nullptr);
    focusEnd(tabId, scenes[2]);
    for (int n = 0; n < 25; ++n)
        press(Qt::Key_Up);
    press(u'x');
    press(Qt::Key_S, Qt::ControlModifier);
    const auto caretTop = [&](DocumentEditor &editor) {
        richtext::RichRawEditor &raw = editor.sceneEditor(scenes[2])->rawEditor();
        raw.layoutShown();   // as the frame paints it
        const QRectF caret = raw.renderEditor().getLocalRectForCaret({editor.state().controllerFor(scenes[2]).selection().extent()});
        return raw.viewport()->mapTo(editor.surface()->viewport(), raw.fromEditor(caret.topLeft())).toPoint().y();
    };
    ASSERT_TRUE(spinUntil([&] { return before->findChildren<QPropertyAnimation *>().isEmpty() && !before->state().isDirty(scenes[2])
                                       && before->place().caretLineTop; }))
        << "typed, saved and shown";
    // The author scrolls the caret's line up to the middle of the view.
    QScrollBar *bar = before->surface()->verticalScrollBar();
    bar->setValue(bar->value() + caretTop(*before) - before->surface()->viewport()->height() / 2);
    ASSERT_TRUE(spinUntil([&] {
        before->surface()->viewport()->update();
        return before->place().caretLineTop && std::abs(*before->place().caretLineTop - caretTop(*before)) <= 1;
    }));
    const EditorPlace was = before->place();
    const int wasMaximum = before->surface()->verticalScrollBar()->maximum();
    const int top = caretTop(*before);
    ASSERT_GE(top, 0);
    ASSERT_LT(top, before->surface()->viewport()->height());
    screenshot(u"workspace-longer-above-01-before"_s);

    QStringList lines;
    for (int n = 1; n <= 80; ++n)
        lines << u"Line %1 the other device wrote while the author was away."_s.arg(n);
    finish(author->client->projects.saveSceneContent(scenes[0], reloadDeltaOf(lines.join(u'\n')), 800, 800, 4000));
    const auto first = protocol::testing::start(reloadAllData(*container));
    ASSERT_TRUE(spinUntil([&] { return editorOf(tabId) && editorOf(tabId) != before; }));
    DocumentEditor *between = editorOf(tabId);
    ASSERT_FALSE(between->state().isLoaded(scenes[2]));
    const auto second = protocol::testing::start(reloadAllData(*container));
    DocumentEditor *after = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        after = editorOf(tabId);
        if (!after || after == between || !after->state().isLoaded(scenes[2]) || !after->state().isLoaded(scenes[0]))
            return false;
        after->surface()->viewport()->update();
        const int now = caretTop(*after);
        return after->surface()->verticalScrollBar()->maximum() > wasMaximum   // the longer scene above is in
               && after->state().controllerFor(scenes[2]).selection() == was.selection && now >= 0
               && now < after->surface()->viewport()->height();
    })) << "the caret at " << (after ? after->state().controllerFor(scenes[2]).selection().extent() : -1) << " for "
        << was.selection.extent() << ", its line at " << (after ? caretTop(*after) : -1) << " for " << top
        << " scroll " << (after ? after->surface()->verticalScrollBar()->value() : -1) << " of "
        << (after ? after->surface()->verticalScrollBar()->maximum() : -1) << " was " << was.scroll << " of " << wasMaximum;
    EXPECT_EQ(QApplication::focusWidget(), rawEditorOf(tabId, scenes[2]));
    screenshot(u"workspace-longer-above-02-after"_s);
    ASSERT_TRUE(spinUntil([&] { return first->done && second->done; }));
}

} // namespace
} // namespace brevadine::app::testing
