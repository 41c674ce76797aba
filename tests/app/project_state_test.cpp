// tests/app/project_state_test.cpp: the project and manuscript state over a seeded cache with
// every server call failing (an offline start), and over a server that answers.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/test_http_server.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_gate.h"

#include <QTemporaryDir>


#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;
using protocol::Project;
using protocol::RecordList;
using protocol::Uuid;

// No id is set here or in the tree built below, yet the tests tell scenes and projects apart by
// id, so the helpers count on a default-made record already carrying an id of its own.
protocol::Scene sceneNamed(const Uuid &chapterId, const char *title)
{
    protocol::Scene scene;
    scene.chapterId = chapterId;
    scene.title = QString::fromLatin1(title);
    scene.status = QStringLiteral("draft");
    return scene;
}

// One book with two drafts: scenes of every draft count, not only the active one's.
Project treeOf(const Uuid &authorId)
{
    Project project;
    project.name = QStringLiteral("Saga");
    project.authorId = authorId;
    protocol::Book book;
    book.projectId = project.id;
    book.title = QStringLiteral("Dawn");
    book.status = QStringLiteral("draft");
    RecordList<protocol::Draft> drafts;
    // The order of the names fixes the order the tests index by. Walking drafts, then scenes,
    // gives 0 First/Harbour, 1 First/Market, 2 Second/Harbour, 3 Second/Market, so scenes[3] is
    // the Market of the second draft.
    for (const char *name : {"First", "Second"}) {
        protocol::Draft draft;
        draft.bookId = book.id;
        draft.name = QString::fromLatin1(name);
        draft.status = QStringLiteral("active");
        protocol::Chapter chapter;
        chapter.draftId = draft.id;
        chapter.title = QStringLiteral("Arrival");
        // Both scenes point at the id the chapter already has. The tree is filled from the leaves
        // up: a chapter gets its scenes before it is put into a draft, and a draft its chapters
        // before it joins the list, because each parent takes a copy of the local record.
        chapter.scenes = RecordList<protocol::Scene>{sceneNamed(chapter.id, "Harbour"), sceneNamed(chapter.id, "Market")};
        draft.chapters = RecordList<protocol::Chapter>{chapter};
        drafts.push_back(draft);
    }
    book.drafts = drafts;
    project.books = RecordList<protocol::Book>{book};
    return project;
}

// The fixture wires one container to a cache in a temporary directory, a client, a hand-moved
// clock and a profile source it controls. A derived fixture changes only the server address;
// everything else stays the same for offline and online tests.
class ProjectStateTest : public ::testing::Test
{
protected:
    // The default address is port 1 on the loopback interface, where no server is expected to
    // listen, so calls fail without leaving the machine.
    explicit ProjectStateTest(const QString &serverUrl = QStringLiteral("http://127.0.0.1:1/"))
        : m_client(serverUrl)
    {
        m_profile.penName = QStringLiteral("Ana");
        m_container.overrideWithValue(cacheStoreProvider, m_store);
        // The container gets a bare pointer here and for the clock, so both members have to
        // outlive it. The order of the member declarations sees to that.
        m_container.overrideWithValue(clientProvider, &m_client);
        m_container.overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&m_clock));
        m_container.overrideWith(authorProfileProvider, m_profileSource);
    }

    // Runs a future provider to its end, moving the hand clock past every pause on the way.
    template<typename T>
    T await(const FutureProvider<T> &provider)
    {
        // The read is started and then polled, not simply waited for: a pause measured on the hand
        // clock would never end unless somebody advanced that clock. Each poll moves it by 100 ms,
        // so ten polls cover one second of waiting without spending it in real time.
        const auto outcome = protocol::testing::start(futureOf(m_container, provider));
        const bool done = protocol::testing::spinUntil([&] {
            m_clock.advance(100ms);
            return outcome->done;
        });
        // The outcome is asked for its result only once it is done. A read that hangs becomes an
        // exception that fails the test with a clear text.
        if (!done)
            throw std::runtime_error("the provider never settled");
        return outcome->get();
    }

    // Declared before the store, which opens its files inside this directory. Members are
    // destroyed in reverse order, so the fixture lets go of the store before the directory is
    // removed.
    QTemporaryDir m_support;
    std::shared_ptr<CacheStore> m_store = CacheStore::open(m_support.path());
    protocol::testing::ManualClock m_clock;
    protocol::Client m_client;
    protocol::AuthorProfile m_profile;
    // The body captures the fixture itself and reads the profile and the gate when it runs, not
    // when the provider is made. A test can therefore change either one and then invalidate the
    // profile to have it take effect.
    const FutureProvider<std::optional<protocol::AuthorProfile>> m_profileSource{
        QStringLiteral("profile"), [this](Ref ref) -> QCoro::Task<std::optional<protocol::AuthorProfile>> {
            if (m_profileGate) {   // a slow profile read, answered when the test says
                // Taken before the first suspension, while the element surely exists. After the
                // wait it is the only thing the body may consult before touching the fixture
                // again, since the captured pointer may no longer lead to a living object.
                const common::LifetimeToken alive = ref.alive();
                QFuture<void> opening = m_profileGate->opening();
                co_await opening;
                if (alive.expired())   // read again, or the test (and this fixture) is over
                    co_return std::nullopt;
            }
            co_return m_profile;
        }};
    // Null means the profile is answered at once, which is what most of these tests need. A test
    // that wants a slow read points it at a gate of its own before invalidating the profile.
    brevadine::testing::TestGate *m_profileGate = nullptr;
    // Declared last so that it is destroyed first: its overrides refer to the client, the clock
    // and the profile source above.
    ProviderContainer m_container;
};

