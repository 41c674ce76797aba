// tests/server/client_integration_test.cpp: the real client against a real server on loopback:
// registration with the code from the log, the manuscript tree end to end, project updates on
// a second device, token renewal past expiry, and one author kept out of another's work.
#include "protocol/client/call_errors.h"
#include "server/auth/sessions.h"
#include "server/storage/database.h"
#include "tests/server/first_chapter.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

using namespace std::chrono_literals;

class ClientAgainstServer : public ServerFixture
{
protected:
    Project createProject(SignedInAuthor &author, const QString &name)
    {
        return finish(author.client->projects.createProject(NewProjectRequest{.authorProfile = author.profile, .name = name}));
    }
    // An access token the server no longer takes, sent as it is (no renewal on the way).
    void expectRefused(const QString &accessToken)
    {
        // A separate client that is not signed in here, so no session of its own can stand in for
        // the token. The fixed header carries exactly the text given, and the refusal is therefore
        // about that token.
        const auto probe = newClient(QStringLiteral("probe@example.com"));
        EXPECT_TRUE(protocol::testing::failureOf<ServerCallUnauthorized>(probe->client->call<bool>(
            QStringLiteral("auth_core.status"), QStringLiteral("isSignedIn"), {},
            CallAuth::fixed(QStringLiteral("Bearer ") + accessToken))));
    }
};

// Follows one manuscript from project to scene text, then renames, moves and deletes scenes,
// reading the tree and the word totals back after the changes. Each step builds on the one before,
// so the expected numbers depend on the order of the calls.
TEST_F(ClientAgainstServer, WritesAndReadsTheManuscriptTree)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EndpointProjects &projects = ann->client->projects;

    const Project project = createProject(*ann, QStringLiteral("Winter"));
    // Without the initial draft, the one created next is the book's first and so becomes the
    // active one.
    const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("Book One"),
                                                                .skipInitialDraft = true}));
    const Draft draft = finish(projects.createDraft(NewDraftRequest{.name = QStringLiteral("First"), .bookId = book.id,
                                                                    .skipInitialContent = true}));
    EXPECT_TRUE(draft.isActive);   // a book's first draft
    const Chapter chapter = finish(projects.createChapter(NewChapterRequest{
        .draftId = draft.id, .title = QStringLiteral("Snow"), .skipInitialScene = true}));
    std::vector<Scene> scenes;
    for (const char *name : {"Arrival", "Thaw", "Flood"})
        scenes.push_back(*finish(projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QString::fromLatin1(name)})));

    const QString text = QStringLiteral(R"([{"insert":"The river froze overnight.\n"}])");
    // The counts are given by the client: the sentence has 4 words, and 26 characters with its
    // spaces and full stop but without the line break.
    const std::optional<Timestamp> saved = finish(projects.saveSceneContent(scenes[0].id, text, 4, 4, 26));
    ASSERT_TRUE(saved);
    EXPECT_EQ(finish(projects.getSceneContent(scenes[0].id)), text);
    // The answer to a save is the scene's new stamp, and the server later gives the same moment as
    // ISO text. Other tests send that text back as the base of the next save.
    EXPECT_EQ(finish(projects.getSceneLastUpdated(scenes[0].id)), saved->toIsoString());
    EXPECT_EQ(finish(projects.getProjectWordCount(project.id)), (IntPair{4, 0}));
    const std::optional<AuthorWordGoal> today = finish(projects.getTodaysWordGoal(ann->profile.id));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->currentWordCount, 4);

    EXPECT_EQ(finish(projects.renameScene(scenes[1].id, QStringLiteral("Spring")))->title, u"Spring");
    // Moves "Flood" one place up, from Arrival, Spring, Flood to Arrival, Flood, Spring. The
    // answer is the whole chapter in its new order, so index 1 holds the moved scene with number
    // 2.
    const RecordList<Scene> moved = finish(projects.reorderScene(scenes[2].id, true));
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[1].id, scenes[2].id);
    EXPECT_EQ(moved[1].sceneNumber, 2);

    // "Arrival" held the only saved text, so deleting it takes the chapter and the project back to
    // 0 words. The scenes that remain are numbered anew, and "Flood" goes from 2 to 1.
    finish(projects.deleteScene(scenes[0].id));
    const RecordList<Chapter> tree = finish(projects.getChaptersAndScenesForDraft(draft.id));
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_TRUE(tree[0].scenes);
    ASSERT_EQ(tree[0].scenes->size(), 2u);
    EXPECT_EQ((*tree[0].scenes)[0].title, u"Flood");
    EXPECT_EQ((*tree[0].scenes)[0].sceneNumber, 1);
    EXPECT_EQ(tree[0].wordCount, 0);   // the counted scene went with the delete
    EXPECT_EQ(finish(projects.getProjectWordCount(project.id)), (IntPair{0, 0}));

    finish(projects.setAuthorCurrentProject(ann->profile, project.id));
    const std::optional<Project> current = finish(projects.getAuthorCurrentProject(ann->profile.id));
    // The books are optional in a project, so their presence is checked before they are read. This
    // call is expected to bring them along.
    ASSERT_TRUE(current && current->books);
    ASSERT_EQ(current->books->size(), 1u);
    EXPECT_EQ((*current->books)[0].title, u"Book One");
}

