// tests/commands/power_bar_test.cpp: the command bar over a signed-in window, driven from the
// keyboard: filtering, the pause before the server's search, selection and running rows, content
// hits opening in the workspace, and answers arriving late or out of order.
#include "app/commands/command_actions.h"
#include "app/commands/power_bar.h"
#include "app/state/navigation_state.h"
#include "app/state/tab_host.h"
#include "app/workspace/workspace_controller.h"
#include "tests/commands/command_fixture.h"

#include <QLineEdit>

namespace brevadine::app::testing {
namespace {

// Drives the command bar with real key and mouse events over the fixture's window, then reads the
// outcome from the bar's rows, the container's providers or the server. Tests that call
// holdSearches() find each search the bar sends in `searches`, in sending order, and decide when
// it is answered by setting `answer`; the others use the server or need no hits. Since filtering,
// searching and closing finish at different moments, a test waits with spinUntil for the state it
// needs before acting further. A test may open several bars, one after another, each once the last
// has gone.
class PowerBar : public CommandFixture
{
protected:
    // Replaces `bar`, so an earlier bar should be gone first. Events are processed once before
    // returning, so that the field has the focus when a test starts typing.
    PowerBarOverlay *openBar()
    {
        bar = PowerBarOverlay::show(*container, &window);
        QApplication::processEvents();
        return bar;
    }
    // Keys go to the field, as they would from the keyboard, even those meant for the list. The
    // bar must still exist: after barGone() there is no field to send to.
    void key(Qt::Key key) { QTest::keyClick(bar->field(), key); }
    void typeInBar(const QString &text) { QTest::keyClicks(bar->field(), text); }
    QStringList titles() const
    {
        QStringList shown;
        for (const PowerBarResult &row : bar->rows())
            shown << row.title;
        return shown;
    }
    void shoot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
    // The bar deletes itself once closed.
    bool barGone()
    {
        // Watches the QPointer rather than visibility: it turns null only when the bar is
        // destroyed, so a bar merely hidden does not count as gone.
        return spinUntil([&] { return !bar; });
    }

    // A plain pointer would dangle once the bar deletes itself; this one becomes null, which
    // barGone() relies on.
    QPointer<PowerBarOverlay> bar;
};

TEST_F(PowerBar, OpensOnEveryCommandAndPdfLeavesOnlyTheExportCommandBeforeAnySearch)
{
    holdSearches();
    openBar();
    EXPECT_EQ(QApplication::focusWidget(), bar->field());
    // Compared with the command list for the same switches, not with a fixed number, so a new
    // command does not break the test.
    EXPECT_EQ(bar->rows().size(), availableCommands(commandSwitches(*container)).size());
    EXPECT_EQ(titles().front(), u"New Project");
    EXPECT_FALSE(titles().contains(QStringLiteral("Go to Moderator Queue")));   // no moderator
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_TRUE(bar->showsHint());
    EXPECT_EQ(bar->visibleListHeight(), 7 * PowerBarOverlay::kRowHeight);
    shoot(QStringLiteral("command-bar-01-open"));

    typeInBar(QStringLiteral("pdf"));
    // Checked with no wait after the typing: commands are filtered at once, and only the server's
    // search is delayed.
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Export PDF")});
    EXPECT_FALSE(bar->showsHint());
    // 200 ms stays 100 ms short of the pause, which leaves some room for a slow machine before a
    // search would rightly appear.
    wait(200);
    EXPECT_TRUE(searches.empty()) << "no search before 300 ms without a keystroke";
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    EXPECT_EQ(searches[0]->query, u"pdf");
    EXPECT_EQ(searches[0]->authorId, author->profile.id);
    EXPECT_TRUE(bar->isSearching());
    // An answer without hits must still end the searching state, and must leave the command rows
    // as they were.
    searches[0]->answer = SearchHits();
    ASSERT_TRUE(spinUntil([&] { return !bar->isSearching(); }));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Export PDF")});
    shoot(QStringLiteral("command-bar-02-pdf"));
}

TEST_F(PowerBar, SearchesOnlyQueriesOfTwoCharactersOrMoreAndSendsThemAsTyped)
{
    holdSearches();
    openBar();
    // The bar's limit does not count outer spaces: " a " is three characters long but holds one
    // letter and sends nothing, while "  ab" holds two and is sent.
    for (const QString &query : {QStringLiteral("a"), QStringLiteral(" a "), QStringLiteral("  ab")}) {
        bar->field()->clear();
        typeInBar(query);
        // Longer than the 300 ms pause, so each query has its full chance to be sent before the
        // next one replaces it. A shorter wait would let "a" pass merely because it was cleared in
        // time.
        wait(450);
    }
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0]->query, u"  ab");   // the spaces kept
    EXPECT_TRUE(titles().isEmpty()) << "no title or subtitle holds the two spaces";
    // Enter with no rows does nothing and leaves the bar open.
    key(Qt::Key_Return);
    QApplication::processEvents();
    // The pointer is tested first, because a bar that had wrongly closed may already be null here.
    EXPECT_TRUE(bar && bar->isVisible());
}