TEST_F(ProjectStateTest, AnOfflineStartServesTheCachedTreeListAndSceneTexts)
{
    const Project tree = treeOf(m_profile.id);
    // The cached tree is keyed by the author's id, so it is found only because the profile source
    // hands out the same profile.
    m_store->put(CK::currentProject(m_profile.id), QString::fromStdString(common::writeJson(tree.toJson())));
    Project pinned;
    pinned.name = QStringLiteral("Poems");
    pinned.isPinned = true;
    m_store->put(CK::projectList(m_profile.id),
                 QString::fromStdString(common::writeJson(common::Json::array({tree.toJson(), pinned.toJson()}))));
    const std::vector<protocol::Scene> scenes = scenesOf(tree);
    // Two drafts with one chapter of two scenes each make four. Stopping here on a mismatch keeps
    // the indexing below within bounds.
    ASSERT_EQ(scenes.size(), 4u);
    m_store->put(CK::sceneContent(scenes[3].id), QStringLiteral("[{\"insert\":\"The tide came in.\\n\"}]"));

    const std::optional<Project> loaded = await(initialLoadProvider);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->id, tree.id);
    // This read is not awaited: the scenes are derived from the tree that has just finished
    // loading. Asking with an id other than the loaded project's yields an empty list, not the
    // loaded scenes.
    const std::vector<protocol::Scene> all = m_container.read(allScenesProvider(tree.id));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].title, "Market");
    EXPECT_TRUE(m_container.read(allScenesProvider(Uuid::random())).empty());

    EXPECT_EQ(await(sceneContentProvider(scenes[3].id)), "[{\"insert\":\"The tide came in.\\n\"}]");
    EXPECT_EQ(await(sceneContentProvider(scenes[0].id)), std::nullopt);   // never cached
    EXPECT_EQ(await(projectListProvider).size(), 2u);
    // The cached list holds two projects and only Poems has the pinned flag, so the filter leaves
    // one.
    const ProjectList pinnedOnly = await(pinnedProjectsProvider);
    ASSERT_EQ(pinnedOnly.size(), 1u);
    EXPECT_EQ(pinnedOnly[0].name, "Poems");
    EXPECT_THROW(await(projectFullListProvider), std::exception);   // reads the server only
    // Without a project id there is nothing to fetch, so the answer is an empty list even though
    // the server cannot be reached.
    EXPECT_TRUE(await(projectBooksProvider(std::nullopt)).empty());
}

