// tests/app/connectivity_test.cpp: the online flag from the connection kinds, and what readers
// see before the first answer, after a failure, and before a deferred platform is opened.
#include "app/local/connectivity.h"
#include "app/local/deferred_connectivity.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// One row: the suffix of the test's name, the kinds as the platform reports them, and the flag
// expected for them.
struct KindsCase { const char *name; QStringList kinds; bool online; };
class OnlineFlag : public ::testing::TestWithParam<KindsCase> {};

// Offline needs a list that holds "none" and nothing else. An empty list counts as online, and so
// does "none" beside "mobile".
TEST_P(OnlineFlag, IsOffOnlyForExactlyNone)
{
    EXPECT_EQ(isOnlineFor(GetParam().kinds), GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OnlineFlag, ::testing::Values(
    KindsCase{"none", {"none"}, false},
    KindsCase{"empty", {}, true},
    KindsCase{"wifi", {"wifi"}, true},
    KindsCase{"none_and_mobile", {"none", "mobile"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The platform's facility, answered by the test.
class FakeConnectivity final : public ConnectivitySource
{
public:
    // What currentKinds() awaits. It goes straight on if answer() has been called before;
    // otherwise the coroutine is suspended until answer() resumes it. It refers to the source,
    // which has to outlive the wait.
    struct Answer
    {
        FakeConnectivity &source;
        bool await_ready() const { return source.m_answered; }
        // There is room for one waiting coroutine: a second one would replace the first, which
        // would then not be resumed.
        void await_suspend(std::coroutine_handle<> handle) { source.m_waiting = handle; }
        QStringList await_resume() const
        {
            // Thrown on resumption, so the failure surfaces inside the coroutine that asked, as a
            // real platform call's would.
            if (source.m_fails)
                throw std::runtime_error("no network service");
            return source.m_current;
        }
    };
    QCoro::Task<QStringList> currentKinds() override { co_return co_await Answer{*this}; }
    std::shared_ptr<void> subscribe(Listener listener) override
    {
        m_listener = std::move(listener);
        // The pointer is null, but a shared_ptr made with a deleter runs it all the same when the
        // last copy goes, and that clears the listener. The deleter uses the source, so the source
        // must still exist then.
        return std::shared_ptr<void>(nullptr, [this](void *) { m_listener = nullptr; });
    }
    void answer(QStringList kinds, bool fails = false)
    {
        m_current = std::move(kinds);
        m_fails = fails;
        m_answered = true;
        // The result is stored before this, since resume() runs await_resume() at once. The handle
        // is taken out first, so it cannot be resumed twice and a new wait begun during resume()
        // is kept.
        if (m_waiting)
            std::exchange(m_waiting, {}).resume();
    }
    // Needs a live subscription: calling an empty std::function throws std::bad_function_call.
    void report(const QStringList &kinds) { m_listener(kinds); }
    [[nodiscard]] bool subscribed() const { return bool(m_listener); }

private:
    QStringList m_current;
    bool m_answered = false;
    bool m_fails = false;
    std::coroutine_handle<> m_waiting;
    Listener m_listener;
};

class ConnectivityTest : public ::testing::Test
{
protected:
    // The override is in place before a test first reads the provider. The constructor's body runs
    // after the members below are initialized, so both can be used here.
    ConnectivityTest() { m_container.overrideWithValue(connectivitySourceProvider, m_source); }
    // Declared before the container and so destroyed after it: the subscription's deleter still
    // finds its source.
    std::shared_ptr<FakeConnectivity> m_source = std::make_shared<FakeConnectivity>();
    ProviderContainer m_container;
};

TEST_F(ConnectivityTest, UnknownCountsAsOnlineUntilTheFirstAnswer)
{
    std::vector<bool> heard;
    const Subscription subscription = m_container.listen(connectivityProvider, [&](const auto *, const AsyncValue<bool> &flag) {
        // States without data, such as loading, are left out, so heard holds the flags alone.
        if (flag.hasData())
            heard.push_back(flag.value());
    });
    EXPECT_TRUE(readIsOnline(m_container));
    m_source->answer({"none"});
    EXPECT_FALSE(readIsOnline(m_container));
    m_source->report({"wifi"});
    m_source->report({"wifi"});   // the same report twice is one change
    m_source->report({"none"});
    // "none" gives false, the first "wifi" true, the repeated one nothing, and the last "none"
    // false again.
    EXPECT_EQ(heard, (std::vector{false, true, false}));
}

TEST_F(ConnectivityTest, AFailureKeepsTheLastFlagOrCountsAsOnline)
{
    const Subscription subscription = m_container.listen(connectivityProvider, [](const auto *, const auto &) {});
    m_source->answer({}, true);
    EXPECT_TRUE(m_container.read(connectivityProvider).hasError());
    // The provider is in error and no flag was known before, so the reader falls back to online.
    EXPECT_TRUE(readIsOnline(m_container));
}

TEST_F(ConnectivityTest, TheSubscriptionEndsWithTheProvider)
{
    {
        ProviderContainer container;
        container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(m_source));
        (void)container.read(connectivityProvider);
        // The one read is enough to subscribe to the source; the container's end at the closing
        // brace drops the subscription.
        EXPECT_TRUE(m_source->subscribed());
    }
    EXPECT_FALSE(m_source->subscribed());
}

TEST_F(ConnectivityTest, ADeferredPlatformIsUntouchedUntilOpenedAndThenHeard)
{
    ProviderContainer container;
    const auto deferred = std::make_shared<DeferredConnectivity>(m_source);
    container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(deferred));
    std::vector<bool> heard;
    const Subscription subscription = container.listen(connectivityProvider, [&](const auto *, const AsyncValue<bool> &flag) {
        if (flag.hasData())
            heard.push_back(flag.value());
    });
    // The provider is already listened to here, yet the wrapped source has no listener: the
    // wrapper holds the subscription back until open().
    EXPECT_FALSE(m_source->subscribed()) << "the backend is not loaded for the first screen";
    EXPECT_TRUE(readIsOnline(container));

    deferred->open();
    EXPECT_TRUE(m_source->subscribed());
    m_source->answer({"none"});   // the platform's kinds at the opening
    EXPECT_FALSE(readIsOnline(container));
    m_source->report({"wifi"});
    // The wait before open() added no flag: the first one heard is the platform's answer, the
    // second its report.
    EXPECT_EQ(heard, (std::vector{false, true}));
}

} // namespace
} // namespace brevadine::app
