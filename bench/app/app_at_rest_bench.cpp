// The application at rest with the three emulated devices connected
// (`vantiro-r88 --simulate`): CPU time per thread and resident memory while
// nobody uses it, in three states of the window:
//   hidden          started with --hidden (offscreen)
//   shown_inactive  under a private Xvfb with a window manager, another
//                   window active and the pointer on it
//   shown_active    offscreen, where a shown window is the active one
// Goals for the first two: under 1.5 % of one core in total, under 60 MiB
// resident, resident memory flat (growth under 1 MB after the first 10 s).
//
// The program runs as a child process, started as a user starts it (its own
// main(), platform plugin, single-instance lock, event loop), and is sampled
// from outside through /proc: nothing of the benchmark (its threads, its
// allocations, its X connection) is counted in the figures, which an
// in-process run could not promise.
//
// Each run lasts R88_BENCH_SECONDS (default 60): the first 10 s (half, for
// runs shorter than 20 s) let start-up settle, CPU is measured over the
// rest, resident memory is compared between the end of the settling and the
// end. The *_repaints runs start the program again with Qt's widget painting
// log on and count the repaint passes it logs over R88_BENCH_REPAINT_SECONDS
// (default 10) after the settling; the log costs CPU, so those runs report
// no CPU figure.
//
// The lighting_* runs animate instead: before the start the effects are set
// in the profile documents of the run's private data folder (pad on wave,
// headset on spectrum cycle, keyboard on spectrum cycle), and the program is
// sampled for R88_BENCH_LIGHT_SECONDS (default 30) after the settling. They
// report CPU per thread with the application's lighting threads apart from
// the emulated devices' own, and what the emulated devices received: the
// simulated setup writes its frame statistics to the file named by
// R88_SIM_LIGHT_STATS, read at both ends of the window. Goals: hidden and
// shown inactive, all lighting together under 3 % of one core, the pad
// sent every step of its wave (at least 25 frames a second) and no frame
// queued (arriving under 1 ms after the one before); shown active (the pad's page, its picture
// animating; offscreen and, as shown_active_x, on a private Xvfb with a window manager), the whole
// process under 5 %, with the repaint passes and pixels per second in the *_repaints runs.
//
// The BM_AppKeyboardLighting runs animate the keyboard's picture alone:
// only the emulated keyboard is plugged in (R88_SIM_LEAVE_OUT=mouse,
// mousereceiver,mousepad,headset), its profile on the centre sweep (id 12). The keyboard takes no
// frames, so its light thread ("r88-light") works for the picture only; it
// is reported apart. Goals: shown active, the light thread under 3 % of one
// core and the whole program under 5 %; hidden, nothing is shown and the
// light thread should cost next to nothing. The shown_active_x runs show the animating picture, the program's
// window active, on a private Xvfb with a window manager, where every pass
// also reaches an X server.
//
// The *_repaints runs also sum the pixels of the logged regions: those the
// widgets drew (a widget drawn over its parent counts again) and those sent
// to the screen.
//
// The *_focus_rules runs start the program with profiles that follow the
// focused application switched on (one rule): hidden_x_focus_rules against
// hidden_x (both --hidden on a private Xvfb with a window manager, where the
// program watches the X server's active window; that desktop has no tray, so
// the window is shown and their goals are those of a shown window),
// hidden_focus_rules against hidden (offscreen: no X server to watch). Goal:
// no measurable change.
//
// R88_BENCH_PROGRAM runs another build of the program (default: the one of
// this build tree).
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/app/app_run_support.h"
#include "bench/app/child_process.h"
#include "bench/app/process_sampler.h"
#include "bench/app/x_session.h"

