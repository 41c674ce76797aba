// tests/app/device_fixture.cpp
#include "tests/app/device_fixture.h"

#include <QDirIterator>

namespace brevadine::app::testing {

// Fills the server before the application starts: author, project, book, current project and first
// chapter. startApp() comes last because it loads and caches the tree, which has to hold the
// chapter by then.
DeviceFixture::DeviceFixture()
{
    author = registerAuthor(QStringLiteral("ada@example.org"));
    store = CacheStore::open(deviceFolder.path());
    const Project project = finish(author->client->projects.createProject(
        NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Winter Book")}));
    const Book book = finish(author->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
    finish(author->client->projects.setAuthorCurrentProject(author->profile, project.id));
    // The new book is expected to come back with its drafts filled in; the first of them takes the
    // chapter.
    draftId = book.drafts->front().id;
    server::testing::addFirstChapter(*author->client, draftId);
    startApp();
}

void DeviceFixture::startApp()
{
    // The subscription goes before its container, and the old container goes before the new one is
    // built, so two application states do not work on the same store at once.
    queueState.close();
    container.reset();
    container = std::make_unique<ProviderContainer>();
    // The overrides come before the first read of a provider. Store, connectivity and keys belong
    // to the fixture and are handed to the new container, which is how they last over a restart.
    container->overrideWithValue(cacheStoreProvider, store);
    if (appClock)
        container->overrideWithValue(clockProvider, appClock);
    container->overrideWithValue(clientProvider, author->client.get());
    container->overrideWithValue(authorProfileProvider,
                                 AsyncValue<std::optional<AuthorProfile>>::data(std::optional(author->profile)));
    container->overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
    container->overrideWithValue(localModelKeysProvider, deviceKeys);
    queueState = container->listen(writeQueueProvider, [](const WriteQueueState *, const WriteQueueState &) {});
    // Waits for the load to end, so a test can use the cached tree as soon as startApp() returns.
    finish(futureOf(*container, initialLoadProvider));   // online: the tree is cached
}

void DeviceFixture::stopServer()
{
    stoppedServer = stopKeepingThePort();
}

void DeviceFixture::restartServer()
{
    // Uses the options kept by stopServer(), which must have been called before.
    restartOnTheSamePort(*stoppedServer);
}

WriteQueueNotifier &DeviceFixture::writeQueue()
{
    return writeQueueProvider.notifier(*container);
}

const WriteQueueState &DeviceFixture::queue()
{
    return writeQueue().state();
}

bool DeviceFixture::replayEnded()
{
    // A replay has ended when it is not syncing and either nothing is pending, an error stopped it
    // or a conflict waits for a decision. True therefore does not mean that the changes reached
    // the server; false means the wait ran out. The state is read anew on each round.
    return spinUntil([&] { return !queue().syncing && (queue().pending.empty() || queue().lastError || queue().pendingConflict); });
}

std::optional<Project> DeviceFixture::serverTree()
{
    return finish(author->client->projects.getAuthorCurrentProject(author->profile.id));
}

Project DeviceFixture::cachedTree()
{
    // Needs a cached current project: the optional from get() is used without a check.
    return Project::fromJson(common::parseJson(store->get(CK::currentProject(author->profile.id))->toStdString()));
}

QStringList DeviceFixture::cacheFilesHolding(const QString &text) const
{
    QStringList holding;
    for (QDirIterator it(store->folder(), QDir::Files); it.hasNext();) {
        QFile file(it.next());
        // Queue files are passed over because a pending change holds its text there whatever the
        // other files contain.
        if (file.fileName().contains(u"op_queue") || !file.open(QIODevice::ReadOnly))
            continue;
        // Compares raw UTF-8 bytes, so the text has to be given as it is stored: a quotation mark
        // inside JSON, for one, is preceded by a backslash.
        if (file.readAll().contains(text.toUtf8()))
            holding << QFileInfo(file).fileName();
    }
    return holding;
}

// Gives the first match in the order of books, drafts and chapters, or nullptr. listOf() returns
// references and copies nothing, so the result points into the project passed in and must not
// outlive it.
const Chapter *chapterTitled(const Project &project, const QString &title)
{
    for (const Book &book : listOf(project.books))
        for (const Draft &draft : listOf(book.drafts))
            for (const Chapter &chapter : listOf(draft.chapters))
                if (chapter.title == title)
                    return &chapter;
    return nullptr;
}

// The same walk one level deeper, and with the same limit on how long the pointer lasts.
const Scene *sceneTitled(const Project &project, const QString &title)
{
    for (const Book &book : listOf(project.books))
        for (const Draft &draft : listOf(book.drafts))
            for (const Chapter &chapter : listOf(draft.chapters))
                for (const Scene &scene : listOf(chapter.scenes))
                    if (scene.title == title)
                        return &scene;
    return nullptr;
}

} // namespace brevadine::app::testing
