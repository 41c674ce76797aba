// tests/server/shared_work_test.cpp: other authors working on Ann's project through the real
// client, each by the role the stored shares give them: a viewer, an editor and a co-author of
// her book "One", a member of the team she shares the project with, and a stranger. Every kind of
// call is tried by each of them; only the roles that may make it get through.
#include "tests/server/call_outcome.h"
#include "tests/server/ai_fixture.h"
#include "tests/server/author_fixtures.h"

#include <functional>
#include <set>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// The values index the names in the operator below and the authors in SharedWork::as, so a new
// role needs an entry at the same position in both, and one in kEveryone.
enum Who { Stranger, Viewer, Editor, CoAuthor, TeamMate, Owner };
// Calls such as deleting the book destroy what the other tries need, so the one role that may make
// them comes after those that are refused.
constexpr std::array kEveryone{Stranger, Viewer, Editor, CoAuthor, TeamMate, Owner};   // the owner last

// Lets a failed expectation name the role; without it the unscoped enum would print as a number.
std::ostream &operator<<(std::ostream &out, Who who)
{
    constexpr const char *names[] = {"stranger", "viewer", "editor", "co-author", "team member", "owner"};
    return out << names[who];
}

// The AI methods go to the fake provider, the server's default.
class SharedWork : public WithFakeProvider<AnnAndBobFixture>
{
protected:
    // Builds the shares through the same client calls an author makes: Ann's project with two
    // books, three collaborators on the first book, and a team that holds the project. Every test,
    // and every case of the table, starts from a fresh copy of this.
    void SetUp() override
    {
        WithFakeProvider::SetUp();
        // The base set-up can skip or fail fatally, which only returns from that function. Without
        // this check the lines below would use clients that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        cat = registerAuthor(QStringLiteral("cat@example.com"));
        dan = registerAuthor(QStringLiteral("dan@example.com"));
        eve = registerAuthor(QStringLiteral("eve@example.com"));
        fay = registerAuthor(QStringLiteral("fay@example.com"));
        project = annsProject(QStringLiteral("Winter"));
        book = withFirstChapter(*ann->client,
                                finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")})));
        // Nobody is invited to this second book. It tells rights on one book apart from rights on
        // the whole project.
        otherBook = withFirstChapter(*ann->client,
                                     finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("Two")})));
        draft = book.drafts->front();
        scene = draft.chapters->front().scenes->front();
        // The numbers after the text are its word count, 2, and the change in words, also 2. That
        // change is what Ann's daily goal shows later in
        // CollaboratorsWritingReachesTheOwnerAndCountsForTheWriter.
        finish(ann->client->projects.saveSceneContent(scene.id, QStringLiteral("[{\"insert\":\"Snow fell.\\n\"}]"), 2, 2, 10));
        // Dan is missing here on purpose: he is registered but gets no share, which makes him the
        // stranger. Fay gets none either, because her access is to come from the team alone.
        const std::pair<SignedInAuthor *, BookCollaboratorRole> roles[] = {
            {bob.get(), BookCollaboratorRole::viewer}, {cat.get(), BookCollaboratorRole::editor}, {eve.get(), BookCollaboratorRole::coAuthor}};
        for (const auto &[who, role] : roles) {
            const BookCollaborator invited = finish(ann->client->collaborator.inviteCollaborator(book.id, who->email, role));
            // The invitee accepts with their own client, using the id that the owner's invitation
            // returned.
            finish(who->client->collaborator.acceptInvite(invited.id));
        }
        // Fay's access rests on two things: her accepted membership and the project being added to
        // the team. Leaving the team takes away the first, which several tests below rely on.
        team = finish(ann->client->team.createTeam(QStringLiteral("Night Owls"), std::nullopt));
        fayMember = finish(ann->client->team.inviteMember(team.id, fay->email, TeamMemberRole::member));
        finish(fay->client->team.acceptInvite(fayMember.id));
        finish(ann->client->team.addProjectToTeam(team.id, project.id));
        // The character that the chat case of the table talks to.
        mara = finish(ann->client->world.createNode(WorldNode{.projectId = project.id, .name = QStringLiteral("Mara"),
                                                               .type = WorldNodeType::character}));
    }

