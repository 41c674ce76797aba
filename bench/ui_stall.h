// bench/ui_stall.h: the longest time the calling thread's event loop went without turning while
// this lives, seen by a timer that asks to fire every millisecond: what an author feels as a
// frozen window. The loop must run meanwhile (the benchmarks await their tasks on it).
#pragma once

#include <QElapsedTimer>
#include <QTimer>

namespace brevadine::bench {

class UiStall
{
public:
    UiStall();
    [[nodiscard]] double longestMs() const;

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
};

} // namespace brevadine::bench
