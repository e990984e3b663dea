/*
 * Gives each benchmark run of the program a private scratch home and an environment that points
 * into it, reads back the run's logs and the emulated devices' light statistics, and prepares
 * lighting profiles before a measured run. RunCannotStart returns an empty reason only when the
 * program is executable and the ScratchHome was created, and ProgramEnvironment builds on that
 * home's four folders. PrepareLightingProfiles starts the program once so that it writes its
 * profile documents, then rewrites their effects with SetLightInfo. A caller reads the stats file
 * at both ends of its window and passes both maps to CompareFrames, whose figures PrintFrames
 * writes.
 */
#include "bench/app/app_run_support.h"

#include <json/json.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace r88::bench {

using Clock = std::chrono::steady_clock;

ScratchHome::ScratchHome() {
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer itself holds the created
    // folder's name; if it fails, path_ stays empty and Valid() reports false.
    std::string pattern = (fs::temp_directory_path() / "r88-app-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    if (path_.empty()) return;
    for (const char* sub : {"runtime", "config", "data", "cache"}) fs::create_directories(path_ / sub);
    // A runtime folder is expected to be private to its user, hence mode 0700 on top of the
    // default mode the folder was created with.
    chmod((path_ / "runtime").c_str(), 0700);
}

std::string RunCannotStart(const std::string& program, const ScratchHome& home) {
    // The program is checked first, so a missing program is reported even when the home is also
    // unusable.
    if (access(program.c_str(), X_OK) != 0) return "no program at " + program;
    if (!home.Valid()) return "no scratch folder for the run";
    return {};
}

ScratchHome::~ScratchHome() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor; the keep
    // variable only needs to exist, even with an empty value, to leave the folder in place.
    if (!path_.empty() && !std::getenv("R88_BENCH_KEEP")) fs::remove_all(path_, ec);
}

// atoi reads a leading number: "12x" gives 12, while "abc", "0" and "-5" give the fallback, as
// does an unset or empty variable.
int EnvSeconds(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    const int s = std::atoi(v);
    return s > 0 ? s : fallback;
}

std::string ProgramPath() {
    const char* over = std::getenv("R88_BENCH_PROGRAM");
    return over && *over ? std::string(over) : std::string(R88_BINARY_DIR "/bin/vantiro-r88");
}

Environment ProgramEnvironment(const ScratchHome& home) {
    Environment env = Environment::Inherited();
    env.Set("HOME", home.Path());
    env.Set("XDG_RUNTIME_DIR", home.Path("runtime"));
    env.Set("XDG_CONFIG_HOME", home.Path("config"));
    env.Set("XDG_DATA_HOME", home.Path("data"));
    env.Set("XDG_CACHE_HOME", home.Path("cache"));
    // The data folder is only defaulted to the build tree's when the parent process did not set
    // one, so a given value is inherited unchanged.
    if (!std::getenv("VANTIRO_DATA_DIR")) env.Set("VANTIRO_DATA_DIR", R88_BINARY_DIR "/share/vantiro-r88");
    // No session bus, no tracing, no desktop session: the program alone.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "VANTIRO_TRACE", "SESSION_MANAGER",
                             "WAYLAND_DISPLAY", "QT_LOGGING_RULES", "R88_SIM_LEAVE_OUT"})
        env.Unset(name);
    return env;
}

std::string LastLines(const std::string& path, size_t count) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string text;
    // The start index keeps only the last lines: with 5 lines a to e and count 3 it begins at 2
    // and yields "c | d | e"; a missing file yields an empty string.
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        text += (text.empty() ? "" : " | ") + lines[i];
    return text;
}

bool FileHas(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The first word of a line is the device name, and the rest are key=value words: unknown keys and
// words without '=' are skipped, a later line for the same name replaces an earlier one, and a
// blank line is ignored. A non-numeric value makes stoll or stoull throw.
std::map<std::string, ReceivedFrames> ReadLightStats(const std::string& path) {
    std::map<std::string, ReceivedFrames> all;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        ReceivedFrames r;
        for (std::string word; words >> word;) {
            const auto eq = word.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = word.substr(0, eq);
            const std::string value = word.substr(eq + 1);
            if (key == "now_us") r.nowUs = std::stoll(value);
            if (key == "frames") r.frames = std::stoull(value);
            if (key == "gaps") {
                std::istringstream list(value);
                // gaps is a comma-separated list of counters, kept in order so that each index
                // stays its time bucket.
                for (std::string n; std::getline(list, n, ',');) r.gaps.push_back(std::stoull(n));
            }
        }
        if (!name.empty()) all[name] = r;
    }
    return all;
}

