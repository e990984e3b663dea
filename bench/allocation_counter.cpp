#include "bench/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace r88::bench {
namespace {

// Per thread, so another thread's allocations never show in a figure.
thread_local std::uint64_t allocations = 0;

}  // namespace

std::uint64_t ThreadAllocations() {
    return allocations;
}

}  // namespace r88::bench

// The other forms of new (arrays, nothrow) end in this one in libstdc++.
void* operator new(std::size_t size) {
    ++r88::bench::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
