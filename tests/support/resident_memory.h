// tests/support/resident_memory.h: how much memory the test process held at most, as Linux counts
// it, to catch work that allocates far more than what it shows.
#pragma once

#include <QByteArray>
#include <QFile>

namespace brevadine::resident_memory {

// The resident high-water mark in kB; -1 where the system does not say.
inline qint64 peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

// Sets the high-water mark to what is resident now.
inline void restartPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace brevadine::resident_memory
