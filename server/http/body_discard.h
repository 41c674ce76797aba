// server/http/body_discard.h: reads and drops what clients still send after a closing answer
// to a request whose big body was refused unread, on threads of its own. A client that sends its
// whole body before it reads (Qt's network access manager does) then gets the answer instead of
// a reset connection, and the event loop spends nothing on the bytes.
#pragma once

#include <QThreadPool>

#include <chrono>
#include <mutex>
#include <set>

namespace brevadine::server {

class BodyDiscard
{
public:
    static constexpr int kThreads = 2;

    BodyDiscard(qint64 maxBytes, std::chrono::milliseconds timeLimit);
    // Ends the connections still being read and waits for its threads.
    ~BodyDiscard();
    BodyDiscard(const BodyDiscard &) = delete;
    BodyDiscard &operator=(const BodyDiscard &) = delete;

    // Takes a connection of its own to the socket `descriptor` names (the caller closes its own),
    // reads it until the client closes, `maxBytes` came or the time limit passed, and closes
    // it. False, with nothing taken, when every thread is busy already.
    bool take(qintptr descriptor);

private:
    void discard(int descriptor);

    qint64 m_maxBytes;
    std::chrono::milliseconds m_timeLimit;
    std::mutex m_mutex;
    std::set<int> m_open;   // guarded by m_mutex
    bool m_stopping = false;
    QThreadPool m_threads;
};

} // namespace brevadine::server
