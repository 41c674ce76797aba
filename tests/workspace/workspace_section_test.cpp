// tests/workspace/workspace_section_test.cpp: the Workspace section offscreen: where the context
// toolbar stands (wide and narrow), the collapsed tree's bar, distraction-free mode, and
// pictures of the section with the writing toolbar beside a scene.
#include "app/components/manuscript/revisions_panel.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/components/help_icon_button.h"
#include "app/components/snack_bar.h"
#include "app/manuscript/shared_book_view.h"
#include "app/state/live_reload.h"
#include "app/state/matter_pages.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/scene_revisions.h"
#include "app/state/timeline_state.h"
#include "app/state/world_state.h"
#include "app/state/navigation_state.h"
#include "app/workspace/live_reload_notices.h"
#include "app/workspace/context_toolbar.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_section.h"
#include "tests/workspace/controller_fixture.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "richtext/editor/raw_editor/raw_editor.h"

#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QTest>
#include <QToolButton>

namespace brevadine::app {
namespace {

using namespace testing;

constexpr Qt::KeyboardModifiers kCtrlAltForTest = Qt::ControlModifier | Qt::AltModifier;

class Section : public Controller
{
protected:
    Section()
    {
        container.overrideWithValue(tabSceneSaveProvider, heldSave());
        // The project tree's lists, all empty: no server here.
        const Uuid id = project.id;
        container.overrideWithValue(worldNodesProvider(id), AsyncValue<WorldNodeList>::data({}));
        container.overrideWithValue(notesProvider(id), AsyncValue<protocol::RecordList<protocol::Note>>::data({}));
        container.overrideWithValue(mindMapsProvider(id), AsyncValue<protocol::RecordList<protocol::MindMap>>::data({}));
        container.overrideWithValue(researchBoardsProvider(id), AsyncValue<protocol::RecordList<protocol::ResearchBoard>>::data({}));
        container.overrideWithValue(timelinesProvider(id), AsyncValue<TimelineList>::data({}));
        container.overrideWithValue(plotsProvider(id), AsyncValue<PlotList>::data({}));
        container.overrideWithValue(planningFoldersProvider(id), AsyncValue<protocol::RecordList<protocol::PlanningFolder>>::data({}));
        container.overrideWithValue(bookMatterSectionsProvider(project.books->front().id), BookMatterSections{});
    }
    WorkspaceSection &show(int width = 1200)
    {
        WorkspaceController &workspace = controller();
        Q_UNUSED(workspace);
        // In a window of its own size, as in the shell: offscreen, a window of its own would
        // grow to the section's least width, wider than a narrow screen.
        frame = std::make_unique<QWidget>();
        section = new WorkspaceSection(container, frame.get());
        resizeTo(width);
        frame->show();
        QApplication::processEvents();
        return *section;
    }
    void resizeTo(int width)
    {
        frame->resize(width, 700);
        section->setGeometry(0, 0, width, 700);
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        dir.mkpath(QStringLiteral("."));
        EXPECT_TRUE(frame->grab().save(dir.filePath(name + QStringLiteral(".png"))));   // the window: a sheet stands over it
    }
    [[nodiscard]] bool toolbarShown() const { return section->contextToolbar() && section->contextToolbar()->isVisible(); }

