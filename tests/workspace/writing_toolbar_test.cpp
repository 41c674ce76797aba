// tests/workspace/writing_toolbar_test.cpp: the writing toolbar offscreen, driven from the keyboard
// as an author would: its tool table, the rail's choices surviving a restart, the requests of the
// workspace's shortcuts, panels kept or made afresh per scene, and the three badges.
#include "app/state/feature_flags.h"
#include "app/theme/appearance_state.h"
#include "app/state/quest_state.h"
#include "app/state/scene_annotations.h"
#include "app/writing_panels/collapse_toggle.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/tool_panel.h"
#include "app/writing_panels/toolbar_preferences.h"
#include "app/writing_panels/width_box.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/state/workspace_tab.h"
#include "tests/workspace/controller_fixture.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace testing;
using namespace Qt::StringLiterals;
using protocol::RecordList;
using protocol::SceneComment;

// ---- the tool table

struct ToolRowCase
{
    // GoogleTest takes this as the case's suffix in the test name, through the lambda given to
    // INSTANTIATE_TEST_SUITE_P. It must be unique within the suite and hold only letters, digits
    // and underscores.
    const char *name;
    int index;
    WritingTool tool;
    QChar shortcut;
    bool keepsPanel;
    QString keyFor;   // the panel key for scene "s"
};

// Holds no state of its own: the table functions are free functions, so these cases need neither a
// container nor a window.
class WritingToolTable : public ::testing::TestWithParam<ToolRowCase> {};

