/*
 * Takes a snapshot of this process: resident memory and thread names from the process sampler,
 * entry counts of /proc/self/task and /proc/self/fd, and the allocator's heap in use.
 * ThreadNameChanges compares the per-name thread counts of two snapshots.
 */
#include "bench/soak/process_figures.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <set>

#include "bench/app/process_sampler.h"

namespace r88::bench {

namespace {

// Entries of a /proc folder, without "." and ".."; the descriptor that
// lists /proc/self/fd is not counted.
std::optional<std::size_t> CountEntries(const char* folder, bool ownDescriptor) {
    DIR* dir = opendir(folder);
    if (dir == nullptr) return std::nullopt;
    std::size_t n = 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Listing /proc/self/fd opens a descriptor of its own, which shows up in the listing. It
        // is skipped by its number, so counts taken at different times compare like with like.
        if (ownDescriptor && name == std::to_string(dirfd(dir))) continue;
        ++n;
    }
    closedir(dir);
    return n;
}

}  // namespace

std::optional<ProcessFigures> TakeProcessFigures() {
    const std::optional<ProcessSample> sample = SampleProcess(getpid());
    const std::optional<std::size_t> threads = CountEntries("/proc/self/task", false);
    const std::optional<std::size_t> fds = CountEntries("/proc/self/fd", true);
    // One failed source voids the whole snapshot instead of leaving a zero that would read as a
    // drop.
    if (!sample || !threads || !fds) return std::nullopt;
    ProcessFigures f;
    f.rssKb = sample->rssKb;
    f.threads = *threads;
    f.fds = *fds;
    f.heapInUseBytes = mallinfo2().uordblks;
    for (const auto& [tid, t] : sample->threads) ++f.threadNames[t.name];
    return f;
}

std::string ThreadNameChanges(const ProcessFigures& before, const ProcessFigures& after) {
    std::set<std::string> names;
    for (const auto& [name, n] : before.threadNames) names.insert(name);
    for (const auto& [name, n] : after.threadNames) names.insert(name);
    std::string text;
    for (const std::string& name : names) {
        const auto a = before.threadNames.find(name);
        const auto b = after.threadNames.find(name);
        // A name missing on one side counts as 0. With before {"worker":2} and after
        // {"worker":1,"io":1}, the result is "io +1, worker -1", in the set's sorted order.
        const int d =
            (b == after.threadNames.end() ? 0 : b->second) - (a == before.threadNames.end() ? 0 : a->second);
        if (d == 0) continue;
        if (!text.empty()) text += ", ";
        text += name + (d > 0 ? " +" : " ") + std::to_string(d);
    }
    return text;
}

}  // namespace r88::bench
