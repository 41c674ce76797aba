// tests/help_pictures/help_pictures.cpp: the help guide's screenshots. The application starts as
// main() starts it, against the embedded server (with the fake model provider behind its AI), a
// sample author signs up through the form, a sample project is made through the client, and each
// screen the guide shows is opened and saved under the name the guide gives it, into the folder
// named by BREVADINE_HELP_PICTURES (scripts/help-pictures sets it to assets/images/help).
#include "app/ai/ai_platform_views.h"
#include "app/ai/api_keys_state.h"
#include "app/collaboration/collaboration_section.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/edit_book_dialog.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/dialogs/new_project_dialog.h"
#include "app/export/epub_export_dialog.h"
#include "app/export/import_export_section.h"
#include "app/import/scrivener_import_dialog.h"
#include "app/mind_map/mind_map_patterns.h"
#include "app/research_board/research_board_templates.h"
#include "app/profile/profile_card.h"
#include "app/profile/team_chat_buttons.h"
#include "app/profile/team_chat_panel.h"
#include "app/state/community_state.h"
#include "app/state/team_state.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "app/settings/api_keys_settings_card.h"
#include "app/settings/color_scheme_editor.h"
#include "app/settings/settings_section.h"
#include "app/settings/shared_schemes_gallery.h"
#include "app/shell/navigation_rail.h"
#include "app/shell/project_selector.h"
#include "app/shell/top_window_bar.h"
#include "app/social/authors_tab.h"
#include "app/social/social_section.h"
#include "app/social/social_widgets.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_palette.h"
#include "app/theme/palette_json.h"
#include "app/tools/ai_editor_cards.h"
#include "app/tools/ai_editor_screen.h"
#include "app/tools/cover_art_screen.h"
#include "app/tools/name_generator_screen.h"
#include "app/tools/tool_cards.h"
#include "app/tools/tools_section.h"
#include "app/workspace/context_toolbar.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "app/workspace/tree/workspace_tree.h"
#include "richtext/editor/rich_editor.h"
#include "common/json_object.h"
#include "tests/server/ai_fixture.h"
#include "tests/support/fake_model_provider.h"
#include "tests/first_hour/first_hour_fixture.h"

#include <QDeadlineTimer>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace brevadine::app {
namespace {

using namespace first_hour;
using brevadine::testing::FakeModelProvider;

// The size the test gives the main window before the first picture. Together with kSavedWidth it
// fixes the shape of a saved picture: 1280 by 800 scaled to a width of 1000 gives a height of 625,
// because the scaling keeps the proportions.
constexpr QSize kWindow(1280, 800);
constexpr int kSavedWidth = 1000;

// Three paragraphs shared by two users. makeSampleProject rotates them through the scenes, and
// reviewExcerpt pastes the first two into the AI editor. The canned review there quotes phrases
// such as "just after dusk" and "never hurried" from them, so rewording these means rewording the
// quotes too.
const char *const kProse[] = {
    "The storm came in off the Narrows just after dusk, and by the time Mara climbed the hundred and twelve steps "
    "the glass of the lantern room was already streaming. Below her the sea had turned the colour of slate.",
    "She trimmed the wick the way her father had taught her, thumb and forefinger, never hurried. The light caught, "
    "steadied, and began its slow sweep across the water, and somewhere out there a ship would see it and turn.",
    "Tobias found her at the rail an hour later, his coat black with rain. \"The supply boat won't come tomorrow,\" "
    "he said. \"Nor the day after, if this holds.\" Mara only nodded. The lamp oil would last a week, if they were careful.",
};

// Wraps plain text as a stored rich-text document with a single insert operation. The closing
// newline is added here, so callers pass text without one: "For the keepers" becomes one insert of
// "For the keepers" plus a newline. Newlines inside the text stay in that same insert.
QString deltaText(const QString &text)
{
    return QString::fromStdString(common::Json::array({common::Json{{"insert", (text + u'\n').toStdString()}}}).dump());
}

// Test fixture that holds the sample data and one method for each part of the guide.
// makeSampleProject fills the fields from profile to team, registerFriend builds on them, and the
// screen methods then read them to open tabs and dialogs. Each screen method brings the
// application to a state, waits for it with spinUntil, and hands over to picture(). A failed
// ASSERT leaves only the method it stands in, so the callers carry on.
class HelpPictures : public FirstHourRun
{
protected:
    HelpPictures()
    {
        // The hook is stored here and run later with the start options, before the server exists.
        // It captures this and reaches the fake member through it, which works because the member
        // is built by the time the test body calls start(). The existing server options are passed
        // in and replaced by the result, so settings made earlier go through withFakeProvider too.
        adjust = [this](StartOptions &options) {
            options.shell.embeddedServer = server::testing::withFakeProvider(options.shell.embeddedServer, fake, true, std::chrono::seconds(20));
        };
    }

