// tests/shell/author_profile_test.cpp: the author profile when the server cannot be reached: the
// cached copy stands in, and without one the server's failure is the profile's.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "common/json_text.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/support/qt_printers.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::finish;

// A port nothing listens on: every call fails as the connection is refused.
QString deadAddress()
{
    // Port 0 lets the system pick a free port. The number is read while `probe` still listens, and
    // its destructor closes the port as the function returns.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
}

// The container's real profile load runs over a client that reaches no server and a cache in a
// temporary directory. Google Test builds the fixture anew for each test, so no cache entry or
// session carries over.
class OfflineProfile : public ::testing::Test
{
protected:
    OfflineProfile()
    {
        m_sessions.attach(m_client);
        // The container gets plain pointers to `m_client` and `m_sessions`, so both must outlive
        // it. They do, because members are destroyed in reverse order and `m_container` is
        // declared after them.
        m_container.overrideWithValue(clientProvider, &m_client);
        m_container.overrideWithValue(sessionManagerProvider, &m_sessions);
        m_container.overrideWithValue(cacheStoreProvider, m_cache);
        m_container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(m_dir.filePath(QStringLiteral("p.ini"))));
        installAuthorProfileLoad(m_container);
    }
    void signIn()
    {
        finish(m_sessions.startSession(protocol::AuthSuccess{.authStrategy = QStringLiteral("jwt"), .token = QStringLiteral("t"),
                                                             .authUserId = m_userId}));
    }
    std::optional<protocol::AuthorProfile> load()
    {
        return finish(futureOf(m_container, authorProfileProvider));
    }

    // Declared first, the directory outlives the cache opened in it.
    QTemporaryDir m_dir;
    std::shared_ptr<CacheStore> m_cache = CacheStore::open(m_dir.path());
    protocol::Client m_client{deadAddress()};
    protocol::testing::MemorySessionStore m_store;
    protocol::SessionManager m_sessions{m_store};
    ProviderContainer m_container;
    const protocol::Uuid m_userId = protocol::Uuid::random();
};

TEST_F(OfflineProfile, TheCachedProfileStandsInAndBecomesTheProfileInUse)
{
    signIn();
    protocol::AuthorProfile cached{.authUserId = m_userId};
    cached.penName = QStringLiteral("Ann Vale");
    // The entry is stored under the id that `signIn()` puts in the session, which is how the load
    // can find it once the server refuses.
    m_cache->put(CK::profile(m_userId), QString::fromStdString(common::writeJson(cached.toJson())));
    const std::optional<protocol::AuthorProfile> profile = load();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, cached.id);
    EXPECT_EQ(profile->penName, QStringLiteral("Ann Vale"));
    // The load does more than return the profile: it also puts it in the application's context.
    ASSERT_TRUE(appContext(m_container).authorProfile);
    EXPECT_EQ(appContext(m_container).authorProfile->id, cached.id);
}

TEST_F(OfflineProfile, WithoutACachedCopyTheServersFailureIsTheProfiles)
{
    signIn();
    EXPECT_ANY_THROW(load());
    EXPECT_FALSE(appContext(m_container).authorProfile);
}

TEST_F(OfflineProfile, WithoutASessionThereIsNoProfileToLoad)
{
    try {
        load();
        // Reached only if `load()` returns normally. An exception of a type other than StateError
        // isn't caught here and fails the test too.
        ADD_FAILURE() << "a profile without a session";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "Cannot load author profile: not authenticated");
    }
}

TEST_F(OfflineProfile, AnImpersonatedProfileIsUsedWithoutTheServerOrTheCache)
{
    signIn();
    // This user id differs from the signed-in one, so the profile can't be mistaken for the
    // session's own.
    protocol::AuthorProfile other{.authUserId = protocol::Uuid::random()};
    impersonatedProfileProvider.notifier(m_container).set(other);
    const std::optional<protocol::AuthorProfile> profile = load();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, other.id);
    EXPECT_EQ(appContext(m_container).authorProfile->id, other.id);
    // The impersonated profile must not be written under the signed-in user's key either.
    EXPECT_EQ(m_cache->get(CK::profile(m_userId)), std::nullopt);
}

} // namespace
} // namespace brevadine::app