// A save may name the stamp of the text it started from. If the scene has been saved since, the
// call fails with 409 and leaves text and stamp as they were, so a device cannot overwrite words
// it has not seen.
TEST_F(ClientAgainstServer, ASceneSaveBasedOnAnOlderStampIsRefusedAndWritesNothing)
{
    const auto desk = registerAuthor(QStringLiteral("ann@example.com"));
    const auto laptop = logIn(QStringLiteral("ann@example.com"));
    const Project project = createProject(*desk, QStringLiteral("Winter"));
    const Book book = finish(desk->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
    // The book was made without skipInitialDraft, so it comes back with its first draft and needs
    // no extra call for one.
    const Chapter chapter = finish(desk->client->projects.createChapter(
        NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("Snow"), .skipInitialScene = true}));
    const Uuid sceneId = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Thaw")}))->id;
    const QString first = QStringLiteral(R"([{"insert":"First.\n"}])");
    const QString second = QStringLiteral(R"([{"insert":"Second.\n"}])");

    // No stamp yet: a save based on nothing goes through, and so does one naming no base.
    const std::optional<Timestamp> one = finish(desk->client->projects.saveSceneContent(sceneId, first, 1, 1, 6, QStringLiteral("")));
    ASSERT_TRUE(one);
    // Both devices read that text; the laptop saves first, in the same tick of the clock.
    const std::optional<Timestamp> two = finish(laptop->client->projects.saveSceneContent(sceneId, second, 1, 0, 7, one->toIsoString()));
    ASSERT_TRUE(two);
    // The test clock is not advanced between the two saves. Were the stamp just the time, both
    // would be equal, and the desk's save on the older text would look up to date.
    EXPECT_GT(*two, *one) << "every save moves the stamp on";
    EXPECT_EQ(finish(desk->client->projects.getSceneLastUpdated(sceneId)), two->toIsoString());

    // The desk still names stamp one while the scene is at two. The checks below read the laptop's
    // text and stamp two, so the refusal came before anything was written.
    const auto refused = protocol::testing::failureOf<ServerCallException>(
        desk->client->projects.saveSceneContent(sceneId, QStringLiteral(R"([{"insert":"Desk.\n"}])"), 1, 0, 5, one->toIsoString()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 409);
    EXPECT_EQ(finish(desk->client->projects.getSceneContent(sceneId)), second);
    EXPECT_EQ(finish(desk->client->projects.getSceneLastUpdated(sceneId)), two->toIsoString());

    // A base that is not a time is refused as well, rather than taken as a save without a base.
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallException>(
        desk->client->projects.saveSceneContent(sceneId, first, 1, 0, 6, QStringLiteral("yesterday"))));
    // Neither refused save moved the stamp, so two is still current and a save based on it goes
    // through.
    EXPECT_TRUE(finish(desk->client->projects.saveSceneContent(sceneId, first, 1, 0, 6, two->toIsoString())));
    EXPECT_EQ(finish(desk->client->projects.getSceneContent(sceneId)), first);
}

