// tests/app/device_fixture.h: the application's state layer on a device that can be taken
// offline by hand, against the local server on loopback: a cache folder that outlives the
// container (a restart is a new container on the same folder) and a signed-in author, whose
// current project holds one book with "Chapter 1" and its "Scene 1".
#pragma once

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/write_queue.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "tests/app/switchable_connectivity.h"
#include "tests/server/first_chapter.h"
#include "tests/server/server_fixture.h"

#include <QDir>
#include <QDirIterator>

namespace brevadine::app::testing {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;

class DeviceFixture : public server::testing::ServerFixture
{
protected:
    DeviceFixture()
    {
        author = registerAuthor(QStringLiteral("ada@example.org"));
        store = CacheStore::open(deviceFolder.path());
        const Project project = finish(author->client->projects.createProject(
            NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Winter Book")}));
        const Book book = finish(author->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        finish(author->client->projects.setAuthorCurrentProject(author->profile, project.id));
        draftId = book.drafts->front().id;
        server::testing::addFirstChapter(*author->client, draftId);
        startApp();
    }

    // A fresh container on the same cache folder, as after a restart; the tree is read online.
    void startApp()
    {
        queueState.close();
        container.reset();
        container = std::make_unique<ProviderContainer>();
        container->overrideWithValue(cacheStoreProvider, store);
        if (appClock)
            container->overrideWithValue(clockProvider, appClock);
        container->overrideWithValue(clientProvider, author->client.get());
        container->overrideWithValue(authorProfileProvider,
                                     AsyncValue<std::optional<AuthorProfile>>::data(std::optional(author->profile)));
        container->overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
        queueState = container->listen(writeQueueProvider, [](const WriteQueueState *, const WriteQueueState &) {});
        finish(futureOf(*container, initialLoadProvider));   // online: the tree is cached
    }

    // The server going away, and coming back on the same port with the same data.
    void stopServer()
    {
        stoppedServer = server->options();
        stoppedServer->port = server->port();
        server.reset();
    }
    void restartServer()
    {
        server = std::make_unique<server::LocalServer>(*stoppedServer, clock);
        server->start();
    }

    void setOnline(bool online) { connectivity->setOnline(online); }
    WriteQueueNotifier &writeQueue() { return writeQueueProvider.notifier(*container); }
    const WriteQueueState &queue() { return writeQueue().state(); }
    bool replayEnded()
    {
        return spinUntil([&] { return !queue().syncing && (queue().pending.empty() || queue().lastError || queue().pendingConflict); });
    }

    std::optional<Project> serverTree() { return finish(author->client->projects.getAuthorCurrentProject(author->profile.id)); }
    Project cachedTree()
    {
        return Project::fromJson(common::parseJson(store->get(CK::currentProject(author->profile.id))->toStdString()));
    }
    // The files of the cache folder that hold the text, queue files left out.
    QStringList cacheFilesHolding(const QString &text) const
    {
        QStringList holding;
        for (QDirIterator it(store->folder(), QDir::Files); it.hasNext();) {
            QFile file(it.next());
            if (file.fileName().contains(u"op_queue") || !file.open(QIODevice::ReadOnly))
                continue;
            if (file.readAll().contains(text.toUtf8()))
                holding << QFileInfo(file).fileName();
        }
        return holding;
    }

    protocol::Clock *appClock = nullptr;   // the application's, set before startApp(); else the container's own
    QTemporaryDir deviceFolder;
    std::unique_ptr<server::testing::SignedInAuthor> author;
    std::shared_ptr<CacheStore> store;
    std::shared_ptr<SwitchableConnectivity> connectivity = std::make_shared<SwitchableConnectivity>();
    Uuid draftId;
    std::optional<server::ServerOptions> stoppedServer;
    std::unique_ptr<ProviderContainer> container;
    Subscription queueState;   // after the container: dropped before it
};

// Scenes and chapters of a tree by their titles; pointers into the tree given.
template<typename T>
const RecordList<T> &listOf(const std::optional<RecordList<T>> &list)
{
    static const RecordList<T> none;
    return list ? *list : none;
}

inline const Chapter *chapterTitled(const Project &project, const QString &title)
{
    for (const Book &book : listOf(project.books))
        for (const Draft &draft : listOf(book.drafts))
            for (const Chapter &chapter : listOf(draft.chapters))
                if (chapter.title == title)
                    return &chapter;
    return nullptr;
}

inline const Scene *sceneTitled(const Project &project, const QString &title)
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