TEST_P(WritingToolTable, StoredIndexShortcutAndPanelKeyMatchTheirRow)
{
    const ToolRowCase &row = GetParam();
    const Uuid scene = Uuid::parse(u"11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(writingToolAt(row.index), row.tool);
    EXPECT_EQ(writingToolIndex(row.tool), row.index);
    EXPECT_EQ(writingToolShortcut(row.tool), row.shortcut);
    // A shortcut is looked up in lower case although the table stores it in upper case, so the
    // lookup must ignore case. The comma of the settings row has no lower case and is looked up as
    // it stands.
    EXPECT_EQ(writingToolForShortcut(row.shortcut.toLower()), row.tool);
    EXPECT_EQ(writingToolKeepsPanel(row.tool), row.keepsPanel);
    // The row is const and replace() edits in place, so a copy of the key is filled in. For
    // comments, "comments_<s>" becomes "comments_" followed by the scene's id; a fixed key such as
    // "search" has no placeholder and must come back unchanged.
    EXPECT_EQ(writingToolPanelKey(row.tool, scene), QString(row.keyFor).replace(u"<s>"_s, scene.toString()));
}

// The index is the number written to the preferences for the active tool, so changing one here
// would make a saved choice open a different tool. In these rows a tool that keeps its panel has a
// fixed key, and one that does not has the scene in its key. The two columns must agree, since a
// panel is kept or remade by its key.
INSTANTIATE_TEST_SUITE_P(Tools, WritingToolTable, ::testing::Values(
    ToolRowCase{"goals", 0, WritingTool::goals, u'G', true, u"goals"_s},
    ToolRowCase{"quests", 1, WritingTool::questTracker, u'Q', true, u"quest_tracker"_s},
    ToolRowCase{"world", 3, WritingTool::world, u'W', true, u"world"_s},
    ToolRowCase{"comments", 5, WritingTool::comments, u'C', false, u"comments_<s>"_s},
    ToolRowCase{"track_changes", 6, WritingTool::trackChanges, u'T', false, u"track_changes_<s>"_s},
    ToolRowCase{"search", 7, WritingTool::search, u'S', true, u"search"_s},
    ToolRowCase{"spellcheck", 8, WritingTool::spellcheck, u'K', true, u"spellcheck"_s},
    ToolRowCase{"settings", 10, WritingTool::settings, u',', true, u"settings"_s},
    ToolRowCase{"ai_chat", 12, WritingTool::aiChat, u'H', false, u"ai_chat_<s>"_s},
    ToolRowCase{"style", 15, WritingTool::style, u'Y', false, u"style_<s>"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WritingToolTableEdges, OutOfRangeIndexesAndMissingScenes)
{
    // Both ends of the range give nullopt instead of the nearest tool: 15 (style) is the highest
    // index in the table above, so 16 is the first one past it.
    EXPECT_EQ(writingToolAt(-1), std::nullopt);
    EXPECT_EQ(writingToolAt(16), std::nullopt);
    EXPECT_EQ(writingToolForShortcut(u'Z'), std::nullopt);
    // Without a scene, a scene-keyed tool still gets a usable key, with "null" in place of the id,
    // while a fixed key does not depend on the scene at all.
    EXPECT_EQ(writingToolPanelKey(WritingTool::comments, std::nullopt), u"comments_null"_s);
    EXPECT_EQ(writingToolPanelKey(WritingTool::search, std::nullopt), u"search"_s);
    EXPECT_EQ(writingToolLabel(WritingTool::blogExport), u"Copy for Blog"_s);
}

TEST(RailBadge, CountsUpToNinetyNineThenNinetyNinePlus)
{
    // The cases sit on both sides of each change: 0 and below give no text, 1 is the first number
    // shown, 99 the last one written out and 100 the first to become "99+". An empty QString
    // equals a null one here, so either would pass for no badge.
    const std::vector<std::pair<int, QString>> cases{{-3, {}}, {0, {}}, {1, u"1"_s}, {99, u"99"_s}, {100, u"99+"_s}, {150, u"99+"_s}};
    for (const auto &[count, text] : cases)
        EXPECT_EQ(badgeText(count), text) << count;
}

// ---- the toolbar

class WritingToolbar : public Controller
{
protected:
    // Runs after the member initializers, so aiOn and questsOn already hold their defaults when
    // prepare() reads them.
    WritingToolbar() { prepare(container); }

    // Kept apart from the constructor so that a second container, standing for a restarted
    // program, can be given the same feature flags.
    void prepare(ProviderContainer &in)
    {
        in.overrideWithValue(aiEnabledProvider, aiOn);
        in.overrideWithValue(questsEnabledProvider, questsOn);
    }
    // Makes the scene's comments provider answer with count blank comments. Tests call it before
    // the toolbar is shown, once for each scene whose comments they need and even for a count of
    // 0, so that the badge has a known source. The provider goes into a deque because adding to
    // its end leaves the earlier elements where they are.
    void giveComments(ProviderContainer &in, const Uuid &scene, int count)
    {
        commentSources.emplace_back(u"heldComments"_s, [count](Ref) -> QCoro::Task<RecordList<SceneComment>> {
            RecordList<SceneComment> comments;
            for (int n = 0; n < count; ++n)
                comments.push_back(SceneComment{});
            co_return comments;
        });
        in.overrideWith(sceneCommentsProvider(scene), commentSources.back());
    }
    // Each call points at the same request objects of the fixture, so inputs made again for
    // another scene and passed to setInputs() change the scene but not what the toolbar listens
    // to. The editor reference, the initial tool and the world node request keep their defaults
    // unless a test sets them.
    WritingToolbarInputs workspaceInputs(std::optional<Uuid> scene = std::nullopt)
    {
        WritingToolbarInputs inputs;
        inputs.sceneId = scene;
        inputs.chapter = chapter();
        inputs.openTrackChangesRequest = &trackChangesRequest;
        inputs.openCommentsRequest = &commentsRequest;
        inputs.openSearchRequest = &searchRequest;
        inputs.openToolRequest = &toolRequest;
        inputs.toggleToolbarRequest = &toggleRequest;
        return inputs;
    }
    // The toolbar is a child of the window and dies with it, so assigning a new window also
    // destroys the toolbar of an earlier call, and the returned reference is good only until
    // window is reset or replaced.
    WritingRightToolbar &show(ProviderContainer &in, WritingToolbarInputs inputs)
    {
        window = std::make_unique<QWidget>();
        window->resize(640, 560);
        QPalette dark = window->palette();
        dark.setColor(QPalette::Window, QColor(0xFF10111B));
        window->setPalette(dark);
        toolbar = new WritingRightToolbar(in, std::move(inputs), false, window.get());
        toolbar->setGeometry(0, 0, 640, 560);
        window->show();
        // Widgets take keyboard focus only in the active window, which press() relies on.
        QApplication::setActiveWindow(window.get());
        return *toolbar;
    }
    // The deferred steps ran and the boxes stand at their widths.
    void settleDown()
    {
        // The pause comes before the wait because a change may start its animation in a deferred
        // step. Asked at once, both boxes could report that they are not animating merely because
        // they have not begun.
        settle(30);
        EXPECT_TRUE(spinUntil([&] { return !toolbar->panelBox()->isAnimating() && !toolbar->railBox()->isAnimating(); }));
        // show() gives the toolbar the whole window. Here it shrinks to the width it asks for and
        // moves to the right edge; with a hint of 370, for example, it would stand at x = 640 -
        // 370 = 270.
        toolbar->resize(toolbar->sizeHint().width(), window->height());
        toolbar->move(window->width() - toolbar->width(), 0);
    }
    // Focus is given first, with the reason that the Tab key would give, so the target is in the
    // state a keyboard user would find it in when the key arrives.
    void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key, modifiers);
    }
    // Settles first, so a picture never shows a box halfway through its animation. A failed save
    // fails the test but lets it run on.
    void screenshot(const QString &name)
    {
        settleDown();
        QApplication::processEvents();
        const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        dir.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window->grab().save(dir.filePath(name + QStringLiteral(".png"))));
    }
    // A manuscript editor of the tab that tracks changes and finds two misspellings in any text.
    std::unique_ptr<DocumentEditorState> openTrackingEditor(WorkspaceController &workspace, const WorkspaceTab &tab)
    {
        for (const protocol::Scene &scene : *chapter().scenes)
            watchContent(scene.id);
        DocumentEditorServices services{
            .container = &container,
            .clipboard = std::make_shared<richtext::SharedClipboard>(),
            .saveContent = heldSave(),
            .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> {
                // The ranges do not depend on the text, so a spell check gives a count of 2 before
                // and after typing. They cover characters 0 to 1 and character 3.
                SpellRanges found{SpellRange{.start = 0, .length = 2}, SpellRange{.start = 3, .length = 1}};
                co_return found;
            }};
        DocumentEditorInputs inputs{.chapter = chapter(), .tabId = tab.id(), .trackChanges = true};
        // The dispose callback can run when the controller is already gone, and the QPointer is
        // null by then, so it is tested there. The create callback needs no test while the
        // caller's reference keeps the controller alive. The tab's id is copied, so neither
        // callback depends on the tab object.
        const QPointer<WorkspaceController> registry = &workspace;
        inputs.onEditorCreated = [registry, id = tab.id()](DocumentEditorState &state) { registry->registerEditor(id, &state); };
        inputs.onEditorDisposed = [registry, id = tab.id()](DocumentEditorState &state) {
            if (registry)
                registry->unregisterEditor(id, &state);
        };
        auto editor = std::make_unique<DocumentEditorState>(std::move(services), std::move(inputs));
        // Returns only after every rendered scene has loaded, so callers can focus a scene and
        // type into it at once.
        EXPECT_TRUE(spinUntil([&] {
            return std::ranges::all_of(editor->renderedScenes(), [&](const protocol::Scene &scene) { return editor->isLoaded(scene.id); });
        }));
        return editor;
    }
    // Empty when no panel exists, which sets a closed panel apart from one with the wrong key.
    QString panelKey() const { return toolbar->toolPanel() ? toolbar->toolPanel()->panelKey() : QString(); }

    bool aiOn = false;
    bool questsOn = true;
    // The toolbar holds plain pointers to these. They are declared before window, and members are
    // destroyed in reverse order, so the toolbar goes first and never points at a dead request.
    RequestCounter trackChangesRequest, commentsRequest, searchRequest, toggleRequest;
    OpenToolRequest toolRequest;
    std::deque<FutureProvider<RecordList<SceneComment>>> commentSources;
    std::unique_ptr<QWidget> window;   // before the container goes
    QPointer<WritingRightToolbar> toolbar;
};