    std::unique_ptr<QWidget> frame;   // before the container goes
    WorkspaceSection *section = nullptr;
    ~Section() override
    {
        savesReleased = true;
        frame.reset();
    }
};

TEST_F(Section, TheContextToolbarStandsBesideSceneAndChapterTabsOnly)
{
    WorkspaceSection &shown = show();
    WorkspaceController &workspace = shown.controller();
    ASSERT_NE(shown.contextToolbar(), nullptr);   // wide: always there
    EXPECT_FALSE(toolbarShown());
    workspace.openTab(noteTab("n"));
    QApplication::processEvents();
    EXPECT_FALSE(toolbarShown());
    EXPECT_NE(shown.contextToolbar(), nullptr);
    workspace.openTab(sceneTab(0));
    QApplication::processEvents();
    EXPECT_TRUE(toolbarShown());
    EXPECT_TRUE(shown.treeArea()->isVisible());
    EXPECT_FALSE(shown.collapsedTreeBar()->isVisible());

    // Narrow: the tree gives way to its bar, and the toolbar is there only beside a manuscript.
    workspace.activate(noteTab("n").id());
    resizeTo(560);
    QApplication::processEvents();
    ASSERT_EQ(shown.width(), 560);
    EXPECT_FALSE(shown.treeArea()->isVisible());
    EXPECT_TRUE(shown.collapsedTreeBar()->isVisible());
    EXPECT_EQ(shown.collapsedTreeBar()->findChild<QToolButton *>()->toolTip(), QStringLiteral("Open file tree"));
    EXPECT_EQ(shown.contextToolbar(), nullptr);
    // Checked at once: offscreen, the window then grows to the editor's and toolbar's least width.
    workspace.activate(sceneTab(0).id());
    ASSERT_NE(shown.contextToolbar(), nullptr);
    EXPECT_TRUE(shown.contextToolbar()->writingToolbar()->inputs().defaultRailCollapsed);
    workspace.activate(noteTab("n").id());
    EXPECT_EQ(shown.contextToolbar(), nullptr);
}

TEST_F(Section, TheTreeCollapsesToABarAndDistractionFreeLeavesTheTabsAlone)
{
    WorkspaceSection &shown = show();
    shown.controller().openTab(sceneTab(0));
    QApplication::processEvents();
    treeCollapsedProvider.notifier(container).toggle();
    QApplication::processEvents();
    EXPECT_FALSE(shown.treeArea()->isVisible());
    ASSERT_TRUE(shown.collapsedTreeBar()->isVisible());
    auto *expand = shown.collapsedTreeBar()->findChild<QToolButton *>();
    EXPECT_EQ(expand->toolTip(), QStringLiteral("Expand sidebar"));
    QTest::mouseClick(expand, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown.treeArea()->isVisible());
    EXPECT_FALSE(shown.collapsedTreeBar()->isVisible());

    distractionFreeModeProvider.notifier(container).toggle();
    QApplication::processEvents();
    EXPECT_FALSE(shown.treeArea()->isVisible());
    EXPECT_FALSE(shown.collapsedTreeBar()->isVisible());
    EXPECT_FALSE(toolbarShown());
    EXPECT_TRUE(shown.dockingArea()->isVisible());
}

TEST_F(Section, TheTreeHeadersHelpButtonOpensTheWorkspaceTopic)
{
    WorkspaceSection &shown = show();
    auto *help = shown.treeArea()->findChild<HelpIconButton *>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->topicId(), u"workspace");
    const auto topic = [&]() -> BrevadineDialog * {
        for (BrevadineDialog *dialog : frame->findChildren<BrevadineDialog *>())
            if (dialog->isVisible() && dialog->isShown())
                return dialog;
        return nullptr;
    };
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return topic(); }));
    EXPECT_EQ(topic()->windowTitle(), u"Workspace");
    screenshot(QStringLiteral("workspace-section-help-topic"));
    QTest::keyClick(topic(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !topic(); }));
}

// A tab's editor that holds unsaved edits.
struct Unsaved final : WorkspaceDirtyAware
{
    bool hasUnsavedChanges() const override { return true; }
    void flushPendingSaves() override {}
};

// The notices that show, the oldest first.
std::vector<LiveReloadNotice *> noticesOf(const WorkspaceSection &shown)
{
    std::vector<LiveReloadNotice *> notices = shown.liveReloadNotices()->shown();
    std::erase_if(notices, [](const LiveReloadNotice *notice) { return !notice->isVisible(); });
    return notices;
}

QStringList textsOf(const WorkspaceSection &shown)
{
    QStringList texts;
    for (const LiveReloadNotice *notice : noticesOf(shown))
        texts << notice->text();
    return texts;
}

LiveReloadNotice *noticeSaying(const WorkspaceSection &shown, const QString &text)
{
    for (LiveReloadNotice *notice : noticesOf(shown))
        if (notice->text() == text)
            return notice;
    return nullptr;
}

