// tests/app/author_data_reset_test.cpp: what a change of author and the refresh button do to the
// author's containers: after a sign-in none shows the last author's value, not even while the
// next one loads, and the refresh loads each of them again.
#include "app/state/author_profile_state.h"
#include "app/state/data_reload.h"
#include "app/state/matter_pages.h"
#include "app/state/notification_state.h"
#include "app/state/project_state.h"
#include "app/state/scene_annotations.h"
#include "app/state/session_state.h"
#include "app/state/task_state.h"
#include "app/state/visual_books.h"
#include "app/state/world_state.h"
#include "protocol/client/one_shot.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::Uuid;

// By value: the frame outlives the lambda that started it.
template<typename T>
QCoro::Task<T> standInLoad(std::shared_ptr<int> builds, protocol::OneShot<> later, T first)
{
    if (++*builds > 1)
        co_await later.wait();
    co_return first;
}

// Stands in for containers of the author's data: the first build answers at once with a value,
// later ones wait until the test ends, as a server that is slow to answer the next author.
class StandIns
{
public:
    explicit StandIns(ProviderContainer &container) : m_container(container) {}
    ~StandIns() { m_later.set(); }

    // `refreshed`: the refresh button reloads it.
    template<typename T>
    void add(const TypedProvider<AsyncValue<T>> &provider, T first, bool refreshed = true)
    {
        auto builds = std::make_shared<int>(0);
        auto replacement = std::make_unique<FutureProvider<T>>(
            provider.name() + QStringLiteral("StandIn"),
            [builds, later = m_later, first](Ref) { return standInLoad(builds, later, first); });
        m_container.overrideWith(provider, *replacement);
        m_owned.push_back(std::move(replacement));
        ProviderContainer &container = m_container;
        m_entries.push_back(Entry{provider.name(), refreshed, builds, [&container, &provider] {
                                      const auto value = container.read(provider);
                                      return Shown{value.isLoading(), value.valueOrNull() != nullptr};
                                  }});
    }

    struct Shown
    {
        bool loading;
        bool hasValue;
    };
    struct Entry
    {
        QString name;
        bool refreshed;
        std::shared_ptr<int> builds;
        std::function<Shown()> read;
    };
    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }

private:
    ProviderContainer &m_container;
    protocol::OneShot<> m_later;
    std::vector<std::unique_ptr<ProviderBase>> m_owned;
    std::vector<Entry> m_entries;
};

template<typename R>
protocol::RecordList<R> one()
{
    return protocol::RecordList<R>{R()};
}

// The containers that an author switch once left out, and a few it always reset, with the
// keys a screen of the last author would have read them by.
void addAuthorContainers(StandIns &standIns)
{
    const Uuid projectId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    const Uuid bookId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000002"));
    const Uuid sceneId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000003"));
    const Uuid documentId = Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000004"));
    standIns.add(initialLoadProvider, std::optional<protocol::Project>(protocol::Project()));
    standIns.add(sceneContentProvider(sceneId), std::optional<QString>(QStringLiteral("[]")), false);   // its tab reloads it
    standIns.add(worldNodesProvider(projectId), one<protocol::WorldNode>());
    standIns.add(tasksProvider, one<protocol::Task>());
    standIns.add(notificationsProvider, one<protocol::AppNotification>());
    standIns.add(sceneCommentsProvider(sceneId), one<protocol::SceneComment>());
    standIns.add(frontMatterPagesProvider(bookId), one<protocol::FrontMatterPage>());
    standIns.add(projectTagsProvider(projectId), one<protocol::SceneTag>());
    standIns.add(sceneTagsProvider(sceneId), one<protocol::SceneTag>());
    standIns.add(comicBookDocumentsProvider(projectId), one<protocol::ComicBookDocument>(), false);
    standIns.add(comicBookDocumentProvider(documentId), std::optional<protocol::ComicBookDocument>(protocol::ComicBookDocument()), false);
    standIns.add(comicBookSpreadsProvider(documentId), one<protocol::ComicBookSpread>(), false);
    standIns.add(comicBookAssetsProvider(projectId), one<protocol::IllustrationAsset>(), false);
}

class AuthorDataReset : public ::testing::Test
{
protected:
    AuthorDataReset()
    {
        addAuthorContainers(standIns);
        for (const StandIns::Entry &entry : standIns.entries())
            EXPECT_TRUE(entry.read().hasValue) << entry.name.toStdString();   // the last author's data, loaded
    }

    ProviderContainer container;
    StandIns standIns{container};
};

TEST_F(AuthorDataReset, ASignInForgetsEveryContainerOfTheLastAuthorWhileTheNextLoads)
{
    invalidateAllProviders(container);
    for (const StandIns::Entry &entry : standIns.entries()) {
        const StandIns::Shown shown = entry.read();
        EXPECT_TRUE(shown.loading) << entry.name.toStdString();
        EXPECT_FALSE(shown.hasValue) << entry.name.toStdString() << " still shows the last author's value";
        EXPECT_EQ(*entry.builds, 2) << entry.name.toStdString();
    }
}

TEST_F(AuthorDataReset, TheRefreshButtonLoadsEachOfThemAgain)
{
    container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::nullopt));
    container.overrideWithValue(projectListProvider, AsyncValue<ProjectList>::data({}));
    protocol::testing::finish(reloadAllData(container));
    for (const StandIns::Entry &entry : standIns.entries()) {
        entry.read();
        EXPECT_EQ(*entry.builds, entry.refreshed ? 2 : 1) << entry.name.toStdString();
    }
}

} // namespace
} // namespace brevadine::app