public:   // the cases of the table reach them
    // Maps a role to the author who plays it, by position: Editor is 2, which gives cat. The array
    // is a temporary but holds only pointers, so the returned reference stays valid as long as the
    // fixture owns the author.
    SignedInAuthor &as(Who who)
    {
        return *std::array{dan.get(), bob.get(), cat.get(), eve.get(), fay.get(), ann.get()}[size_t(who)];
    }

    // A pending invitation to the shared book that only this call uses.
    BookCollaborator freshInvitation()
    {
        // The counter makes each address new, zed1, zed2 and so on, because one case calls this
        // once for each of the six roles on the same book.
        const QString email = QStringLiteral("zed%1@example.com").arg(++invitations);
        return finish(ann->client->collaborator.inviteCollaborator(book.id, email, BookCollaboratorRole::viewer));
    }

    // A scene of the shared book that only this case uses.
    Scene freshScene()
    {
        // Made by the owner, so it exists whatever the caller may do. Were the shared scene
        // deleted instead, the co-author's success would leave nothing for the team member and the
        // owner to delete.
        return *finish(ann->client->projects.createScene(NewSceneRequest{.chapterId = scene.chapterId, .name = QStringLiteral("Spare")}));
    }

    std::unique_ptr<SignedInAuthor> cat, dan, eve, fay;
    // These are copies from the set-up and do not follow later changes on the server. The tests
    // use them mainly for their ids, which a rename leaves as they are.
    Project project;
    Book book, otherBook;
    Draft draft;
    Scene scene;
    Team team;
    TeamMember fayMember;
    WorldNode mara;
    int invitations = 0;
};

// One row of the table: a call and the roles for which it must succeed. Every role not listed must
// be refused.
struct SharedCall
{
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::set<Who> allowed;
    // Gets the fixture for the shared records and the author who makes the call. Anything the call
    // needs beforehand is made inside, usually by the owner, so that a refusal concerns the call
    // under test and not its preparation.
    std::function<QCoro::Task<>(SharedWork &, SignedInAuthor &)> call;
    // GoogleTest prints parameters through this; otherwise it would dump the bytes of the struct.
    friend void PrintTo(const SharedCall &call, std::ostream *out) { *out << call.name; }
};

// Joins the fixture with the parameter, so each row runs as a test of its own with its own set-up.
class SharedCalls : public SharedWork, public ::testing::WithParamInterface<SharedCall> {};

TEST_P(SharedCalls, GetThroughForTheRolesThatMayMakeThem)
{
    const SharedCall &shared = GetParam();
    // All six roles act on one fixture in the order of kEveryone, so what an allowed role changes
    // is there for the next one. A new case has to stand being repeated, or make a fresh record
    // for each try.
    for (Who who : kEveryone) {
        // A role that is not listed must get Forbidden exactly; another kind of failure does not
        // count as a refusal.
        const Outcome expected = shared.allowed.contains(who) ? Outcome::Done : Outcome::Forbidden;
        EXPECT_EQ(outcomeOf(shared.call(*this, as(who))), expected) << who;
    }
}

// Turns a call with any result into a QCoro::Task<>, so that all rows share one function type. The
// task is taken by value, which keeps it alive in the coroutine's frame until it ends, and an
// exception from it passes on to whoever awaits this one.
template<typename T>
QCoro::Task<> dropping(QCoro::Task<T> call)
{
    co_await std::move(call);
}

// The five sets narrow step by step, each contained in the one before. The stranger is in none of
// them.
const std::set<Who> kReaders{Viewer, Editor, CoAuthor, TeamMate, Owner};
// Adds to reading the right to save a scene's text, comment and keep snapshots. The viewer drops
// out here.
const std::set<Who> kAnnotators{Editor, CoAuthor, TeamMate, Owner};
// May also change the book's structure: add chapters, rename and delete scenes, and delete other
// people's comments. The editor drops out here.
const std::set<Who> kWriters{CoAuthor, TeamMate, Owner};
const std::set<Who> kProjectWriters{TeamMate, Owner};   // a book's collaborators write that book alone
// For managing collaborators, pinning and deletion, and for records of the owner's own account,
// where even the team member is refused.
const std::set<Who> kOwner{Owner};

