#pragma once
// Counts every global operator new of the benchmark process, so a benchmark can show that a hot
// path allocates nothing: read the count before and after the measured work.

namespace vtr::bench {

long AllocationCount();

}  // namespace vtr::bench