namespace r88::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kCpuGoalPercent = 1.5;
constexpr double kRssGoalKb = 60.0 * 1024.0;
constexpr double kLightingCpuGoalPercent = 3.0;
// The whole program with a device's picture animating on the screen.
constexpr double kShownPictureCpuGoalPercent = 5.0;
constexpr double kRssGrowthGoalKb = 1024.0;
// What Qt writes (QT_LOGGING_RULES=qt.widgets.painting=true) once per
// repaint pass of a top-level window, and once per widget drawn in a pass.
constexpr const char* kPaintLogCategory = "qt.widgets.painting";
constexpr const char* kRepaintPassLine = "qt.widgets.painting: Syncing dirty widgets";
constexpr const char* kWidgetDrawnLine = "qt.widgets.painting: Drawing ";
// Once per top-level window a pass sends to the screen, with the region.
constexpr const char* kFlushLine = "qt.widgets.painting: Flushing QRegion(";

enum class Scene { kHidden, kHiddenOnX, kShownInactive, kShownActive, kShownActiveOnX };
enum class Measure { kCpuAndMemory, kRepaints };
enum class Workload { kAtRest, kLighting, kKeyboardLighting };

// The keyboard's effect in the BM_AppKeyboardLighting runs: the centre sweep, the
// heaviest frame of the effects that move without a key pressed
// (BM_KeyboardFrame in core_bench); the ripple and the splash stay dark here.
constexpr int kKeyboardBenchEffect = 12;

bool ShownActive(Scene s) { return s == Scene::kShownActive || s == Scene::kShownActiveOnX; }

const char* SceneText(Scene s) {
    switch (s) {
        case Scene::kHidden:
            return "hidden (--hidden, offscreen)";
        case Scene::kHiddenOnX:
            return "--hidden on Xvfb with a window manager (no tray there: the window is shown)";
        case Scene::kShownInactive:
            return "shown, inactive (Xvfb, window manager, another window active)";
        case Scene::kShownActive:
            return "shown, active (offscreen)";
        case Scene::kShownActiveOnX:
            return "shown, active (Xvfb, window manager)";
    }
    return "";
}

// The devices' own threads: each device's light thread and notification
// reader, and any thread of the emulated devices themselves.
bool IsDeviceThread(const std::string& name) {
    return name.rfind("r88-light", 0) == 0 || name.rfind("r88-notify", 0) == 0 || name.rfind("sim-", 0) == 0;
}

// The application's lighting threads: every device's light thread and the
// synchronised lighting.
bool IsLightingThread(const std::string& name) {
    return name.rfind("r88-light", 0) == 0 || name.rfind("r88-sync-light", 0) == 0;
}

// Threads of the emulated devices themselves, not of the application.
bool IsEmulatedDeviceThread(const std::string& name) {
    return name.rfind("sim-", 0) == 0;
}

size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

// Lines from `offset` on that start with each needle.
std::vector<size_t> CountLinesFrom(const std::string& path, size_t offset,
                                   const std::vector<std::string>& needles) {
    std::ifstream in(path);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<size_t> n(needles.size(), 0);
    for (std::string line; std::getline(in, line);)
        for (size_t i = 0; i < needles.size(); ++i)
            if (line.rfind(needles[i], 0) == 0) ++n[i];
    return n;
}

// The area of the first region a paint log line names: "QRegion(x,y wxh)",
// or "QRegion(size=n, bounds=(...) - [(x,y wxh), ...])"; null regions are 0.
uint64_t RegionArea(const std::string& line) {
    size_t at = line.find("QRegion(");
    if (at == std::string::npos) return 0;
    at += 8;
    const size_t end = line.find(" of ", at);
    std::string region = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (const size_t rects = region.find(" - ["); rects != std::string::npos) region = region.substr(rects + 4);
    uint64_t area = 0;
    size_t pos = 0;
    // Each rectangle reads "x,y wxh".
    while ((pos = region.find(' ', pos)) != std::string::npos) {
        ++pos;
        unsigned w = 0, h = 0;
        if (std::sscanf(region.c_str() + pos, "%ux%u", &w, &h) == 2) area += static_cast<uint64_t>(w) * h;
    }
    return area;
}

