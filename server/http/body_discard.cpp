// server/http/body_discard.cpp
#include "server/http/body_discard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace brevadine::server {

namespace {

// What one connection may read in a turn of the wait, so that one fast client does not keep
// the others waiting.
constexpr qint64 kReadPerTurn = 1024 * 1024;

// False when the connection is done: closed by the client, reset, or past `maxBytes`.
bool readWhatCame(int descriptor, qint64 &read, qint64 maxBytes, char *buffer, std::size_t size)
{
    // Bytes beyond a turn's share stay in the socket, and poll reports them again at once. With
    // full 64 KiB reads a turn ends after 16 of them.
    for (qint64 now = 0; now < kReadPerTurn;) {
        // Asks not to block for this call alone, so it does not depend on the socket's own flags,
        // which the duplicate shares with the caller's descriptor.
        const ssize_t got = ::recv(descriptor, buffer, size, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (got == 0)
            return false;
        now += got;
        read += got;
        // Exactly maxBytes is still allowed; the first byte more ends the connection.
        if (read > maxBytes)
            return false;
    }
    return true;
}

} // namespace

BodyDiscard::BodyDiscard(qint64 maxBytes, std::chrono::milliseconds timeLimit)
    : m_maxBytes(maxBytes), m_timeLimit(timeLimit)
{
}

// The lock is released before the join because run takes it on its way out. The pipe is closed
// last, as the thread polls it until it ends; its ends are still -1 if no thread was ever started.
BodyDiscard::~BodyDiscard()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    if (m_thread.joinable()) {
        wake();
        m_thread.join();
    }
    for (const int end : m_wake)
        if (end >= 0)
            ::close(end);
}

// m_reading counts connections handed over as well as those being read, so the limit holds before
// the thread has picked them up. A failed pipe or duplicate also gives false and leaves the count
// alone.
bool BodyDiscard::take(qintptr descriptor)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopping || m_reading >= kMaxConnections)
        return false;
    if (!m_thread.joinable()) {
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        m_thread = std::thread([this] { run(); });
    }
    // Close-on-exec: a child process the server starts must not hold the connection open.
    const int own = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return false;
    m_handedOver.push_back(Reading{own, Clock::now() + m_timeLimit});
    ++m_reading;
    wake();
    return true;
}

void BodyDiscard::wake()
{
    const char byte = 0;
    (void)::write(m_wake[1], &byte, 1);   // a full pipe wakes the thread as well
}

void BodyDiscard::run()
{
    std::vector<Reading> reading;
    std::vector<pollfd> waits;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            std::ranges::move(m_handedOver, std::back_inserter(reading));
            m_handedOver.clear();
        }
        // The pipe takes slot 0, so reading[i] belongs to waits[i + 1]; both are lined up anew
        // each turn.
        waits.assign(1, pollfd{m_wake[0], POLLIN, 0});
        Clock::time_point first = Clock::time_point::max();
        for (const Reading &each : reading) {
            waits.push_back(pollfd{each.descriptor, POLLIN, 0});
            first = std::min(first, each.end);
        }
        int timeout = -1;
        if (!reading.empty()) {
            // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on 0; a deadline
            // already past gives 0, as a negative timeout would wait without end.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now());
            timeout = int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        if (::poll(waits.data(), waits.size(), timeout) < 0 && errno != EINTR)
            break;
        if (waits.front().revents != 0) {
            // Emptied completely, or poll would return at once again; the pipe does not block, so
            // the loop ends when it is dry.
            char drained[64];
            while (::read(m_wake[0], drained, sizeof drained) > 0) {
            }
        }
        const Clock::time_point now = Clock::now();
        // Closes the gaps in place: if the second of three ends, the third moves to index 1 and
        // the size becomes 2.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < reading.size(); ++i) {
            Reading &each = reading[i];
            bool open = now < each.end;
            // Hang-ups and errors are reported unasked; recv then tells whether the connection is
            // done.
            if (open && waits[i + 1].revents != 0)
                open = readWhatCame(each.descriptor, each.read, m_maxBytes, buffer.data(), buffer.size());
            if (open) {
                reading[kept++] = each;
                continue;
            }
            ::close(each.descriptor);
            const std::lock_guard lock(m_mutex);
            --m_reading;
        }
        reading.resize(kept);
    }
    for (const Reading &each : reading)
        ::close(each.descriptor);
    // Connections taken after the thread's last pass were never moved to reading and are closed
    // here.
    const std::lock_guard lock(m_mutex);
    for (const Reading &each : m_handedOver)
        ::close(each.descriptor);
    m_handedOver.clear();
}

} // namespace brevadine::server