TEST_F(PowerBar, ArrowsMoveAClampedSelectionThatScrollsAndEscapeCloses)
{
    openBar();
    key(Qt::Key_Up);
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(bar->scrollOffset(), 0);
    for (int step = 0; step < 9; ++step)
        key(Qt::Key_Down);
    EXPECT_EQ(bar->selectedIndex(), 9);
    EXPECT_EQ(bar->field()->cursorPosition(), 0);   // the arrows never reached the field
    // The offset is waited for, not read at once, as the list may still be moving. Nine row
    // heights bring row 9 to the top of the view.
    ASSERT_TRUE(spinUntil([&] { return bar->scrollOffset() == 9 * PowerBarOverlay::kRowHeight; }));
    shoot(QStringLiteral("command-bar-03-scrolled"));
    // From row 9, sixty more steps would reach 69 if nothing stopped them, so in a shorter list
    // the selection has to stay on the last row and not wrap to the first.
    const int last = int(bar->rows().size()) - 1;
    for (int step = 0; step < 60; ++step)
        key(Qt::Key_Down);
    EXPECT_EQ(bar->selectedIndex(), last);
    key(Qt::Key_Escape);
    EXPECT_TRUE(barGone());
}

TEST_F(PowerBar, AClickOnTheDimmedWindowClosesIt)
{
    openBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(barGone());
}

// A content hit opens in the workspace through its controller; a project switches to Projects.
TEST_F(PowerBar, ContentHitsOfTheServerOpenTheirItemInTheWorkspace)
{
    const Draft draft = serverDraft();
    const Scene scene = draft.chapters->front().scenes->front();
    // Saved on the server, and waited for, before the bar opens: the word "lighthouse" must be
    // there to be found when the search runs.
    finish(author->client->projects.saveSceneContent(scene.id, QStringLiteral(R"([{"insert":"The lighthouse keeper waits.\n"}])"), 4, 4, 27));
    const std::shared_ptr<WorkspaceController> controller = container->read(workspaceControllerProvider);
    openBar();
    typeInBar(QStringLiteral("lighthouse"));
    // Hits are listed after the commands, and only they carry a searchResult, so a last row that
    // has one means the answer has arrived.
    ASSERT_TRUE(spinUntil([&] { return !bar->rows().empty() && bar->rows().back().searchResult; }));
    // This refers into the bar's own rows, so it is used only before Enter, which makes the bar
    // delete itself.
    const PowerBarResult &row = bar->rows().back();
    EXPECT_EQ(row.title, scene.title);
    EXPECT_EQ(row.subtitle, QStringLiteral("Winter Book / One / ") + draft.chapters->front().title);
    EXPECT_EQ(row.icon, "description");
    shoot(QStringLiteral("command-bar-04-content-hit"));
    // Counts from 1 because row 0 is already selected: three rows need two presses of Down to
    // reach the last.
    for (size_t step = 1; step < bar->rows().size(); ++step)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(barGone());
    EXPECT_EQ(container->read(requestedSectionProvider), BrevadineSection::workspace);
    ASSERT_TRUE(controller->state().activeTabId);
    EXPECT_EQ(*controller->state().activeTabId, tabIdFor(QStringLiteral("scene"), scene.id));

    requestedSectionProvider.notifier(*container).clear();
    openBar();
    typeInBar(QStringLiteral("winter"));
    ASSERT_TRUE(spinUntil([&] { return !bar->rows().empty() && bar->rows().back().searchResult; }));
    EXPECT_EQ(bar->rows().back().searchResult->resultType, u"project");
    // Runs the row by its index, without moving the selection there first; the keyboard path was
    // covered by the scene above.
    bar->execute(int(bar->rows().size()) - 1);
    ASSERT_TRUE(barGone());
    EXPECT_EQ(container->read(requestedSectionProvider), BrevadineSection::projects);
    // Still the scene's tab alone: a project hit changes the section and opens no tab.
    EXPECT_EQ(controller->tabs().size(), 1u);
}