TEST_F(Section, LiveReloadsAreToldAndAConflictOffersReload)
{
    WorkspaceSection &shown = show();
    const Uuid clean = Uuid::random();
    const Uuid edited = Uuid::random();
    const WorkspaceTab cleanTab(WorkspaceTabKind::note, clean.toString(), QStringLiteral("Harbour"));
    const WorkspaceTab editedTab(WorkspaceTabKind::note, edited.toString(), QStringLiteral("Lighthouse"));
    shown.controller().openTab(cleanTab);
    shown.controller().openTab(editedTab);
    Unsaved unsaved;
    shown.controller().registerDirtyAware(editedTab.id(), &unsaved);
    const auto push = [&](const Uuid &id) {
        protocol::ProjectEntityUpdate update;
        update.entityType = QStringLiteral("note");
        update.entityId = id;
        update.projectId = project.id;
        update.updatedAt = clock.currentTime();
        streams.projectUpdates.push(update);
    };
    ASSERT_TRUE(spinUntil([&] { return streams.projectUpdates.opens() > 0; }));
    const QString reloaded = QStringLiteral("Note updated elsewhere \u2014 reloaded.");
    const QString question = QStringLiteral("Note was updated on the server. Reload to discard your unsaved changes and see the latest?");

    push(clean);
    ASSERT_TRUE(spinUntil([&] { return noticeSaying(shown, reloaded) != nullptr; }));
    EXPECT_FALSE(noticeSaying(shown, reloaded)->reloadButton()->isVisible());
    // Gone after its 3 seconds; waited for rather than timed, a loaded machine runs timers late.
    EXPECT_TRUE(spinUntil([&] { return noticesOf(shown).empty(); }));

    push(edited);
    ASSERT_TRUE(spinUntil([&] { return noticeSaying(shown, question) != nullptr; }));
    LiveReloadNotice *asked = noticeSaying(shown, question);
    ASSERT_TRUE(asked->reloadButton()->isVisible());
    screenshot(QStringLiteral("workspace-section-conflict-notice"));
    EXPECT_FALSE(asked->goesByItself());   // stays until the author acts
    // Another tab read anew meanwhile stacks its own notice and leaves the question.
    const int cleanBefore = container.read(tabReloadNonceProvider).value(cleanTab.id(), 0);
    push(clean);
    ASSERT_TRUE(spinUntil([&] { return container.read(tabReloadNonceProvider).value(cleanTab.id(), 0) > cleanBefore; }));
    ASSERT_TRUE(spinUntil([&] { return textsOf(shown) == QStringList({question, reloaded}); })) << textsOf(shown).join(u" | ").toStdString();
    ASSERT_TRUE(asked->reloadButton()->isVisible());
    const int before = container.read(tabReloadNonceProvider).value(editedTab.id(), 0);
    QTest::mouseClick(asked->reloadButton(), Qt::LeftButton);
    EXPECT_EQ(container.read(tabReloadNonceProvider).value(editedTab.id(), 0), before + 1);
    EXPECT_EQ(noticeSaying(shown, question), nullptr);

    // Dismissed, it goes without reloading.
    push(edited);
    ASSERT_TRUE(spinUntil([&] { return noticeSaying(shown, question) != nullptr; }));
    QTest::mouseClick(noticeSaying(shown, question)->dismissButton(), Qt::LeftButton);
    EXPECT_EQ(noticeSaying(shown, question), nullptr);
    EXPECT_EQ(container.read(tabReloadNonceProvider).value(editedTab.id(), 0), before + 1);

    // Read anew another way (saved, then caught up after a drop), the tab leaves no question behind.
    push(edited);
    ASSERT_TRUE(spinUntil([&] { return noticeSaying(shown, question) != nullptr; }));
    tabReloadNonceProvider.notifier(container).bump(editedTab.id());
    EXPECT_EQ(noticeSaying(shown, question), nullptr) << textsOf(shown).join(u" | ").toStdString();
    shown.controller().unregisterDirtyAware(editedTab.id(), &unsaved);
}