FrameFigures CompareFrames(const std::map<std::string, ReceivedFrames>& from,
                           const std::map<std::string, ReceivedFrames>& to, const std::string& name) {
    FrameFigures f;
    const auto a = from.find(name);
    const auto b = to.find(name);
    // Figures stay unknown unless both snapshots have the device and the clock moved forward,
    // which also keeps the division below away from zero.
    if (a == from.end() || b == to.end() || b->second.nowUs <= a->second.nowUs) return f;
    const ReceivedFrames& x = a->second;
    const ReceivedFrames& y = b->second;
    f.known = true;
    // Counters are differenced with a floor of zero, so a counter that went down counts as no
    // frames rather than wrapping around.
    f.frames = y.frames - std::min(x.frames, y.frames);
    // For example, 100 frames then 700 frames over 30,000,000 µs gives 600 × 1e6 / 3e7 = 20 frames
    // a second.
    f.fps = static_cast<double>(f.frames) * 1e6 / static_cast<double>(y.nowUs - x.nowUs);
    auto delta = [&](size_t i) {
        const unsigned long long before = i < x.gaps.size() ? x.gaps[i] : 0;
        const unsigned long long after = i < y.gaps.size() ? y.gaps[i] : 0;
        return after - std::min(before, after);
    };
    // Bucket 0 is the under-1 ms gap; buckets from index 3 on are the 6 ms-and-longer ones summed
    // as late, and a bucket missing from either snapshot counts as zero.
    f.queued = delta(0);
    for (size_t i = 3; i < std::max(x.gaps.size(), y.gaps.size()); ++i) f.late += delta(i);
    return f;
}

// The profile documents of one device in the run's data folder (a run on
// emulated devices keeps its data in "simulate" inside it).
std::vector<fs::path> ProfileDocuments(const ScratchHome& home, const char* device) {
    std::vector<fs::path> docs;
    std::error_code ec;
    // The folder lies under the data home, then the application's data folder, then "simulate",
    // then the device name; if it does not exist, ec is set and the loop yields nothing.
    const fs::path folder = fs::path(home.Path("data")) / kAppDataFolderName / "simulate" / device;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".Json") docs.push_back(entry.path());
    return docs;
}

// Sets "LightInfo" of every section of a profile document.
bool SetLightInfo(const fs::path& doc, int effect) {
    Json::Value root;
    {
        std::ifstream in(doc);
        Json::CharReaderBuilder reader;
        std::string errors;
        if (!Json::parseFromStream(reader, in, &root, &errors)) return false;
    }
    Json::Value& sections = root["Device"];
    // A document without a non-empty "Device" array is left untouched on disk and reported as
    // false.
    if (!sections.isArray() || sections.empty()) return false;
    for (Json::Value& section : sections) {
        Json::Value info(Json::objectValue);
        info["SelectItem"] = effect;
        info["Light"] = 4;
        info["Speed"] = 4;
        info["Fx"] = 1;
        info["MultiColor"] = 1;
        info["Red"] = 255;
        info["Green"] = 0;
        info["Blue"] = 0;
        // Every section gets a whole new LightInfo object, so fields it held before are dropped,
        // and only SelectItem varies with the effect.
        section["LightInfo"] = info;
    }
    std::ofstream out(doc, std::ios::trunc);
    out << Json::StyledWriter().write(root);
    // The result reflects the output stream after the write, so a file that could not be opened or
    // written reports false.
    return static_cast<bool>(out);
}

void PrintFrames(const char* device, const FrameFigures& f, bool goal) {
    if (!f.known) {
        std::printf("   %-10s frames received: unknown (no statistics)\n", device);
        return;
    }
    std::printf(
        "   %-10s %7llu frames received = %6.1f frames/s, %llu queued (< 1 ms apart), %llu late (>= 6 ms)",
        device, f.frames, f.fps, f.queued, f.late);
    // The goal is met only at or above kPadFpsGoal with no queued frames; for example, 26.0/s with
    // one queued frame prints "NOT met".
    if (goal)
        std::printf("   goal >= %.0f/s, none queued: %s", kPadFpsGoal,
                    f.fps >= kPadFpsGoal && f.queued == 0 ? "met" : "NOT met");
    std::printf("\n");
}

// A first start makes the devices' profile documents; their effects are then
// set as a user would have left them. Empty when done, else why not.
std::string PrepareLightingProfiles(const std::string& program, Environment env, const ScratchHome& home,
                                    const std::vector<DeviceEffect>& effects) {
    // env is a copy, so the offscreen platform and the removed display and stats variables affect
    // this first start only, not the caller's measured run.
    env.Set("QT_QPA_PLATFORM", "offscreen");
    env.Unset("DISPLAY");
    env.Unset(kLightStatsEnv);
    {
        ChildProcess first;
        if (!first.Start({program, "--simulate", "--hidden"}, env, home.Path("prepare.log")))
            return "cannot start the program to make its profiles";
        const auto until = Clock::now() + std::chrono::seconds(20);
        auto ready = [&] {
            for (const DeviceEffect& e : effects)
                if (ProfileDocuments(home, e.device).empty()) return false;
            return true;
        };
        // Polls every 200 ms until each device has at least one document, 20 s pass, or Poll
        // reports that the program has ended, whichever comes first.
        while (!ready() && Clock::now() < until && !first.Poll())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The extra second passes however the wait ended, before the program is stopped.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        first.Stop();
    }
    // Documents are listed again after the program has stopped, so a device that never got one is
    // named in the returned reason, and the first document that fails to update stops the loop.
    for (const DeviceEffect& e : effects) {
        const auto docs = ProfileDocuments(home, e.device);
        if (docs.empty()) return std::string("no profile document of ") + e.device + " after a first start";
        for (const fs::path& doc : docs)
            if (!SetLightInfo(doc, e.effect)) return "cannot set the effect in " + doc.string();
    }
    return {};
}

}  // namespace r88::bench