INSTANTIATE_TEST_SUITE_P(Roles, SharedCalls, ::testing::Values(
    SharedCall{"read_drafts", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->projects.getDraftsForBook(t.book.id)); }},
    SharedCall{"read_chapters", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->projects.getChaptersAndScenesForDraft(t.draft.id)); }},
    SharedCall{"read_scene_text", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->projects.getSceneContent(t.scene.id)); }},
    SharedCall{"read_comments", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->comment.getCommentsForScene(t.scene.id)); }},
    SharedCall{"read_the_projects_world", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        // The world belongs to the project, yet a collaborator on a single book may read it.
        // Adding to it is a separate row with a narrower set.
        return dropping(who.client->world.getAllNodes(t.project.id)); }},
    SharedCall{"read_style_bibles", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->illustration.listStyleBibles(t.project.id)); }},
    SharedCall{"read_character_sheets", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->illustration.listCharacterSheets(t.project.id)); }},
    SharedCall{"read_another_book", kProjectWriters, [](SharedWork &t, SignedInAuthor &who) {
        // The counterpart of read_drafts: the same method with the book nobody was invited to, so
        // viewer, editor and co-author are refused.
        return dropping(who.client->projects.getDraftsForBook(t.otherBook.id)); }},
    SharedCall{"save_scene_text", kAnnotators, [](SharedWork &t, SignedInAuthor &who) {
        // One word now, one fewer than the two of the set-up, hence 1 and -1. Later roles send the
        // same save again.
        return dropping(who.client->projects.saveSceneContent(t.scene.id, QStringLiteral("[{\"insert\":\"Rain.\\n\"}]"), 1, -1, 5)); }},
    SharedCall{"comment", kAnnotators, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->comment.createComment(
            SceneComment{.sceneId = t.scene.id, .authorProfileId = who.profile.id, .body = QStringLiteral("Colder?")})); }},
    SharedCall{"keep_a_snapshot", kAnnotators, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->sceneRevisions.createRevision(
            SceneRevision{.sceneId = t.scene.id, .title = QStringLiteral("Before rain"), .wordCount = 2})); }},
    SharedCall{"delete_anothers_comment", kWriters, [](SharedWork &t, SignedInAuthor &who) -> QCoro::Task<> {
        // The comment must come from somebody other than the caller, since an author may delete
        // her own. The editor writes it, except when she is the caller; then the co-author does.
        // So the editor meets Eve's comment and is refused, while Eve meets Cat's and gets
        // through.
        SignedInAuthor &writer = &who == t.cat.get() ? *t.eve : *t.cat;
        const SceneComment made = finish(writer.client->comment.createComment(
            SceneComment{.sceneId = t.scene.id, .authorProfileId = writer.profile.id, .body = QStringLiteral("Theirs")}));
        co_await who.client->comment.deleteComment(made.id); }},
    SharedCall{"add_chapter", kWriters, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->projects.createChapter(NewChapterRequest{.draftId = t.draft.id, .title = QStringLiteral("Thaw")})); }},
    SharedCall{"rename_scene", kWriters, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->projects.renameScene(t.scene.id, QStringLiteral("First snow"))); }},
    SharedCall{"delete_scene", kWriters, [](SharedWork &t, SignedInAuthor &who) {
        // A fresh scene for each try, because three roles in turn succeed in deleting one.
        return who.client->projects.deleteScene(t.freshScene().id); }},
    SharedCall{"set_a_scene_cards_synopsis_and_status", kWriters, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->projects.updateSceneSynopsis(t.scene.id, QStringLiteral("Snow falls."), QStringLiteral("draft"))); }},
    SharedCall{"read_the_plot_grid", kReaders, [](SharedWork &t, SignedInAuthor &who) -> QCoro::Task<> {
        // The first refusal ends the coroutine, so Done means that both the threads and the cells
        // could be read.
        co_await who.client->plotThread.listThreads(t.project.id);
        co_await who.client->plotThread.getCells(t.project.id); }},
    SharedCall{"add_a_plot_thread", kProjectWriters, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->plotThread.createThread(t.project.id, QStringLiteral("Romance"), QStringLiteral("#8E6DAD"))); }},
    SharedCall{"write_a_plot_grid_note", kProjectWriters, [](SharedWork &t, SignedInAuthor &who) {
        // The owner makes the thread, so that a refused role fails on writing the note and not for
        // want of a thread.
        const PlotThread thread = finish(t.as(Owner).client->plotThread.createThread(t.project.id, QStringLiteral("A-plot"), QStringLiteral("#4E86C6")));
        return dropping(who.client->plotThread.setCell(thread.id, t.scene.id, QStringLiteral("They meet"))); }},
    SharedCall{"add_to_the_projects_world", kProjectWriters, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->world.createNode(WorldNode{.projectId = t.project.id, .name = QStringLiteral("Mara"),
                                                               .type = WorldNodeType::character})); }},
    SharedCall{"invite_to_the_book", kOwner, [](SharedWork &t, SignedInAuthor &who) {
        // A fixed address is enough here, as only the owner gets through, and does so once. It
        // does not clash with the numbered addresses of freshInvitation, which belong to other
        // rows.
        return dropping(who.client->collaborator.inviteCollaborator(t.book.id, QStringLiteral("zed@example.com"),
                                                                    BookCollaboratorRole::viewer)); }},
    SharedCall{"change_a_collaborators_role", kOwner, [](SharedWork &t, SignedInAuthor &who) {
        // The invitation changed here is still pending; nobody has accepted it.
        return dropping(who.client->collaborator.updateRole(t.freshInvitation().id, BookCollaboratorRole::editor)); }},
    SharedCall{"remove_a_collaborator", kOwner, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->collaborator.removeCollaborator(t.freshInvitation().id)); }},
    SharedCall{"list_the_collaborators", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->collaborator.getCollaboratorsForBook(t.book.id)); }},
    SharedCall{"pin_the_project", kOwner, [](SharedWork &t, SignedInAuthor &who) {
        return dropping(who.client->projects.togglePinProject(t.project.id)); }},
    SharedCall{"analyze_the_book", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        // Analysis is open to all who can read the book, the viewer included. The row after next
        // asks the same of the other book, where the collaborators are refused.
        return dropping(who.client->manuscriptAnalysis.analyzeBook(t.book.id, std::nullopt)); }},
    SharedCall{"analyze_another_book", kProjectWriters, [](SharedWork &t, SignedInAuthor &who) {
        // The set-up gives text only to the first book, so the owner writes one word into this one
        // before it is analyzed.
        finish(t.as(Owner).client->projects.saveSceneContent(t.otherBook.drafts->front().chapters->front().scenes->front().id,
                                                             QStringLiteral("[{\"insert\":\"Thaw.\\n\"}]"), 1, 1, 5));
        return dropping(who.client->manuscriptAnalysis.analyzeBook(t.otherBook.id, std::nullopt)); }},
    SharedCall{"generate_in_a_scene", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        // The scene's id is what links the request to the shared book; the text to continue is
        // passed along by the caller.
        return dropping(who.client->aiGenerate.generate(QStringLiteral("continue"), QString(), QStringLiteral("Snow fell."), t.scene.id,
                                                        QStringLiteral("Neutral"), std::nullopt)); }},
    SharedCall{"chat_about_a_scene_with_a_character", kReaders, [](SharedWork &t, SignedInAuthor &who) {
        // The character belongs to the project and the scene to the book, so this call touches
        // both.
        const RecordList<AiChatMessage> history({AiChatMessage{.role = QStringLiteral("user"), .content = QStringLiteral("Hello?")}});
        return dropping(who.client->aiChat.chat(history, t.scene.id, t.mara.id, std::nullopt)); }},
    SharedCall{"delete_a_name_generator_run", kOwner, [](SharedWork &t, SignedInAuthor &who) {
        // The run is recorded under Ann's account, so sharing the project gives no right to it.
        // Each try records one first, which makes sure that at(0) finds an entry even after a
        // deletion.
        finish(t.as(Owner).client->nameGenerator.recordHistory(QStringLiteral("Place"), QStringLiteral("Fantasy"), QString(),
                                                               QStringLiteral("Any"), 1, std::vector<QString>{QStringLiteral("Vell")}));
        return who.client->nameGenerator.deleteHistory(finish(t.as(Owner).client->nameGenerator.getHistory()).at(0).id); }},
    SharedCall{"delete_a_generated_cover", kOwner, [](SharedWork &t, SignedInAuthor &who) {
        SignedInAuthor &owner = t.as(Owner);
        // The request below names the platform itself, so Ann's account gets a key for it first.
        // Like the name generator's runs, the cover is part of her own history.
        finish(owner.client->userApiKeys.saveKey(AiPlatform::openAi, QStringLiteral("sk-ann-openai-0123456789")));
        finish(owner.client->coverArtGenerator.generateCoverArt(QStringLiteral("Fantasy"), QString(), QString(), QString(), QString(),
                                                                QStringLiteral("Square"), std::nullopt, std::nullopt, AiPlatform::openAi));
        return who.client->coverArtGenerator.deleteHistory(finish(owner.client->coverArtGenerator.getHistory()).at(0).id); }},
    SharedCall{"delete_the_book", kOwner, [](SharedWork &t, SignedInAuthor &who) { return who.client->projects.deleteBook(t.book.id); }},
    SharedCall{"delete_the_project", kOwner, [](SharedWork &t, SignedInAuthor &who) {
        // Can succeed only once in a fixture, which works because the five refused roles try
        // before the owner.
        return who.client->projects.deleteProject(t.project.id); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Bob, on a second device, opens the book Ann shared with him and reads what she wrote; of her
// project he sees that book alone.
TEST_F(SharedWork, ASecondClientOfTheInvitedCollaboratorOpensTheSharedBook)
{
    // A new session for the same account, so nothing can come from what Bob's first client already
    // holds.
    const std::unique_ptr<SignedInAuthor> bobsLaptop = logIn(bob->email);
    const RecordList<BookCollaborator> shared = finish(bobsLaptop->client->collaborator.getSharedWithMe(bob->profile.id));
    ASSERT_EQ(shared.size(), 1u);
    // The book is optional in the record and is dereferenced below.
    ASSERT_TRUE(shared[0].book);
    EXPECT_EQ(shared[0].role, BookCollaboratorRole::viewer);
    // From here to the scene, each id is taken from the previous answer and not from the fixture.
    // This shows that the share alone is enough to find the text.
    const RecordList<Draft> drafts = finish(bobsLaptop->client->projects.getDraftsForBook(shared[0].book->id));
    ASSERT_EQ(drafts.size(), 1u);
    const RecordList<Chapter> chapters = finish(bobsLaptop->client->projects.getChaptersAndScenesForDraft(drafts[0].id));
    ASSERT_EQ(chapters.size(), 1u);
    ASSERT_EQ(chapters[0].scenes->size(), 1u);
    EXPECT_EQ(finish(bobsLaptop->client->projects.getSceneContent(chapters[0].scenes->front().id)),
              QStringLiteral("[{\"insert\":\"Snow fell.\\n\"}]"));
    // The project holds two books, "One" and "Two"; the list is cut down to what he was invited
    // to, not refused as a whole.
    const RecordList<Book> books = finish(bobsLaptop->client->projects.getBooksForProject(project.id));
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].title, u"One");
    // Reading it changed nothing he may not change.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bobsLaptop->client->projects.saveSceneContent(scene.id, QStringLiteral("[]"), 0, -2, 0)));
}

