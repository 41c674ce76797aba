// tests/comic_studio/comic_autosave_test.cpp: the debounced save on its own, with a save that
// the test lets finish when it chooses: one save per pause in editing, one save at a time, a
// snapshot made during a save kept for later, a snapshot taken from its source only when sent,
// and the conflict pause.
#include "app/comic_studio/comic_autosave.h"
#include "app/state/author_profile_state.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/test_gate.h"


#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::spinUntil;

class ComicAutosaveTest : public ::testing::Test
{
protected:
    ComicAutosaveTest()
    {
        autosave = std::make_shared<ComicAutosave>(
            [this](ComicSnapshot snapshot) -> QCoro::Task<> {
                started.push_back(snapshot.revision);
                if (holding) {
                    QFuture<void> opening = gate.opening();
                    co_await opening;
                }
                if (refusal)
                    throw StateError(refusal);
                landed.push_back(snapshot.revision);
            },
            std::chrono::milliseconds(30));
    }
    static ComicSnapshot snapshot(qint64 revision) { return ComicSnapshot{{}, revision, {}}; }
    void release() { gate.open(); }

    brevadine::testing::TestGate gate;
    bool holding = false;
    const char *refusal = nullptr;
    std::vector<qint64> started;
    std::vector<qint64> landed;
    std::shared_ptr<ComicAutosave> autosave;
};

TEST_F(ComicAutosaveTest, ThreeQuickChangesMakeOneSaveOfTheLast)
{
    for (qint64 revision : {1, 2, 3})
        autosave->schedule(snapshot(revision));
    EXPECT_TRUE(started.empty());   // nothing before the delay
    ASSERT_TRUE(spinUntil([&] { return !landed.empty() && !autosave->hasPending(); }));
    EXPECT_EQ(landed, std::vector<qint64>{3});
}

TEST_F(ComicAutosaveTest, ASnapshotMadeDuringASaveStaysPendingForItsOwnTurn)
{
    holding = true;
    autosave->schedule(snapshot(1));
    ASSERT_TRUE(spinUntil([&] { return autosave->isSaving(); }));
    autosave->schedule(snapshot(2));
    autosave->flush();   // turned away: one save at a time
    EXPECT_EQ(started, std::vector<qint64>{1});
    release();
    ASSERT_TRUE(spinUntil([&] { return !autosave->isSaving(); }));
    EXPECT_TRUE(autosave->hasPending());   // not the one that was sent
    EXPECT_EQ(autosave->pending()->revision, 2);
    holding = false;
    autosave->flush();   // the studio's save schedules it again; here it is sent by hand
    ASSERT_TRUE(spinUntil([&] { return landed.size() == 2; }));
    EXPECT_EQ(landed, (std::vector<qint64>{1, 2}));
    EXPECT_FALSE(autosave->hasPending());
}

TEST_F(ComicAutosaveTest, AFailedSaveKeepsItsSnapshotAndTellsTheErrorWithoutRetrying)
{
    refusal = "offline";
    autosave->schedule(snapshot(1));
    ASSERT_TRUE(spinUntil([&] { return autosave->lastError() != nullptr; }));
    EXPECT_TRUE(autosave->hasPending());
    EXPECT_FALSE(autosave->isTimerArmed());
    EXPECT_EQ(started.size(), 1u);
    refusal = nullptr;
    autosave->flush();
    ASSERT_TRUE(spinUntil([&] { return landed.size() == 1; }));
    EXPECT_EQ(autosave->lastError(), nullptr);
}

TEST_F(ComicAutosaveTest, WhilePausedForAConflictNothingIsSentUntilResolved)
{
    autosave->pauseForConflict(snapshot(4));
    autosave->schedule(snapshot(5));
    EXPECT_FALSE(autosave->isTimerArmed());
    autosave->flush();
    EXPECT_TRUE(started.empty());
    autosave->resolveConflict(snapshot(6));
    ASSERT_TRUE(spinUntil([&] { return landed.size() == 1; }));
    EXPECT_EQ(landed.front(), 6);
    EXPECT_FALSE(autosave->hasConflict());

    autosave->pauseForConflict(snapshot(7));
    autosave->discardConflict();
    EXPECT_FALSE(autosave->hasPending());
    autosave->flush();
    EXPECT_EQ(started.size(), 1u);
}

// A snapshot from a source is taken once, when it is sent, with what the source holds by then.
TEST_F(ComicAutosaveTest, ASourceIsAskedOnceWhenTheSaveGoes)
{
    qint64 current = 0;
    int taken = 0;
    const auto source = [&] {
        ++taken;
        return snapshot(current);
    };
    for (qint64 revision : {1, 2, 3}) {
        current = revision;
        autosave->scheduleFrom(source);
    }
    EXPECT_TRUE(autosave->hasPending());
    EXPECT_EQ(taken, 0);
    current = 4;   // a change after the last schedule is in the save too
    ASSERT_TRUE(spinUntil([&] { return !landed.empty() && !autosave->hasPending(); }));
    EXPECT_EQ(landed, std::vector<qint64>{4});
    EXPECT_EQ(taken, 1);
}

// settle() takes a source's snapshot at once, for an owner about to go: after it the source is
// never asked again, and what it gave is sent in its turn.
TEST_F(ComicAutosaveTest, ASettledSourceIsNotAskedAgain)
{
    holding = true;
    autosave->schedule(snapshot(1));
    ASSERT_TRUE(spinUntil([&] { return autosave->isSaving(); }));
    auto alive = std::make_shared<qint64>(2);
    const std::weak_ptr<qint64> owner = alive;
    autosave->scheduleFrom([owner] {
        const std::shared_ptr<qint64> revision = owner.lock();
        EXPECT_TRUE(revision) << "asked after its owner went";
        return snapshot(revision ? *revision : -1);
    });
    autosave->settle();
    alive.reset();   // the studio went
    ASSERT_TRUE(autosave->pending());
    EXPECT_EQ(autosave->pending()->revision, 2);
    release();
    ASSERT_TRUE(spinUntil([&] { return landed.size() == 1 && !autosave->isSaving(); }));
    holding = false;
    autosave->flush();
    ASSERT_TRUE(spinUntil([&] { return landed.size() == 2; }));
    EXPECT_EQ(landed, (std::vector<qint64>{1, 2}));

    // A conflict's snapshot replaces a source as a schedule does.
    autosave->scheduleFrom([] { return snapshot(-1); });
    autosave->pauseForConflict(snapshot(8));
    autosave->settle();
    EXPECT_EQ(autosave->pending()->revision, 8);
}

TEST_F(ComicAutosaveTest, ASaveUnderWayOutlivesItsStudio)
{
    holding = true;
    autosave->schedule(snapshot(1));
    ASSERT_TRUE(spinUntil([&] { return autosave->isSaving(); }));
    const std::weak_ptr<ComicAutosave> kept = autosave;
    autosave.reset();   // the studio went
    EXPECT_FALSE(kept.expired());
    release();
    ASSERT_TRUE(spinUntil([&] { return landed.size() == 1; }));
    EXPECT_TRUE(spinUntil([&] { return kept.expired(); }));
}

} // namespace
} // namespace brevadine::app