TEST_F(WritingToolbar, FirstRunShowsGoalsClosedThenOpensItOnceTheStoreAnswers)
{
    WritingRightToolbar &bar = show(container, workspaceInputs());
    // The first frame: nothing known of this run, nothing stored yet read.
    EXPECT_EQ(bar.activeTool(), WritingTool::goals);
    // The active tool and the open panel are separate facts: goals is already the chosen tool, yet
    // its rail button is not active until the panel opens.
    EXPECT_FALSE(bar.isPanelOpen());
    EXPECT_FALSE(bar.railButton(WritingTool::goals)->isActive());
    // An absent "toolbar_panel_open" counts as open.
    ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));
    settleDown();
    EXPECT_EQ(bar.activeTool(), WritingTool::goals);
    EXPECT_TRUE(bar.railButton(WritingTool::goals)->isActive());
    EXPECT_EQ(panelKey(), u"goals"_s);
    // These are the widths at the normal interface scale, and they hold only once the opening
    // animation is over, hence settleDown() above.
    EXPECT_EQ(bar.panelBox()->width(), 320);
    EXPECT_EQ(bar.railBox()->width(), 50);
}

TEST_F(WritingToolbar, ToolPanelAndCollapseChosenFromTheKeyboardSurviveARestart)
{
    const Uuid scene = sceneId(0);
    giveComments(container, scene, 0);
    {
        WritingRightToolbar &bar = show(container, workspaceInputs(scene));
        // Without this wait the stored layout could arrive after the key presses below and undo
        // them.
        ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));   // the store answered
        press(bar.railButton(WritingTool::search), Qt::Key_Space);
        EXPECT_EQ(bar.activeTool(), WritingTool::search);
        EXPECT_EQ(panelKey(), u"search"_s);
        press(bar.collapseToggle(), Qt::Key_Return);
        EXPECT_TRUE(bar.isRailCollapsed());
        EXPECT_TRUE(bar.toolPanel()) << "collapsing keeps the panel";
        settleDown();
        EXPECT_EQ(bar.panelBox()->width(), 0);
        EXPECT_EQ(bar.railBox()->width(), 0);
        EXPECT_EQ(bar.collapseToggle()->hint(), u"Expand toolbar"_s);
        settle(50);   // the writes are not awaited
        window.reset();
    }
    // A new run: a container of its own over the same preferences file.
    ProviderContainer restarted;
    restarted.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(u"prefs.ini"_s)));
    prepare(restarted);
    giveComments(restarted, scene, 0);
    WritingRightToolbar &bar = show(restarted, workspaceInputs(scene));
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::search; }));
    // Open and collapsed are stored separately and can both be true, which is how expanding later
    // knows that there is a panel to bring back.
    EXPECT_TRUE(bar.isPanelOpen());
    EXPECT_TRUE(bar.isRailCollapsed());
    EXPECT_EQ(panelKey(), u"search"_s);
    // Expanding from the keyboard brings the panel back.
    press(bar.collapseToggle(), Qt::Key_Space);
    settleDown();
    EXPECT_EQ(bar.panelBox()->width(), 320);
    // The window belongs to the fixture but this container is local, so the toolbar must go before
    // the test returns, or it would outlive the container it reads from.
    window.reset();
}