// What the editor and the co-author write reaches the owner; their words count towards their own
// daily goal, not the owner's.
TEST_F(SharedWork, CollaboratorsWritingReachesTheOwnerAndCountsForTheWriter)
{
    const QString edited = QStringLiteral("[{\"insert\":\"Snow fell hard.\\n\"}]");
    // Three words where there were two: the change of 1 is what Cat's goal must show at the end.
    finish(cat->client->projects.saveSceneContent(scene.id, edited, 3, 1, 16));
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), edited);
    const Chapter added = finish(eve->client->projects.createChapter(NewChapterRequest{.draftId = draft.id, .title = QStringLiteral("Thaw")}));
    // A new chapter goes to the end of the draft, so it is the last one in the owner's list.
    EXPECT_EQ(finish(ann->client->projects.getChaptersAndScenesForDraft(draft.id)).back().id, added.id);
    // The editor takes back her own comment, but not another's.
    const SceneComment hers = finish(cat->client->comment.createComment(
        SceneComment{.sceneId = scene.id, .authorProfileId = cat->profile.id, .body = QStringLiteral("Too cold?")}));
    const SceneComment owners = finish(ann->client->comment.createComment(
        SceneComment{.sceneId = scene.id, .authorProfileId = ann->profile.id, .body = QStringLiteral("No")}));
    // The refusal comes from the comment's author, not from the scene: Cat may write in this scene
    // and deletes her own comment on the next line.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(cat->client->comment.deleteComment(owners.id)));
    EXPECT_TRUE(finish(cat->client->comment.deleteComment(hers.id)));

    // Reads the goal through the author's own client. Without a goal for today, or with a goal
    // that has no count, the answer is 0.
    const auto wordsToday = [](SignedInAuthor &who) {
        const std::optional<AuthorWordGoal> goal = finish(who.client->projects.getTodaysWordGoal(who.profile.id));
        return goal ? goal->currentWordCount.value_or(0) : 0;
    };
    // Only the one word she added, not the three that the scene now holds.
    EXPECT_EQ(wordsToday(*cat), 1);
    EXPECT_EQ(wordsToday(*ann), 2);   // her own two words of the set-up
}

