#pragma once
// How many times the calling thread has allocated with operator new, for
// benchmarks that must show a path allocates nothing. Linked into core_bench
// only: it replaces the global operator new of that program.
#include <cstdint>

namespace r88::bench {

std::uint64_t ThreadAllocations();

}  // namespace r88::bench
