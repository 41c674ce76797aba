// tests/shell/author_switch_run_test.cpp: two authors on one running application. Ann signs in
// through the sign-in screen and every container of hers fills; Bob signs in after her on the
// same process and finds nothing of hers in any of them, not even while his own data loads.
#include "app/components/snack_bar.h"
#include "app/screens/sign_in_form.h"
#include "app/state/matter_pages.h"
#include "app/state/notification_state.h"
#include "app/state/project_state.h"
#include "app/state/scene_annotations.h"
#include "app/state/task_state.h"
#include "app/state/visual_books.h"
#include "app/state/world_state.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/shell/shell_run_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>

namespace brevadine::app {
namespace {

using namespace shell_run;
using namespace protocol;

constexpr auto kBobEmail = "bob@example.com";

// An author's other device: registered through the protocol, it writes what the author has.
struct OtherDevice
{
    // `sessions` is built on `store` and attached to `client`. It is declared after both, so it is
    // destroyed before them.
    protocol::testing::MemorySessionStore store;
    std::unique_ptr<Client> client;
    std::unique_ptr<SessionManager> sessions;
    AuthorProfile profile;
};

// What Ann has, by the keys her screens read it with.
struct AnnsData
{
    Uuid projectId;
    Uuid bookId;
    Uuid sceneId;
    Uuid comicId;
    // Notifications are told apart by title, since Bob gets one of his own later in the test.
    QString notificationTitle;
};

// One container, read as a screen reads it: `showsAnn` tells whether a value is Ann's.
struct Probe
{
    QString name;
    std::function<bool()> loading;
    // Independent of `loading`: a value still held during a reload counts as shown.
    std::function<bool()> showsAnn;
};

// The lambdas read the container anew at each call, so one probe serves for both authors: it
// reports whatever the provider holds at that moment.
template<typename P, typename F>
Probe probe(ProviderContainer &container, QString name, const P &provider, F showsAnn)
{
    return Probe{std::move(name), [&container, &provider] { return container.read(provider).isLoading(); },
                 [&container, &provider, showsAnn] {
                     // The local copy keeps the object behind `valueOrNull()` alive while
                     // `showsAnn` looks at it. A provider with no value, whether still loading or
                     // failed, shows nothing of Ann's.
                     const auto value = container.read(provider);
                     return value.valueOrNull() != nullptr && showsAnn(*value.valueOrNull());
                 }};
}

// Enough for lists in which Bob has nothing: there, a single entry must be Ann's.
bool notEmpty(const auto &list)
{
    return !list.empty();
}

QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised, so they are filled before being encoded.
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    // `save()` needs a device open for writing. The encoded bytes then lie in the buffer's own
    // array, which is returned as a copy.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

class AuthorSwitchRun : public ShellRun
{
protected:
    std::unique_ptr<OtherDevice> registerAuthor(server::LocalServer &server, const QString &email)
    {
        // Returned by pointer, the device keeps its address, so what was built on `store` stays
        // valid in the caller's hands.
        auto device = std::make_unique<OtherDevice>();
        device->client = std::make_unique<Client>(server.baseUrl());
        device->sessions = std::make_unique<SessionManager>(device->store);
        device->sessions->attach(*device->client);
        EmailSignIn flow(*device->client, *device->sessions);
        protocol::testing::finish(flow.startRegistration(email));
        // The code can be read only after `startRegistration` has finished, since the server
        // writes it to its log in answer to that call.
        protocol::testing::finish(flow.verifyRegistrationCode(codeFor(server, email)));
        protocol::testing::finish(flow.finishRegistration(QString::fromLatin1(kPassword)));
        // Registration leaves a session open, and its user id finds the author's profile. The
        // dereference counts on the server having made one.
        device->profile = *protocol::testing::finish(device->client->author.getAuthorProfile(device->sessions->session()->authUserId));
        return device;
    }