    // The window's picture once two grabs a moment apart agree (the screen has finished
    // loading and animating), with what is open over it drawn in, saved at the guide's size.
    void picture(MainApp &app, const QString &name, QWidget *over = nullptr)
    {
        // Takes one picture of the window and paints the topmost dialog, or the widget given as
        // over, at its place. The dialog is looked up again at each grab, so one that appears
        // between two grabs is drawn as well.
        const auto grab = [&] {
            QPixmap shot = app.window().grab();
            // An explicit widget wins over the open dialog. With neither, or with a hidden one,
            // the plain window grab is used.
            QWidget *top = over ? over : openDialog(app);
            if (top && top->isVisible()) {
                QPainter painter(&shot);
                // A separate window has its position in screen coordinates, so it is mapped back
                // into the main window. A child widget's position is relative to its parent, so it
                // is mapped up through its ancestors instead. Swapping the two would paint the
                // dialog in the wrong place.
                const QPoint at = top->isWindow() ? app.window().mapFromGlobal(top->pos()) : top->mapTo(&app.window(), QPoint(0, 0));
                painter.drawPixmap(at, top->grab());
            }
            return shot.toImage();
        };
        QImage last = grab();
        // An upper bound for screens that never settle, such as one with a running animation. When
        // it passes, the loop ends without a failure and the latest grab is the one saved.
        QDeadlineTimer deadline(std::chrono::seconds(20));
        while (!deadline.hasExpired()) {
            // qWait runs the event loop while it waits, which lets replies arrive and animations
            // advance between the grabs. A plain sleep would freeze the screen and make two
            // unfinished grabs look equal.
            QTest::qWait(400);
            const QImage now = grab();
            if (now == last)
                break;
            last = now;
        }
        // RGB888 has no alpha channel, so the saved picture is opaque. The scaling comes after the
        // comparison, which therefore works on the full-size pixels and notices small changes too.
        const QImage scaled = last.scaledToWidth(kSavedWidth, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
        // For PNG, quality 0 asks Qt for the strongest compression, and the picture loses nothing
        // by it. EXPECT keeps the run going when one file cannot be written, and the name in the
        // message tells which one it was.
        EXPECT_TRUE(scaled.save(QDir(m_folder).filePath(name), "PNG", 0)) << name.toStdString();
        std::fprintf(stderr, "saved %s\n", qPrintable(name));
    }

    static BrevadineDialog *openDialog(MainApp &app)
    {
        // The last match in findChildren order wins when several dialogs are open, and null means
        // that none is. A dialog has to be both visible and shown by its own account, so one that
        // is closing or was merely built does not count.
        BrevadineDialog *top = nullptr;
        for (BrevadineDialog *shown : app.window().findChildren<BrevadineDialog *>())
            if (shown->isVisible() && shown->isShown())
                top = shown;
        return top;
    }
    static void closeDialogs(MainApp &app)
    {
        // Closes dialogs one at a time, looking for the next only after the present one is gone.
        // Escape is used because it is the way out that a dialog offers its user.
        for (BrevadineDialog *shown = openDialog(app); shown; shown = openDialog(app)) {
            QTest::keyClick(shown, Qt::Key_Escape);
            // The guarded pointer turns null if the dialog is deleted while the events run, so the
            // wait can tell a deleted dialog from one that is only hidden without touching freed
            // memory.
            QPointer<BrevadineDialog> gone(shown);
            // A dialog that stays open in spite of Escape ends the loop. Otherwise openDialog
            // would return the same one again and again.
            if (!spinUntil([&] { return !gone || !gone->isVisible() || !gone->isShown(); }))
                break;
        }
    }

    void go(MainApp &app, BrevadineSection section)
    {
        // An earlier part that stopped at a failed ASSERT may have left its dialog open. Closing
        // it here lets the next part start from the plain window, and keeps that dialog out of its
        // pictures.
        closeDialogs(app);
        // The section is requested through the provider rather than by a click, and the home page
        // follows it. The wait below confirms that the page has really switched before a caller
        // looks for widgets in it.
        requestedSectionProvider.notifier(app.container()).set(section);
        auto *home = app.window().findChild<MyHomePage *>();
        ASSERT_TRUE(spinUntil([&] { return home->currentSection() == section; }));
    }

    // A second author, registered on the embedded server with a client of its own, who shares a
    // book with the sample author, joins the team and writes in the discussions.
    void registerFriend(MainApp &app)
    {
        // Needs book, team and profile, so it runs after makeSampleProject. The friend's calls go
        // through friendClient and the sample author's through the application's own client.
        // Mixing them up would make an invitation come from, or be accepted by, the wrong account.
        server::LocalServer &server = *app.bootstrap().embeddedServer().server();
        friendClient = std::make_unique<protocol::Client>(server.baseUrl());
        friendStore = std::make_unique<protocol::testing::MemorySessionStore>();
        friendSessions = std::make_unique<protocol::SessionManager>(*friendStore);
        friendSessions->attach(*friendClient);
        protocol::EmailSignIn flow(*friendClient, *friendSessions);
        const QString email = QStringLiteral("tobias@example.com");
        finish(flow.startRegistration(email));
        // The registration code is read from the server's log, where the pattern below expects a
        // line that names the address and the code. The file is opened only after
        // startRegistration has finished, so that the line can be there.
        QFile log(server.logPath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The address is escaped because its dot would otherwise match any character. The captured
        // group is the code itself.
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        // The loop below keeps overwriting this, so the last code logged for the address is used.
        // If the log holds none it stays empty, and an empty code goes to the verification.
        QString code;
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        finish(flow.verifyRegistrationCode(code));
        finish(flow.finishRegistration(QString::fromLatin1(kPassword)));
        const std::optional<protocol::AuthorProfile> theirs = finish(friendClient->author.getAuthorProfile(friendSessions->session()->authUserId));
        finish(friendClient->author.updateProfile(theirs->id, QStringLiteral("Tobias Wren"), std::nullopt,
                                                  QStringLiteral("Poet of small harbours."), std::nullopt, true));
        const protocol::Project theirProject = finish(friendClient->projects.createProject(
            protocol::NewProjectRequest{.authorProfile = *theirs, .name = QStringLiteral("Harbour Songs")}));
        const protocol::Book theirBook = finish(friendClient->projects.createBook(
            protocol::NewBookRequest{.project = theirProject, .title = QStringLiteral("Harbour Songs")}));
        // Invites the sample author by address to the friend's book. Nothing in this method
        // accepts that invitation; the two loops further down accept only what was sent to the
        // friend.
        finish(friendClient->collaborator.inviteCollaborator(theirBook.id, QString::fromLatin1(kEmail), protocol::BookCollaboratorRole::editor));
        finish(friendClient->discussion.createPost(theirs->id, QStringLiteral("How do you outline a long novel?"),
                                                   QStringLiteral("I keep losing the thread somewhere in the middle. Index cards, mind maps, or just write?"),
                                                   {QStringLiteral("craft")}));
        // Each pair is the id of a built-in palette and the new name it is saved under with the
        // friend as its author. They are material for the shared schemes gallery that
        // settingsScreens opens later.
        for (const auto &[from, name] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"forestInk", "Harbour Fog"}, {"plumDusk", "Lamp Glow"}, {"warmGraphite", "Slate Tide"}}) {
            const protocol::CustomColorScheme scheme =
                customFromPalette(BrevadinePalette::byId(QString::fromLatin1(from)), theirs->id, std::nullopt, true, QString::fromLatin1(name));
            finish(friendClient->colorScheme.saveScheme(theirs->id, scheme));
        }
        // From here to the loops the sample author acts: the friend is invited to the book and to
        // the team, and a second post is added so that the discussions show two writers.
        protocol::Client &client = *app.bootstrap().client();
        finish(client.collaborator.inviteCollaborator(book.id, email, protocol::BookCollaboratorRole::editor));
        finish(client.team.inviteMember(team.id, email, protocol::TeamMemberRole::member));
        finish(client.discussion.createPost(profile.id, QStringLiteral("Lighthouse research sources"),
                                            QStringLiteral("Does anyone know a good history of Fresnel lenses? I need the details right for chapter two."),
                                            {QStringLiteral("research")}));
        // Invitations are accepted from the receiving side, so both loops ask through
        // friendClient. An entry that already has an acceptance time is passed over, which leaves
        // memberships that are settled untouched.
        for (const protocol::TeamMember &invite : finish(friendClient->team.getMyTeamMemberships()))
            if (!invite.acceptedAt)
                finish(friendClient->team.acceptInvite(invite.id));
        for (const protocol::BookCollaborator &invite : finish(friendClient->collaborator.getSharedWithMe(theirs->id)))
            if (!invite.acceptedAt)
                finish(friendClient->collaborator.acceptInvite(invite.id));
        // The writes above went straight through the clients, past the application's cached state.
        // Without these invalidations, teams, shared books and authors read earlier would still be
        // shown as they were before the friend arrived.
        app.container().invalidate(teamsIOwnProvider);
        app.container().invalidate(myTeamMembershipsProvider);
        app.container().invalidate(sharedWithMeProvider);
        app.container().invalidate(mySharedBooksProvider);
        app.container().invalidate(publicAuthorsProvider);
    }

