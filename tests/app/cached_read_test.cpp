// tests/app/cached_read_test.cpp: three tries with pauses of 300 and 600 ms on a hand-driven
// clock, the write-through, and the fallback to the cached copy.
#include "app/local/cache_keys.h"
#include "app/local/cached_read.h"
#include "protocol/records.h"
#include "tests/app/message_capture.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;
using protocol::Plot;
using protocol::testing::start;

// One id is both the plot's own id and the argument of the cache keys used here, so what a test
// puts under a CK key is what the read under test looks up.
const protocol::Uuid kCachedId = protocol::Uuid::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e");

Plot plotNamed(const char *name)
{
    Plot plot;
    plot.id = kCachedId;
    plot.name = QString::fromLatin1(name);
    return plot;
}

// The fixture holds what a read needs: a store in a temporary folder, a clock moved by hand and an
// owner whose lifetime can be ended. Tests start a read, move m_clock past the pauses and then
// look at the outcome, the stored file and the captured messages.
class CachedReadTest : public ::testing::Test
{
protected:
    QTemporaryDir m_support;
    std::shared_ptr<CacheStore> m_store = CacheStore::open(m_support.path());
    protocol::testing::ManualClock m_clock;
    // Declared after m_clock and so destroyed before it: the token held by the pauses ends while
    // the clock they refer to still exists.
    common::LifetimeGuard m_owner;   // the reads' container
    test_support::MessageCapture m_messages;
    int m_calls = 0;

    // A fetch that fails its first `failures` calls, then yields `answer`.
    template<typename T>
    std::function<QCoro::Task<T>()> failing(int failures, T answer)
    {
        // The call counter sits behind a shared pointer, so copies of the std::function count
        // together. m_calls counts over all the fetches of a test, this counter for one fetch.
        return [this, failures, answer, calls = std::make_shared<int>(0)]() -> QCoro::Task<T> {
            ++m_calls;
            // The count goes up before the comparison: with failures = 2, calls 1 and 2 throw and
            // call 3 answers. With 0 the first call answers.
            if (++*calls <= failures)
                throw std::runtime_error("connection refused");
            co_return answer;
        };
    }
    RetryPauses pauses() { return RetryPauses(m_clock, m_owner.token()); }
    QCoro::Task<std::optional<Plot>> readPlot(Fetch<Plot> fetch)
    {
        // The two converters are a pair: toJson makes the text that is stored after a successful
        // fetch, fromJson decodes it when the cache is served. The label "plot" turns up in the
        // message about a failed read.
        return fetchWithCache<Plot>(m_store, CK::plot(kCachedId), std::move(fetch), &Plot::fromJson, QStringLiteral("plot"),
                                    [](const Plot &plot) { return plot.toJson(); }, pauses());
    }
    QCoro::Task<std::vector<Plot>> readPlots(std::function<QCoro::Task<std::vector<Plot>>()> fetch)
    {
        return fetchListWithCache<Plot>(m_store, CK::plots(kCachedId), std::move(fetch), &Plot::fromJson, QStringLiteral("plots"),
                                        [](const Plot &plot) { return plot.toJson(); }, pauses());
    }
};

TEST_F(CachedReadTest, TwoFailuresThenSuccessPauseThenWriteThrough)
{
    // The first try runs inside start(), before the clock moves, so one call is counted at once.
    // The second pause is counted from the second failure: the tries fall at 0, 300 and 900 ms,
    // and each pause is checked one millisecond before its end and at its end.
    const auto outcome = start(readPlot(failing<std::optional<Plot>>(2, plotNamed("Heist"))));
    EXPECT_EQ(m_calls, 1);
    m_clock.advance(299ms);
    EXPECT_EQ(m_calls, 1);
    m_clock.advance(1ms);
    EXPECT_EQ(m_calls, 2);
    m_clock.advance(599ms);
    EXPECT_EQ(m_calls, 2);
    m_clock.advance(1ms);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->get()->name, "Heist");
    // The stored text is decoded again and not compared as text, which shows that a later fallback
    // could read it.
    EXPECT_EQ(Plot::fromJson(common::parseJson(m_store->get(CK::plot(kCachedId))->toStdString())).name, "Heist");
    // Failures that a later try makes good leave no message.
    EXPECT_TRUE(m_messages.lines().isEmpty());
    EXPECT_EQ(m_clock.pendingTimers(), 0u);
}

TEST_F(CachedReadTest, ThreeFailuresServeTheCachedCopyAfterOneLine)
{
    m_store->put(CK::plot(kCachedId), QString::fromStdString(common::writeJson(plotNamed("Old").toJson())));
    // Three failures use up the three tries, so the nullopt answer is not reached.
    const auto outcome = start(readPlot(failing<std::optional<Plot>>(3, std::nullopt)));
    // One step covers both pauses, 300 + 600 ms. The second timer is set while the clock is moving
    // and still falls due within the same step.
    m_clock.advance(900ms);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(m_calls, 3);
    EXPECT_EQ(outcome->get()->name, "Old");
    EXPECT_EQ(m_messages.lines(),
              QStringList{"fetchWithCache[plot] failed after 3 attempts, serving cache: connection refused"});
}

