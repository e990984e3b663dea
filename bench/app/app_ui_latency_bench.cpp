// BM_AppUiLatency: how long the window's thread is ever unavailable when a
// device is slow or silent. The program runs as a child, as a user starts it
// (`vantiro-r88 --simulate --hidden`, offscreen), on the emulated devices at
// their default reply latency (the second 1 ms USB frame), with the case's
// fault armed from the start by --sim-fault and the pad animating (wave).
//
// The program's own probe (R88_UI_LATENCY_STATS) appends, every second, the
// worst lateness of a 10 ms timer on its UI thread; ui_worst_ms is the worst
// over the window (R88_BENCH_LATENCY_SECONDS, default 30, after 10 s of
// start-up). The pad's frames come from the emulated devices' statistics
// (R88_SIM_LIGHT_STATS): pad_fps, pad_queued (frames under 1 ms after the
// one before).
//
// Cases and goals:
//   healthy                      no fault                   ui_worst_ms < 50
//   pad_late                     mousepad:late=3            ui_worst_ms < 50, pad_fps >= 190, none queued
//   pad_silent                   mousepad:silent            ui_worst_ms < 50
//   keyboard_silent_add_profile  keyboard:silent, the keyboard page adds a
//                                profile 2 s into the window  ui_worst_ms < 1100
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/app/app_run_support.h"
#include "bench/app/child_process.h"

namespace r88::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUiLatencyEnv = "R88_UI_LATENCY_STATS";
constexpr const char* kNewProfileEnv = "R88_BENCH_NEW_PROFILE_MS";
constexpr int kSettleSeconds = 10;
constexpr int kAddProfileIntoWindowMs = 2000;

struct LatencyCase {
    const char* fault;  // --sim-fault, or nullptr
    bool addProfile;
    bool padGoal;
    double goalMs;
};

// The worst lateness (ms) of the probe's seconds that end after `fromMs`
// and by `toMs` of its own clock, and the last second it wrote.
struct ProbeFigures {
    double worstMs = 0;
    long long lastMs = 0;
    int seconds = 0;
};

ProbeFigures ReadProbe(const std::string& path, long long fromMs, long long toMs) {
    ProbeFigures f;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        long long atMs = 0, worstUs = 0, ticks = 0;
        if (!(words >> atMs >> worstUs >> ticks)) continue;
        f.lastMs = std::max(f.lastMs, atMs);
        if (atMs <= fromMs || atMs > toMs) continue;
        f.worstMs = std::max(f.worstMs, static_cast<double>(worstUs) / 1000.0);
        ++f.seconds;
    }
    return f;
}

void RunLatencyCase(benchmark::State& state, const LatencyCase& c) {
    const int window = EnvSeconds("R88_BENCH_LATENCY_SECONDS", 30);
    const std::string program = ProgramPath();
    ScratchHome home;
    if (const std::string why = RunCannotStart(program, home); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    Environment env = ProgramEnvironment(home);
    // The pad animates, so that its stream is what a silent or late pad would hold up.
    const std::string why = PrepareLightingProfiles(program, env, home, {{"MousePad", 0}});
    if (!why.empty()) {
        state.SkipWithError(("profiles not prepared: " + why).c_str());
        return;
    }
    const std::string probe = home.Path("ui-latency.txt");
    const std::string lightStats = home.Path("light-stats.txt");
    env.Set(kUiLatencyEnv, probe);
    env.Set(kLightStatsEnv, lightStats);
    env.Set("QT_QPA_PLATFORM", "offscreen");
    env.Unset("DISPLAY");
    const long long fromMs = kSettleSeconds * 1000LL;
    const long long toMs = fromMs + window * 1000LL;
    if (c.addProfile) env.Set(kNewProfileEnv, std::to_string(fromMs + kAddProfileIntoWindowMs));

    std::vector<std::string> argv{program, "--simulate", "--hidden"};
    if (c.fault != nullptr) {
        argv.push_back("--sim-fault");
        argv.push_back(c.fault);
    }
    const std::string log = home.Path("program.log");
    ChildProcess app;
    if (!app.Start(argv, env, log)) {
        state.SkipWithError(("cannot start " + program).c_str());
        return;
    }

    // The probe's own clock decides the window; the frames are taken at its two ends.
    std::map<std::string, ReceivedFrames> framesFrom, framesTo;
    bool tookFrom = false;
    const auto limit = Clock::now() + std::chrono::seconds(kSettleSeconds + window + 30);
    for (auto _ : state) {
        while (Clock::now() < limit) {
            if (const auto code = app.Poll()) {
                state.SkipWithError(("the program ended early (" + std::to_string(*code) +
                                     "): " + LastLines(log, 3))
                                        .c_str());
                return;
            }
            const ProbeFigures now = ReadProbe(probe, fromMs, toMs);
            if (!tookFrom && now.lastMs >= fromMs) {
                framesFrom = ReadLightStats(lightStats);
                tookFrom = true;
            }
            if (now.lastMs >= toMs) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        framesTo = ReadLightStats(lightStats);
    }
    app.Stop();
    const ProbeFigures figures = ReadProbe(probe, fromMs, toMs);
    if (figures.seconds == 0) {
        state.SkipWithError(("the program wrote no UI figures: " + LastLines(log, 3)).c_str());
        return;
    }
    const FrameFigures pad = CompareFrames(framesFrom, framesTo, "mousepad");
    state.counters["ui_worst_ms"] = figures.worstMs;
    state.counters["pad_fps"] = pad.fps;
    state.counters["pad_queued"] = static_cast<double>(pad.queued);

    std::printf("\n== %s: %d s of the UI thread measured after %d s of start-up%s\n",
                c.fault != nullptr ? c.fault : "no fault", figures.seconds, kSettleSeconds,
                c.addProfile ? "; the keyboard page added a profile in it" : "");
    std::printf("   %-29s %10.1f ms   goal < %.0f ms: %s\n", "UI thread, worst unavailable", figures.worstMs,
                c.goalMs, figures.worstMs < c.goalMs ? "met" : "NOT met");
    PrintFrames("pad", pad, c.padGoal);
    std::fflush(stdout);
}

void BM_AppUiLatency(benchmark::State& state, LatencyCase c) {
    RunLatencyCase(state, c);
}

BENCHMARK_CAPTURE(BM_AppUiLatency, healthy, LatencyCase{nullptr, false, false, 50.0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AppUiLatency, pad_late, LatencyCase{"mousepad:late=3", false, true, 50.0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AppUiLatency, pad_silent, LatencyCase{"mousepad:silent", false, false, 50.0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AppUiLatency, keyboard_silent_add_profile,
                  LatencyCase{"keyboard:silent", true, false, 1100.0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace r88::bench