// Fay opens the team's project as her current one and works in it; once she leaves the team it
// is hers no more.
TEST_F(SharedWork, ATeamMemberWorksInTheSharedProjectUntilSheLeavesTheTeam)
{
    const RecordList<Project> teamProjects = finish(fay->client->team.getTeamSharedProjects());
    ASSERT_EQ(teamProjects.size(), 1u);
    // Setting the current project to one she does not own works through the team.
    finish(fay->client->projects.setAuthorCurrentProject(fay->profile, teamProjects[0].id));
    const std::optional<Project> current = finish(fay->client->projects.getAuthorCurrentProject(fay->profile.id));
    ASSERT_TRUE(current);
    ASSERT_TRUE(current->books);
    // Both books, where Bob as a collaborator sees one: the team shares the project as a whole.
    EXPECT_EQ(current->books->size(), 2u);
    // Renaming a scene needs a writer's rights, which she has here without being a collaborator on
    // the book.
    EXPECT_TRUE(finish(fay->client->projects.renameScene(scene.id, QStringLiteral("Snowfall"))));

    finish(fay->client->team.leaveTeam(team.id));
    // The project she chose earlier is no longer handed out, but the call itself does not fail;
    // she simply has no current project. Asking for a scene by its id, as on the next line, is
    // refused.
    EXPECT_FALSE(finish(fay->client->projects.getAuthorCurrentProject(fay->profile.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(fay->client->projects.getSceneContent(scene.id)));
}

// The team member follows the project's changes as the owner's other devices do, until she
// leaves the team; a stranger may not follow it.
TEST_F(SharedWork, ATeamMemberHearsOfTheOwnersChangesAndAStrangerIsRefused)
{
    QObject context;
    // Nothing is ever sent through these inputs; each connection only needs a stream to be opened
    // with.
    StreamController<QString> fayInput;
    StreamController<QString> danInput;
    StreamController<QString> laptopInput;
    // Ann's second device serves as the yardstick: what it has received tells when a change has
    // been delivered.
    const std::unique_ptr<SignedInAuthor> annsLaptop = logIn(ann->email);
    const auto laptopHears = listenTo(annsLaptop->client->projectUpdates.connect(laptopInput.stream(), project.id), &context);
    const auto fayHears = listenTo(fay->client->projectUpdates.connect(fayInput.stream(), project.id), &context);
    const auto danHears = listenTo(dan->client->projectUpdates.connect(danInput.stream(), project.id), &context);
    // A refusal reaches the listener as one error on a stream that then ends, not as an exception
    // from connect. The count is checked before front() is used.
    ASSERT_TRUE(spinUntil([&] { return danHears->ended; }));
    ASSERT_EQ(danHears->errors.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(danHears->errors.front()), ServerCallForbidden);
    // The two streams are Fay's and the laptop's. Both must be open before the rename, or its
    // message could be missed.
    ASSERT_TRUE(waitForStreams(2));

    finish(ann->client->projects.renameScene(scene.id, QStringLiteral("First snow")));
    ASSERT_TRUE(spinUntil([&] { return !fayHears->items.empty(); }));
    EXPECT_EQ(fayHears->items[0].entityId, scene.id);
    EXPECT_TRUE(fayHears->errors.empty());

    // Once she has left the team, what Ann writes no longer reaches her.
    finish(fay->client->team.leaveTeam(team.id));
    // Taken after she has left and before the next rename. The check below compares with this
    // number and not with 1, so it does not depend on how many messages the first rename caused.
    const std::size_t heard = fayHears->items.size();
    finish(ann->client->projects.renameScene(scene.id, QStringLiteral("Last snow")));
    ASSERT_TRUE(spinUntil([&] { return laptopHears->items.size() >= 2; }));   // both renames reached her laptop
    // That nothing arrives cannot be waited for. The laptop's copy shows that the change went out,
    // and settling leaves time for a stray message to Fay before the count is compared.
    protocol::testing::settle();
    EXPECT_EQ(fayHears->items.size(), heard);
}

// Search reaches the projects the author may read through a team, and no further: a team member
// finds the owner's scene text and world entry, a stranger and the collaborators of one book do
// not, and the member no longer does once she has left the team.
TEST_F(SharedWork, SearchReachesTheTeamsProjectForItsMembersOnly)
{
    // Holds "Snow" in its name, as the scene does in its text, so one search word has to find both
    // kinds.
    const WorldNode drift = finish(ann->client->world.createNode(
        WorldNode{.projectId = project.id, .name = QStringLiteral("Snowdrift Pass"), .type = WorldNodeType::location}));
    // Gives each hit as type@section, in the order the server returned them. The lists are
    // compared with that order, so the scene must come before the world entry.
    const auto kindsFound = [&](Who who) {
        QStringList kinds;
        for (const SearchResult &hit : finish(as(who).client->search.search(as(who).profile.id, QStringLiteral("snow"))))
            kinds << hit.resultType + u'@' + hit.sectionHint;
        return kinds;
    };
    const QStringList both{QStringLiteral("scene@manuscript"), QStringLiteral("worldNode@worldBuilding")};
    EXPECT_EQ(kindsFound(Owner), both);
    EXPECT_EQ(kindsFound(TeamMate), both);
    EXPECT_TRUE(kindsFound(Stranger).isEmpty());
    EXPECT_TRUE(kindsFound(Viewer).isEmpty());
    // Matches only the world entry, and in capitals, which also shows that case does not matter.
    const RecordList<SearchResult> hits = finish(fay->client->search.search(fay->profile.id, QStringLiteral("PASS")));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].id, drift.id);
    EXPECT_EQ(hits[0].projectId, project.id);
    // For a world entry the trail is just the project's title.
    EXPECT_EQ(hits[0].breadcrumb, QStringLiteral("Winter"));
    // Searching in another author's name is refused.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(fay->client->search.search(ann->profile.id, QStringLiteral("snow"))));

    finish(fay->client->team.leaveTeam(team.id));
    // The scene and the entry are still there; only her membership has changed, so the empty
    // result comes from that.
    EXPECT_TRUE(kindsFound(TeamMate).isEmpty());
}

} // namespace
} // namespace brevadine::server::testing