// The commands' target is the tab the author is in, as the tab host tells it: none before any
// tab is open, then the one opened last.
TEST_F(PowerBar, CommandsTargetTheTabTheAuthorIsIn)
{
    // Held by value for the whole test, since `chapter` and `scene` below are references into it.
    const Draft draft = serverDraft();
    const Chapter &chapter = draft.chapters->front();
    const Scene &scene = chapter.scenes->front();
    EXPECT_FALSE(CommandActions::activeTab(*container));
    const std::shared_ptr<TabHost> tabs = container->read(tabHostProvider);
    ASSERT_EQ(tabs.get(), container->read(workspaceControllerProvider).get()) << "the tab host is the workspace's controller";
    // Two kinds in turn: the second round shows that the target follows the newest tab and does
    // not stay with the first.
    for (const WorkspaceTab &tab : {WorkspaceTab(WorkspaceTabKind::chapter, chapter.id.toString(), chapter.title),
                                    WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title)}) {
        tabs->openTab(tab);
        const std::optional<ActiveTabTarget> target = CommandActions::activeTab(*container);
        ASSERT_TRUE(target) << tab.title().toStdString();
        EXPECT_EQ(target->kind, tab.kind());
        EXPECT_EQ(target->targetId, tab.targetId());
    }
}

TEST_F(PowerBar, AHitOfAnUnknownKindShowsItsCategoryAndOnlyClosesTheBar)
{
    holdSearches();
    openBar();
    typeInBar(QStringLiteral("spring"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    searches[0]->answer = SearchHits{hit("blogPost", "Spring notes")};
    // Works because no command matches "spring": the first row to appear is then the hit, and
    // front() below is that hit.
    ASSERT_TRUE(spinUntil([&] { return !bar->rows().empty(); }));
    EXPECT_EQ(bar->rows().front().subtitle, u"Content");
    EXPECT_EQ(bar->rows().front().icon, "search");
    key(Qt::Key_Return);
    ASSERT_TRUE(barGone());
    EXPECT_FALSE(container->read(requestedSectionProvider));
}

// "zq" is sent, then "zqx", then "zq" again: the answer to the first "zq" comes last and must not
// replace the newest answer, though its query is the one shown. No command holds "zq".
TEST_F(PowerBar, AnOlderAnswerNeverReplacesANewerOne)
{
    holdSearches();
    openBar();
    typeInBar(QStringLiteral("zq"));
    // Each search must have been sent before the next key. Typed without these waits, the keys
    // would fall within one pause and only the final query would go out.
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    typeInBar(QStringLiteral("x"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 2; }));
    key(Qt::Key_Backspace);
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 3; }));
    EXPECT_EQ(searches[2]->query, u"zq");
    searches[2]->answer = SearchHits{hit("scene", "Newest")};
    // Searching ends with the newest answer, although the two older searches are still unanswered.
    ASSERT_TRUE(spinUntil([&] { return !bar->isSearching(); }));
    searches[1]->answer = SearchHits{hit("scene", "For zqx")};
    searches[0]->answer = SearchHits{hit("scene", "Oldest")};
    // A plain wait, as there is no change to wait for: it gives both late answers time to arrive
    // and do harm if they could.
    wait(60);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Newest")});
    EXPECT_FALSE(bar->isSearching());
}

TEST_F(PowerBar, AnswersAfterTheBarClosedLeaveNoTrace)
{
    holdSearches();
    openBar();
    typeInBar(QStringLiteral("thaw"));
    ASSERT_TRUE(spinUntil([&] { return searches.size() == 1; }));
    typeInBar(QStringLiteral("s"));   // a second search waits for its pause
    // Pressed straight after the "s", while the pause for "thaws" is still running, so the bar
    // closes with one search unanswered and another not yet sent.
    key(Qt::Key_Escape);
    ASSERT_TRUE(barGone());
    searches[0]->answer = SearchHits{hit("scene", "Thaw")};
    // Outlasts the 300 ms pause: a timer that survived the bar would by now have sent "thaws" and
    // made the count 2.
    wait(450);
    EXPECT_EQ(searches.size(), 1u) << "no search starts after the bar has gone";
}

