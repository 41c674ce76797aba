// tests/server/held_workers.h: every thread of the shared worker pool held until the test lets
// go. Work a call hands to a worker waits meanwhile, while the event loop, the reader threads and
// the write lane go on: a call that another author's call overtakes is not holding the event loop.
#pragma once

#include "tests/protocol/client/task_runner.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>

namespace brevadine::server::testing {

class HeldWorkers
{
public:
    HeldWorkers()
    {
        QThreadPool &pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            pool.start([state = m_state] {
                ++state->holding;
                state->released.wait();
                --state->holding;
            });
        EXPECT_TRUE(protocol::testing::spinUntil([&] { return m_state->holding == threads; }));
    }
    ~HeldWorkers()
    {
        release();
        EXPECT_TRUE(protocol::testing::spinUntil([&] { return m_state->holding == 0; }));
    }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    void release()
    {
        if (!m_state->let)
            m_state->released.count_down();
        m_state->let = true;
    }

private:
    struct State
    {
        std::latch released{1};
        std::atomic<int> holding{0};
        bool let = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace brevadine::server::testing
