// bench/peak_memory.h: the process's peak resident memory, for the benchmarks that print it.
#pragma once

namespace brevadine::bench {

// VmHWM of /proc/self/status in megabytes; 0 where there is no such file.
[[nodiscard]] double peakMemoryMb();

} // namespace brevadine::bench