TEST_F(ClientAgainstServer, CallsInFlightTogetherEachGetTheirOwnOutcomeAndAFailedOneWritesNothing)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    EndpointProjects &projects = ann->client->projects;
    const Book book = finish(projects.createBook(NewBookRequest{.project = createProject(*ann, QStringLiteral("P")),
                                                                .title = QStringLiteral("B")}));
    // The chapter arrives with a first scene of its own, so the three added below are not the
    // whole chapter. The checks at the end therefore look for titles and not for positions.
    const Uuid chapterId = addFirstChapter(*ann->client, book.drafts->front().id).id;
    std::vector<Scene> scenes;
    for (const char *name : {"One", "Two", "Three"})
        scenes.push_back(*finish(projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = QString::fromLatin1(name)})));

    // All sent before the server reads any of them: they reach it together.
    std::vector<std::shared_ptr<protocol::testing::Outcome<std::optional<Scene>>>> renames;
    // start() sends the call and returns without waiting, unlike finish(). With finish() here each
    // rename would be over before the next began, and nothing would be in flight together.
    for (const Scene &scene : scenes)
        renames.push_back(protocol::testing::start(projects.renameScene(scene.id, scene.title + QStringLiteral(" renamed"))));
    // Ben's rename aims at the scene that Ann's first rename is changing, so a mix-up between
    // callers would show in that title or in the outcomes.
    const auto intruder = protocol::testing::start(ben->client->projects.renameScene(scenes[0].id, QStringLiteral("Ben's")));
    const auto missing = protocol::testing::start(projects.renameScene(Uuid::random(), QStringLiteral("Nowhere")));
    // Waits for both failing calls and the three renames before reading any outcome, as get() is
    // meant for calls that are done.
    ASSERT_TRUE(spinUntil([&] {
        return intruder->done && missing->done && std::ranges::all_of(renames, [](const auto &rename) { return rename->done; });
    }));

    // get() hands back the call's own result or throws its own error. Comparing each title with
    // its scene shows that no answer went to a neighbouring call.
    for (size_t i = 0; i < scenes.size(); ++i)
        EXPECT_EQ(renames[i]->get()->title, scenes[i].title + QStringLiteral(" renamed"));
    EXPECT_THROW(intruder->get(), ServerCallForbidden);
    EXPECT_THROW(missing->get(), ServerCallNotFound);
    const RecordList<Chapter> tree = finish(projects.getChaptersAndScenesForDraft(book.drafts->front().id));
    ASSERT_EQ(tree.size(), 1u);
    std::vector<QString> titles;
    for (const Scene &scene : *tree[0].scenes)
        titles.push_back(scene.title);
    // The title is read back from the server: Ann's rename is there once, and Ben's left no trace.
    EXPECT_EQ(std::ranges::count(titles, QStringLiteral("One renamed")), 1);
    EXPECT_EQ(std::ranges::count(titles, QStringLiteral("Ben's")), 0);
}

// A new book gets one active draft and nothing in it: no chapter or scene the author did not ask
// for. A new draft starts empty too, unless it copies another; a new chapter brings its first scene.
TEST_F(ClientAgainstServer, NewBooksAndDraftsStartEmpty)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EndpointProjects &projects = ann->client->projects;
    const Project project = createProject(*ann, QStringLiteral("Winter"));
    const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    ASSERT_TRUE(book.drafts);
    ASSERT_EQ(book.drafts->size(), 1u);
    const Draft &first = book.drafts->front();
    EXPECT_EQ(first.name, u"First Draft");
    EXPECT_TRUE(first.isActive);
    // The chapters may be left out or sent as an empty list, and both mean none. The call below
    // asks the server itself.
    EXPECT_TRUE(!first.chapters || first.chapters->empty());
    EXPECT_TRUE(finish(projects.getChaptersAndScenesForDraft(first.id)).empty());
    const Book bare = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("C"),
                                                                .skipInitialDraft = true}));
    EXPECT_TRUE(finish(projects.getDraftsForBook(bare.id)).empty());

    // Gives the first draft one chapter, which the copying cases below need as their source.
    const Chapter chapter = addFirstChapter(*ann->client, first.id);
    ASSERT_TRUE(chapter.scenes);
    ASSERT_EQ(chapter.scenes->size(), 1u);
    EXPECT_EQ(chapter.scenes->front().title, u"Scene 1");

    // One way of asking for a draft and the number of chapters it should hold. A missing source or
    // skip is not sent as a value, which is a different request from sending false.
    struct Case
    {
        const char *name;
        std::optional<Uuid> source;
        std::optional<bool> skip;
        size_t chapters;
    };
    // The last row gives both a source and the skip flag, and the flag wins: nothing is copied,
    // though the source has one chapter. The row before it shows that the same source is copied
    // without the flag.
    const Case cases[] = {
        {"started empty", std::nullopt, std::nullopt, 0},
        {"started empty, filled by its caller", std::nullopt, true, 0},
        {"copied", first.id, std::nullopt, 1},
        {"copied, filled by its caller", first.id, true, 0},
    };
    for (const Case &c : cases) {
        const Draft draft = finish(projects.createDraft(NewDraftRequest{.name = QString::fromLatin1(c.name), .bookId = book.id,
                                                                        .sourceDraftId = c.source, .skipInitialContent = c.skip}));
        // The book already has an active draft, and a further one does not take its place, whether
        // copied or empty.
        EXPECT_FALSE(draft.isActive) << c.name;
        EXPECT_EQ(finish(projects.getChaptersAndScenesForDraft(draft.id)).size(), c.chapters) << c.name;
    }
}

