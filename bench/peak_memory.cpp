// bench/peak_memory.cpp
#include "bench/peak_memory.h"

#include <QByteArray>
#include <QFile>

namespace brevadine::bench {

namespace {

// The field is passed with its colon: "VmRSS:  20480 kB" is cut to "20480" and gives 20. The
// result is 0 if the file cannot be opened or lacks the field.
double statusFieldMb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

} // namespace

double peakMemoryMb()
{
    return statusFieldMb("VmHWM:");
}

double residentMemoryMb()
{
    return statusFieldMb("VmRSS:");
}

// Writing 5 lowers VmHWM to the current resident size; if the open fails, the old peak stays.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace brevadine::bench