// Pixels in the regions of the lines from `offset` on that start with `needle`.
uint64_t SumRegionsFrom(const std::string& path, size_t offset, const std::string& needle) {
    std::ifstream in(path);
    in.seekg(static_cast<std::streamoff>(offset));
    uint64_t sum = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(needle, 0) == 0) sum += RegionArea(line);
    return sum;
}

// CPU of one thread over the measured window.
struct ThreadShare {
    pid_t tid = 0;
    std::string name;
    double percent = 0;
};

struct Figures {
    double seconds = 0;  // measured window
    double totalPercent = 0;
    double uiPercent = 0;
    double discoveryPercent = 0;
    double devicePercent = 0;
    double otherPercent = 0;
    double lightingPercent = 0;     // the application's lighting threads
    double emulatedPercent = 0;     // the emulated devices' own threads
    double lightThreadPercent = 0;  // the devices' light threads (r88-light)
    int lightThreads = 0;
    std::vector<ThreadShare> threads;
    int deviceThreads = 0;
    std::map<std::string, int> deviceThreadKinds;  // name: how many
    uint64_t rssSettledKb = 0;
    uint64_t rssEndKb = 0;
    uint64_t rssMaxKb = 0;
    size_t repaintPasses = 0;
    size_t widgetsDrawn = 0;
    uint64_t pixelsDrawn = 0;    // summed over every widget drawn, overdraw counted
    uint64_t pixelsFlushed = 0;  // sent to the screen
};

Figures Compute(pid_t pid, const ProcessSample& from, const ProcessSample& to,
                const std::map<pid_t, ThreadTimes>& lastSeen) {
    Figures f;
    f.seconds = std::chrono::duration<double>(to.at - from.at).count();
    const double perTick = 100.0 / static_cast<double>(TicksPerSecond()) / std::max(f.seconds, 1e-3);
    f.totalPercent = static_cast<double>(to.totalTicks - from.totalTicks) * perTick;
    // Threads that ended during the window count up to their last sample;
    // threads born in it count from zero.
    for (const auto& [tid, seen] : lastSeen) {
        const auto start = from.threads.find(tid);
        const uint64_t before = start == from.threads.end() ? 0 : start->second.ticks;
        const double percent = static_cast<double>(seen.ticks - std::min(before, seen.ticks)) * perTick;
        f.threads.push_back({tid, tid == pid ? "UI (main)" : seen.name, percent});
        if (IsLightingThread(seen.name)) f.lightingPercent += percent;
        if (IsEmulatedDeviceThread(seen.name)) f.emulatedPercent += percent;
        if (seen.name.rfind("r88-light", 0) == 0) {
            f.lightThreadPercent += percent;
            ++f.lightThreads;
        }
        if (tid == pid) {
            f.uiPercent += percent;
        } else if (seen.name == "r88-discovery") {
            f.discoveryPercent += percent;
        } else if (IsDeviceThread(seen.name)) {
            f.devicePercent += percent;
        } else {
            f.otherPercent += percent;
        }
    }
    for (const auto& [tid, t] : to.threads) {
        if (!IsDeviceThread(t.name)) continue;
        ++f.deviceThreads;
        ++f.deviceThreadKinds[t.name];
    }
    std::stable_sort(f.threads.begin(), f.threads.end(),
                     [](const ThreadShare& a, const ThreadShare& b) { return a.percent > b.percent; });
    return f;
}