TEST_F(WritingToolbar, AToolbarMadeLaterInTheRunStartsWithTheRunsLastLayout)
{
    giveComments(container, sceneId(0), 0);
    giveComments(container, sceneId(1), 0);
    {
        WritingRightToolbar &bar = show(container, workspaceInputs(sceneId(0)));
        ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));
        // The timeline is not the current tool, so toggling it switches to it and leaves the panel
        // open. The collapse that follows gives the run a layout that differs from the first-run
        // one in both tool and rail.
        bar.toggleTool(WritingTool::timeline);
        bar.toggleCollapsed();
        window.reset();
    }
    // Leaving for a planning tab and coming back: the first frame already shows the last layout.
    WritingRightToolbar &bar = show(container, workspaceInputs(sceneId(1)));
    // There is no spinUntil here on purpose: the layout must be right as soon as show() returns,
    // before a store could answer.
    EXPECT_EQ(bar.activeTool(), WritingTool::timeline);
    EXPECT_TRUE(bar.isPanelOpen());
    EXPECT_TRUE(bar.isRailCollapsed());
}

struct StoredToolCase
{
    const char *name;
    qint64 stored;
    bool aiOn;
    bool questsOn;
    WritingTool expected;
};

// WritingToolbar is an ordinary fixture, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class StoredTool : public WritingToolbar, public ::testing::WithParamInterface<StoredToolCase> {};