TEST_F(ClientAgainstServer, DeletingABookDeletesItsWholeTree)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EndpointProjects &projects = ann->client->projects;
    const Project project = createProject(*ann, QStringLiteral("Winter"));
    const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    const Scene scene = addFirstChapter(*ann->client, book.drafts->front().id).scenes->front();
    // The word is in neither the project's nor the book's name, so a search can meet it only
    // through this scene's text.
    finish(projects.saveSceneContent(scene.id, QStringLiteral("frost"), 1, 1, 5));

    finish(projects.deleteBook(book.id));
    EXPECT_TRUE(finish(projects.getBooksForProject(project.id)).empty());
    // The scene is asked for by its own id and must be gone itself, not merely out of reach
    // because its book no longer appears in the list.
    const auto missing = protocol::testing::failureOf<ServerCallNotFound>(projects.getSceneContent(scene.id));
    EXPECT_TRUE(missing);
    // The search has to forget the text too, or deleted writing would still turn up among the
    // results.
    EXPECT_TRUE(finish(ann->client->search.search(ann->profile.id, QStringLiteral("frost"))).empty());
}

TEST_F(ClientAgainstServer, SearchFindsTitlesAndSceneText)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EndpointProjects &projects = ann->client->projects;
    const Project project = createProject(*ann, QStringLiteral("Harbour Lights"));
    const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("Tides")}));
    const Scene scene = addFirstChapter(*ann->client, book.drafts->front().id).scenes->front();
    finish(projects.saveSceneContent(scene.id, QStringLiteral(R"([{"insert":"A lighthouse keeper waits.\n"}])"), 4, 4, 26));

    // The text has the word in small letters, so a match in capitals shows that case does not
    // count.
    const RecordList<SearchResult> byText = finish(ann->client->search.search(ann->profile.id, QStringLiteral("LIGHTHOUSE")));
    ASSERT_EQ(byText.size(), 1u);
    EXPECT_EQ(byText[0].id, scene.id);
    EXPECT_EQ(byText[0].resultType, u"scene");
    EXPECT_EQ(byText[0].sectionHint, u"manuscript");
    // The path names what holds the scene, from the project down to the chapter, without the draft
    // or the scene itself.
    EXPECT_EQ(byText[0].breadcrumb, u"Harbour Lights / Tides / Chapter 1");

    // The scene's breadcrumb also contains "Harbour", yet only the project is found: the search
    // looks at an item's own title and text, not at the path shown with it.
    const RecordList<SearchResult> byTitle = finish(ann->client->search.search(ann->profile.id, QStringLiteral("harbour")));
    ASSERT_EQ(byTitle.size(), 1u);
    EXPECT_EQ(byTitle[0].resultType, u"project");

    // Another author's search never reaches Ann's writing.
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    EXPECT_TRUE(finish(ben->client->search.search(ben->profile.id, QStringLiteral("lighthouse"))).empty());
}

// Ben uses real ids of a project, scene, book and profile, for reading as well as writing.
// Forbidden rather than NotFound shows that the item was found and the refusal is about its owner.
TEST_F(ClientAgainstServer, AnotherAuthorsProjectCannotBeReadOrWritten)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    const Project project = createProject(*ann, QStringLiteral("Private"));
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    const Scene scene = addFirstChapter(*ann->client, book.drafts->front().id).scenes->front();
    EndpointProjects &theirs = ben->client->projects;

    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(theirs.getBooksForProject(project.id)));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(theirs.getSceneContent(scene.id)));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(theirs.saveSceneContent(scene.id, QStringLiteral("x"), 1, 1, 1)));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(theirs.renameBook(book.id, QStringLiteral("Mine"))));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(theirs.deleteProject(project.id)));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(theirs.getFullProjectsForAuthor(ann->profile.id)));
    // Naming Ann inside the request does not make Ben her.
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(
        theirs.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Forged")})));

    // The scene had no text before Ben tried to save one, so an empty answer shows that his "x"
    // was not stored.
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), std::nullopt);   // untouched
    EXPECT_EQ(finish(ann->client->projects.getBooksForProject(project.id)).front().title, u"B");
    // One project means that the one forged in Ann's name was not created.
    EXPECT_EQ(finish(ann->client->projects.getFullProjectsForAuthor(ann->profile.id)).size(), 1u);
}