void PrintTable(Scene scene, Workload workload, const Figures& f, const std::string& note) {
    std::printf("\n== %s: %.1f s measured after start-up settled%s%s\n", SceneText(scene), f.seconds,
                note.empty() ? "" : "; ", note.c_str());
    std::printf("   %-20s %8s %10s\n", "thread", "tid", "% of core");
    for (const ThreadShare& t : f.threads)
        std::printf("   %-20s %8d %10.2f\n", t.name.c_str(), t.tid, t.percent);
    std::printf("   %-29s %10.2f\n", "UI thread", f.uiPercent);
    std::printf("   %-29s %10.2f\n", "discovery", f.discoveryPercent);
    std::string kinds;
    for (const auto& [name, n] : f.deviceThreadKinds)
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + " " + name;
    std::printf("   %-29s %10.2f   (%s)\n", "devices", f.devicePercent, kinds.c_str());
    std::printf("   %-29s %10.2f\n", "other threads", f.otherPercent);
    if (workload == Workload::kKeyboardLighting) {
        std::printf("   %-29s %10.2f   (%d r88-light; the keyboard is the only device)",
                    "keyboard light thread", f.lightThreadPercent, f.lightThreads);
        if (ShownActive(scene))
            std::printf("   goal < %.0f %%: %s", kLightingCpuGoalPercent,
                        f.lightThreadPercent < kLightingCpuGoalPercent ? "met" : "NOT met");
        std::printf("\n   %-29s %10.2f   (sim-*: the emulated keyboard, not the application)\n",
                    "emulated devices", f.emulatedPercent);
        std::printf("   %-29s %10.2f", "total", f.totalPercent);
        if (ShownActive(scene))
            std::printf("   goal < %.0f %%: %s", kShownPictureCpuGoalPercent,
                        f.totalPercent < kShownPictureCpuGoalPercent ? "met" : "NOT met");
        std::printf("\n");
        std::fflush(stdout);
        return;
    }
    if (workload == Workload::kLighting) {
        std::printf("   %-29s %10.2f   (r88-light*, r88-sync-light)\n", "lighting threads",
                    f.lightingPercent);
        std::printf("   %-29s %10.2f   (sim-*: the emulated devices, not the application)\n",
                    "emulated devices", f.emulatedPercent);
        const double lighting = f.totalPercent - f.emulatedPercent;
        if (ShownActive(scene))
            std::printf("   %-29s %10.2f   goal < %.0f %%: %s\n", "total", f.totalPercent,
                        kShownPictureCpuGoalPercent, f.totalPercent < kShownPictureCpuGoalPercent ? "met" : "NOT met");
        else
            std::printf("   %-29s %10.2f   goal < %.0f %%: %s\n", "all lighting (total - sim-*)", lighting,
                        kLightingCpuGoalPercent, lighting < kLightingCpuGoalPercent ? "met" : "NOT met");
        std::fflush(stdout);
        return;
    }
    std::printf("   %-29s %10.2f   goal < %.1f %%: %s\n", "total", f.totalPercent, kCpuGoalPercent,
                f.totalPercent < kCpuGoalPercent ? "met" : "NOT met");
    std::printf("   resident memory at most %.0f kB   goal < %.0f kB: %s\n", static_cast<double>(f.rssMaxKb),
                kRssGoalKb, static_cast<double>(f.rssMaxKb) < kRssGoalKb ? "met" : "NOT met");
    const double growth = static_cast<double>(f.rssEndKb) - static_cast<double>(f.rssSettledKb);
    std::printf(
        "   resident memory: %.1f MB settled, %.1f MB at the end (max %.1f MB), growth %.0f kB "
        "(%.1f kB/s)   goal < 1 MB: %s\n",
        static_cast<double>(f.rssSettledKb) / 1024.0, static_cast<double>(f.rssEndKb) / 1024.0,
        static_cast<double>(f.rssMaxKb) / 1024.0, growth, growth / std::max(f.seconds, 1e-3),
        growth < kRssGrowthGoalKb ? "met" : "NOT met");
    std::fflush(stdout);
}

// ---- the lighting runs ----

// One run of the program in `scene`; skipped, with the reason, when the
// scene cannot be set up here or the program does not get there.
// The user's settings with profiles that follow the focused application on.
std::string EnableFocusRules(const ScratchHome& home) {
    const std::string folder = home.Path("config") + "/VANTIRO  R88 Gaming Keyboard";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ofstream out(folder + "/settings.ini");
    out << "[FocusProfiles]\nEnabled=1\nRules\\size=1\nRules\\1\\Application=firefox\n"
           "Rules\\1\\Device=keyboard\nRules\\1\\Profile=Profile1\n";
    return out ? std::string() : "cannot write " + folder + "/settings.ini";
}

