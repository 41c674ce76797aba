// server/http/body_discard.cpp
#include "server/http/body_discard.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace brevadine::server {

BodyDiscard::BodyDiscard(qint64 maxBytes, std::chrono::milliseconds timeLimit)
    : m_maxBytes(maxBytes), m_timeLimit(timeLimit)
{
    m_threads.setMaxThreadCount(kThreads);
}

BodyDiscard::~BodyDiscard()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const int descriptor : m_open)
            ::shutdown(descriptor, SHUT_RD);   // a wait on it ends at once
    }
    m_threads.waitForDone();
}

bool BodyDiscard::take(qintptr descriptor)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    const int own = ::dup(int(descriptor));
    if (own < 0)
        return false;
    m_open.insert(own);
    if (!m_threads.tryStart([this, own] { discard(own); })) {
        m_open.erase(own);
        ::close(own);
        return false;
    }
    return true;
}

void BodyDiscard::discard(int descriptor)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + m_timeLimit;
    std::vector<char> buffer(64 * 1024);
    qint64 read = 0;
    while (read <= m_maxBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait{descriptor, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t got = ::recv(descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;   // closed by the client, or reset
        read += got > 0 ? got : 0;
    }
    const std::lock_guard lock(m_mutex);
    m_open.erase(descriptor);
    ::close(descriptor);
}

} // namespace brevadine::server