TEST_F(CachedReadTest, ARefusalIsTheAnswerAndTheCachedCopyStaysUnserved)
{
    // Another author's copy on this device, say, or a book no longer shared.
    m_store->put(CK::plot(kCachedId), QString::fromStdString(common::writeJson(plotNamed("Not yours").toJson())));
    const auto outcome = start(readPlot([this]() -> QCoro::Task<std::optional<Plot>> {
        ++m_calls;
        throw protocol::ServerCallForbidden();
        // Not reached, but a co_return is what makes this lambda a coroutine: the exception is
        // then kept in the task and thrown where the task is awaited, not at the call.
        co_return std::nullopt;
    }));
    ASSERT_TRUE(outcome->done);   // no pause, no second try
    EXPECT_EQ(m_calls, 1);
    EXPECT_THROW(outcome->get(), protocol::ServerCallForbidden);
    EXPECT_EQ(m_clock.pendingTimers(), 0u);
}

// A container closed while an answer was on its way takes its clock along: the failed try
// that comes back after it must not pause on that clock, nor try again.
TEST_F(CachedReadTest, AFailureAfterTheOwnerWentEndsTheReadWithoutAPause)
{
    m_store->put(CK::sceneContent(kCachedId), QStringLiteral("[{\"insert\":\"kept\\n\"}]"));
    protocol::testing::ManualClock network;   // the answer's way back
    const auto outcome = start(fetchStringWithCache(m_store, CK::sceneContent(kCachedId), [this, &network]() -> QCoro::Task<std::optional<QString>> {
        ++m_calls;
        // The fetch waits on a clock of its own, so the answer can come back without m_clock
        // moving.
        co_await protocol::pause(network, 10ms);
        throw std::runtime_error("connection reset");
    }, QStringLiteral("sceneContent"), pauses()));
    // The owner ends while the fetch is suspended, and the failure arrives 10 ms later. The order
    // matters: a failure before this line would set a pause on m_clock.
    m_owner.end();
    network.advance(10ms);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(m_calls, 1);
    // No timer on the owner's clock proves that the failed try went straight to the cached copy.
    EXPECT_EQ(m_clock.pendingTimers(), 0u);
    EXPECT_EQ(outcome->get(), "[{\"insert\":\"kept\\n\"}]");
}

TEST_F(CachedReadTest, NothingCachedGivesNothingOrAnEmptyList)
{
    // The three reads pause side by side on the same clock, so a single step of 900 ms ends them
    // all.
    const auto one = start(readPlot(failing<std::optional<Plot>>(3, std::nullopt)));
    const auto text = start(fetchStringWithCache(m_store, CK::sceneContent(kCachedId), failing<std::optional<QString>>(3, std::nullopt),
                                                 QStringLiteral("sceneContent"), pauses()));
    const auto list = start(readPlots(failing<std::vector<Plot>>(3, {})));
    m_clock.advance(900ms);
    ASSERT_TRUE(one->done && text->done && list->done);
    EXPECT_EQ(one->get(), std::nullopt);
    EXPECT_EQ(text->get(), std::nullopt);
    EXPECT_TRUE(list->get().empty());
    // One line for each read that failed, also when there is no cached copy to serve.
    EXPECT_EQ(m_messages.lines().size(), 3);
}

TEST_F(CachedReadTest, ASuccessfulNothingKeepsTheOlderCopy)
{
    m_store->put(CK::sceneContent(kCachedId), QStringLiteral("[{\"insert\":\"old\\n\"}]"));
    // With 0 failures the first try succeeds, and its answer is nullopt. That answer goes to the
    // caller as it is: the older copy is neither served in its place nor overwritten.
    const auto outcome = start(fetchStringWithCache(m_store, CK::sceneContent(kCachedId), failing<std::optional<QString>>(0, std::nullopt),
                                                    QStringLiteral("sceneContent"), pauses()));
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->get(), std::nullopt);
    EXPECT_EQ(m_store->get(CK::sceneContent(kCachedId)), "[{\"insert\":\"old\\n\"}]");
}

TEST_F(CachedReadTest, AnEmptyListIsCachedAndServedAsEmpty)
{
    m_store->put(CK::plots(kCachedId), QString::fromStdString(common::writeJson(common::Json::array({plotNamed("Gone").toJson()}))));
    // An empty list is an answer with content, unlike nullopt: it replaces the cached "Gone" with
    // "[]".
    const auto fresh = start(readPlots(failing<std::vector<Plot>>(0, {})));
    ASSERT_TRUE(fresh->done);
    EXPECT_EQ(m_store->get(CK::plots(kCachedId)), "[]");
    // The second read fails three times and falls back to the "[]" just written, so the plot that
    // was removed does not come back.
    const auto fallback = start(readPlots(failing<std::vector<Plot>>(3, {})));
    m_clock.advance(900ms);
    ASSERT_TRUE(fallback->done);
    EXPECT_TRUE(fallback->get().empty());
}

TEST_F(CachedReadTest, AnUndecodableCachedCopyReachesTheCaller)
{
    m_store->put(CK::plot(kCachedId), QStringLiteral("{not json"));
    const auto outcome = start(readPlot(failing<std::optional<Plot>>(3, std::nullopt)));
    m_clock.advance(900ms);
    ASSERT_TRUE(outcome->done);
    // The caller gets the error of the cached copy's decoding, not the fetch's "connection
    // refused" and not an empty result.
    EXPECT_THROW(outcome->get(), common::JsonTextError);
}

} // namespace
} // namespace brevadine::app