TEST_F(ClientAgainstServer, AnAdministratorMayActForAnotherAuthor)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto root = registerAuthor(QStringLiteral("root@example.com"));
    createProject(*ann, QStringLiteral("Private"));
    // The scope is written straight into the accounts table after both have signed in. Root does
    // not sign in again, so the calls below show that the change works for a session already open.
    server->database().run(QStringLiteral("UPDATE accounts SET scopes = ? WHERE email = ?"),
                           {QStringLiteral("admin"), QStringLiteral("root@example.com")});

    EXPECT_EQ(finish(root->client->projects.getFullProjectsForAuthor(ann->profile.id)).size(), 1u);
    const Project made = createProject(*root, QStringLiteral("For Ann"));
    // An administrator's project belongs to the profile named in the request. Here that is root's
    // own, whatever the project's name says.
    EXPECT_EQ(made.authorId, root->profile.id);
    const Project forAnn = finish(root->client->projects.createProject(
        NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Filed for Ann")}));
    EXPECT_EQ(forAnn.authorId, ann->profile.id);
    // The two are "Private" and "Filed for Ann". The one called "For Ann" belongs to root and is
    // not counted.
    EXPECT_EQ(finish(ann->client->projects.getFullProjectsForAuthor(ann->profile.id)).size(), 2u);
}

TEST_F(ClientAgainstServer, APasswordResetEndsEverySessionAndOnlyTheNewPasswordSignsIn)
{
    const QString email = QStringLiteral("ann@example.com");
    const auto ann = registerAuthor(email);
    // Copied before the reset, because it is this session from before that has to be refused
    // afterwards.
    const QString oldToken = ann->sessions->session()->token;
    const QString newPassword = QStringLiteral("a much newer password");

    const auto device = newClient(email);
    // The three steps must run in this order on one object: the first makes the server log a code,
    // the second hands that code in, and the third sets the password.
    EmailSignIn reset(*device->client, *device->sessions);
    finish(reset.startPasswordReset(email));
    finish(reset.verifyPasswordResetCode(codeFromLog(email)));
    finish(reset.finishPasswordReset(newPassword));
    // Finishing the reset also signs this device in, with no separate login. The profile loaded
    // next shows that it is Ann's own account and not a new one.
    ASSERT_TRUE(device->sessions->session());
    loadProfile(*device);
    EXPECT_EQ(device->profile.id, ann->profile.id);

    expectRefused(oldToken);
    const auto withOld = newClient(email);
    EmailSignIn oldFlow(*withOld->client, *withOld->sessions);
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallUnauthorized>(oldFlow.login(email, QString::fromLatin1(kPassword))));
    // The same client tries again after the refused login, so a failed attempt does not stand in
    // the way of the next.
    EmailSignIn newFlow(*withOld->client, *withOld->sessions);
    finish(newFlow.login(email, newPassword));
    EXPECT_TRUE(withOld->sessions->session());
}

TEST_F(ClientAgainstServer, PrivilegesSentInsideAProfileAreIgnored)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    // A changed copy, sent through a call that rightly takes a profile. The server should use it
    // to know the author and not store what it claims.
    AuthorProfile boasted = ann->profile;
    boasted.isModerator = true;
    boasted.questPoints = 1'000'000;
    const Project project = createProject(*ann, QStringLiteral("P"));
    finish(ann->client->projects.setAuthorCurrentProject(boasted, project.id));
    const std::optional<AuthorProfile> stored = finish(ann->client->author.getAuthorProfile(ann->profile.authUserId));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isModerator);
    EXPECT_EQ(stored->questPoints, 0);
    // The current project did change, so the call was carried out. The two values above were left
    // aside and not merely refused together with the whole request.
    EXPECT_EQ(stored->currentProjectId, project.id);
}

