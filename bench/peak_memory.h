// bench/peak_memory.h: the process's peak resident memory, for the benchmarks that print it.
#pragma once

namespace brevadine::bench {

// VmHWM of /proc/self/status in megabytes; 0 where there is no such file.
[[nodiscard]] double peakMemoryMb();

// VmRSS of /proc/self/status in megabytes, what is resident now; 0 where there is no such file.
[[nodiscard]] double residentMemoryMb();

// Starts the peak afresh from what is resident now (clear_refs), so that a benchmark reports its
// own peak rather than one of a benchmark before it in the same run.
void resetPeakMemory();

} // namespace brevadine::bench
