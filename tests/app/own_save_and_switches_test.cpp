// tests/app/own_save_and_switches_test.cpp: the five-second own-save record, saves on their way, and the canvas
// auto-save switches over their stored preference.
#include "app/local/clock_provider.h"
#include "app/state/action_support.h"
#include "app/state/canvas_auto_save.h"
#include "app/state/live_reload.h"
#include "app/state/preference_store.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/support/test_gate.h"

#include <QMap>

#include <stdexcept>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;

class OwnSaveRecord : public ::testing::Test
{
protected:
    OwnSaveRecord() { m_container.overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&m_clock)); }
    LiveReloadNotifier &notifier() { return liveReloadProvider.notifier(m_container); }
    protocol::testing::ManualClock m_clock;
    ProviderContainer m_container;
    const protocol::Uuid m_a = protocol::Uuid::random();
    const protocol::Uuid m_b = protocol::Uuid::random();
};

TEST_F(OwnSaveRecord, LastsFiveSecondsInclusive)
{
    notifier().markSelfSaved(m_a);
    m_clock.advance(5000ms);
    EXPECT_TRUE(notifier().isSavedBySelf(m_a));
    m_clock.advance(100ms);
    EXPECT_FALSE(notifier().isSavedBySelf(m_a));
    EXPECT_FALSE(notifier().isSavedBySelf(m_b));
}

TEST_F(OwnSaveRecord, ALaterMarkRenewsAndPurgesOldRecords)
{
    notifier().markSelfSaved(m_a);
    m_clock.advance(4000ms);
    notifier().markSelfSaved(m_a);
    m_clock.advance(4000ms);
    EXPECT_TRUE(notifier().isSavedBySelf(m_a));   // only the later time counts

    m_clock.advance(2000ms);
    notifier().markSelfSaved(m_b);   // six seconds after A's mark: A's record goes
    EXPECT_FALSE(notifier().isSavedBySelf(m_a));
}

// A save the server takes long over: its echo is the client's own until the answer and the
// window after it, and a failed save ends like any other.
TEST_F(OwnSaveRecord, ASaveOnItsWayLastsUntilItsAnswerAndTheWindowAfter)
{
    notifier().startOwnSave(m_a);
    m_clock.advance(30s);
    EXPECT_TRUE(notifier().isSavedBySelf(m_a)) << "the echo of a slow save was taken for another device's change";
    notifier().endOwnSave(m_a);
    m_clock.advance(5000ms);
    EXPECT_TRUE(notifier().isSavedBySelf(m_a));
    m_clock.advance(100ms);
    EXPECT_FALSE(notifier().isSavedBySelf(m_a));

    notifier().startOwnSave(m_b);
    notifier().startOwnSave(m_b);
    notifier().endOwnSave(m_b);
    m_clock.advance(10s);
    EXPECT_TRUE(notifier().isSavedBySelf(m_b)) << "one of two saves still out";
    notifier().endOwnSave(m_b);
    m_clock.advance(5100ms);
    EXPECT_FALSE(notifier().isSavedBySelf(m_b));
}

// A call the server answers when the test opens the gate.
QCoro::Task<int> answeredAt(const brevadine::testing::TestGate &gate)
{
    co_await gate.opening();
    co_return 7;
}

QCoro::Task<> refusedAt(const brevadine::testing::TestGate &gate)
{
    co_await gate.opening();
    throw std::runtime_error("refused");
}

// The actions send their saves through asOwnSave: each is the client's own from before its call
// goes out (its echo may come first) until it ends, answered or refused, and the window after.
TEST_F(OwnSaveRecord, AnActionsSaveIsItsOwnUntilItsAnswerAnsweredOrRefused)
{
    brevadine::testing::TestGate server;
    QCoro::Task<int> answered = asOwnSave(m_container, m_a, [&] {
        EXPECT_TRUE(notifier().isSavedBySelf(m_a)) << "the call went out before its save counted as this client's";
        return answeredAt(server);
    });
    QCoro::Task<> refused = asOwnSave(m_container, m_b, [&] { return refusedAt(server); });
    m_clock.advance(30s);
    EXPECT_TRUE(notifier().isSavedBySelf(m_a));
    EXPECT_TRUE(notifier().isSavedBySelf(m_b));

    server.open();
    EXPECT_EQ(protocol::testing::finish(std::move(answered)), 7);
    EXPECT_TRUE(protocol::testing::failureOf<std::runtime_error>(std::move(refused)));
    m_clock.advance(5000ms);
    EXPECT_TRUE(notifier().isSavedBySelf(m_a));
    EXPECT_TRUE(notifier().isSavedBySelf(m_b));
    m_clock.advance(100ms);
    EXPECT_FALSE(notifier().isSavedBySelf(m_a)) << "an answered save stayed out";
    EXPECT_FALSE(notifier().isSavedBySelf(m_b)) << "a refused save stayed out";
}