// Notices of several matters stand one above the other, none over another, each closed on its
// own; a newer notice of the same matter takes the place of its own older one and no other's.
TEST_F(Section, NoticesOfSeveralMattersStackAndANewerOneReplacesOnlyItsOwn)
{
    WorkspaceSection &shown = show();
    const WorkspaceTab harbour(WorkspaceTabKind::note, Uuid::random().toString(), QStringLiteral("Harbour"));
    const WorkspaceTab lighthouse(WorkspaceTabKind::note, Uuid::random().toString(), QStringLiteral("Lighthouse"));
    shown.controller().openTab(harbour);
    shown.controller().openTab(lighthouse);
    LiveReloadNotifier &live = liveReloadProvider.notifier(container);
    const QString kept = QStringLiteral("“Thaw” was deleted on another device. Your words in it are kept in the new scene "
                                        "“Thaw (recovered)” in “Snow”.");
    const QString question = QStringLiteral("Note was updated on the server. Reload to discard your unsaved changes and see the latest?");
    const auto ask = [&](const WorkspaceTab &tab) {
        LiveReloadEvent event{.tabId = tab.id(), .label = QStringLiteral("Note"), .conflict = true};
        live.setState(LiveReloadState{event});
    };
    live.tell(harbour.id(), kept);
    ask(lighthouse);
    ask(harbour);
    ASSERT_TRUE(spinUntil([&] { return noticesOf(shown).size() == 3; })) << textsOf(shown).join(u" | ").toStdString();
    EXPECT_EQ(textsOf(shown), QStringList({kept, question, question}));
    const std::vector<LiveReloadNotice *> three = noticesOf(shown);
    for (size_t below = 0; below + 1 < three.size(); ++below) {
        EXPECT_LE(three[below + 1]->geometry().bottom(), three[below]->geometry().top()) << "notice " << below + 1 << " covers one below";
        EXPECT_TRUE(three[below]->dismissButton()->isVisible());
    }
    screenshot(QStringLiteral("workspace-section-stacked-notices"));

    // Asked about Harbour again: that question is replaced, Lighthouse's and the words' stay.
    LiveReloadNotice *lighthouseQuestion = three[1];
    ask(harbour);
    ASSERT_TRUE(spinUntil([&] { return noticesOf(shown).size() == 3 && noticesOf(shown)[2] != three[2]; }));
    EXPECT_EQ(noticesOf(shown)[0], three[0]);
    EXPECT_EQ(noticesOf(shown)[1], lighthouseQuestion);

    // Closing one leaves the others, and the stack closes its gap.
    const int edge = three[0]->geometry().bottom();
    QTest::mouseClick(three[0]->dismissButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return noticesOf(shown).size() == 2; }));
    EXPECT_EQ(noticesOf(shown)[0], lighthouseQuestion);
    EXPECT_EQ(lighthouseQuestion->geometry().bottom(), edge);
}