void RunScene(benchmark::State& state, Scene scene, Measure measure, Workload workload, bool focusRules = false) {
    const bool lighting = workload != Workload::kAtRest;
    const bool keyboardOnly = workload == Workload::kKeyboardLighting;
    const int total = EnvSeconds("R88_BENCH_SECONDS", 60);
    const int settle = std::min(10, total / 2);
    const int window = measure == Measure::kRepaints ? EnvSeconds("R88_BENCH_REPAINT_SECONDS", 10)
                       : lighting                    ? EnvSeconds("R88_BENCH_LIGHT_SECONDS", 30)
                                                     : total - settle;
    const std::string program = ProgramPath();
    ScratchHome home;
    if (const std::string why = RunCannotStart(program, home); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }

    Environment env = ProgramEnvironment(home);
    if (focusRules) {
        if (const std::string why = EnableFocusRules(home); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    const std::string lightStats = home.Path("light-stats.txt");
    if (lighting) {
        // Pad on wave, headset and keyboard on spectrum cycle; or the keyboard
        // alone on its own effect.
        const std::vector<DeviceEffect> effects =
            keyboardOnly ? std::vector<DeviceEffect>{{"keyboard", kKeyboardBenchEffect}}
                         : std::vector<DeviceEffect>{{"MousePad", 0}, {"HD", 1}, {"keyboard", 3}};
        const std::string why = PrepareLightingProfiles(program, env, home, effects);
        if (!why.empty()) {
            state.SkipWithError(("lighting profiles not prepared: " + why).c_str());
            return;
        }
        env.Set(kLightStatsEnv, lightStats);
    }
    XSession x;
    std::string note;
    const bool onX =
        scene == Scene::kShownInactive || scene == Scene::kShownActiveOnX || scene == Scene::kHiddenOnX;
    if (onX) {
        const std::string why = x.Start(home.Path(), env);
        if (!why.empty()) {
            state.SkipWithError(("X display not available: " + why).c_str());
            return;
        }
        env.Set("QT_QPA_PLATFORM", "xcb");
        env.Set("DISPLAY", x.DisplayName());
        env.Set("XDG_SESSION_TYPE", "x11");
        note = "display " + x.DisplayName() + ", " + x.WindowManager();
    } else {
        env.Set("QT_QPA_PLATFORM", "offscreen");
        env.Unset("DISPLAY");
    }
    if (measure == Measure::kRepaints) env.Set("QT_LOGGING_RULES", std::string(kPaintLogCategory) + "=true");
    // Only the selected page's picture repaints, and the keyboard's picture
    // does not animate yet: without the keyboard (and the mouse) the first
    // page is the pad's, on its wave, so the active runs count the cost of a
    // live picture.
    if (workload == Workload::kLighting && ShownActive(scene))
        env.Set("R88_SIM_LEAVE_OUT", "keyboard,mouse,mousereceiver");
    if (keyboardOnly) env.Set("R88_SIM_LEAVE_OUT", "mouse,mousereceiver,mousepad,headset");

    std::vector<std::string> argv{program, "--simulate"};
    const bool hidden = scene == Scene::kHidden || scene == Scene::kHiddenOnX;
    if (hidden) argv.push_back("--hidden");
    const std::string log = home.Path("program.log");
    ChildProcess app;
    const auto started = Clock::now();
    if (!app.Start(argv, env, log)) {
        state.SkipWithError(("cannot start " + program).c_str());
        return;
    }
    const pid_t pid = app.Pid();

    auto endedEarly = [&]() -> bool {
        const auto code = app.Poll();
        if (!code) return false;
        const std::string said = LastLines(log, 3);
        if (hidden && *code == 2 && FileHas(log, "unknown option --hidden"))
            state.SkipWithError("hidden state not available: the program does not take --hidden yet");
        else
            state.SkipWithError(
                ("the program ended early with code " + std::to_string(*code) + ": " + said).c_str());
        return true;
    };

    if (onX && !hidden) {
        if (!x.WaitForWindowOf(pid, 20000)) {
            if (!endedEarly()) state.SkipWithError("the program's window did not appear on the X display");
            return;
        }
    }
    if (scene == Scene::kShownInactive) {
        const std::string why = x.ActivateOwnWindow(5000);
        if (!why.empty()) {
            state.SkipWithError(("shown-inactive state not available: " + why).c_str());
            return;
        }
    }

    // Settling: only watched for an early end.
    std::map<pid_t, ThreadTimes> lastSeen;
    std::optional<ProcessSample> from;
    while (Clock::now() - started < std::chrono::seconds(settle)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (endedEarly()) return;
    }
    if (scene == Scene::kShownInactive && !x.OwnWindowActive()) {
        // The program brings its window to the front once start-up is done:
        // the other window takes the activation back, then the program gets
        // a second to settle after losing it.
        const std::string why = x.ActivateOwnWindow(5000);
        if (!why.empty()) {
            state.SkipWithError(("shown-inactive state not available: " + why).c_str());
            return;
        }
        note += "; the program took the activation during start-up, given back";
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    from = SampleProcess(pid);
    if (!from) {
        if (!endedEarly()) state.SkipWithError("cannot read the program's /proc entries");
        return;
    }
    const size_t logOffset = FileSize(log);
    const auto statsFrom = ReadLightStats(lightStats);
    lastSeen = from->threads;
    uint64_t rssMax = from->rssKb;

    std::optional<ProcessSample> to = from;
    const auto end = from->at + std::chrono::seconds(window);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::seconds(1), end - Clock::now()));
        auto s = SampleProcess(pid);
        if (!s) {
            if (!endedEarly()) state.SkipWithError("cannot read the program's /proc entries");
            return;
        }
        for (const auto& [tid, t] : s->threads) lastSeen[tid] = t;
        rssMax = std::max(rssMax, s->rssKb);
        to = std::move(s);
    }
    if (scene == Scene::kShownInactive && !x.OwnWindowActive())
        note += "; WARNING: the other window lost activation during the run";
    if (scene == Scene::kShownActiveOnX && x.OwnWindowActive())
        note += "; WARNING: the program's window was not the active one at the end";

    const auto statsTo = ReadLightStats(lightStats);
    const FrameFigures padFrames = CompareFrames(statsFrom, statsTo, "mousepad");
    const FrameFigures headsetFrames = CompareFrames(statsFrom, statsTo, "headset");
    const FrameFigures keyboardFrames = CompareFrames(statsFrom, statsTo, "keyboard");
    auto printFrames = [&] {
        if (workload != Workload::kLighting) return;
        std::printf("   what the emulated devices received over the window:\n");
        PrintFrames("mouse pad", padFrames, !ShownActive(scene));
        PrintFrames("headset", headsetFrames, false);
        PrintFrames("keyboard", keyboardFrames, false);
        std::fflush(stdout);
    };
    auto frameCounters = [&] {
        if (workload != Workload::kLighting) return;
        state.counters["pad_fps"] = padFrames.fps;
        state.counters["pad_queued"] = static_cast<double>(padFrames.queued);
        state.counters["pad_late"] = static_cast<double>(padFrames.late);
        state.counters["headset_fps"] = headsetFrames.fps;
    };
    Figures f = Compute(pid, *from, *to, lastSeen);
    f.rssSettledKb = from->rssKb;
    f.rssEndKb = to->rssKb;
    f.rssMaxKb = rssMax;
    app.Stop();
    if (f.deviceThreads == 0) {
        state.SkipWithError(
            "no device thread (r88-light, r88-notify) ran: the emulated devices did not connect");
        return;
    }

    if (measure == Measure::kRepaints) {
        const auto counts = CountLinesFrom(log, logOffset, {kRepaintPassLine, kWidgetDrawnLine});
        f.repaintPasses = counts[0];
        f.widgetsDrawn = counts[1];
        f.pixelsDrawn = SumRegionsFrom(log, logOffset, kWidgetDrawnLine);
        f.pixelsFlushed = SumRegionsFrom(log, logOffset, kFlushLine);
        const double seconds = std::max(f.seconds, 1e-3);
        const double passes = static_cast<double>(f.repaintPasses) / seconds;
        const double widgets = static_cast<double>(f.widgetsDrawn) / seconds;
        const double drawn = static_cast<double>(f.pixelsDrawn) / seconds;
        const double flushed = static_cast<double>(f.pixelsFlushed) / seconds;
        state.counters["repaints_per_s"] = passes;
        state.counters["widgets_drawn_per_s"] = widgets;
        state.counters["pixels_drawn_per_s"] = drawn;
        state.counters["pixels_flushed_per_s"] = flushed;
        state.SetLabel(note);
        std::printf(
            "\n== %s: %zu repaint passes (%zu widgets drawn) in %.1f s = %.1f passes, %.0f widgets per "
            "second; pixels per second: %.0f drawn by widgets, %.0f sent to the screen%s%s\n",
            SceneText(scene), f.repaintPasses, f.widgetsDrawn, f.seconds, passes, widgets, drawn, flushed,
            note.empty() ? "" : "; ", note.c_str());
        std::fflush(stdout);
        printFrames();
        frameCounters();
        return;
    }

    PrintTable(scene, workload, f, note);
    printFrames();
    frameCounters();
    const double growthKb = static_cast<double>(f.rssEndKb) - static_cast<double>(f.rssSettledKb);
    state.counters["cpu_total_%"] = f.totalPercent;
    state.counters["cpu_ui_%"] = f.uiPercent;
    state.counters["cpu_discovery_%"] = f.discoveryPercent;
    state.counters["cpu_devices_%"] = f.devicePercent;
    state.counters["cpu_other_%"] = f.otherPercent;
    state.counters["rss_settled_MB"] = static_cast<double>(f.rssSettledKb) / 1024.0;
    state.counters["rss_end_MB"] = static_cast<double>(f.rssEndKb) / 1024.0;
    state.counters["rss_growth_kB"] = growthKb;
    state.counters["device_threads"] = f.deviceThreads;
    if (keyboardOnly) {
        state.counters["cpu_keyboard_light_%"] = f.lightThreadPercent;
        state.counters["cpu_emulated_devices_%"] = f.emulatedPercent;
        if (ShownActive(scene))
            state.SetLabel(std::string(f.lightThreadPercent < kLightingCpuGoalPercent &&
                                               f.totalPercent < kShownPictureCpuGoalPercent
                                           ? "goals met"
                                           : "goals NOT met") +
                           " (keyboard light thread < 3 %, whole program < 5 %; repaint rate in "
                           "BM_AppKeyboardLighting/shown_active*_repaints)");
        else
            state.SetLabel("no goal; nothing is shown, the light thread should be next to nothing");
    } else if (lighting) {
        state.counters["cpu_lighting_threads_%"] = f.lightingPercent;
        state.counters["cpu_emulated_devices_%"] = f.emulatedPercent;
        const double all = f.totalPercent - f.emulatedPercent;
        const bool met =
            ShownActive(scene)
                ? f.totalPercent < kShownPictureCpuGoalPercent
                : all < kLightingCpuGoalPercent && padFrames.fps >= kPadFpsGoal && padFrames.queued == 0;
        state.SetLabel(std::string(met ? "goals met" : "goals NOT met") +
                       (ShownActive(scene)
                            ? " (pad page shown, cpu < 5 %; repaint passes and pixels in BM_AppLighting/shown_active*_repaints)"
                            : " (lighting cpu < 3 %, pad >= 25 frames/s, none queued)"));
    } else if (scene == Scene::kShownActive) {
        state.SetLabel("no goal; repaint rate in shown_active_repaints");
    } else {
        const bool met = f.totalPercent < kCpuGoalPercent && static_cast<double>(f.rssMaxKb) < kRssGoalKb &&
                         growthKb < kRssGrowthGoalKb;
        state.SetLabel(std::string(met ? "goals met" : "goals NOT met") +
                       " (cpu < 1.5 %, rss < 60 MiB, rss growth < 1 MB)");
    }
}

