// tests/app/device_fixture.h: the application's state layer on a device that can be taken
// offline by hand, against the local server on loopback: a cache folder that outlives the
// container (a restart is a new container on the same folder) and a signed-in author, whose
// current project holds one book with "Chapter 1" and its "Scene 1". A program whose tests use
// it links brevadine_device_fixture (tests/CMakeLists.txt).
#pragma once

#include "app/ai/local_model_keys.h"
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

namespace brevadine::app::testing {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;

class DeviceFixture : public server::testing::ServerFixture
{
protected:
    DeviceFixture();

    // A fresh container on the same cache folder, as after a restart; the tree is read online.
    void startApp();

    // The server going away, and coming back on the same port with the same data.
    void stopServer();
    void restartServer();

    void setOnline(bool online) { connectivity->setOnline(online); }
    WriteQueueNotifier &writeQueue();
    const WriteQueueState &queue();
    bool replayEnded();

    std::optional<Project> serverTree();
    Project cachedTree();
    // The files of the cache folder that hold the text, queue files left out.
    QStringList cacheFilesHolding(const QString &text) const;

    protocol::Clock *appClock = nullptr;   // the application's, set before startApp(); else the container's own
    QTemporaryDir deviceFolder;
    std::unique_ptr<server::testing::SignedInAuthor> author;
    std::shared_ptr<CacheStore> store;
    std::shared_ptr<SwitchableConnectivity> connectivity = std::make_shared<SwitchableConnectivity>();
    std::shared_ptr<LocalModelKeys> deviceKeys = std::make_shared<MemoryLocalModelKeys>();   // the device's keychain, kept over restarts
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

const Chapter *chapterTitled(const Project &project, const QString &title);
const Scene *sceneTitled(const Project &project, const QString &title);

} // namespace brevadine::app::testing
