// tests/world_mentions/scene_scan_timers_test.cpp: one pending scan per scene, each restarted by
// that scene's changes alone.
#include "app/components/manuscript/scene_scan_timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using namespace brevadine::app;

TEST(SceneScanTimers, EachSceneKeepsItsOwnPendingScan)
{
    QList<QUuid> scanned;
    SceneScanTimers timers([&](const QUuid &scene) { scanned.append(scene); }, std::chrono::milliseconds(5));
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QUuid third = QUuid::createUuid();
    timers.schedule(first);
    timers.schedule(second);   // does not replace the first scene's scan
    timers.schedule(first);
    timers.schedule(third);
    timers.cancel(third);
    EXPECT_TRUE(timers.isPending(first));
    EXPECT_FALSE(timers.isPending(third));
    QElapsedTimer waited;
    waited.start();
    while (scanned.size() < 2 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::processEvents();
    ASSERT_EQ(scanned.size(), 2);
    EXPECT_TRUE(scanned.contains(first));
    EXPECT_TRUE(scanned.contains(second));
    EXPECT_FALSE(timers.isPending(first));
}

} // namespace
