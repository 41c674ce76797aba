// tests/social/blog_run_test.cpp: a newcomer's blog through the real application against the
// embedded server: the blog created and its settings edited on the My Blog page, "New Post"
// opening the post's tab in the Workspace, a title, an excerpt, tags and a body with a bold run
// typed and saved, publishing and unpublishing, the post opened again into the same tab, the
// question before a tab with unsaved edits closes, a save while the server is down told and its
// words kept until a later save lands, and the tab closed by deleting the post.
#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/social/blog_post_editor.h"
#include "app/social/blog_tab.h"
#include "app/social/social_widgets.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/navigation_state.h"
#include "app/state/session_state.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "app/world/world_node_tag_editor.h"
#include "common/json_text.h"
#include "richtext/editor/raw_editor/raw_editor.h"
#include "tests/shell/shell_run_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

// Drives the whole application by keyboard and mouse, and compares what it shows with the embedded
// server's records. The lookups search the window anew at each call and give null when nothing
// matches, so they can be polled while a page is being built.
class BlogRun : public ShellRun
{
protected:
    // The pointer read here is a temporary, so the reference relies on the container keeping the
    // controller. Use it only while `app` lives.
    static WorkspaceController &workspace(MainApp &app) { return *app.container().read(workspaceControllerProvider); }
    static MyHomePage *home(MainApp &app) { return app.window().findChild<MyHomePage *>(); }
    static BlogTab *blogTab(MainApp &app) { return find<BlogTab>(app.window(), QStringLiteral("blogTab")); }

    // Null while the Workspace section is not built, while the tab has no content, or when its
    // content is not a blog post editor.
    static BlogPostEditor *editorOf(MainApp &app, const QString &tabId)
    {
        auto *section = app.window().findChild<WorkspaceSection *>();
        WorkspaceTabContent *content = section ? section->dockingArea()->content(tabId) : nullptr;
        return content ? qobject_cast<BlogPostEditor *>(content->view()) : nullptr;
    }
    // Ready means both on screen and loaded: the view exists before its post has arrived.
    static bool editorLoaded(MainApp &app, const QString &tabId)
    {
        BlogPostEditor *editor = editorOf(app, tabId);
        return editor && editor->isVisible() && editor->loadedPost().has_value();
    }
    // Read from the server's records, not from the client; empty once the post is deleted. The
    // tests call it only while the embedded server is running.
    static std::optional<protocol::BlogPost> stored(MainApp &app, const protocol::Uuid &postId)
    {
        return app.bootstrap().embeddedServer().server()->records().find<protocol::BlogPost>(postId);
    }
    // Matches the title exactly as stored, spaces included, so "First light" would not find "
    // First light ". Hidden rows are passed over.
    static QWidget *rowOf(MainApp &app, const QString &title)
    {
        for (QWidget *row : app.window().findChildren<QWidget *>(QStringLiteral("postRow")))
            if (row->isVisible() && row->property("postTitle").toString() == title)
                return row;
        return nullptr;
    }
    // The tab's id is kept in the tab bar's data, so the right tab is found whatever its title or
    // position, and in whichever visible bar it sits.
    static QAbstractButton *tabCloseButton(MainApp &app, const QString &tabId)
    {
        for (QTabBar *bar : app.window().findChildren<QTabBar *>())
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isVisible() && bar->tabData(i).toString() == tabId)
                    return qobject_cast<QAbstractButton *>(bar->tabButton(i, QTabBar::RightSide));
        return nullptr;
    }
    static BrevadineDialog *shownDialog(MainApp &app, const QString &name)
    {
        // Both checks have to hold, so a dialog that is visible but no longer counts as shown is
        // not taken for an open question.
        for (BrevadineDialog *dialog : app.window().findChildren<BrevadineDialog *>(name))
            if (dialog->isVisible() && dialog->isShown())
                return dialog;
        return nullptr;
    }
    // Empty when no snack bar is visible, so a wait on the start of the text simply goes on.
    static QString notice(MainApp &app)
    {
        SnackBar *snack = SnackBar::current(&app.window());
        return snack && snack->isVisible() ? snack->text() : QString();
    }
    // Types at the cursor. Focus is given with OtherFocusReason because a line edit selects its
    // whole text when focus comes by Tab, and typing would then replace it. A null widget ends
    // only this helper with a failure; the test itself goes on.
    static void keys(QWidget *widget, const QString &text)
    {
        ASSERT_NE(widget, nullptr);
        QApplication::setActiveWindow(widget->window());
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(widget, text);
    }
    static void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(widget, nullptr);
        QApplication::setActiveWindow(widget->window());
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(widget, key, modifiers);
    }
    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