// A notice that stays (where words were kept) and the window's short message both show at the
// bottom: whichever comes later, neither is drawn over the other, and the notice goes back down
// once the message is gone.
TEST_F(Section, ANoticeThatStaysAndTheWindowsShortMessageNeverCoverEachOther)
{
    WorkspaceSection &shown = show();
    const WorkspaceTab tab(WorkspaceTabKind::note, Uuid::random().toString(), QStringLiteral("Harbour"));
    shown.controller().openTab(tab);
    const auto inFrame = [&](const QWidget *widget) { return QRect(widget->mapTo(frame.get(), QPoint(0, 0)), widget->size()); };
    const QString kept = QStringLiteral("“Thaw” was deleted on another device. Your words in it are kept in the new scene "
                                        "“Thaw (recovered)” in “Snow”.");
    for (const bool noticeFirst : {true, false}) {
        SCOPED_TRACE(noticeFirst ? "the notice first" : "the message first");
        LiveReloadNotice *notice = nullptr;
        const auto tell = [&] {
            liveReloadProvider.notifier(container).tell(tab.id(), kept);
            ASSERT_TRUE(spinUntil([&] { return (notice = noticeSaying(shown, kept)) != nullptr; }));
        };
        if (noticeFirst)
            ASSERT_NO_FATAL_FAILURE(tell());
        const QRect alone = notice ? inFrame(notice) : QRect();
        SnackBar *snack = SnackBar::show(section, QStringLiteral("Created note “Gulls”"), 0xFF30344B, std::chrono::milliseconds(1'500));
        if (!noticeFirst)
            ASSERT_NO_FATAL_FAILURE(tell());
        QApplication::processEvents();
        ASSERT_TRUE(snack->isVisible());
        EXPECT_FALSE(inFrame(notice).intersects(inFrame(snack)))
            << "notice " << inFrame(notice).top() << "-" << inFrame(notice).bottom() << ", message " << inFrame(snack).top() << "-"
            << inFrame(snack).bottom();
        if (noticeFirst)
            screenshot(QStringLiteral("workspace-section-notice-above-message"));
        ASSERT_TRUE(spinUntil([&] { return !snack->isVisible(); }));
        EXPECT_TRUE(notice->isVisible()) << "the message took the notice that stays with it";
        if (noticeFirst)
            EXPECT_EQ(inFrame(notice), alone) << "the notice stayed up after the message went";
        EXPECT_EQ(inFrame(notice).bottom() + 1, inFrame(section).bottom() + 1 - 16);
        QTest::mouseClick(notice->dismissButton(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return noticesOf(shown).empty(); }));
    }
}

// A notice that stays tells of a tab: once the author closes that tab its matter is settled and
// the notice goes; closing another tab leaves it, and one told after its tab went stays.
TEST_F(Section, ANoticeThatStaysGoesOnceTheTabItTellsOfIsClosed)
{
    WorkspaceSection &shown = show();
    const WorkspaceTab told(WorkspaceTabKind::note, Uuid::random().toString(), QStringLiteral("Harbour"));
    const WorkspaceTab other(WorkspaceTabKind::note, Uuid::random().toString(), QStringLiteral("Lighthouse"));
    shown.controller().openTab(told);
    shown.controller().openTab(other);
    const QString text = QStringLiteral("“Harbour” was deleted on another device.");
    liveReloadProvider.notifier(container).tell(told.id(), text);
    ASSERT_TRUE(spinUntil([&] { return textsOf(shown) == QStringList{text}; }));

    shown.controller().discardTab(other.id());
    ASSERT_TRUE(spinUntil([&] { return !shown.controller().tab(other.id()); }));
    EXPECT_EQ(textsOf(shown), QStringList{text}) << "closing another tab took the notice";
    shown.controller().discardTab(told.id());
    EXPECT_TRUE(spinUntil([&] { return noticesOf(shown).empty(); })) << "the notice stayed after its tab was closed";

    // Told of a tab already gone: the author has not seen it, and it waits to be dismissed.
    liveReloadProvider.notifier(container).tell(told.id(), text);
    ASSERT_TRUE(spinUntil([&] { return textsOf(shown) == QStringList{text}; }));
    shown.controller().openTab(other);
    shown.controller().discardTab(other.id());
    ASSERT_TRUE(spinUntil([&] { return !shown.controller().tab(other.id()); }));
    EXPECT_EQ(textsOf(shown), QStringList{text});
}

TEST_F(Section, AWorldNodeAskedForElsewhereOpensInItsTab)
{
    WorkspaceSection &shown = show();
    const Uuid node = Uuid::random();
    requestedWorldNodeProvider.notifier(container).set(node);
    const QString tabId = WorkspaceTab(WorkspaceTabKind::worldNode, node.toString(), QString()).id();
    EXPECT_EQ(shown.controller().state().activeTabId, tabId);
    EXPECT_FALSE(container.read(requestedWorldNodeProvider).has_value());
}

TEST_F(Section, AnAuthorWritesBesideTheWritingToolbarAndReachesItsToolsFromTheKeyboard)
{
    for (const protocol::Scene &scene : *chapter().scenes)
        watchContent(scene.id);
    container.overrideWithValue(sceneRevisionsProvider(sceneId(1)), AsyncValue<SceneRevisionList>::data({}));
    WorkspaceSection &shown = show(1280);
    shown.controller().openTab(noteTab("n"));
    shown.controller().openTab(sceneTab(1));
    ASSERT_TRUE(spinUntil([&] { return shown.controller().editorStateFor(sceneTab(1).id()) != nullptr; }));
    WritingRightToolbar *toolbar = shown.contextToolbar()->writingToolbar();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(spinUntil([&] { return toolbar->inputs().editorRef && toolbar->inputs().editorRef->currentState(); }));
    EXPECT_EQ(toolbar->inputs().sceneId, sceneId(1));
    QWidget *typing = QApplication::focusWidget() ? QApplication::focusWidget() : section;

    // Ctrl+Alt+C opens the comments tool; Ctrl+Alt+\ folds the rail away and back.
    QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_C, QString(), kCtrlAltForTest);   // as a real keyboard: no text
    ASSERT_TRUE(spinUntil([&] { return toolbar->activeTool() == WritingTool::comments && toolbar->isPanelOpen(); }));
    settle(400);   // the panel slides open
    screenshot(QStringLiteral("workspace-section-writing-toolbar"));
    // Ctrl+Alt+R: the scene's snapshots, in the panel of their own.
    QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_R, QString(), kCtrlAltForTest);
    ASSERT_TRUE(spinUntil([&] { return toolbar->activeTool() == WritingTool::revisions && toolbar->findChild<RevisionsPanel *>(); }));
    QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_Backslash, QString(), kCtrlAltForTest);
    EXPECT_TRUE(spinUntil([&] { return toolbar->isRailCollapsed(); }));
    QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_Backslash, QString(), kCtrlAltForTest);
    EXPECT_TRUE(spinUntil([&] { return !toolbar->isRailCollapsed(); }));

    // Ctrl+1 goes to the note: the column hides, and the writing toolbar ends; Ctrl+2 brings a
    // new one, which starts from the remembered tool.
    QTest::keyClick(typing, Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(toolbarShown());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : section, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(toolbarShown());
    WritingRightToolbar *again = shown.contextToolbar()->writingToolbar();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(spinUntil([&] { return again->activeTool() == WritingTool::revisions; }));   // the last one opened
}

