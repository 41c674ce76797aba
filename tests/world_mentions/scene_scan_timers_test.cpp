// tests/world_mentions/scene_scan_timers_test.cpp: one pending scan per scene, each restarted by
// that scene's changes alone, on a hand-driven clock.
#include "app/components/manuscript/scene_scan_timers.h"
#include "tests/protocol/client/manual_clock.h"

#include <gtest/gtest.h>

namespace {

using namespace brevadine::app;
using std::chrono::milliseconds;

TEST(SceneScanTimers, EachSceneKeepsItsOwnPendingScan)
{
    brevadine::protocol::testing::ManualClock clock;
    QList<QUuid> scanned;
    SceneScanTimers timers(clock, [&](const QUuid &scene) { scanned.append(scene); });
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QUuid third = QUuid::createUuid();
    timers.schedule(first);
    timers.schedule(second);   // does not replace the first scene's scan
    clock.advance(milliseconds(500));
    timers.schedule(first);    // restarts the first scene's pause only
    timers.schedule(third);
    timers.cancel(third);
    EXPECT_TRUE(timers.isPending(first));
    EXPECT_FALSE(timers.isPending(third));
    clock.advance(milliseconds(300));
    EXPECT_EQ(scanned, QList<QUuid>{second});
    clock.advance(milliseconds(499));
    EXPECT_EQ(scanned.size(), 1);
    clock.advance(milliseconds(1));
    EXPECT_EQ(scanned, (QList<QUuid>{second, first}));
    EXPECT_FALSE(timers.isPending(first));

    timers.schedule(first);
    timers.schedule(second);
    timers.cancelAll();
    clock.advance(milliseconds(1000));
    EXPECT_EQ(scanned.size(), 2);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

// A scan that schedules its own scene again gets a fresh pause.
TEST(SceneScanTimers, AScanMayScheduleItsSceneAgain)
{
    brevadine::protocol::testing::ManualClock clock;
    const QUuid scene = QUuid::createUuid();
    int scans = 0;
    std::function<void(const QUuid &)> scan;
    SceneScanTimers timers(clock, [&](const QUuid &id) { scan(id); });
    scan = [&](const QUuid &id) {
        if (++scans == 1)
            timers.schedule(id);
    };
    timers.schedule(scene);
    clock.advance(milliseconds(800));
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(timers.isPending(scene));
    clock.advance(milliseconds(800));
    EXPECT_EQ(scans, 2);
}

} // namespace