// A window closed while its saves were out: the answers that come after its container went end
// the saves and report the failures without reaching back into it.
TEST_F(OwnSaveRecord, SavesAnsweredAfterTheirContainerWentLeaveItAlone)
{
    brevadine::testing::TestGate server;
    auto container = std::make_unique<ProviderContainer>();
    container->overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&m_clock));
    QCoro::Task<int> answered = asOwnSave(*container, m_a, [&] { return answeredAt(server); });
    QCoro::Task<> refused = asOwnSave(*container, m_b, [&] { return refusedAt(server); });
    QCoro::Task<> deleted = invalidatingOnFailure(refreshing(*container, clockProvider), "Error deleting: ", refusedAt(server));
    container.reset();

    server.open();
    EXPECT_EQ(protocol::testing::finish(std::move(answered)), 7);
    EXPECT_TRUE(protocol::testing::failureOf<std::runtime_error>(std::move(refused)));
    EXPECT_TRUE(protocol::testing::failureOf<std::runtime_error>(std::move(deleted)));
}

// Preferences that answer a read only when the test says so.
class SlowPreferences final : public PreferenceStore
{
public:
    struct Read
    {
        SlowPreferences &store;
        QString key;
        bool await_ready() const { return !store.m_holdReads; }
        void await_suspend(std::coroutine_handle<> handle) { store.m_waiting.push_back(handle); }
        std::optional<bool> await_resume() const
        {
            return store.m_values.contains(key) ? std::optional(store.m_values[key]) : std::nullopt;
        }
    };
    QCoro::Task<std::optional<bool>> readBool(QString key) override { co_return co_await Read{*this, key}; }
    QCoro::Task<> writeBool(QString key, bool value) override
    {
        m_values[key] = value;
        ++m_writes;
        co_return;
    }
    // The canvas switches keep truth values only.
    QCoro::Task<std::optional<QString>> readText(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeText(QString, QString) override { co_return; }
    QCoro::Task<std::optional<qint64>> readInt(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeInt(QString, qint64) override { co_return; }
    QCoro::Task<std::optional<QStringList>> readTextList(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeTextList(QString, QStringList) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
    void releaseReads()
    {
        m_holdReads = false;
        for (auto handle : std::exchange(m_waiting, {}))
            handle.resume();
    }
    QMap<QString, bool> m_values;
    int m_writes = 0;
    bool m_holdReads = true;
    std::vector<std::coroutine_handle<>> m_waiting;
};

class CanvasSwitches : public ::testing::Test
{
protected:
    CanvasSwitches() { m_container.overrideWithValue(preferenceStoreProvider, std::shared_ptr<PreferenceStore>(m_prefs)); }
    std::shared_ptr<SlowPreferences> m_prefs = std::make_shared<SlowPreferences>();
    ProviderContainer m_container;
};

TEST_F(CanvasSwitches, ReadTrueUntilTheStoredValueArrives)
{
    m_prefs->m_values["mind_map_auto_save_enabled"] = false;
    EXPECT_TRUE(m_container.read(mindMapAutoSaveProvider));
    EXPECT_TRUE(m_container.read(researchBoardAutoSaveProvider));
    m_prefs->releaseReads();
    EXPECT_FALSE(m_container.read(mindMapAutoSaveProvider));
    EXPECT_TRUE(m_container.read(researchBoardAutoSaveProvider));   // nothing stored: stays on
}

TEST_F(CanvasSwitches, SettingIsVisibleAtOnceAndStored)
{
    m_prefs->releaseReads();
    (void)protocol::testing::finish(researchBoardAutoSaveProvider.notifier(m_container).setEnabled(false));
    EXPECT_FALSE(m_container.read(researchBoardAutoSaveProvider));
    EXPECT_EQ(m_prefs->m_values.value("research_board_auto_save_enabled", true), false);
    (void)protocol::testing::finish(researchBoardAutoSaveProvider.notifier(m_container).setEnabled(false));
    EXPECT_EQ(m_prefs->m_writes, 2);   // the same value again is written again

    ProviderContainer restarted;
    restarted.overrideWithValue(preferenceStoreProvider, std::shared_ptr<PreferenceStore>(m_prefs));
    EXPECT_FALSE(restarted.read(researchBoardAutoSaveProvider));   // a quick store answers during the build
}

} // namespace
} // namespace brevadine::app