// The tab keys are the workspace's wherever the focus is: in a scene's text Ctrl+1 to Ctrl+6 go
// to a tab and never make the line a heading.
TEST_F(Section, CtrlDigitsInASceneGoToTabsAndMakeNoHeading)
{
    for (const protocol::Scene &scene : *chapter().scenes)
        watchContent(scene.id);
    container.overrideWithValue(sceneRevisionsProvider(sceneId(1)), AsyncValue<SceneRevisionList>::data({}));
    WorkspaceSection &shown = show(1280);
    shown.controller().openTab(noteTab("n"));
    shown.controller().openTab(sceneTab(1));
    DocumentEditorState *state = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        state = shown.controller().editorStateFor(sceneTab(1).id());
        return state && state->isLoaded(sceneId(1)) && state->sceneContentJson(sceneId(1));
    }));
    richtext::RichRawEditor *text = nullptr;
    for (richtext::RichRawEditor *each : section->findChildren<richtext::RichRawEditor *>())
        if (each->isVisible())
            text = each;
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == text; }));
    for (const Qt::Key digit : {Qt::Key_6, Qt::Key_5, Qt::Key_4, Qt::Key_3, Qt::Key_2}) {
        QTest::keyClick(text, digit, Qt::ControlModifier);   // no such tab, or the scene's own
        EXPECT_EQ(shown.controller().state().activeTabId, sceneTab(1).id());
    }
    EXPECT_FALSE(state->sceneContentJson(sceneId(1)).value_or(QString()).contains(u"\"header\""));
    QTest::keyClick(text, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(shown.controller().state().activeTabId, noteTab("n").id());
    if (DocumentEditorState *after = shown.controller().editorStateFor(sceneTab(1).id()))
        EXPECT_FALSE(after->sceneContentJson(sceneId(1)).value_or(QString()).contains(u"\"header\""));
}