TEST_P(StoredTool, FallsBackToTheInitialToolWhenItCannotBeShown)
{
    const StoredToolCase &row = GetParam();
    // Written before the new container exists, so the toolbar's first read already finds the
    // index.
    finish(preferences->writeInt(kToolbarActiveToolKey, row.stored));
    // Each row needs its own flags, and the fixture's container was given its flags in the
    // constructor, so the row runs in a container of its own over the same store.
    ProviderContainer run;
    run.overrideWithValue(preferenceStoreProvider, preferences);
    run.overrideWithValue(aiEnabledProvider, row.aiOn);
    run.overrideWithValue(questsEnabledProvider, row.questsOn);
    WritingToolbarInputs inputs = workspaceInputs();
    // Differs from the usual first tool, goals, so a fallback to comments proves that initialTool
    // was used. Index 11 with AI off ends here, while the same 11 with AI on gives aiAssist; 16
    // and -1 name no tool and end here too.
    inputs.initialTool = WritingTool::comments;
    WritingRightToolbar &bar = show(run, inputs);
    ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));
    EXPECT_EQ(bar.activeTool(), row.expected);
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(Indexes, StoredTool, ::testing::Values(
    StoredToolCase{"search", 7, false, true, WritingTool::search},
    StoredToolCase{"ai_assist_while_ai_off", 11, false, true, WritingTool::comments},
    StoredToolCase{"ai_assist_while_ai_on", 11, true, true, WritingTool::aiAssist},
    StoredToolCase{"quests_while_off", 1, false, false, WritingTool::comments},
    StoredToolCase{"past_the_end", 16, false, true, WritingTool::comments},
    StoredToolCase{"negative", -1, false, true, WritingTool::comments}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WritingToolbar, ShortcutRequestsOpenCloseAndExpand)
{
    giveComments(container, sceneId(0), 2);
    WritingRightToolbar &bar = show(container, workspaceInputs(sceneId(0)));
    ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));
    // Ctrl+F with the search panel open closes it; again opens it.
    searchRequest.raise();
    // The first raise finds goals open, so it switches to search and keeps the panel open. Only
    // the second finds search itself open and closes it.
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::search && bar.isPanelOpen(); }));
    searchRequest.raise();
    ASSERT_TRUE(spinUntil([&] { return !bar.isPanelOpen(); }));
    searchRequest.raise();
    ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));

    // A request while collapsed expands the toolbar and shows the tool.
    toggleRequest.raise();
    // Checked without waiting, so the toggle has to act within raise(); the tool requests around
    // it are given time to be handled.
    EXPECT_TRUE(bar.isRailCollapsed());
    commentsRequest.raise();
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::comments; }));
    EXPECT_FALSE(bar.isRailCollapsed());
    EXPECT_TRUE(bar.isPanelOpen());

    // The same tool asked twice by the open-tool request is heard twice (a new nonce each time).
    toolRequest.request(WritingTool::style);
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::style; }));
    toolRequest.request(WritingTool::style);
    ASSERT_TRUE(spinUntil([&] { return !bar.isPanelOpen(); }));

    // AI tools are ignored while AI is off, the quest tracker is not while quests are on.
    toolRequest.request(WritingTool::aiChat);
    trackChangesRequest.raise();
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::trackChanges; }));
    toolRequest.request(WritingTool::questTracker);
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::questTracker; }));
    EXPECT_FALSE(bar.railButton(WritingTool::aiChat)->isVisible());
    EXPECT_TRUE(bar.railButton(WritingTool::questTracker)->isVisible());
}