void BM_AppAtRest(benchmark::State& state, Scene scene, Measure measure, bool focusRules) {
    for (auto _ : state) {
        RunScene(state, scene, measure, Workload::kAtRest, focusRules);
        if (state.error_occurred()) break;
    }
}

void BM_AppLighting(benchmark::State& state, Scene scene, Measure measure) {
    for (auto _ : state) {
        RunScene(state, scene, measure, Workload::kLighting);
        if (state.error_occurred()) break;
    }
}

#define R88_AT_REST_WITH(name, scene, measure, focusRules)                            \
    BENCHMARK_CAPTURE(BM_AppAtRest, name, Scene::scene, Measure::measure, focusRules) \
        ->Iterations(1)                                                               \
        ->Unit(benchmark::kSecond)                                                    \
        ->UseRealTime()
#define R88_AT_REST(name, scene, measure) R88_AT_REST_WITH(name, scene, measure, false)

R88_AT_REST(hidden, kHidden, kCpuAndMemory);
R88_AT_REST(shown_inactive, kShownInactive, kCpuAndMemory);
R88_AT_REST(shown_active, kShownActive, kCpuAndMemory);
R88_AT_REST(hidden_repaints, kHidden, kRepaints);
R88_AT_REST(shown_inactive_repaints, kShownInactive, kRepaints);
R88_AT_REST(shown_active_repaints, kShownActive, kRepaints);
R88_AT_REST(hidden_x, kHiddenOnX, kCpuAndMemory);
R88_AT_REST_WITH(hidden_x_focus_rules, kHiddenOnX, kCpuAndMemory, true);
R88_AT_REST_WITH(hidden_focus_rules, kHidden, kCpuAndMemory, true);