// One long story: each part builds on the blog, post, tab and editor left by the part before, so
// steps cannot be moved or dropped on their own.
TEST_F(BlogRun, ANewcomerStartsABlogWritesAPostInTheWorkspaceAndKeepsEveryWord)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    ShellWindow &window = app->window();

    // The command bar's "Go to My Blog": the page, then the section.
    socialSubSectionProvider.notifier(app->container()).set(SocialSubSection::myBlog);
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::social);
    // The parts are asked for in turn because the tab and its create view may not exist yet.
    ASSERT_TRUE(spinUntil([&] { return blogTab(*app) && blogTab(*app)->createView() && blogTab(*app)->createView()->isVisible(); }));

    // The create view: a title of spaces creates nothing; a real one, with the keyboard, does.
    auto *title = find<QLineEdit>(window, QStringLiteral("blogTitleField"));
    keys(title, QStringLiteral("   "));
    key(title, Qt::Key_Return);
    EXPECT_FALSE(blogTab(*app)->createView()->isCreating());
    // Removes the three spaces, which would otherwise stand before the real title.
    title->clear();
    keys(title, QStringLiteral("Sea Notes"));
    QTest::keyClick(title, Qt::Key_Tab);
    keys(find<QPlainTextEdit>(window, QStringLiteral("blogDescriptionField")), QStringLiteral("Tides and drafts."));
    screenshot(window, QStringLiteral("blog-01-create-view"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab has to leave the description field. A plain text edit would by default take the key as a
    // character, so this fails if the field swallows it.
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>(window, QStringLiteral("createBlogButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return blogTab(*app)->managementView() != nullptr; })) << "the page turns by itself";
    BlogManagementView *management = blogTab(*app)->managementView();
    EXPECT_EQ(management->blog().slug, u"sea-notes") << "the server chose the slug";
    EXPECT_EQ(management->blog().description, std::optional<QString>(QStringLiteral("Tides and drafts.")));

    // Settings: "Save Settings" waits for an edit; the address follows the slug as typed.
    auto *saveSettings = find<QPushButton>(window, QStringLiteral("saveSettingsButton"));
    auto *subtitle = find<QLabel>(window, QStringLiteral("publicSubtitle"));
    // The text for an empty list appears once the posts have been read, so the checks below see a
    // settled page.
    ASSERT_TRUE(spinUntil([&] { return find<QLabel>(window, QStringLiteral("noPostsText")) != nullptr; }));
    EXPECT_FALSE(saveSettings->isEnabled());
    EXPECT_EQ(subtitle->text(), u"Only you can see this blog");
    key(find<QCheckBox>(window, QStringLiteral("publicSwitch")), Qt::Key_Space);
    EXPECT_TRUE(saveSettings->isEnabled()) << "flipping the switch is an edit";
    auto *slug = find<QLineEdit>(window, QStringLiteral("blogSlugField"));
    // The slug the server chose is selected, so the typing replaces it instead of adding to it.
    slug->selectAll();
    keys(slug, QStringLiteral(" tide-notes "));
    // The preview repeats the field as it stands, spaces and all; trimming happens only when the
    // settings are sent.
    EXPECT_EQ(subtitle->text(), QStringLiteral("Visible at 127.0.0.1:%1/blog/ tide-notes ").arg(port));
    screenshot(window, QStringLiteral("blog-02-management-view"));
    click(saveSettings);
    // Both conditions are needed: a failed save also ends isSaving(), but leaves the form dirty.
    ASSERT_TRUE(spinUntil([&] { return !management->isDirty() && !management->isSaving(); }));
    EXPECT_FALSE(saveSettings->isEnabled());
    EXPECT_EQ(management->blog().slug, u"tide-notes") << "sent trimmed";
    EXPECT_TRUE(management->blog().isPublic);
    EXPECT_EQ(slug->text(), u" tide-notes ") << "the form keeps what was typed";

    // "New Post": a draft on the server, its tab in the Workspace.
    click(find<QPushButton>(window, QStringLiteral("newPostButton")));
    ASSERT_TRUE(spinUntil([&] { return home(*app)->currentSection() == BrevadineSection::workspace; }));
    std::vector<WorkspaceTab> tabs = workspace(*app).tabs();
    ASSERT_EQ(tabs.size(), 1u);
    // A copy taken at opening. Its id stays good to the end of the test, but its title does not
    // follow later saves, so the current title is read from the controller.
    const WorkspaceTab postTab = tabs.front();
    EXPECT_EQ(postTab.kind(), WorkspaceTabKind::blogPost);
    EXPECT_EQ(postTab.title(), u"Untitled Post");
    // A blog post tab's target is the post's id as text, which leads to the record on the server.
    const protocol::Uuid postId = protocol::Uuid::parse(postTab.targetId());
    ASSERT_TRUE(spinUntil([&] { return editorLoaded(*app, postTab.id()); }));
    BlogPostEditor *editor = editorOf(*app, postTab.id());
    EXPECT_FALSE(editor->saveButton()->isEnabled()) << "opening marks nothing";
    EXPECT_EQ(editor->statusBadge()->text(), u"Draft");

    // Title, excerpt, tags and a body with a bold run, from the keyboard.
    editor->titleField()->selectAll();
    keys(editor->titleField(), QStringLiteral("  First light "));
    QTest::keyClick(editor->titleField(), Qt::Key_Tab);
    keys(editor->excerptField(), QStringLiteral("   "));
    keys(editor->tagEditor()->input(), QStringLiteral("tides,"));
    // No comma this time: the second tag is added by Return, so both ways are used.
    keys(editor->tagEditor()->input(), QStringLiteral("drafts"));
    QTest::keyClick(editor->tagEditor()->input(), Qt::Key_Return);
    EXPECT_EQ(editor->tags(), (QStringList{QStringLiteral("tides"), QStringLiteral("drafts")}));
    richtext::RichRawEditor &body = editor->bodyEditor()->rawEditor();
    click(&body);
    keys(&body, QStringLiteral("The sea was "));
    // Ctrl+B turns bold on for the text that follows, and the second press turns it off, so only
    // "loud" is bold.
    QTest::keyClick(&body, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&body, QStringLiteral("loud"));
    QTest::keyClick(&body, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&body, QStringLiteral(" today."));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    screenshot(window, QStringLiteral("blog-03-editor-tab"));

    click(editor->saveButton());
    ASSERT_TRUE(spinUntil([&] { return !editor->isDirty() && !editor->isSaving(); }));
    std::optional<protocol::BlogPost> saved = stored(*app, postId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title, u"  First light ") << "the title as typed";
    ASSERT_TRUE(workspace(*app).tab(postTab.id()));
    // The same title in two forms: the server keeps "  First light " with its spaces, while the
    // tab shows it trimmed.
    EXPECT_EQ(workspace(*app).tab(postTab.id())->title(), u"First light") << "the tab names the saved post";
    EXPECT_FALSE(saved->excerpt) << "an excerpt of spaces is none";
    EXPECT_EQ(saved->tags, (std::vector<QString>{QStringLiteral("tides"), QStringLiteral("drafts")}));
    // Three inserts, split where the bold starts and ends. The document's closing newline belongs
    // to the last one.
    EXPECT_EQ(saved->body, QStringLiteral(R"([{"insert":"The sea was "},{"insert":"loud","attributes":{"bold":true}},{"insert":" today.\n"}])"));

    // Publish, then Unpublish: the badge follows the server's answer.
    click(editor->publishButton());
    EXPECT_EQ(editor->statusBadge()->text(), u"Draft") << "not before the answer";
    ASSERT_TRUE(spinUntil([&] { return editor->statusBadge()->text() == u"Published"; }));
    EXPECT_TRUE(stored(*app, postId)->publishedAt.has_value());
    EXPECT_EQ(editor->publishButton()->text(), u"Unpublish");
    click(editor->publishButton());
    // The wait covers the end of the toggle too, so the next step does not start while a call is
    // still open.
    ASSERT_TRUE(spinUntil([&] { return editor->statusBadge()->text() == u"Draft" && !editor->isToggling(); }));
    EXPECT_EQ(stored(*app, postId)->status, protocol::BlogPostStatus::draft);

    // Opened again from the list: the same tab, focused.
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::social);
    ASSERT_TRUE(spinUntil([&] { return rowOf(*app, QStringLiteral("  First light ")) != nullptr; }));
    click(rowOf(*app, QStringLiteral("  First light "))->findChild<QToolButton *>(QStringLiteral("editPost")));
    ASSERT_TRUE(spinUntil([&] { return home(*app)->currentSection() == BrevadineSection::workspace; }));
    EXPECT_EQ(workspace(*app).tabs().size(), 1u);
    EXPECT_EQ(workspace(*app).state().activeTabId, std::optional(postTab.id()));
    // The same object, not merely the same post. The steps below go on using `editor` and `body`,
    // which would dangle if the tab had been given a new view.
    EXPECT_EQ(editorOf(*app, postTab.id()), editor) << "the editor it had, not a new one";

    // Closing with unsaved edits asks; Cancel keeps the tab and its words.
    click(&body);
    // The click puts the cursor somewhere in the text, so Ctrl+End moves it to the end before the
    // words are added.
    QTest::keyClick(&body, Qt::Key_End, Qt::ControlModifier);
    keys(&body, QStringLiteral(" Gulls."));
    click(tabCloseButton(*app, postTab.id()));
    ASSERT_TRUE(spinUntil([&] { return shownDialog(*app, QStringLiteral("unsavedCloseDialog")) != nullptr; }));
    BrevadineDialog *question = shownDialog(*app, QStringLiteral("unsavedCloseDialog"));
    // The question names the post by its trimmed title, as the tab does.
    EXPECT_TRUE(question->findChild<QLabel *>(QStringLiteral("unsavedCloseMessage"))->text().contains(u"“First light”"));
    screenshotWithDialog(window, *question, QStringLiteral("blog-04-close-question"));
    click(question->findChild<QPushButton *>(QStringLiteral("cancelCloseButton")));
    ASSERT_TRUE(spinUntil([&] { return shownDialog(*app, QStringLiteral("unsavedCloseDialog")) == nullptr; }));
    // Leaves time for a close that should not come; checked at once, the tab would still be there
    // in either case.
    protocol::testing::settle();
    EXPECT_TRUE(workspace(*app).tab(postTab.id()).has_value());
    // An ASSERT, since the lines below use the editor and must not run if it was replaced.
    ASSERT_EQ(editorOf(*app, postTab.id()), editor);
    EXPECT_TRUE(editor->isDirty());
    EXPECT_EQ(editor->controller().document().toPlainText(), u"The sea was loud today. Gulls.\n");

    // The server stops: Save and Publish tell their failure, and nothing typed goes.
    const QString apiUrl = app->container().read(appConfigProvider).apiUrl;
    app->bootstrap().embeddedServer().stop();
    click(editor->saveButton());
    // Only the end of the save is awaited. Waiting for a clean editor, as after the other saves,
    // would time out, because the failed save leaves it dirty.
    ASSERT_TRUE(spinUntil([&] { return !editor->isSaving(); }));
    EXPECT_TRUE(notice(*app).startsWith(u"Could not save post: ")) << notice(*app).toStdString();
    EXPECT_TRUE(editor->isDirty());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    // Publishing saves unsaved edits first. That save fails here, so the post stays a draft.
    click(editor->publishButton());
    ASSERT_TRUE(spinUntil([&] { return !editor->isSaving() && !editor->isToggling(); }));
    EXPECT_EQ(editor->statusBadge()->text(), u"Draft") << "a failed save toggles nothing";
    // Typing goes on where the cursor was left, which shows that the failed calls neither locked
    // nor reset the text.
    keys(&body, QStringLiteral(" Rain."));
    screenshot(window, QStringLiteral("blog-05-save-failed"));
    EXPECT_EQ(editor->controller().document().toPlainText(), u"The sea was loud today. Gulls. Rain.\n");

    // Back again: the next save stores it all.
    finish(app->bootstrap().embeddedServer().ensureRunning(apiUrl));
    click(editor->saveButton());
    ASSERT_TRUE(spinUntil([&] { return !editor->isDirty() && !editor->isSaving(); }));
    // The body is JSON, where the newline is written as a backslash and an n. The doubled
    // backslash searches for those two characters, not for a line break.
    EXPECT_TRUE(stored(*app, postId)->body.contains(u"today. Gulls. Rain.\\n"));

    // Deleting the post, after its question, closes its tab (unasked, the post being gone).
    keys(&body, QStringLiteral(" Fog."));
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::social);
    ASSERT_TRUE(spinUntil([&] { return rowOf(*app, QStringLiteral("  First light ")) != nullptr; }));
    click(rowOf(*app, QStringLiteral("  First light "))->findChild<QToolButton *>(QStringLiteral("deletePost")));
    ASSERT_TRUE(spinUntil([&] {
        for (BrevadineDialog *dialog : window.findChildren<BrevadineDialog *>())
            if (dialog->isVisible() && dialog->isShown())
                return true;
        return false;
    }));
    // The button is found by its text among the visible dialogs. If none matches, the click helper
    // fails on the null pointer.
    QPushButton *confirm = nullptr;
    for (BrevadineDialog *dialog : window.findChildren<BrevadineDialog *>())
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (dialog->isVisible() && button->text() == u"Delete")
                confirm = button;
    click(confirm);
    // Three effects are awaited in turn: the record gone from the server, then the tab, then the
    // row in the list, which leaves the text for no posts.
    ASSERT_TRUE(spinUntil([&] { return !stored(*app, postId).has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return !workspace(*app).tab(postTab.id()).has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return find<QLabel>(window, QStringLiteral("noPostsText")) != nullptr; }));
    EXPECT_FALSE(shownDialog(*app, QStringLiteral("unsavedCloseDialog")));
}

// There is no offline queue for a post: a quit saves its edits, and a save that fails then keeps
// the window open with them.
TEST_F(BlogRun, QuittingSavesAPostsEditsAndStaysOpenWhileTheyCannotBeSaved)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    // The blog and the post are made through the client, since this test is about quitting and not
    // about the pages.
    protocol::Client &client = *app->bootstrap().client();
    const protocol::AuthorProfile profile = *currentProfile(app->container().read(authorProfileProvider));
    const protocol::Blog blog = finish(client.blog.createBlog(profile.id, QStringLiteral("Sea Notes"), std::nullopt));
    const protocol::BlogPost post = finish(client.blog.createPost(blog.id, {}));
    // Built from the same kind and post id as the tab that "New Post" opens, so the Workspace
    // gives it a blog post editor.
    const WorkspaceTab tab(WorkspaceTabKind::blogPost, post.id.toString(), post.title);
    workspace(*app).openTab(tab);
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::workspace);
    ASSERT_TRUE(spinUntil([&] { return editorLoaded(*app, tab.id()); }));
    BlogPostEditor *editor = editorOf(*app, tab.id());
    richtext::RichRawEditor &body = editor->bodyEditor()->rawEditor();
    click(&body);
    keys(&body, QStringLiteral("Ebb and flow."));

    // Taken while the server still runs, to bring it back at the same address further down.
    const QString apiUrl = app->container().read(appConfigProvider).apiUrl;
    app->bootstrap().embeddedServer().stop();
    app->window().close();
    // The notice marks the moment when the save started by the close has failed. Checking the
    // window sooner would prove nothing, as it could still close.
    ASSERT_TRUE(spinUntil([&] { return notice(*app).startsWith(u"Could not save post: "); }));
    // Leaves time for a late close to show itself before the window is checked.
    protocol::testing::settle();
    EXPECT_TRUE(app->window().isVisible()) << "the words are before the author still";
    EXPECT_TRUE(editor->isDirty());
    EXPECT_EQ(editor->controller().document().toPlainText(), u"Ebb and flow.\n");

    finish(app->bootstrap().embeddedServer().ensureRunning(apiUrl));
    // The same request to close, now with a server to answer it: the words are saved and the
    // window goes.
    app->window().close();
    ASSERT_TRUE(spinUntil([&] { return !app->window().isVisible(); }));
    // Read as soon as the window has gone, so the save must have reached the server before it
    // closed.
    EXPECT_EQ(stored(*app, post.id)->body, QStringLiteral(R"([{"insert":"Ebb and flow.\n"}])"));
}

} // namespace
} // namespace brevadine::app
