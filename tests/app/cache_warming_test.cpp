// tests/app/cache_warming_test.cpp: the background download of the current project's scene
// texts against the local server: its progress, what it skips, and a run cut short by going
// offline, which resumes with the scenes still missing once the connection returns.
#include "app/state/cache_warming.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

struct Progress
{
    int total;
    int done;
    bool running;
    friend bool operator==(const Progress &, const Progress &) = default;
    friend void PrintTo(const Progress &p, std::ostream *out) { *out << '(' << p.total << ", " << p.done << ", " << p.running << ')'; }
};

class CacheWarming : public DeviceFixture
{
protected:
    CacheWarming()
    {
        const Chapter chapter = finish(author->client->projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Snow"), .skipInitialScene = true}));
        for (const char *name : {"Two", "Three"})
            finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QString::fromLatin1(name)}));
        startApp();
        // The book's first scene and these two, each with a text that this device has not cached.
        for (const Scene &scene : scenesOf(*container->read(initialLoadProvider).value())) {
            finish(author->client->projects.saveSceneContent(
                scene.id, QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(scene.title), 1, 1, 3));
            scenes.push_back(scene.id);
        }
    }
    void watch(std::function<void(const WarmingState &)> also = {})
    {
        m_watch = container->listen(
            cacheWarmingProvider,
            [this, also](const WarmingState *, const WarmingState &state) {
                seen.push_back({state.total, state.done, state.running});
                if (also)
                    also(state);
            },
            true);
    }
    bool finished() { return spinUntil([&] { return !seen.empty() && !seen.back().running; }); }
    int cached() const
    {
        return int(std::ranges::count_if(scenes, [&](const Uuid &id) { return store->get(CK::sceneContent(id)).has_value(); }));
    }

    std::vector<Uuid> scenes;
    std::vector<Progress> seen;
    Subscription m_watch;
};

TEST_F(CacheWarming, FetchesTheMissingScenesOneByOne)
{
    watch();
    ASSERT_TRUE(finished());
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(seen, (std::vector<Progress>{{3, 0, true}, {3, 1, true}, {3, 2, true}, {3, 3, true}, {3, 3, false}}));
    EXPECT_EQ(cached(), 3);
    EXPECT_TRUE(store->get(CK::sceneContent(scenes.back()))->contains(u"Three"));   // the server's text
}

TEST_F(CacheWarming, ACopyWrittenWhileItsFetchIsOnItsWayIsKept)
{
    // The author saves while the server's older text is on its way: the saved copy stays.
    const QString saved = QStringLiteral("[{\"insert\":\"saved meanwhile\\n\"}]");
    watch([&](const WarmingState &state) {
        if (state.running && state.done == 0)
            for (const Uuid &id : scenes)
                store->put(CK::sceneContent(id), saved);
    });
    ASSERT_TRUE(finished());
    for (const Uuid &id : scenes)
        EXPECT_EQ(store->get(CK::sceneContent(id)), saved);
}

TEST_F(CacheWarming, AProjectWhoseScenesAreAllCachedPublishesNothing)
{
    for (const Uuid &id : scenes)
        store->put(CK::sceneContent(id), QStringLiteral("[]"));
    watch();
    protocol::testing::settle();
    EXPECT_EQ(seen, (std::vector<Progress>{{0, 0, false}}));   // the initial state only
}

TEST_F(CacheWarming, ARunCutShortByGoingOfflineResumesWhenTheConnectionReturns)
{
    bool cut = false;
    watch([this, &cut](const WarmingState &state) {
        if (state.done == 1 && state.running && !std::exchange(cut, true))
            setOnline(false);
    });
    ASSERT_TRUE(finished());
    EXPECT_EQ(seen.back(), (Progress{3, 1, false}));
    EXPECT_EQ(cached(), 1);

    seen.clear();
    setOnline(true);
    ASSERT_TRUE(finished());
    EXPECT_EQ(seen.front(), (Progress{2, 0, true}));   // only what is still missing
    EXPECT_EQ(seen.back(), (Progress{2, 2, false}));
    EXPECT_EQ(cached(), 3);
}

TEST_F(CacheWarming, AProjectLoadedOfflineIsWarmedOnceTheConnectionReturns)
{
    setOnline(false);
    protocol::testing::settle();
    watch();
    protocol::testing::settle();
    EXPECT_EQ(seen, (std::vector<Progress>{{0, 0, false}}));
    seen.clear();
    setOnline(true);
    ASSERT_TRUE(finished());
    EXPECT_EQ(seen.back(), (Progress{3, 3, false}));
    EXPECT_EQ(cached(), 3);
}

} // namespace
} // namespace brevadine::app::testing