#define R88_LIGHTING(name, scene, measure)                                  \
    BENCHMARK_CAPTURE(BM_AppLighting, name, Scene::scene, Measure::measure) \
        ->Iterations(1)                                                     \
        ->Unit(benchmark::kSecond)                                          \
        ->UseRealTime()

R88_LIGHTING(hidden, kHidden, kCpuAndMemory);
R88_LIGHTING(shown_inactive, kShownInactive, kCpuAndMemory);
R88_LIGHTING(shown_active, kShownActive, kCpuAndMemory);
R88_LIGHTING(shown_active_repaints, kShownActive, kRepaints);
R88_LIGHTING(shown_active_x, kShownActiveOnX, kCpuAndMemory);
R88_LIGHTING(shown_active_x_repaints, kShownActiveOnX, kRepaints);

void BM_AppKeyboardLighting(benchmark::State& state, Scene scene, Measure measure) {
    for (auto _ : state) {
        RunScene(state, scene, measure, Workload::kKeyboardLighting);
        if (state.error_occurred()) break;
    }
}

#define R88_KEYBOARD_LIGHTING(name, scene, measure)                                 \
    BENCHMARK_CAPTURE(BM_AppKeyboardLighting, name, Scene::scene, Measure::measure) \
        ->Iterations(1)                                                             \
        ->Unit(benchmark::kSecond)                                                  \
        ->UseRealTime()

R88_KEYBOARD_LIGHTING(shown_active, kShownActive, kCpuAndMemory);
R88_KEYBOARD_LIGHTING(shown_active_repaints, kShownActive, kRepaints);
R88_KEYBOARD_LIGHTING(shown_active_x, kShownActiveOnX, kCpuAndMemory);
R88_KEYBOARD_LIGHTING(shown_active_x_repaints, kShownActiveOnX, kRepaints);
R88_KEYBOARD_LIGHTING(hidden, kHidden, kCpuAndMemory);

}  // namespace
}  // namespace r88::bench