TEST_F(WritingToolbar, WorldNodeRequestWhileCollapsedChoosesTheWorldButShowsNothing)
{
    WorldNodeRequest worldRequest;
    // No scene, chapter or shortcut requests are set, so the toolbar must work with those inputs
    // left at their defaults.
    WritingToolbarInputs inputs;   // as the shared-book view places it
    inputs.initialTool = WritingTool::comments;
    inputs.defaultPanelOpen = true;
    inputs.openWorldNodeRequest = &worldRequest;
    WritingRightToolbar &bar = show(container, inputs);
    settle(30);
    bar.toggleCollapsed();
    const Uuid node = Uuid::random();
    worldRequest.set(node);
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::world; }));
    // isPanelOpen() tells what is chosen, not what can be seen: the panel counts as open while its
    // box has width 0. Unlike the comments request in the test above, this one leaves the rail
    // collapsed.
    EXPECT_TRUE(bar.isPanelOpen());
    EXPECT_TRUE(bar.isRailCollapsed());
    EXPECT_EQ(bar.focusWorldNodeId(), node);
    settleDown();
    EXPECT_EQ(bar.panelBox()->width(), 0);
}

TEST_F(WritingToolbar, TappingTheOpenToolChangesNothingAndTheHeaderChevronCloses)
{
    giveComments(container, sceneId(0), 0);
    WritingRightToolbar &bar = show(container, workspaceInputs(sceneId(0)));
    ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));
    press(bar.railButton(WritingTool::tags), Qt::Key_Space);
    // Kept to compare addresses later: if a second press rebuilt the panel, the pointer would
    // differ even though the tool and the key stayed the same.
    WritingToolPanel *tags = bar.toolPanel()->panel();
    press(bar.railButton(WritingTool::tags), Qt::Key_Return);
    QTest::mouseClick(bar.railButton(WritingTool::tags), Qt::LeftButton);
    EXPECT_TRUE(bar.isPanelOpen());
    EXPECT_EQ(bar.toolPanel()->panel(), tags);
    EXPECT_TRUE(bar.railButton(WritingTool::tags)->isActive());
    screenshot(u"smallfixes_rail_open_tool_pressed"_s);
    EXPECT_EQ(bar.toolPanel()->header()->closeButton()->toolTip(), u"Close"_s);
    press(bar.toolPanel()->header()->closeButton(), Qt::Key_Return);
    EXPECT_FALSE(bar.isPanelOpen());
    // Closing and collapsing differ here: a collapsed toolbar keeps its panel object, a closed one
    // has none, so toolPanel() must be tested for null before use.
    EXPECT_FALSE(bar.toolPanel()) << "closing drops the panel";
    EXPECT_FALSE(bar.railButton(WritingTool::tags)->isActive());
}

TEST_F(WritingToolbar, ANewSceneKeepsFixedKeyPanelsAndRebuildsSceneKeyedOnes)
{
    giveComments(container, sceneId(0), 0);
    giveComments(container, sceneId(1), 0);
    WritingRightToolbar &bar = show(container, workspaceInputs(sceneId(0)));
    ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));
    bar.toggleTool(WritingTool::search);
    // A QPointer turns null when its panel is destroyed, so the comparison below cannot be fooled
    // by a new panel that happens to get the old address.
    const QPointer<WritingToolPanel> search = bar.toolPanel()->panel();
    bar.setInputs(workspaceInputs(sceneId(1)));
    EXPECT_EQ(bar.toolPanel()->panel(), search.data()) << "the search panel keeps its state";

    bar.toggleTool(WritingTool::comments);
    const QPointer<WritingToolPanel> comments = bar.toolPanel()->panel();
    EXPECT_EQ(panelKey(), u"comments_"_s + sceneId(1).toString());
    bar.setInputs(workspaceInputs(sceneId(0)));
    // The old panel may be deleted a little later than setInputs() returns, so its end is waited
    // for.
    EXPECT_TRUE(spinUntil([&] { return comments.isNull(); })) << "the comments panel starts afresh";
    EXPECT_EQ(panelKey(), u"comments_"_s + sceneId(0).toString());
    EXPECT_EQ(bar.activeTool(), WritingTool::comments);
}

