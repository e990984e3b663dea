#pragma once
// The loop of the write benchmarks: runs `write` once per iteration and
// splits the CPU it took into the host's share, the emulated firmware's
// share on the measuring thread, and other threads' (reported per write).
// `write` returns the macro write's result; a negative one fails the run.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/sim/timed_firmware.h"

namespace r88::bench {

template <class WriteFn>
void MeasureWriteCpu(benchmark::State& state, const TimedFirmware& firmware, WriteFn write) {
    const std::int64_t firmwareFrom = firmware.OnThreadNs();
    const std::int64_t threadFrom = CpuNs(CLOCK_THREAD_CPUTIME_ID);
    const std::int64_t processFrom = CpuNs(CLOCK_PROCESS_CPUTIME_ID);
    int result = 0;
    for (auto _ : state) {
        const int written = write();
        if (written < 0) result = written;
        benchmark::DoNotOptimize(written);
    }
    const double threadNs = static_cast<double>(CpuNs(CLOCK_THREAD_CPUTIME_ID) - threadFrom);
    const double processNs = static_cast<double>(CpuNs(CLOCK_PROCESS_CPUTIME_ID) - processFrom);
    const double firmwareNs = static_cast<double>(firmware.OnThreadNs() - firmwareFrom);
    if (result < 0) state.SkipWithError("a macro write failed");
    const auto perWriteMs = [](double ns) {
        return benchmark::Counter(ns / 1e6, benchmark::Counter::kAvgIterations);
    };
    state.counters["host_cpu_ms"] = perWriteMs(threadNs - firmwareNs);
    state.counters["firmware_cpu_ms"] = perWriteMs(firmwareNs);
    state.counters["other_threads_cpu_ms"] = perWriteMs(processNs - threadNs);
}

}  // namespace r88::bench