TEST_F(ClientAgainstServer, AnExpiredAccessTokenIsRenewedAndTheCallSucceeds)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const QString firstToken = ann->sessions->session()->token;
    // Kept before the renewal replaces it, so that the used-up value can be sent once more below.
    const QString firstRefresh = *ann->sessions->session()->refreshToken;
    // Goes one minute past the default lifetime. The fixture's server has to use that default:
    // with a longer one the token would still hold, no renewal would happen, and the check for a
    // new token would fail.
    clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(ServerOptions().accessTokenLifetime) + 1min);

    const Project project = createProject(*ann, QStringLiteral("After lunch"));
    EXPECT_EQ(project.name, u"After lunch");
    EXPECT_NE(ann->sessions->session()->token, firstToken);

    // The refresh token rotated: its old value is refused, and ends the session it belonged to.
    const auto refused = protocol::testing::failureOf<ServerException>(ann->client->jwtRefresh.refreshAccessToken(firstRefresh));
    ASSERT_TRUE(refused);
    // The failure arrives as a general server exception that wraps a typed one, and as<> checks
    // for the type that tells why the refresh was refused.
    EXPECT_TRUE(refused->as<RefreshTokenInvalidSecretException>());
    // Ann's client holds newer tokens than the one replayed, yet its call fails as well: the
    // replay ended the whole session, and renewing does not bring it back.
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallUnauthorized>(
        ann->client->projects.getBooksForProject(project.id)));
}

// The lanes of PostgreSQL's writes are chosen by the account an access token names before the
// token is checked: every token of an author names them, and one made to name another is refused.
TEST_F(ClientAgainstServer, EveryAccessTokenNamesItsAuthorAndOneChangedToNameAnotherIsRefused)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto annsPhone = logIn(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    // Takes the account from the header as the server would receive it, with "Bearer " in front.
    const auto named = [](const SignedInAuthor &device) {
        return Sessions::accountNamedBy(QStringLiteral("Bearer ") + device.sessions->session()->token);
    };
    const QString annsAccount = ann->sessions->session()->authUserId.toString();
    EXPECT_EQ(named(*ann), annsAccount);
    EXPECT_EQ(named(*annsPhone), annsAccount);
    EXPECT_EQ(named(*ben), ben->sessions->session()->authUserId.toString());
    // Tokens given out at registration and at login are covered above. Letting one expire adds the
    // third kind, a token given by renewal.
    clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(ServerOptions().accessTokenLifetime) + 1min);
    const QString expired = ann->sessions->session()->token;
    createProject(*ann, QStringLiteral("Renewed"));
    // Stops the test if no renewal took place, since the check below would then look at the old
    // token again.
    ASSERT_NE(ann->sessions->session()->token, expired);
    EXPECT_EQ(named(*ann), annsAccount);

    const QString token = ann->sessions->session()->token;
    ASSERT_TRUE(token.startsWith(annsAccount + u'.'));
    // Swaps only the account in front. A token "A.rest" becomes "B.rest", because mid() starts at
    // the dot and keeps what follows. Both halves come from real tokens, so the refusal shows that
    // the rest is bound to the account it was made for.
    expectRefused(ben->sessions->session()->authUserId.toString() + token.mid(annsAccount.size()));
    // Ann's own token still works after the changed one was refused, so the attempt did not end
    // her session.
    EXPECT_EQ(finish(ann->client->projects.getProjectsForAuthor(ann->profile)).size(), 1U);
    EXPECT_EQ(ann->sessions->session()->token, token) << "taken as it is, not renewed";
}

TEST_F(ClientAgainstServer, SigningOutEndsTheSessionAndItsStreamsOnTheServer)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const Project project = createProject(*ann, QStringLiteral("P"));
    QObject context;
    StreamController<QString> input;
    const auto updates = listenTo(ann->client->projectUpdates.connect(input.stream(), project.id), &context);
    ASSERT_TRUE(waitForStreams(1));
    // Copied first, because the client's session is gone once it has signed out, and the server's
    // answer to the old token is what matters.
    const QString token = ann->sessions->session()->token;
    finish(ann->sessions->signOut());
    // The test never closes its input, so the stream's end here comes from signing out. The count
    // below shows that the server has let go of it too.
    ASSERT_TRUE(spinUntil([&] { return updates->ended; }));
    EXPECT_EQ(server->openStreamCount(), 0);
    expectRefused(token);
}