TEST_F(WritingToolbar, CommentBadgeReadsNinetyNinePlusAndAPlainButtonWithoutAScene)
{
    giveComments(container, sceneId(0), 150);
    giveComments(container, sceneId(1), 0);
    WritingRightToolbar &bar = show(container, workspaceInputs(sceneId(0)));
    // badgeCount() keeps the true number, 150; only the drawn text is cut to "99+".
    ASSERT_TRUE(spinUntil([&] { return bar.railButton(WritingTool::comments)->badgeCount() == 150; }));
    EXPECT_FALSE(bar.railButton(WritingTool::comments)->badgeRect().isEmpty());
    bar.toggleTool(WritingTool::comments);
    screenshot(u"writing-toolbar-badges"_s);

    bar.setInputs(workspaceInputs(sceneId(1)));
    ASSERT_TRUE(spinUntil([&] { return bar.railButton(WritingTool::comments)->badgeCount() == 0; }));
    EXPECT_TRUE(bar.railButton(WritingTool::comments)->badgeRect().isEmpty());
    bar.setInputs(workspaceInputs(std::nullopt));
    // No wait is needed: without a scene there is no list to load, so the count must be 0 at once.
    EXPECT_EQ(bar.railButton(WritingTool::comments)->badgeCount(), 0);
}

TEST_F(WritingToolbar, SnapshotsWithoutASceneAskForOne)
{
    WritingRightToolbar &bar = show(container, workspaceInputs(std::nullopt));
    RailButton *snapshots = bar.railButton(WritingTool::revisions);
    ASSERT_TRUE(spinUntil([&] { return snapshots->isVisible(); }));
    QTest::mouseClick(snapshots, Qt::LeftButton);
    // Collects the text of the labels that can be seen, at any depth in the panel, and gives an
    // empty list while no panel exists. It is called afresh on every try because the panel's
    // contents may change, and its lines are printed if the wait fails.
    const auto shownLines = [&] {
        QStringList lines;
        if (bar.toolPanel())
            for (const QLabel *label : bar.toolPanel()->findChildren<QLabel *>())
                if (label->isVisible())
                    lines << label->text();
        return lines;
    };
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::revisions && bar.isPanelOpen(); }));
    EXPECT_TRUE(spinUntil([&] { return shownLines().contains(u"Select a scene to manage snapshots."_s); })) << shownLines().join(u'|').toStdString();
    screenshot(u"writing-toolbar-snapshots-without-a-scene"_s);
}

TEST_F(WritingToolbar, PanelGrowsWithTheInterfaceScaleThroughSizesNotTransforms)
{
    // The scale is set before the toolbar is built, so its first layout already uses it.
    finish(uiScaleProvider.notifier(container).setScale(UiScale::larger));
    giveComments(container, sceneId(0), 0);
    WritingRightToolbar &bar = show(container, workspaceInputs(sceneId(0)));
    ASSERT_TRUE(spinUntil([&] { return bar.isPanelOpen(); }));
    settleDown();
    // Real sizes grow, not a painted transform: 320 * 1.15 gives 368 for the box, the header's 58
    // * 1.15 = 66.7 rounds to 67, and the panel inside the border is 367 wide.
    EXPECT_EQ(bar.panelBox()->width(), qRound(320 * 1.15));
    EXPECT_EQ(bar.railBox()->width(), qRound(50 * 1.15));
    EXPECT_EQ(bar.toolPanel()->header()->height(), qRound(58 * 1.15));
    EXPECT_EQ(bar.toolPanel()->panel()->width(), qRound(320 * 1.15) - 1);   // the panel's width, less its border
    screenshot(u"writing-toolbar-larger"_s);
}

