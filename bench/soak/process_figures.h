#pragma once
// What this process holds at one moment: resident memory, threads (by name),
// open file descriptors and the heap in use, read from /proc/self and the
// allocator.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace r88::bench {

struct ProcessFigures {
    std::uint64_t rssKb = 0;                 // VmRSS
    std::size_t threads = 0;                 // /proc/self/task
    std::size_t fds = 0;                     // /proc/self/fd
    std::size_t heapInUseBytes = 0;          // allocated and not freed (mallinfo2)
    std::map<std::string, int> threadNames;  // comm -> how many
};

// Nullopt when /proc cannot be read.
std::optional<ProcessFigures> TakeProcessFigures();

// "name +1, other -2": thread names whose count differs; "" when none does.
std::string ThreadNameChanges(const ProcessFigures& before, const ProcessFigures& after);

}  // namespace r88::bench