    // The sample author's project: a novel whose book has two chapters of scenes with prose, a
    // world, tasks, a mind map, a research board and a timeline; a team, a blog and works.
    void makeSampleProject(MainApp &app)
    {
        protocol::Client &client = *app.bootstrap().client();
        // The profile is dereferenced without a check, so the author must be signed in and the
        // profile loaded. The test ensures that by calling enter() first.
        profile = *currentProfile(app.container().read(authorProfileProvider));
        finish(client.author.updateProfile(profile.id, QStringLiteral("Mara Quill"), std::nullopt,
                                           QStringLiteral("Writes sea stories and the odd ghost. Lives on a windy coast."),
                                           QStringLiteral("https://maraquill.example"), true));
        for (const auto &[title, year, genre] : std::initializer_list<std::tuple<const char *, int, const char *>>{
                 {"The Drowned Bell", 2021, "Literary fiction"}, {"Gull Weather", 2023, "Short stories"}})
            finish(client.social.addPublishedWork(profile.id, protocol::PublishedWork{.authorId = profile.id, .title = QString::fromLatin1(title),
                                                                                      .year = year, .genre = QString::fromLatin1(genre)}));
        // This is the project that chooseProject selects and the later screens work in. The two
        // projects created after it only fill the library, so their results are not kept.
        project = finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("The Lighthouse Keeper")}));
        finish(client.projects.createProject(protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Salt and Iron")}));
        finish(client.projects.createProject(
            protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Night Ferry"), .type = protocol::ProjectType::screenplay}));
        book = finish(client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("The Lighthouse Keeper")}));
        // The changes are made on the kept copy and then sent, so the book field already has the
        // genre and subtitle when EditBookDialog is given it in homeScreens.
        book.genre = QStringLiteral("Literary fiction");
        book.subtitle = QStringLiteral("A novel");
        finish(client.projects.updateBook(book));
        const struct
        {
            protocol::BookMatterPlacement placement;
            protocol::FrontMatterPageType type;
            const char *text;
        } matter[] = {{protocol::BookMatterPlacement::front, protocol::FrontMatterPageType::titlePage, "The Lighthouse Keeper"},
                      {protocol::BookMatterPlacement::front, protocol::FrontMatterPageType::copyright, "Copyright 2027 Mara Quill"},
                      {protocol::BookMatterPlacement::front, protocol::FrontMatterPageType::dedication, "For my father, who kept the light"},
                      {protocol::BookMatterPlacement::back, protocol::FrontMatterPageType::acknowledgements, "With thanks to the Harbour Writers."},
                      {protocol::BookMatterPlacement::back, protocol::FrontMatterPageType::aboutAuthor, "Mara Quill lives on a windy coast."}};
        // One counter runs through both placements: the three front pages get 0, 1 and 2, and the
        // two back pages get 3 and 4. The order within each placement is the order of the table
        // above.
        qint64 order = 0;
        for (const auto &page : matter)
            finish(client.frontMatter.createPage(protocol::FrontMatterPage{.bookId = book.id, .placement = page.placement, .pageType = page.type,
                                                                           .content = deltaText(QString::fromUtf8(page.text)), .sortOrder = order++}));
        // The first draft is taken from the reply to createBook, so that reply has to carry at
        // least one draft. The chapters below are created in it.
        const protocol::Uuid draftId = book.drafts->front().id;
        // The scenes are appended to the scenes field in this order, so indexes 0 to 2 belong to
        // "The Storm" and 3 and 4 to "The Light". workspaceScreens uses indexes 0, 1 and 4, so
        // shortening or reordering this table changes what it opens.
        const struct
        {
            const char *chapter;
            std::vector<const char *> scenes;
        } outline[] = {{"The Storm", {"Lamp Oil", "The Supply Boat", "Rain on Glass"}}, {"The Light", {"Signals", "The Wreck"}}};
        // Moves the starting paragraph on by one for each scene, so neighbouring scenes do not
        // open alike. Scene 0 takes paragraphs 0, 1, 2, scene 1 takes 1, 2, 0, scene 2 takes 2, 0,
        // 1, and scene 3 starts over at 0.
        int prose = 0;
        for (const auto &part : outline) {
            const protocol::Chapter chapter =
                finish(client.projects.createChapter(protocol::NewChapterRequest{.draftId = draftId, .title = QString::fromLatin1(part.chapter)}));
            for (const char *title : part.scenes) {
                // Scenes are created through ProjectActions with the application's container,
                // unlike the chapters, which go straight to the client. The result is optional and
                // is dereferenced below, so a scene that was not created would stop the run there.
                const std::optional<protocol::Scene> scene = finish(ProjectActions::createScene(
                    app.container(), protocol::NewSceneRequest{.chapterId = chapter.id, .name = QString::fromLatin1(title)}));
                QString text;
                // Only the first two paragraphs get a newline here, since deltaText adds the last
                // one. A newline after the third would leave an empty paragraph at the end of the
                // scene.
                for (int i = 0; i < 3; ++i)
                    text += QString::fromUtf8(kProse[(prose + i) % 3]) + (i < 2 ? QStringLiteral("\n") : QString());
                ++prose;
                const qint64 words = text.split(u' ', Qt::SkipEmptyParts).size();
                finish(client.projects.saveSceneContent(scene->id, deltaText(text), words, words, text.size()));
                scenes.push_back(*scene);
            }
        }
        // Two tasks for each of the three states, so that no column of the pictured board is
        // empty. State and priority are plain texts and have to be spelled as the board expects
        // them.
        for (const auto &[title, status, priority] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
                 {"Outline chapter three", "todo", "high"}, {"Research lighthouse lamps", "todo", "medium"},
                 {"Revise \"The Supply Boat\"", "in_progress", "high"}, {"Name the wrecked ship", "in_progress", "low"},
                 {"Write the opening scene", "completed", "medium"}, {"Choose the point of view", "completed", "low"}})
            finish(client.task.createTask(protocol::Task{.title = QString::fromLatin1(title), .status = QString::fromLatin1(status),
                                                         .priority = QString::fromLatin1(priority), .authorProfileId = profile.id},
                                          profile.id));
        // The map is built from a template chosen by its position, then serialized into the stored
        // text. Reordering the template list would silently change the picture, and a list of
        // fewer than four entries would make index 3 invalid. The research board below depends on
        // its index 5 in the same way.
        mindMap = finish(client.mindMap.createMindMap(protocol::MindMap{
            .projectId = project.id, .name = QStringLiteral("Plot outline"),
            .content = MindMapPatternTemplate::all[3].build(QStringLiteral("The Lighthouse Keeper")).serialize()}));
        board = finish(client.researchBoard.createResearchBoard(protocol::ResearchBoard{
            .projectId = project.id, .name = QStringLiteral("Who sank the Alba?"), .content = ResearchBoardTemplate::all[5].build().serialize()}));
        // A numeric timeline places its events by number instead of by date. With a range of 1 to
        // 30 and the prefix "Day ", the value 9 stands for Day 9.
        timeline = finish(client.timeline.createTimeline(protocol::Timeline{.projectId = project.id, .name = QStringLiteral("The winter of 1893"),
                                                                            .coordinateMode = protocol::TimelineCoordinateMode::numeric,
                                                                            .startValue = 1, .endValue = 30, .valuePrefix = QStringLiteral("Day ")}));
        // All values lie within the timeline's range of 1 to 30. An event without a second number
        // has a start and no end, and some spans overlap on purpose of the layout, as 2 to 5 does
        // with the event at 4.
        for (const auto &[title, from, to] : std::initializer_list<std::tuple<const char *, double, std::optional<double>>>{
                 {"The storm arrives", 2, 5}, {"Supply boat turns back", 4, std::nullopt}, {"The lamp oil runs low", 9, 14},
                 {"The Alba founders", 16, std::nullopt}, {"Rescue on the rocks", 17, 19}, {"The inquest", 24, 27}})
            finish(client.timeline.createTimelineEvent(protocol::TimelineEvent{.timelineId = timeline.id, .title = QString::fromLatin1(title),
                                                                               .startValue = from, .endValue = to},
                                                       {}, {}));
        for (const auto &[name, type] : std::initializer_list<std::pair<const char *, protocol::WorldNodeType>>{
                 {"Mara Quill", protocol::WorldNodeType::character}, {"Tobias Wren", protocol::WorldNodeType::character},
                 {"Skerry Light", protocol::WorldNodeType::location}, {"The Narrows", protocol::WorldNodeType::location}})
            finish(client.world.createNode(protocol::WorldNode{.projectId = project.id, .name = QString::fromLatin1(name), .type = type}));
        team = finish(client.team.createTeam(QStringLiteral("Harbour Writers"), QStringLiteral("A writing group that meets on Thursdays.")));
        finish(client.team.addProjectToTeam(team.id, project.id));
        // The records were made through the client, so the lists and the profile that the
        // application has already read are out of date. chooseProject relies on this reload,
        // because it waits for the new name to turn up in the selector.
        app.container().invalidate(projectFullListProvider);
        app.container().invalidate(projectListProvider);
        app.container().invalidate(authorProfileProvider);
    }

    // The project chosen in the top bar's selector, as the author does.
    void chooseProject(MainApp &app)
    {
        auto *home = app.window().findChild<MyHomePage *>();
        // The selector is filled from a list that loads in the background, so choosing before the
        // name is there would have nothing to choose. The name serves only for this wait; the
        // choice itself goes by id.
        ASSERT_TRUE(spinUntil([&] { return home->topWindowBar()->projectSelector()->findText(project.name, Qt::MatchContains) >= 0; }));
        home->topWindowBar()->projectSelector()->choose(project.id);
        // Choosing only starts the load. The wait checks in turn that the provider has data, that
        // the data holds a project, and that it is this one, so the result for a previously loaded
        // project does not end it early.
        ASSERT_TRUE(spinUntil([&] {
            const AsyncValue<std::optional<protocol::Project>> loaded = app.container().read(initialLoadProvider);
            return loaded.hasData() && *loaded.valueOrNull() && (*loaded.valueOrNull())->id == project.id;
        }));
    }

    void openWorkspace(MainApp &app)
    {
        go(app, BrevadineSection::workspace);
        // Both conditions are needed: the workspace must belong to this project, and it must have
        // finished restoring its earlier state. Tabs are opened by the caller straight after this.
        ASSERT_TRUE(spinUntil([&] { return workspace(app).projectId() == std::optional(project.id.toString()) && !workspace(app).isRestoring(); }));
        // Kept in the inherited field because workspaceScreens expands the planning section
        // through it. The wait below also covers the case that no tree was found, since a null
        // pointer never satisfies it.
        m_tree = app.window().findChild<WorkspaceTree *>();
        ASSERT_TRUE(spinUntil([&] { return m_tree && m_tree->isReady(); }));
    }

    // Builds a temporary tab from the same kind, id and title that openTab is given and asks it
    // for its id. The lookups, the split and the closing thus use the id of the opened tab without
    // knowing how it is put together.
    static QString sceneTabId(const protocol::Scene &scene) { return WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title).id(); }

    void homeScreens(MainApp &app)
    {
        go(app, BrevadineSection::dashboard);
        picture(app, QStringLiteral("dashboard_overview.png"));
        auto *page = app.window().findChild<MyHomePage *>()->content()->currentWidget();
        // The second dashboard picture is taken only if the page has a scroll area. The position
        // goes back to the top afterwards, so that profileScreens finds the dashboard as it was.
        if (auto *scroll = page->findChild<QScrollArea *>()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            picture(app, QStringLiteral("dashboard_activity.png"));
            scroll->verticalScrollBar()->setValue(0);
        }
        go(app, BrevadineSection::projects);
        picture(app, QStringLiteral("projects_library.png"));
        // The task behind show() is started and not awaited, because it would not end while the
        // dialog is open. The next line waits for the dialog to appear instead. The other dialogs
        // in this class are opened in the same way.
        protocol::testing::start(NewProjectDialog::show(app.container(), &app.window()));
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        picture(app, QStringLiteral("projects_new.png"));
        closeDialogs(app);
        // The new book dialog is given the sample project, and the edit dialog below the sample
        // book, so makeSampleProject must have filled both fields.
        protocol::testing::start(NewBookDialog::show(app.container(), &app.window(), project));
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        picture(app, QStringLiteral("projects_new_book.png"));
        closeDialogs(app);
        protocol::testing::start(EditBookDialog::show(app.container(), &app.window(), book));
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        picture(app, QStringLiteral("projects_edit_book.png"));
        closeDialogs(app);
        go(app, BrevadineSection::tasks);
        picture(app, QStringLiteral("tasks_board.png"));
        go(app, BrevadineSection::quests);
        picture(app, QStringLiteral("quests_overview.png"));
        go(app, BrevadineSection::activityLog);
        picture(app, QStringLiteral("activity_log.png"));
    }

    void workspaceScreens(MainApp &app)
    {
        openWorkspace(app);
        WorkspaceController &controller = workspace(app);
        controller.openTab(WorkspaceTab(WorkspaceTabKind::scene, scenes[0].id.toString(), scenes[0].title));
        // Waits for the editor with the scene's content, not just for the tab. Two grabs of an
        // editor that is still empty could agree and be saved as the finished screen.
        ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(app, sceneTabId(scenes[0]), scenes[0].id); }));
        // The book opened down to its scenes, and the scene open beside it.
        ASSERT_TRUE(sceneRow(scenes[4]).isValid());
        ASSERT_TRUE(sceneRow(scenes[0]).isValid());
        picture(app, QStringLiteral("workspace_overview.png"));
        // Opens the planning branch of the tree, so the second picture shows the mind map, the
        // timeline and the research board created for the project.
        m_tree->sectionView(WSSection::planning)->expandAll();
        picture(app, QStringLiteral("workspace_tree.png"));
        controller.openTab(WorkspaceTab(WorkspaceTabKind::scene, scenes[1].id.toString(), scenes[1].title));
        ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(app, sceneTabId(scenes[1]), scenes[1].id); }));
        // The second scene's tab moves to the right-hand side, which leaves the first scene
        // visible beside it. The tab is closed again after the picture, so the tools picture has
        // the first scene alone.
        controller.splitTab(sceneTabId(scenes[1]), DockSide::right);
        picture(app, QStringLiteral("workspace_split.png"));
        protocol::testing::start(controller.closeTab(sceneTabId(scenes[1])));
        // The editor is looked up only now, after the split has been made and undone. The key
        // event below goes to its raw text field, as it would when the author is typing.
        DocumentEditor *editor = editorOf(app, sceneTabId(scenes[0]));
        ASSERT_NE(editor, nullptr);
        // Ctrl+Alt+W, as a real keyboard sends it (no text): the world-building tool of the rail.
        WritingRightToolbar *toolbar = workspacePage(app)->contextToolbar()->writingToolbar();
        ASSERT_NE(toolbar, nullptr);
        QTest::sendKeyEvent(QTest::Click, &editor->sceneEditor(scenes[0].id)->rawEditor(), Qt::Key_W, QString(),
                            Qt::ControlModifier | Qt::AltModifier);
        // Checks both that the tool is chosen and that its panel is open, since a chosen tool with
        // a closed panel would leave the picture without the thing it is meant to show.
        ASSERT_TRUE(spinUntil([&] { return toolbar->activeTool() == WritingTool::world && toolbar->isPanelOpen(); }));
        picture(app, QStringLiteral("workspace_tools.png"));

        // The canvases take the room the tree leaves them.
        treeCollapsedProvider.notifier(app.container()).toggle();
        // The three canvases have no wait of their own. They rely on picture(), which saves once
        // two grabs agree.
        controller.openTab(WorkspaceTab(WorkspaceTabKind::mindMap, mindMap.id.toString(), mindMap.name));
        picture(app, QStringLiteral("planning_mindmap.png"));
        controller.openTab(WorkspaceTab(WorkspaceTabKind::timeline, timeline.id.toString(), timeline.name));
        picture(app, QStringLiteral("planning_timeline.png"));
        controller.openTab(WorkspaceTab(WorkspaceTabKind::researchBoard, board.id.toString(), board.name));
        picture(app, QStringLiteral("planning_research.png"));
        // A toggle, not a fixed value: together with the one before the canvases it brings the
        // tree back to the state it had. Leaving this method between the two would leave the tree
        // switched over for the parts that follow.
        treeCollapsedProvider.notifier(app.container()).toggle();
    }

    void collaborationScreens(MainApp &app)
    {
        go(app, BrevadineSection::collaboration);
        auto *section = app.window().findChild<CollaborationSection *>();
        ASSERT_NE(section, nullptr);
        // Asks for fresh data, so that the section shows the invitations and the team made by
        // registerFriend, even if it had loaded something earlier.
        section->refresh();
        picture(app, QStringLiteral("collaboration_overview.png"));
        QScrollBar *scroll = section->page()->verticalScrollBar();
        // The three pictures show the top, the middle and the end of one long page. The middle is
        // half of the scroll range, so what it shows depends on the height of the page.
        scroll->setValue(scroll->maximum() / 2);
        picture(app, QStringLiteral("collaboration_sharing.png"));
        scroll->setValue(scroll->maximum());
        picture(app, QStringLiteral("collaboration_shared_with_me.png"));
        scroll->setValue(0);

        // The team's chat from its button in the navigation rail, with a message sent from it.
        TeamChatButtons *chats = app.window().findChild<MyHomePage *>()->rail()->teamChatButtons();
        // The buttons come from the list of teams, which registerFriend invalidated, so they may
        // arrive late. The check for an empty list also guards the front() call below.
        ASSERT_TRUE(spinUntil([&] { return !chats->buttons().isEmpty(); }));
        chats->buttons().front()->open();
        TeamChatPopup *popup = nullptr;
        // The popup is searched for anew on each turn, because it may not exist yet when the
        // button is pressed. The assignment inside the condition keeps the one that was found for
        // the lines below.
        ASSERT_TRUE(spinUntil([&] { return (popup = app.window().findChild<TeamChatPopup *>()) && popup->isVisible(); }));
        TeamChatPanel *chat = popup->chatPanel();
        ASSERT_TRUE(spinUntil([&] { return !chat->showsConnecting(); }));
        // Each line is typed, sent and then awaited in the transcript before the next one starts.
        // This keeps the two messages in order, and makes sure both are in the picture.
        for (const char *line : {"Chapter two is up for reading, if anyone has a spare evening.", "Thursday at seven as usual?"}) {
            chat->messageField()->setFocus();
            QTest::keyClicks(chat->messageField(), QString::fromLatin1(line));
            QTest::keyClick(chat->messageField(), Qt::Key_Return);
            ASSERT_TRUE(spinUntil([&] { return chat->transcript().contains(QString::fromLatin1(line)); }));
        }
        // A popup that is a window of its own is missing from the main window's grab and has to be
        // painted in. As a child widget it is already part of that grab, so nothing is passed.
        picture(app, QStringLiteral("collaboration_chat.png"), popup->isWindow() ? popup : nullptr);
        QTest::keyClick(popup, Qt::Key_Escape);
        popup->close();
    }

    // The directory's tile that names the author.
    static SelectableTile *authorTile(AuthorsTab &authors, const QString &name)
    {
        // Compares the whole text of each label inside a tile, so a name that is only part of a
        // longer text does not match. The caller asks repeatedly, as there may be no such tile
        // until the list has loaded.
        for (SelectableTile *tile : authors.findChildren<SelectableTile *>())
            for (QLabel *label : tile->findChildren<QLabel *>())
                if (label->text() == name)
                    return tile;
        return nullptr;
    }

    void socialScreens(MainApp &app)
    {
        go(app, BrevadineSection::social);
        auto *social = app.window().findChild<SocialSection *>();
        ASSERT_NE(social, nullptr);
        // The tab is chosen through the provider, as are the moderation and blog tabs further
        // down.
        socialSubSectionProvider.notifier(app.container()).set(SocialSubSection::authors);
        // Tobias's profile chosen from the list, and kept among the favourites.
        auto *authors = social->findChild<AuthorsTab *>();
        ASSERT_NE(authors, nullptr);
        SelectableTile *tile = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (tile = authorTile(*authors, QStringLiteral("Tobias Wren"))) && tile->isVisible(); }));
        QTest::mouseClick(tile, Qt::LeftButton);
        // A selection alone is not enough for the picture: the detail panel has to exist and be
        // visible too. The panel is looked up each time, since it may be created only after the
        // click.
        ASSERT_TRUE(spinUntil([&] {
            auto *detail = authors->findChild<AuthorDetailPanel *>();
            return authors->selected() && detail && detail->isVisible();
        }));
        // The star is optional, so a tile without one simply leaves the author out of the
        // favourites, and the picture is still taken.
        if (auto *star = tile->findChild<FavouriteStar *>())
            QTest::mouseClick(star, Qt::LeftButton);
        picture(app, QStringLiteral("social_authors.png"));
        socialSubSectionProvider.notifier(app.container()).set(SocialSubSection::moderation);
        picture(app, QStringLiteral("social_moderation.png"));
        // This picture has to come before createBlog below, because it shows the page of an author
        // who has no blog yet.
        socialSubSectionProvider.notifier(app.container()).set(SocialSubSection::myBlog);
        picture(app, QStringLiteral("social_blog_setup.png"));

        protocol::Client &client = *app.bootstrap().client();
        const protocol::Blog blog = finish(client.blog.createBlog(profile.id, QStringLiteral("Notes from the Lighthouse"),
                                                                  QStringLiteral("On writing a novel about a lighthouse keeper.")));
        protocol::BlogPost post = finish(client.blog.createPost(blog.id, {QStringLiteral("writing")}));
        // The post is created with tags only and gets its title, text and summary here. The
        // variable takes the updated record, so the workspace tab opened below carries the new
        // title.
        post = finish(client.blog.updatePost(post.id, QStringLiteral("Why I keep a weather diary"),
                                             deltaText(QStringLiteral("Every morning before I write, I note the wind, the sea and the sky. "
                                                                      "It started as research for the storm chapters and became a habit.")),
                                             {QStringLiteral("writing")}, QStringLiteral("The weather as a writing habit.")));
        // The blog was made through the client after the application had looked for one and found
        // none, so that answer must be dropped.
        app.container().invalidate(myBlogProvider);
        workspace(app).openTab(WorkspaceTab(WorkspaceTabKind::blogPost, post.id.toString(), post.title));
        go(app, BrevadineSection::workspace);
        picture(app, QStringLiteral("social_blog_post.png"));
    }

    void toolScreens(MainApp &app)
    {
        // Images come from a platform that makes them: the author's own OpenAI key.
        fake.acceptKeys({QStringLiteral("sk-help-pictures"), server::testing::kDefaultKey});
        // The key is saved through the application's own state, so the cover art screen can count
        // it among the platforms it offers. It has to be one of the keys the fake provider was
        // told to accept just above.
        finish(apiKeysProvider.notifier(app.container()).save(protocol::AiPlatform::openAi, QStringLiteral("sk-help-pictures")));
        go(app, BrevadineSection::tools);
        auto *tools = app.window().findChild<ToolsSection *>();
        ASSERT_NE(tools, nullptr);
        // The first text finds the card on the landing page and so must equal the card's title.
        // The second is the name of the saved file.
        for (const auto &[title, file] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"AI Editor", "tools_ai_editor.png"}, {"Name Generator", "tools_name_generator.png"}, {"Cover Art Generator", "tools_cover_generator.png"}}) {
            go(app, BrevadineSection::tools);
            // From the second round on, the previous tool's screen is still open, because changing
            // the section does not close it here. Its back button brings the landing page back,
            // and on the first round there is normally nothing to leave.
            if (tools->toolScreen())
                if (auto *back = tools->toolScreen()->findChild<QAbstractButton *>(QStringLiteral("toolBack")))
                    back->click();
            ASSERT_TRUE(spinUntil([&] { return tools->landing() && tools->landing()->isVisible(); })) << title;
            ToolCard *card = tools->landing()->card(QString::fromLatin1(title));
            ASSERT_NE(card, nullptr) << title;
            card->setFocus();
            QTest::keyClick(card, Qt::Key_Return);
            ASSERT_TRUE(spinUntil([&] { return tools->toolScreen() && tools->toolScreen()->isVisible(); })) << title;
            // The three casts tell which tool was opened. A cast to another screen's type gives
            // null, so only the steps for the present tool run before the picture.
            if (auto *editor = qobject_cast<AiEditorScreen *>(tools->toolScreen()))
                reviewExcerpt(editor);
            if (auto *names = qobject_cast<NameGeneratorScreen *>(tools->toolScreen())) {
                // The answer is queued before the button is pressed, since the request goes out on
                // the click. It holds ten names, some with a note in brackets, and the wait below
                // expects exactly ten results. Adding or removing a name here means changing that
                // number.
                fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(QStringLiteral(
                    R"j(["Elsbeth Marrow (a keeper's widow)", "Caspian Holt", "Wren Tallis", "Idris Penhallow (harbour master)", )j"
                    R"j("Morwenna Kray", "Silas Brine", "Ottoline Gale", "Jory Treloar", "Hester Coombe", "Ansel Wick"])j")));
                names->generateButton()->click();
                ASSERT_TRUE(spinUntil([&] { return names->results().size() == 10; }));
            }
            if (auto *cover = qobject_cast<CoverArtGeneratorScreen *>(tools->toolScreen())) {
                // The choice of platform depends on the saved keys and may appear late. Looking
                // for OpenAI in the box before that could give -1, which the check below would
                // report as a failure.
                ASSERT_TRUE(spinUntil([&] { return cover->platformChoice()->isOffered(); }));
                const int openAi = cover->platformChoice()->box()->findText(QStringLiteral("OpenAI"));
                ASSERT_GE(openAi, 0);
                cover->platformChoice()->box()->setCurrentIndex(openAi);
                cover->subjectField()->setFocus();
                QTest::keyClicks(cover->subjectField(), QStringLiteral("a lighthouse on a rock in a winter storm"));
                fake.answerNext(QStringLiteral("/v1/images/generations"), FakeModelProvider::Answer::image(lighthouseCover()));
                cover->generateButton()->setFocus();
                QTest::keyClick(cover->generateButton(), Qt::Key_Space);
                // Waiting only for the end of generating could succeed before the request has
                // begun, so a finished front image is required as well. If the wait runs out, the
                // screen's own failure text is added to the message.
                ASSERT_TRUE(spinUntil([&] { return !cover->isGenerating() && cover->frontImage(); }, std::chrono::seconds(60)))
                    << (cover->failure() ? cover->failure()->toStdString() : std::string());
            }
            picture(app, QString::fromLatin1(file));
        }
    }

    // What the fake painter sends back for a cover: a lighthouse on its rock under a storm sky.
    static QByteArray lighthouseCover()
    {
        // A portrait of 512 by 768, a ratio of 2 to 3. The shapes below are placed in these
        // pixels, so another size would need new coordinates. They are painted from back to front,
        // with later ones covering earlier ones.
        QImage image(512, 768, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 768);
        sky.setColorAt(0, QColor(0x1B, 0x22, 0x3F));
        sky.setColorAt(0.6, QColor(0x4A, 0x5A, 0x7A));
        sky.setColorAt(1, QColor(0x16, 0x2A, 0x3A));
        painter.fillRect(image.rect(), sky);
        // The light fades from alpha 200 at the lamp to 0 at a distance of 260. From x 256 towards
        // the left that ends at x -4, just outside the picture, so the beam thins out right up to
        // the edge.
        QRadialGradient beam(QPointF(256, 300), 260);
        beam.setColorAt(0, QColor(255, 236, 170, 200));
        beam.setColorAt(1, QColor(255, 236, 170, 0));
        // Switches outlines off for all the shapes that follow, so they are filled areas only.
        painter.setPen(Qt::NoPen);
        painter.setBrush(beam);
        // The beam is a triangle from the lamp to x -40. Its far side lies outside the image, so
        // no straight end can be seen.
        painter.drawPolygon(QPolygonF({QPointF(256, 300), QPointF(-40, 180), QPointF(-40, 360)}));
        painter.drawEllipse(QPointF(256, 300), 60, 60);
        painter.setBrush(QColor(0x0E, 0x16, 0x20));
        painter.drawPolygon(QPolygonF({QPointF(120, 640), QPointF(200, 560), QPointF(330, 570), QPointF(420, 640)}));
        painter.setBrush(QColor(0xE8, 0xE4, 0xDA));
        painter.drawPolygon(QPolygonF({QPointF(226, 570), QPointF(240, 330), QPointF(272, 330), QPointF(286, 570)}));
        painter.setBrush(QColor(0xB0, 0x3A, 0x2E));
        // Each band widens downwards to follow the tapering tower. The band at 380 runs from x
        // 235.5 to 276.5 at its top and from 233.5 to 278.5 at its bottom edge, y 402, which is a
        // little more than the tower on either side.
        for (int band : {380, 460, 530})
            painter.drawPolygon(QPolygonF({QPointF(238 - (band - 330) * 0.05, band), QPointF(274 + (band - 330) * 0.05, band),
                                           QPointF(275 + (band - 310) * 0.05, band + 22), QPointF(237 - (band - 310) * 0.05, band + 22)}));
        painter.setBrush(QColor(0xFF, 0xE9, 0xA8));
        painter.drawRect(QRectF(238, 300, 36, 30));
        painter.setBrush(QColor(0x22, 0x2A, 0x36));
        painter.drawPolygon(QPolygonF({QPointF(232, 300), QPointF(256, 276), QPointF(280, 300)}));
        QLinearGradient sea(0, 620, 0, 768);
        sea.setColorAt(0, QColor(0x23, 0x3D, 0x52));
        sea.setColorAt(1, QColor(0x0B, 0x17, 0x22));
        painter.setBrush(sea);
        // Painted last, from y 630 to the lower edge at 768. It covers the foot of the rock, which
        // reaches down to 640, so the rock seems to stand in the water.
        painter.drawRect(QRectF(0, 630, 512, 138));
        // The painter has to finish before the image is encoded, as it is still at work on the
        // image until then.
        painter.end();
        QByteArray png;
        // The buffer writes into the byte array, so the PNG is made in memory and no file is
        // needed.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    // The first scene's opening pasted in and reviewed: the fake model behind the server answers
    // with a review of that passage.
    void reviewExcerpt(AiEditorScreen *editor)
    {
        editor->excerptField()->setFocus();
        // The pasted text is what the canned review below refers to. Each "original" phrase in
        // that answer occurs word for word in these two paragraphs.
        editor->excerptField()->insertPlainText(QString::fromUtf8(kProse[0]) + u'\n' + QString::fromUtf8(kProse[1]));
        fake.answerNext(QStringLiteral("/v1/chat/completions"), FakeModelProvider::Answer::chat(QStringLiteral(
            R"({"summary":"A calm, assured opening; two sentences could carry more of the storm.","suggestions":[)"
            R"({"type":"clarity","original":"just after dusk","suggested":"at dusk","explanation":"Tighter, and the timing stays clear.","severity":"minor"},)"
            R"({"type":"show_vs_tell","original":"the sea had turned the colour of slate","suggested":"the sea heaved, slate-grey and white-veined","explanation":"Lets the reader feel the weather.","severity":"moderate"},)"
            R"({"type":"pacing","original":"never hurried","suggested":"never hurried, not even now","explanation":"Ties her calm to the danger outside.","severity":"minor"}]})")));
        editor->analyzeButton()->click();
        // Not loading is also true before the review has started, so at least one suggestion card
        // is required too. A failure here leaves only this method, and toolScreens goes on to take
        // the picture.
        ASSERT_TRUE(spinUntil([&] { return !editor->isLoading() && !editor->findChildren<SuggestionCard *>().isEmpty(); }));
    }

    // A small Scrivener project on disk: two chapters of scenes, front matter and research.
    static QString writeScrivenerProject(const QString &in)
    {
        // Writes one binder entry as XML. Children are passed in already written, so nested calls
        // build the tree from the inside out: the scenes are made first and then wrapped by their
        // folder. An entry without children gets no Children element. Titles are inserted as they
        // are, so they must not hold an ampersand or an angle bracket.
        const auto item = [](const char *type, const char *id, const char *title, const QByteArray &children = {}) {
            QByteArray xml = QByteArray("<BinderItem UUID=\"") + id + "\" Type=\"" + type + "\"><Title>" + title + "</Title>";
            if (!children.isEmpty())
                xml += "<Children>" + children + "</Children>";
            return xml + "</BinderItem>";
        };
        // Three branches at the top: the manuscript with two chapters of two and three scenes, a
        // folder of front matter, and the research folder. The review step thus has something of
        // each kind to map.
        const QByteArray binder =
            item("DraftFolder", "D", "Manuscript",
                 item("Folder", "c1", "Landfall", item("Text", "s1", "The Jetty") + item("Text", "s2", "The Keeper's Cottage"))
                     + item("Folder", "c2", "High Water", item("Text", "s3", "Spring Tide") + item("Text", "s4", "The Lamp Room")
                                                              + item("Text", "s5", "Morning")))
            + item("Folder", "fm", "Front Matter", item("Text", "f1", "Title Page") + item("Text", "f2", "Dedication"))
            + item("ResearchFolder", "r", "Research", item("Text", "r1", "Tide tables") + item("Text", "r2", "Fresnel lenses"));
        const QString root = QDir(in).filePath(QStringLiteral("Salt Harbour.scriv"));
        // Creates the folders above the file first, because QFile does not make them. A file that
        // cannot be opened is left out silently, which would show up later when the dialog does
        // not reach its review step.
        const auto write = [&](const QString &path, const QByteArray &bytes) {
            QDir().mkpath(QFileInfo(QDir(root).filePath(path)).path());
            QFile file(QDir(root).filePath(path));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        };
        write(QStringLiteral("Salt Harbour.scrivx"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ScrivenerProject><Binder>" + binder + "</Binder></ScrivenerProject>");
        // The first text of each pair is the id of a Text entry in the binder above, and it
        // becomes the name of the folder that holds the document. An id that differs between the
        // two places would separate an entry from its text.
        const std::pair<const char *, const char *> texts[] = {
            {"s1", "The ferry left her on the jetty with two trunks and a letter of appointment."},
            {"s2", "The cottage smelled of paraffin and salt, and the clock on the wall had stopped at ten past four."},
            {"s3", "By the third night the spring tide was at the door, and still the lamp had to be lit."},
            {"s4", "She climbed with the oil can, counting the steps as the old keeper had."},
            {"s5", "Morning came grey and quiet, and the boat was where the light had kept it."},
            {"f1", "Salt Harbour"}, {"f2", "For the keepers"}, {"r1", "Spring tides, March to April."}, {"r2", "First order lens, 1870."}};
        // The text goes between the RTF commands as it is, so it must not contain braces or
        // backslashes, which RTF reads as its own marks. Entry s1 ends up in
        // Files/Data/s1/content.rtf.
        for (const auto &[id, text] : texts)
            write(QStringLiteral("Files/Data/%1/content.rtf").arg(QString::fromLatin1(id)),
                  QByteArray("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}") + text + "\\par}");
        return root;
    }

    void importExportScreens(MainApp &app)
    {
        go(app, BrevadineSection::importExport);
        picture(app, QStringLiteral("import_export_import.png"));
        protocol::testing::start(ScrivenerImportDialog::show(app.container(), &app.window()));
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        // A project read from its folder: the step that maps its binder onto a book.
        auto *scrivener = qobject_cast<ScrivenerImportDialog *>(openDialog(app));
        ASSERT_NE(scrivener, nullptr);
        // The folder is deleted with this object at the end of the method. The dialog that reads
        // from it is closed well before that.
        QTemporaryDir folder;
        // This local text is the path of the Scrivener project and hides the project field of the
        // fixture for the rest of the method.
        const QString project = writeScrivenerProject(folder.path());
        protocol::testing::start(scrivener->loadFromPath(project));
        // Reading runs in the background, so the review phase is the sign that the project was
        // read. Without this wait the picture could show the step before it.
        ASSERT_TRUE(spinUntil([&] { return scrivener->phase() == ImportPhase::review; }));
        picture(app, QStringLiteral("import_export_scrivener.png"));
        closeDialogs(app);
        auto *page = app.window().findChild<ImportExportSection *>();
        // A missing page or scroll area only means that nothing is scrolled. The picture is taken
        // all the same.
        if (auto *scroll = page ? page->findChild<QScrollArea *>() : nullptr)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        picture(app, QStringLiteral("import_export_export.png"));
        protocol::testing::start(EpubExportDialog::show(app.container(), &app.window()));
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        picture(app, QStringLiteral("import_export_matter.png"));
        closeDialogs(app);
    }

    void settingsScreens(MainApp &app)
    {
        go(app, BrevadineSection::settings);
        picture(app, QStringLiteral("settings_overview.png"));
        auto *settings = app.window().findChild<SettingsSection *>();
        ASSERT_NE(settings, nullptr);
        auto *settingsPage = settings->findChild<QScrollArea *>();
        ASSERT_NE(settingsPage, nullptr);
        // The scheme picker with another scheme chosen; the classic one again afterwards.
        const BrevadinePalette sepia = BrevadinePalette::byId(QStringLiteral("sepiaStudy"));
        // The palette is changed for the whole application, not just for the picker. That is why
        // the classic one must be set again below; otherwise the pictures after this would come
        // out in sepia.
        finish(themePaletteProvider.notifier(app.container()).setPalette(sepia));
        picture(app, QStringLiteral("settings_theme.png"));
        const BrevadinePalette classic = BrevadinePalette::classic();
        finish(themePaletteProvider.notifier(app.container()).setPalette(classic));
        protocol::testing::start(ColorSchemeEditor::show(app.container(), &app.window(), std::nullopt));
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        picture(app, QStringLiteral("settings_theme_editor.png"));
        closeDialogs(app);
        protocol::testing::start(SharedSchemesGallery::show(app.container(), &app.window()));
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        picture(app, QStringLiteral("settings_shared_schemes.png"));
        closeDialogs(app);
        auto *keys = settings->findChild<ApiKeysSettingsCard *>();
        ASSERT_NE(keys, nullptr);
        settingsPage->ensureWidgetVisible(keys, 0, 0);
        // ensureWidgetVisible scrolls only as far as needed and may leave the card at the lower
        // edge. This line puts its top 24 pixels below the top of the view: a card at y 900 of the
        // page gives a scroll value of 876. The scroll bar limits the value if the page ends
        // sooner.
        settingsPage->verticalScrollBar()->setValue(keys->mapTo(settingsPage->widget(), QPoint(0, 0)).y() - 24);
        picture(app, QStringLiteral("settings_api_keys.png"));
        settingsPage->verticalScrollBar()->setValue(0);
    }

    void profileScreens(MainApp &app)
    {
        go(app, BrevadineSection::dashboard);
        ProfileCard *card = app.window().findChild<MyHomePage *>()->rail()->profileCard();
        ASSERT_NE(card, nullptr);
        // Clicks near the card's upper left corner instead of its centre, which is where
        // mouseClick would aim if no point were given.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_TRUE(spinUntil([&] { return card->menu() && card->menu()->isVisible(); }));
        // The entry is found by its exact text, so renaming it would leave the dialog closed and
        // fail the wait below. Triggering an action from code does not close the menu, which is
        // why it is hidden by hand afterwards.
        for (QAction *action : card->menu()->actions())
            if (action->text() == u"Edit Profile")
                action->trigger();
        card->menu()->hide();
        ASSERT_TRUE(spinUntil([&] { return openDialog(app); }));
        // The same dialog serves for all four pictures, so it is kept here and closed only at the
        // end.
        BrevadineDialog *dialog = openDialog(app);
        picture(app, QStringLiteral("profile_edit.png"));
        auto *page = dialog->findChild<QScrollArea *>(QStringLiteral("profilePage"));
        ASSERT_NE(page, nullptr);
        page->widget()->findChild<QWidget *>(QStringLiteral("bioField"))->setFocus();
        // Brings the switch into view with a vertical margin of 20 pixels, so it does not stick to
        // the edge. The focus set just before puts the bio field in its active look for this
        // picture.
        page->ensureWidgetVisible(page->widget()->findChild<QWidget *>(QStringLiteral("publicSwitch")), 0, 20);
        picture(app, QStringLiteral("profile_edit_info.png"));
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        picture(app, QStringLiteral("profile_works.png"));
        // Index 1 is the second tab, the one for notifications, so the order of the tabs matters
        // here.
        dialog->findChild<QTabBar *>(QStringLiteral("editProfileTabs"))->setCurrentIndex(1);
        picture(app, QStringLiteral("profile_notifications.png"));
        closeDialogs(app);
    }

    // Belongs to the fixture and so outlives the application, which is a local of the test body.
    // The embedded server can therefore still reach it while the application shuts down.
    FakeModelProvider fake;
    // Members are destroyed in the reverse of this order: the session manager goes first, then the
    // store it was built on, then the client it was attached to. Moving the manager to the front
    // would leave it with references to destroyed objects.
    std::unique_ptr<protocol::Client> friendClient;
    std::unique_ptr<protocol::testing::MemorySessionStore> friendStore;
    std::unique_ptr<protocol::SessionManager> friendSessions;
    // Read when the fixture is built. An unset variable gives an empty text, which makes the test
    // skip itself.
    QString m_folder = qEnvironmentVariable("BREVADINE_HELP_PICTURES");
    protocol::AuthorProfile profile;
    protocol::Project project;
    protocol::Book book;
    // In the order of creation, with the second chapter's scenes after the first's. These are the
    // records as createScene returned them, before their text was saved, so they serve for ids and
    // titles and not for content.
    std::vector<protocol::Scene> scenes;
    protocol::MindMap mindMap;
    protocol::ResearchBoard board;
    protocol::Timeline timeline;
    protocol::Team team;
};

TEST_F(HelpPictures, EveryScreenOfTheGuide)
{
    // Checked before the application starts, so an ordinary test run without the variable costs
    // neither a server nor a window.
    if (m_folder.isEmpty())
        GTEST_SKIP() << "BREVADINE_HELP_PICTURES names no folder";
    QDir().mkpath(m_folder);
    std::unique_ptr<MainApp> app = start();
    // The size is set before anything is pictured, since each grab has the size of the window at
    // that moment.
    app->window().resize(kWindow);
    enter(*app);
    // The order of these steps is fixed: the sample project needs the profile of the author who
    // has just signed up, choosing needs the project, and the friend needs the book and the team
    // to be invited to.
    makeSampleProject(*app);
    chooseProject(*app);
    registerFriend(*app);
    // Each part on its own: one screen that fails leaves the others' pictures made.
    homeScreens(*app);
    workspaceScreens(*app);
    collaborationScreens(*app);
    socialScreens(*app);
    toolScreens(*app);
    importExportScreens(*app);
    settingsScreens(*app);
    profileScreens(*app);
    // The last part may have stopped with a dialog still open, so it is closed before the
    // remaining reads are settled and the application is destroyed at the end of the test.
    closeDialogs(*app);
    settleReads(*app, scenes);
}

} // namespace
} // namespace brevadine::app