TEST_F(WritingToolbar, CountsFollowAChapterEditorThatRegistersAfterTheToolbar)
{
    WorkspaceController &workspace = controller();
    const WorkspaceTab tab(WorkspaceTabKind::chapter, chapter().id.toString(), u"Snow"_s);
    giveComments(container, sceneId(0), 0);
    WritingToolbarInputs inputs = workspaceInputs(sceneId(0));
    // The reference is made from the tab's id before any editor is registered under it, so both
    // counts must start at 0.
    inputs.editorRef = std::make_shared<WorkspaceEditorRef>(workspace.editorRefFor(tab.id()));
    WritingRightToolbar &bar = show(container, inputs);
    settle(30);
    EXPECT_EQ(bar.spellErrorCount(), 0);
    EXPECT_EQ(bar.trackChangesCount(), 0);

    // The editor registers only now; the placing view hands on a fresh reference equal to the first.
    std::unique_ptr<DocumentEditorState> editor = openTrackingEditor(workspace, tab);
    editor->onSceneFocused(sceneId(0));
    inputs.editorRef = std::make_shared<WorkspaceEditorRef>(workspace.editorRefFor(tab.id()));
    // The new reference equals the old one, so a toolbar that only compared the two would miss
    // that an editor now stands behind it.
    bar.setInputs(inputs);
    ASSERT_TRUE(spinUntil([&] { return editor->activeSpellChecker(); }));
    editor->activeSpellChecker()->forceRecheck();
    // The two ranges of the fake spelling service in openTrackingEditor().
    ASSERT_TRUE(spinUntil([&] { return bar.spellErrorCount() == 2; }));
    EXPECT_EQ(bar.railButton(WritingTool::spellcheck)->badgeCount(), 2);

    // One typed run counts as one change, however many characters it has.
    type(*editor, sceneId(0), u" More snow."_s);   // a tracked insertion
    ASSERT_TRUE(spinUntil([&] { return bar.trackChangesCount() == 1; }));
    EXPECT_EQ(bar.railButton(WritingTool::trackChanges)->badgeCount(), 1);

    // The editor goes: its counts go with it, and nothing is left listening to it.
    editor.reset();
    // Raised after the editor is destroyed, to show that the toolbar still answers requests. Its
    // disposal callback has taken it out of the controller, so the count falls back to 0.
    trackChangesRequest.raise();
    ASSERT_TRUE(spinUntil([&] { return bar.activeTool() == WritingTool::trackChanges; }));
    EXPECT_TRUE(spinUntil([&] { return bar.trackChangesCount() == 0; }));
    window.reset();
}

TEST_F(WritingToolbar, StandsBesideTheDockedChapterEditorAndFollowsItOnceItRegisters)
{
    WorkspaceController &workspace = controller();
    // Set before the docking area exists, since the editor here is built by the tab's view and not
    // by openTrackingEditor().
    container.overrideWithValue(tabSceneSaveProvider, heldSave());
    for (const protocol::Scene &scene : *chapter().scenes) {
        watchContent(scene.id);
        giveComments(container, scene.id, scene.id == sceneId(0) ? 3 : 0);
    }
    const WorkspaceTab tab(WorkspaceTabKind::chapter, chapter().id.toString(), u"Snow"_s);
    window = std::make_unique<QWidget>();
    window->resize(1100, 640);
    auto *row = new QHBoxLayout(window.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the docking area the width that the toolbar does not ask for, so it
    // gives way as the panel opens.
    row->addWidget(new DockingArea(container, workspace, window.get()), 1);
    WritingToolbarInputs inputs = workspaceInputs(sceneId(0));
    inputs.editorRef = std::make_shared<WorkspaceEditorRef>(workspace.editorRefFor(tab.id()));
    toolbar = new WritingRightToolbar(container, inputs, false, window.get());
    row->addWidget(toolbar);
    window->show();
    QApplication::setActiveWindow(window.get());
    // Confirms the starting point: the toolbar is placed first and the editor comes later, the
    // order this test is about.
    EXPECT_EQ(workspace.editorStateFor(tab.id()), nullptr);

    workspace.openTab(tab);   // the chapter's editor registers as its tab's view is built
    ASSERT_TRUE(spinUntil([&] { return workspace.editorStateFor(tab.id()); }));
    inputs.editorRef = std::make_shared<WorkspaceEditorRef>(workspace.editorRefFor(tab.id()));
    toolbar->setInputs(inputs);
    // Only the first scene has three comments, so a 3 shows that the badge follows the current
    // scene and not another one of the chapter.
    ASSERT_TRUE(spinUntil([&] { return toolbar->railButton(WritingTool::comments)->badgeCount() == 3; }));
    press(toolbar->railButton(WritingTool::spellcheck), Qt::Key_Space);
    EXPECT_EQ(panelKey(), u"spellcheck"_s);
    // screenshot() is not used here: settleDown() would resize and move the toolbar, which the row
    // layout places in this window.
    settle(250);
    QApplication::processEvents();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    EXPECT_TRUE(window->grab().save(dir.filePath(u"writing-toolbar-beside-editor.png"_s)));
    // The views and their editor go before the held saves are released, and before the local
    // workspace tab and inputs leave scope.
    window.reset();
    savesReleased = true;
}

} // namespace
} // namespace brevadine::app