// Choosing a project reloads the profile and the tree together: while the profile is on its way
// the tree goes on for the same author instead of telling its readers, for a moment, that there
// is no project.
TEST_F(ProjectStateTest, WhileTheProfileReloadsTheTreeNeverReadsNoProject)
{
    const Project tree = treeOf(m_profile.id);
    m_store->put(CK::currentProject(m_profile.id), QString::fromStdString(common::writeJson(tree.toJson())));
    // The first load has to finish before the watch begins, so that the tree has a project it
    // could wrongly lose.
    ASSERT_TRUE(await(initialLoadProvider));
    int settledWithoutProject = 0;
    // Counts only states that have come to rest with a value that is itself empty. The pointer is
    // dereferenced last, after hasValue has shown there is something behind it; a loading state
    // does not count, whatever it carries.
    const Subscription watch = m_container.listen(initialLoadProvider, [&](const auto *, const AsyncValue<std::optional<Project>> &value) {
        if (!value.isLoading() && value.hasValue() && !*value.valueOrNull())
            ++settledWithoutProject;
    });

    brevadine::testing::TestGate gate;
    m_profileGate = &gate;
    // The profile is invalidated first, so the tree's reload meets a profile that is still waiting
    // at the closed gate.
    m_container.invalidate(authorProfileProvider);
    m_container.invalidate(initialLoadProvider);
    // Several turns of the event loop let the reload get as far as it can while the profile is
    // held back. Opening the gate at once would leave the interval under test almost empty.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    gate.open();
    const std::optional<Project> loaded = await(initialLoadProvider);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->id, tree.id);
    // The tree settles on the profile it had: the slow read is let end before the test does, or
    // it would resume in the next one.
    const std::optional<protocol::AuthorProfile> reread = await(authorProfileProvider);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->penName, m_profile.penName);
    EXPECT_EQ(settledWithoutProject, 0);
}

// A separate container is used because the fixture's own one always has a profile source. The
// failing profile must surface as an empty list, no project and a default word count, not as an
// error passed on to the reader.
TEST_F(ProjectStateTest, WithoutAProfileTheReadersHoldTheirEmptyValues)
{
    ProviderContainer signedOut;   // the profile's default fails: nobody is signed in
    signedOut.overrideWithValue(cacheStoreProvider, m_store);
    signedOut.overrideWithValue(clientProvider, &m_client);
    const auto list = protocol::testing::finish(futureOf(signedOut, projectListProvider));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(protocol::testing::finish(futureOf(signedOut, initialLoadProvider)), std::nullopt);
    EXPECT_EQ(protocol::testing::finish(futureOf(signedOut, projectWordCountProvider)), WordCountPair{});
}

TEST(SceneWordCountOverridesTest, PublishesOnlyAChange)
{
    ProviderContainer container;
    int published = 0;
    const Subscription subscription = container.listen(sceneWordCountOverridesProvider, [&](const auto *, const auto &) { ++published; });
    const Uuid scene = Uuid::random();
    // The notifier is taken by reference: a copy would change a state that the container and its
    // listener know nothing of.
    auto &overrides = sceneWordCountOverridesProvider.notifier(container);
    overrides.set(scene, 120);
    overrides.set(scene, 120);
    overrides.set(scene, 121);
    // Of the three calls the first and the third change the stored count, from nothing to 120 and
    // from 120 to 121. The repeated 120 is silent, so two notices are heard.
    EXPECT_EQ(published, 2);
    EXPECT_EQ(container.read(sceneWordCountOverridesProvider).value(scene), 121);
}

class ProjectStateOnline : public ProjectStateTest
{
protected:
    // The address is needed while the base class is still to be constructed, so server() is static
    // and touches no member of the fixture.
    ProjectStateOnline() : ProjectStateTest(server().baseUrl()) {}
    static protocol::testing::TestHttpServer &server()
    {
        // Built on first use and shared by every test of this fixture, so anything scripted on it
        // belongs to the whole test program and not to one test.
        static protocol::testing::TestHttpServer instance;
        return instance;
    }
};

TEST_F(ProjectStateOnline, ATreeReadIsKeptAndNoCurrentProjectDropsTheCopy)
{
    const Project tree = treeOf(m_profile.id);
    // The replies are used in order: the first load receives the tree, the reload after the
    // invalidation receives a JSON null, which means that no project is current.
    server().script(QStringLiteral("/projects"), {{200, QByteArray::fromStdString(common::writeJson(tree.toJson()))},
                                                  {200, "null"}});
    ASSERT_TRUE(await(initialLoadProvider));
    EXPECT_EQ(Project::fromJson(common::parseJson(m_store->get(CK::currentProject(m_profile.id))->toStdString())).id, tree.id);

    m_container.invalidate(initialLoadProvider);
    EXPECT_EQ(await(initialLoadProvider), std::nullopt);
    // An answer of null is a real answer, unlike a failed call: it removes the cached copy, so
    // that a later offline start does not bring the old project back.
    EXPECT_EQ(m_store->get(CK::currentProject(m_profile.id)), std::nullopt);
}

} // namespace
} // namespace brevadine::app