TEST_F(Section, AChosenSharedBookTakesTheWholeSectionUntilTheAuthorGoesBack)
{
    WorkspaceSection &shown = show();
    ASSERT_TRUE(shown.treeArea()->isVisible());
    protocol::BookCollaborator shared;   // no book record: the view reads nothing from a server
    activeSharedCollaborationProvider.notifier(container).set(shared);
    ASSERT_NE(shown.sharedBookView(), nullptr);
    EXPECT_TRUE(shown.sharedBookView()->isVisible());
    EXPECT_FALSE(shown.treeArea()->isVisible());
    EXPECT_FALSE(shown.dockingArea()->isVisible());

    activeSharedCollaborationProvider.notifier(container).reset();
    EXPECT_EQ(shown.sharedBookView(), nullptr);
    EXPECT_TRUE(shown.treeArea()->isVisible());
    EXPECT_TRUE(shown.dockingArea()->isVisible());
}

TEST_F(Section, OnANarrowScreenTheTreeOpensInASheet)
{
    WorkspaceSection &shown = show(560);
    ASSERT_TRUE(shown.collapsedTreeBar()->isVisible());
    QTest::mouseClick(shown.collapsedTreeBar()->findChild<QToolButton *>(), Qt::LeftButton);
    BottomSheet *sheet = shown.treeSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(shown.treeArea()->isVisible());
    EXPECT_EQ(shown.treeArea()->parentWidget(), sheet);
    EXPECT_EQ(shown.treeArea()->width(), sheet->width());   // the sheet spans the window, past the column's 520 px
    EXPECT_EQ(shown.treeArea()->palette().color(QPalette::Window), QColor::fromRgba(container.read(brevadineColorsProvider).interfaceBlue));
    EXPECT_NEAR(double(sheet->height()) / shown.height(), WorkspaceSection::kTreeSheetShares.open, 0.01);
    sheet->setHeightShare(0.2);
    EXPECT_DOUBLE_EQ(sheet->heightShare(), WorkspaceSection::kTreeSheetShares.min);
    sheet->setHeightShare(0.85);
    screenshot(QStringLiteral("workspace-section-narrow-tree-sheet"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(shown.treeSheet(), nullptr);
    EXPECT_FALSE(shown.treeArea()->isVisible());   // back in its place, which a narrow screen hides
    EXPECT_EQ(shown.treeArea()->maximumWidth(), 520);

    // Wide again: the tree stands beside the tabs.
    resizeTo(1200);
    QApplication::processEvents();
    EXPECT_TRUE(shown.treeArea()->isVisible());
}

TEST_F(Section, TheSheetsCollapseArrowClosesTheSheet)
{
    WorkspaceSection &shown = show(580);   // about the section's width in a window of 800 by 600
    ASSERT_TRUE(shown.collapsedTreeBar()->isVisible());
    QTest::mouseClick(shown.collapsedTreeBar()->findChild<QToolButton *>(), Qt::LeftButton);
    ASSERT_NE(shown.treeSheet(), nullptr);
    QApplication::processEvents();
    QToolButton *collapse = nullptr;
    for (QToolButton *each : shown.treeSheet()->findChildren<QToolButton *>())
        if (each->toolTip() == QStringLiteral("Collapse sidebar") && each->isVisible())
            collapse = each;
    ASSERT_NE(collapse, nullptr) << "the sheet shows the tree's own header";
    QTest::mouseClick(collapse, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return shown.treeSheet() == nullptr; })) << "the arrow leaves the sheet open";
    EXPECT_FALSE(shown.treeArea()->isVisible());
    EXPECT_TRUE(shown.collapsedTreeBar()->isVisible()) << "the menu button opens it again";
    screenshot(QStringLiteral("workspace-section-narrow-tree-sheet-collapsed"));

    QTest::mouseClick(shown.collapsedTreeBar()->findChild<QToolButton *>(), Qt::LeftButton);
    ASSERT_NE(shown.treeSheet(), nullptr) << "opened again after the arrow closed it";
}

} // namespace
} // namespace brevadine::app