    static QString codeFor(const server::LocalServer &server, const QString &email)
    {
        QFile log(server.logPath());
        // EXPECT rather than ASSERT, since ASSERT's bare return doesn't compile in a function that
        // returns a value.
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        // Each match overwrites the one before, so the newest code wins: with 111 logged first and
        // 222 later for the same address, 222 is returned. No match leaves the code empty.
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }

    // A project with a scene, and around it a task, a notification, a comment, a matter page,
    // a tag and a comic book with a spread.
    static AnnsData fill(OtherDevice &ann)
    {
        // Each record needs the id of the one above it, so the order is project, book, chapter,
        // scene. The calls go through Ann's own client and bypass the application.
        Client &client = *ann.client;
        AnnsData data;
        const Project project = protocol::testing::finish(client.projects.createProject(
            NewProjectRequest{.authorProfile = ann.profile, .name = QStringLiteral("Ann's Harbour")}));
        data.projectId = project.id;
        const Book book = protocol::testing::finish(client.projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("Tides")}));
        data.bookId = book.id;
        // The project tree's probe waits for exactly this project's id, so it must be the current
        // one before Ann signs in to the application.
        protocol::testing::finish(client.projects.setAuthorCurrentProject(ann.profile, project.id));
        // Relies on the new book coming back with its drafts and at least one among them.
        const Chapter chapter = protocol::testing::finish(client.projects.createChapter(
            NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("Low Water"), .skipInitialScene = true}));
        const Scene scene = *protocol::testing::finish(client.projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Gulls")}));
        data.sceneId = scene.id;
        // The scene text's probe looks for the word "gulls", so this text has to keep it.
        protocol::testing::finish(client.projects.saveSceneContent(scene.id, QStringLiteral(R"([{"insert":"Ann's gulls.\n"}])"), 2, 2, 12));

        protocol::testing::finish(client.task.createTask(Task{.title = QStringLiteral("Ann's errand"), .description = QString(),
                                                    .status = QStringLiteral("todo"), .priority = QStringLiteral("low"),
                                                    .authorProfileId = ann.profile.id},
                                               ann.profile.id));
        data.notificationTitle = QStringLiteral("For Ann only");
        // This has to stay Ann's only unread notification, as the test waits for a count of
        // exactly 1.
        protocol::testing::finish(client.notifications.createNotification(
            AppNotification{.authorId = ann.profile.id, .component = EventComponent::task, .title = data.notificationTitle}));
        protocol::testing::finish(client.comment.createComment(
            SceneComment{.sceneId = scene.id, .authorProfileId = ann.profile.id, .body = QStringLiteral("Ann's note")}));
        protocol::testing::finish(client.frontMatter.createPage(
            FrontMatterPage{.bookId = book.id, .pageType = FrontMatterPageType::dedication, .sortOrder = 0}));
        const SceneTag tag = protocol::testing::finish(client.sceneTags.createTag(SceneTag{.projectId = project.id, .name = QStringLiteral("ann")}));
        // The tag serves two probes: creating it fills the project's tags, and linking it fills
        // the scene's.
        protocol::testing::finish(client.sceneTags.linkTagToScene(scene.id, tag.id));
        const ComicBookDocument comic = protocol::testing::finish(client.comicBook.createDocument(
            ComicBookDocument{.projectId = project.id, .title = QStringLiteral("Ann's Cats"), .trimWidthPt = 480, .trimHeightPt = 720}));
        data.comicId = comic.id;
        ComicBookSpread spread;
        // The spread names its document itself, although the document is also passed to
        // `saveDocumentLayout`.
        spread.documentId = comic.id;
        RecordList<ComicBookSpread> spreads;
        spreads.push_back(spread);
        protocol::testing::finish(client.comicBook.saveDocumentLayout(comic, spreads));
        return data;
    }

    // Types the address and the password and presses Enter in the password field.
    static void signIn(MainApp &app, const QString &email)
    {
        SignInForm *form = signInScreen(app)->form();
        form->showPage(SignInForm::Page::Login);
        type(find<QLineEdit>(app.window(), QStringLiteral("emailField")), email);
        QLineEdit *password = find<QLineEdit>(app.window(), QStringLiteral("passwordField"));
        type(password, QString::fromLatin1(kPassword));
        // `sendEvent` delivers straight to the field before it returns, whichever widget has the
        // focus, so the event can live on the stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(password, &enter);
        // A failed ASSERT here leaves only this helper. The test itself runs on, with the failure
        // recorded.
        ASSERT_TRUE(spinUntil([&] { return showsMainWindow(app); }));
    }

    std::vector<Probe> probes(ProviderContainer &container, const AnnsData &ann)
    {
        // Some of the providers are keyed by an optional id and others by a plain one, hence these
        // converted copies beside the fields of `ann`.
        const OptionalId project = ann.projectId;
        const OptionalId scene = ann.sceneId;
        const OptionalId comic = ann.comicId;
        const QString title = ann.notificationTitle;
        // The id is captured by value because the probe outlives this call.
        const auto isAnns = [id = ann.projectId](const std::optional<Project> &tree) { return tree && tree->id == id; };
        return {
            probe(container, QStringLiteral("project tree"), initialLoadProvider, isAnns),
            probe(container, QStringLiteral("project list"), projectListProvider, notEmpty<ProjectList>),
            probe(container, QStringLiteral("scene text"), sceneContentProvider(scene),
                  [](const std::optional<QString> &text) { return text && text->contains(u"gulls"); }),
            probe(container, QStringLiteral("tasks"), tasksProvider, notEmpty<TaskList>),
            probe(container, QStringLiteral("notifications"), notificationsProvider, [title](const NotificationList &list) {
                // Matched by title rather than by any entry at all, so a notification of another
                // author's wouldn't count as Ann's.
                return std::ranges::any_of(list, [&](const AppNotification &each) { return each.title == title; });
            }),
            probe(container, QStringLiteral("scene comments"), sceneCommentsProvider(ann.sceneId), notEmpty<RecordList<SceneComment>>),
            probe(container, QStringLiteral("matter pages"), frontMatterPagesProvider(ann.bookId), notEmpty<RecordList<FrontMatterPage>>),
            probe(container, QStringLiteral("project tags"), projectTagsProvider(ann.projectId), notEmpty<RecordList<SceneTag>>),
            probe(container, QStringLiteral("scene tags"), sceneTagsProvider(scene), notEmpty<RecordList<SceneTag>>),
            probe(container, QStringLiteral("comic books"), comicBookDocumentsProvider(project), notEmpty<RecordList<ComicBookDocument>>),
            probe(container, QStringLiteral("comic book"), comicBookDocumentProvider(comic),
                  [](const std::optional<ComicBookDocument> &document) { return document.has_value(); }),
            probe(container, QStringLiteral("comic spreads"), comicBookSpreadsProvider(comic), notEmpty<RecordList<ComicBookSpread>>),
            probe(container, QStringLiteral("comic assets"), comicBookAssetsProvider(project), notEmpty<RecordList<IllustrationAsset>>),
        };
    }
};

// Ann's data is written from outside, the application fills from it under her session, and the
// same probes with the same ids are then read under Bob's. His session therefore asks for Ann's
// own records, the hardest case for anything left over.
TEST_F(AuthorSwitchRun, BobSignedInAfterAnnFindsNothingOfHersInAnyContainer)
{
    std::unique_ptr<MainApp> app = start();
    // The embedded server is taken from the bootstrap next, so the start must have got this far
    // first.
    ASSERT_TRUE(spinUntil([&] { return app->bootstrap().phase() == AppBootstrap::Phase::Root; }));
    server::LocalServer &server = *app->bootstrap().embeddedServer().server();
    const std::unique_ptr<OtherDevice> annsDevice = registerAuthor(server, QString::fromLatin1(kEmail));
    const std::unique_ptr<OtherDevice> bobsDevice = registerAuthor(server, QString::fromLatin1(kBobEmail));
    const AnnsData ann = fill(*annsDevice);
    ProviderContainer &container = app->container();
    const std::vector<Probe> all = probes(container, ann);
    // Every probe listens, as the screens that show them would.
    std::vector<Subscription> shown;
    const auto watchAll = [&] {
        // The subscriptions live in `shown` until the test ends, so the project tree, the
        // notifications and the unread count keep a listener through the sign-out and Bob's
        // sign-in. Declared after `app`, they go before it.
        shown.clear();
        shown.push_back(container.listen(initialLoadProvider, [](const auto *, const auto &) {}));
        shown.push_back(container.listen(notificationsProvider, [](const auto *, const auto &) {}));
        shown.push_back(container.listen(unreadNotificationCountProvider, [](const auto *, const auto &) {}));
    };

    app->window().activateWindow();
    ASSERT_TRUE(spinUntil([&] { return signInScreen(*app) && signInScreen(*app)->form()->isVisible(); }));
    signIn(*app, QString::fromLatin1(kEmail));
    screenshot(app->window(), QStringLiteral("author-switch-01-ann-signed-in"));
    // `fill` makes no illustration, so the comic assets' probe would stay empty without this
    // upload. It goes through the application's container and so needs Ann signed in. The
    // invalidation after it makes the list load again.
    protocol::testing::finish(ComicBookActions::uploadIllustration(container, png(), QStringLiteral("cat.png"), ann.projectId));
    container.invalidate(comicBookAssetsProvider);
    watchAll();
    // Without this proof that each container really held Ann's data, the checks under Bob would
    // pass on containers that had never filled.
    for (const Probe &each : all)
        EXPECT_TRUE(spinUntil([&] { return !each.loading() && each.showsAnn(); })) << each.name.toStdString() << " never filled";
    EXPECT_TRUE(spinUntil([&] { return container.read(unreadNotificationCountProvider) == 1; }));

    protocol::testing::start(app->bootstrap().sessionManager()->signOut());
    // The sign-out's end is watched on the screen: the session must be gone and the form visible
    // before Bob's details are typed.
    ASSERT_TRUE(spinUntil([&] { return !signInScreen(*app)->isSignedIn() && signInScreen(*app)->form()->isVisible(); }));
    // Returns as soon as the main window shows. The checks that follow don't spin first, so they
    // see the containers before Bob's loads have had time to settle.
    signIn(*app, QString::fromLatin1(kBobEmail));
    // From the moment Bob is in, while his data loads and after it has.
    for (const Probe &each : all)
        EXPECT_FALSE(each.showsAnn()) << each.name.toStdString() << " shows Ann's while Bob's loads";
    for (const Probe &each : all) {
        // Settled may also mean failed, as Bob is asking for records that aren't his. An error is
        // accepted here as long as no value of Ann's stands beside it.
        EXPECT_TRUE(spinUntil([&] { return !each.loading(); })) << each.name.toStdString();
        EXPECT_FALSE(each.showsAnn()) << each.name.toStdString() << " shows Ann's to Bob";
    }
    // The count was 1 under Ann, so a 0 shows it was worked out anew for Bob.
    EXPECT_EQ(container.read(unreadNotificationCountProvider), 0);
    // Bob's own notification arrives in his list alone.
    protocol::testing::finish(bobsDevice->client->notifications.createNotification(
        AppNotification{.authorId = bobsDevice->profile.id, .component = EventComponent::task, .title = QStringLiteral("For Bob")}));
    // The notification was created from Bob's other device, so the list is made to load again
    // rather than left to learn of it.
    container.invalidate(notificationsProvider);
    ASSERT_TRUE(spinUntil([&] { return container.read(unreadNotificationCountProvider) == 1; }));
    const NotificationList bobs = container.read(notificationsProvider).value();
    // ASSERT, because `front()` on an empty list would be undefined.
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs.front().title, u"For Bob");
    screenshot(app->window(), QStringLiteral("author-switch-02-bob-signed-in"));
    // A read of Ann's world that the sign-out made fail retries on the system clock: it ends
    // before the application does.
    EXPECT_TRUE(spinUntil([&] { return !container.read(worldNodesProvider(ann.projectId)).isLoading(); }));
}

} // namespace
} // namespace brevadine::app
