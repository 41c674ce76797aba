// server/ai/provider_lines.cpp
#include "server/ai/provider_lines.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <map>
#include <vector>

namespace brevadine::server {

namespace {

// One request waiting for its turn.
struct Waiter
{
    // Set when the coroutine suspends. Both the timeout and a grant resume through it, so exactly
    // one of them may get to do so.
    std::coroutine_handle<> handle;
    // Set only by release(). Still false on waking means that the time ran out or that the lines
    // were closed.
    bool granted = false;
    int channel = 0;
    QTimer limit;
};

// From the event loop, never from inside the turn that ended or the timer that fired: the
// waiter's coroutine may end the very objects that resumed it.
void resumeLater(std::coroutine_handle<> handle)
{
    // Queued on the application object, so the coroutine resumes in the thread that object lives
    // in.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [handle] { handle.resume(); }, Qt::QueuedConnection);
}

// Four significant digits without trailing zeros: 1500 ms reads "1.5", 30000 ms reads "30".
QString providerLinesSeconds(std::chrono::milliseconds limit)
{
    return QString::number(double(limit.count()) / 1000.0, 'g', 4);
}

} // namespace

// Held through shared pointers by the ProviderLines, by each Turn and by the waiting coroutines,
// so a turn may end after the ProviderLines is gone.
struct ProviderLines::State
{
    struct Line
    {
        // Empty until the first take() sizes it, which total() counts as 0.
        std::vector<int> underWay;   // per channel
        std::deque<std::shared_ptr<Waiter>> waiting;
        [[nodiscard]] int total() const
        {
            int sum = 0;
            for (const int each : underWay)
                sum += each;
            return sum;
        }
    };

    int perProvider;
    std::chrono::milliseconds waitLimit;
    int channels;
    bool closed = false;
    std::map<QString, Line> lines;

    // The channel with the most room; the line has room.
    int take(Line &line)
    {
        // Has an effect only on a line's first turn. Of equal channels the lowest wins: {2, 1, 1}
        // gives channel 1. With fewer than perProvider under way, the least used channel is below
        // kRequestsPerChannel, because channels was rounded up.
        line.underWay.resize(std::size_t(channels), 0);
        const auto least = std::min_element(line.underWay.begin(), line.underWay.end());
        ++*least;
        return int(least - line.underWay.begin());
    }

    void release(const QString &provider, int channel)
    {
        // The destructor has cleared the lines by then, so a late turn has no place to give back.
        if (closed)
            return;
        const auto it = lines.find(provider);
        if (it == lines.end())
            return;
        Line &line = it->second;
        // Given back before take() below, so the freed place counts when the next channel is
        // chosen, which need not be the same one.
        --line.underWay[std::size_t(channel)];
        if (!line.waiting.empty()) {
            const std::shared_ptr<Waiter> next = line.waiting.front();
            line.waiting.pop_front();
            // Without this the timeout could still fire and resume the same coroutine a second
            // time.
            next->limit.stop();
            next->granted = true;
            // The place is taken now and not when the waiter wakes, so a request arriving in
            // between still finds the line full.
            next->channel = take(line);
            resumeLater(next->handle);
        } else if (line.total() == 0) {
            // An idle provider's line is dropped so that the map does not keep every address ever
            // used. References to the Line end here.
            lines.erase(it);
        }
    }
};

// State is filled by position: perProvider, waitLimit, channels. The division rounds up: 14
// requests give (14 + 5) / 6 = 3 channels, and 0 is raised to 1 and gives one channel.
ProviderLines::ProviderLines(int requestsPerProvider, std::chrono::milliseconds waitLimit)
    : m_state(std::make_shared<State>(State{std::max(1, requestsPerProvider), waitLimit,
                                            (std::max(1, requestsPerProvider) + kRequestsPerChannel - 1) / kRequestsPerChannel}))
{
}

ProviderLines::~ProviderLines()
{
    // Set before anything else, so that turns ending from now on leave the lines alone. The
    // waiters wake later with granted still false, throw ModelBusy and by then use only the State
    // they share.
    m_state->closed = true;
    for (auto &[provider, line] : m_state->lines)
        for (const std::shared_ptr<Waiter> &waiter : line.waiting) {
            waiter->limit.stop();
            resumeLater(waiter->handle);
        }
    m_state->lines.clear();
}

int ProviderLines::channels() const
{
    return m_state->channels;
}

ProviderLines::Turn::Turn(std::shared_ptr<State> state, QString provider, int channel)
    : m_state(std::move(state)), m_provider(std::move(provider)), m_channel(channel)
{
}

// The moved-from turn is left with a null m_state, so its destructor releases nothing and the
// place is given back once.
ProviderLines::Turn::Turn(Turn &&other) noexcept
    : m_state(std::move(other.m_state)), m_provider(std::move(other.m_provider)), m_channel(other.m_channel)
{
}

ProviderLines::Turn::~Turn()
{
    if (m_state)
        m_state->release(m_provider, m_channel);
}

QCoro::Task<ProviderLines::Turn> ProviderLines::waitForTurn(QString provider)
{
    // A copy in the coroutine's frame: after the wait this object may be gone, and m_state with
    // it.
    const std::shared_ptr<State> state = m_state;
    // Creates the line for a provider's first request. The reference is used only before the
    // suspension, since release() may erase the line later.
    State::Line &line = state->lines[provider];
    // A newcomer does not pass those already in line, even if there were room.
    if (line.waiting.empty() && line.total() < state->perProvider) {
        const int channel = state->take(line);
        co_return Turn(state, provider, channel);
    }
    auto waiter = std::make_shared<Waiter>();
    line.waiting.push_back(waiter);
    waiter->limit.setSingleShot(true);
    // The waiter owns the timer and the timer this lambda, so a shared pointer here would keep the
    // waiter alive for good.
    QObject::connect(&waiter->limit, &QTimer::timeout, [state, provider, weak = std::weak_ptr<Waiter>(waiter)] {
        const std::shared_ptr<Waiter> expired = weak.lock();
        if (!expired)
            return;
        // Taken out of the line before it wakes, so that no ending turn can grant a place to a
        // request that has given up. The line is looked up afresh because it may have been erased.
        if (const auto it = state->lines.find(provider); it != state->lines.end())
            std::erase(it->second.waiting, expired);
        resumeLater(expired->handle);
    });
    // The timer fires only from the event loop, which does not run before the co_await below has
    // stored the handle.
    waiter->limit.start(state->waitLimit);

    struct Awaiter
    {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { waiter->handle = handle; }
        void await_resume() const noexcept {}
    };
    Awaiter turn{waiter};   // named: g++ 12 frees a braced temporary that lives across a co_await too early
    co_await turn;
    if (!waiter->granted)
        throw ModelBusy(QStringLiteral("The server is busy with other AI requests: yours was not sent after %1 s in line. "
                                       "Try again in a moment.")
                            .arg(providerLinesSeconds(state->waitLimit)));
    // The place has been counted since release() granted it; the Turn only takes over giving it
    // back.
    co_return Turn(state, provider, waiter->channel);
}

} // namespace brevadine::server
