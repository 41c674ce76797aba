// server/http/body_discard.h: reads and drops what clients still send after a closing answer
// to a request whose big body was refused unread, on a thread of its own. A client that sends its
// whole body before it reads (Qt's network access manager does) then gets the answer instead of
// a reset connection, and the event loop spends nothing on the bytes.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace brevadine::server {

class BodyDiscard
{
public:
    // Connections read at once, at most: each costs a descriptor until its bounds end it.
    static constexpr int kMaxConnections = 32;

    BodyDiscard(qint64 maxBytes, std::chrono::milliseconds timeLimit);
    // Ends the connections still being read and waits for its thread.
    ~BodyDiscard();
    BodyDiscard(const BodyDiscard &) = delete;
    BodyDiscard &operator=(const BodyDiscard &) = delete;

    // Takes a connection of its own to the socket `descriptor` names (the caller closes its own),
    // reads it until the client closes, `maxBytes` came or the time limit passed, and closes
    // it. False, with nothing taken, when it reads kMaxConnections already.
    bool take(qintptr descriptor);

private:
    using Clock = std::chrono::steady_clock;
    struct Reading
    {
        int descriptor;
        Clock::time_point end;
        qint64 read = 0;
    };

    void run();
    void wake();

    const qint64 m_maxBytes;
    const std::chrono::milliseconds m_timeLimit;
    int m_wake[2] = {-1, -1};   // a pipe: a byte in it ends the thread's wait
    std::mutex m_mutex;
    std::vector<Reading> m_handedOver;   // taken, not yet read by the thread; guarded by m_mutex
    int m_reading = 0;                   // guarded by m_mutex
    bool m_stopping = false;             // guarded by m_mutex
    std::thread m_thread;                // started with the first connection taken
};

} // namespace brevadine::server