// Commands run once the bar has gone, against the window behind it, and reach the bar no more.
TEST_F(PowerBar, CommandsRunAfterTheBarHasGoneInTheWindowBehindIt)
{
    openBar();
    typeInBar(QStringLiteral("new project"));
    key(Qt::Key_Return);
    ASSERT_TRUE(barGone());
    ASSERT_TRUE(spinUntil([&] { return dialog(); }));
    screenshot(QStringLiteral("command-bar-05-new-project"));
    typeInto(field("nameField"), QStringLiteral("Spring Book"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));
    // Asks the server and not the window, so the project must really have been stored.
    const RecordList<Project> projects = finish(author->client->projects.getProjectsForAuthor(author->profile));
    EXPECT_TRUE(std::ranges::any_of(projects, [](const Project &each) { return each.name == u"Spring Book"; }));

    openBar();
    typeInBar(QStringLiteral("new task"));
    key(Qt::Key_Return);
    ASSERT_TRUE(barGone());
    ASSERT_TRUE(spinUntil([&] { return dialog(); }));
    EXPECT_EQ(QApplication::focusWidget(), field("titleField"));
    QTest::keyClick(field("titleField"), Qt::Key_Escape);
    // The old dialog has to be gone before the next command, or the next wait for dialog() would
    // be satisfied by this one.
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));

    // A world entry's row presets its type; the new entry opens in its tab.
    openBar();
    typeInBar(QStringLiteral("new location"));
    key(Qt::Key_Return);
    ASSERT_TRUE(barGone());
    ASSERT_TRUE(spinUntil([&] { return dialog(); }));
    typeInto(field("nameField"), QStringLiteral("Harbour Gate"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));
    // Reads the controller afresh on each call and gives nothing while no tab is active, so it can
    // be polled before the entry's tab exists.
    const auto active = [&]() -> std::optional<WorkspaceTab> {
        const auto controller = container->read(workspaceControllerProvider);
        return controller->state().activeTabId ? controller->tab(*controller->state().activeTabId) : std::nullopt;
    };
    // The dialog closing does not prove that the tab is open, so the tab is waited for separately.
    ASSERT_TRUE(spinUntil([&] { return active() && active()->kind() == WorkspaceTabKind::worldNode; }));
    EXPECT_EQ(active()->title(), u"Harbour Gate");
    // The test never chose a type in the dialog; it can only have come from the "new location"
    // row.
    EXPECT_EQ(active()->worldNodeType(), protocol::WorldNodeType::location);
    EXPECT_EQ(container->read(requestedSectionProvider), BrevadineSection::workspace);

    openBar();
    typeInBar(QStringLiteral("my blog"));
    key(Qt::Key_Return);
    ASSERT_TRUE(barGone());
    EXPECT_EQ(container->read(socialSubSectionProvider), SocialSubSection::myBlog);
    // The request still said workspace from the step before, so this value shows that the blog
    // command replaced it.
    EXPECT_EQ(container->read(requestedSectionProvider), BrevadineSection::social);
}

// Every import and export row opens its own dialog over the window; Escape closes it.
TEST_F(PowerBar, ImportAndExportRowsOpenTheirDialogs)
{
    const struct
    {
        const char *typed;
        // Written with its namespaces, because className() returns the qualified name.
        const char *dialogClass;
    } rows[] = {{"import markdown", "brevadine::app::MarkdownImportDialog"}, {"import docx", "brevadine::app::DocxImportDialog"},
                {"import scrivener", "brevadine::app::ScrivenerImportDialog"}, {"export epub", "brevadine::app::EpubExportDialog"},
                {"export pdf", "brevadine::app::PdfExportDialog"},         {"export docx", "brevadine::app::DocxExportDialog"},
                {"export project", "brevadine::app::ProjectExportDialog"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        openBar();
        typeInBar(QString::fromLatin1(row.typed));
        // Makes sure Enter will run the intended row. value(0) gives an empty string when there
        // are no rows, so that case fails the comparison instead of reading past the end.
        ASSERT_EQ(titles().value(0).toLower(), QString::fromLatin1(row.typed));
        key(Qt::Key_Return);
        ASSERT_TRUE(barGone());
        ASSERT_TRUE(spinUntil([&] { return dialog(); }));
        EXPECT_STREQ(dialog()->metaObject()->className(), row.dialogClass);
        QTest::keyClick(dialog(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !dialog(); }));
    }
}

} // namespace
} // namespace brevadine::app::testing