// Both devices are signed in to the same account, so the writer is left out by device and not by
// author. Leaving out the author would keep the second device from hearing anything.
TEST_F(ClientAgainstServer, ASecondDeviceHearsOfEveryChangeButTheWriterDoesNot)
{
    const auto writer = registerAuthor(QStringLiteral("ann@example.com"));
    const auto reader = logIn(QStringLiteral("ann@example.com"));
    const Project project = createProject(*writer, QStringLiteral("Shared"));

    QObject context;
    StreamController<QString> readerInput;
    StreamController<QString> writerInput;
    const auto heard = listenTo(reader->client->projectUpdates.connect(readerInput.stream(), project.id), &context);
    const auto echoed = listenTo(writer->client->projectUpdates.connect(writerInput.stream(), project.id), &context);
    // Both streams must be open before the first change. Otherwise the writer's silence could
    // simply mean that it was not listening yet.
    ASSERT_TRUE(waitForStreams(2));

    const Book book = finish(writer->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    finish(writer->client->projects.renameBook(book.id, QStringLiteral("Renamed")));
    ASSERT_TRUE(spinUntil([&] { return heard->items.size() >= 2; }));
    EXPECT_EQ(heard->items[0].entityType, u"book");
    EXPECT_EQ(heard->items[0].entityId, book.id);
    EXPECT_EQ(heard->items[0].projectId, project.id);
    EXPECT_EQ(heard->items[1].entityId, book.id);
    // Gives a late echo time to arrive. Without the wait the list could be empty just because the
    // writer's update was still on its way.
    protocol::testing::settle();
    EXPECT_TRUE(echoed->items.empty());
    EXPECT_TRUE(heard->errors.empty());
}

// The other device reloads a book's matter pages with the book: each change of a page is told as one of its book.
TEST_F(ClientAgainstServer, ASecondDeviceHearsAMatterPageChangeAsAChangeOfItsBook)
{
    const auto writer = registerAuthor(QStringLiteral("ann@example.com"));
    const auto reader = logIn(QStringLiteral("ann@example.com"));
    const Project project = createProject(*writer, QStringLiteral("Shared"));
    const Book book = finish(writer->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));

    QObject context;
    StreamController<QString> readerInput;
    const auto heard = listenTo(reader->client->projectUpdates.connect(readerInput.stream(), project.id), &context);
    ASSERT_TRUE(waitForStreams(1));

    FrontMatterPage page;
    page.bookId = book.id;
    page.pageType = FrontMatterPageType::dedication;
    page.title = QStringLiteral("Dedication");
    // The later calls work on the page as the server answered it, so they name the stored page and
    // not the one built here.
    FrontMatterPage stored = finish(writer->client->frontMatter.createPage(page));
    stored.content = QStringLiteral(R"([{"insert":"For my mother\n"}])");
    finish(writer->client->frontMatter.updatePage(stored));
    EXPECT_TRUE(finish(writer->client->frontMatter.deletePage(stored.id)));
    // Creating, changing and deleting the page make one update each, three in all. The loop
    // expects the book's id even for the deletion, when the page itself no longer exists.
    ASSERT_TRUE(spinUntil([&] { return heard->items.size() >= 3; }));
    for (const auto &item : heard->items) {
        EXPECT_EQ(item.entityType, u"book");
        EXPECT_EQ(item.entityId, book.id);
        EXPECT_EQ(item.projectId, project.id);
    }
    EXPECT_TRUE(heard->errors.empty());
}

TEST_F(ClientAgainstServer, AnotherAuthorCannotFollowAProject)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    const Project project = createProject(*ann, QStringLiteral("Private"));
    QObject context;
    StreamController<QString> input;
    // The refusal does not show at connect(): it comes through the stream, as an error followed by
    // its end. So the test waits for the end before it looks at the errors.
    const auto received = listenTo(ben->client->projectUpdates.connect(input.stream(), project.id), &context);
    ASSERT_TRUE(spinUntil([&] { return received->ended; }));
    ASSERT_EQ(received->errors.size(), 1u);
    // The error was kept as an exception pointer, so it is thrown again here to check its type.
    // Forbidden tells a refusal from a connection that merely broke.
    EXPECT_THROW(std::rethrow_exception(received->errors.front()), ServerCallForbidden);
}

} // namespace
} // namespace brevadine::server::testing
