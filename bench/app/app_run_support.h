#pragma once
// What the benchmarks of the running program share: a private home for each
// run, the program's environment, the emulated devices' frame statistics and
// the profile documents a run prepares before it starts.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/app/child_process.h"

namespace r88::bench {

namespace fs = std::filesystem;

// The pad is sent every change of its frame: on its wave at the factory
// speed a step every 18 ticks of 2 ms, 27.8 frames a second.
inline constexpr double kPadFpsGoal = 25.0;
inline constexpr const char* kLightStatsEnv = "R88_SIM_LIGHT_STATS";
// The data folder of the program and the device folders its documents are in.
inline constexpr const char* kAppDataFolderName = "VANTIRO  R88 Gaming Keyboard";

// A whole number of seconds from the environment, or `fallback`.
int EnvSeconds(const char* name, int fallback);
// The program to run: R88_BENCH_PROGRAM, else this build tree's.
std::string ProgramPath();

// A private home for one run: its own runtime folder (single-instance lock),
// settings and profiles, removed afterwards (kept with R88_BENCH_KEEP).
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    bool Valid() const { return !path_.empty(); }
    std::string Path(const char* sub = "") const { return (path_ / sub).string(); }

private:
    fs::path path_;
};

// Why a run of `program` in `home` cannot start (no program, no home); empty when it can.
std::string RunCannotStart(const std::string& program, const ScratchHome& home);

// The program's environment in that home: no session bus, no tracing, no desktop.
Environment ProgramEnvironment(const ScratchHome& home);
// The last `count` lines of a file, joined with " | ".
std::string LastLines(const std::string& path, size_t count);
bool FileHas(const std::string& path, const std::string& text);

// What one emulated device had received by a moment (its line of the stats file).
struct ReceivedFrames {
    long long nowUs = 0;
    unsigned long long frames = 0;
    std::vector<unsigned long long> gaps;  // by gap: <1, 1-4, 4-6, 6-10, 10-20, >=20 ms
};
std::map<std::string, ReceivedFrames> ReadLightStats(const std::string& path);

// Frames a device received over the window.
struct FrameFigures {
    bool known = false;
    double fps = 0;
    unsigned long long frames = 0;
    unsigned long long queued = 0;  // under 1 ms after the one before
    unsigned long long late = 0;    // 6 ms or more after the one before
};
FrameFigures CompareFrames(const std::map<std::string, ReceivedFrames>& from,
                           const std::map<std::string, ReceivedFrames>& to, const std::string& name);
// One line of figures; with `goal`, whether the pad's goal was met.
void PrintFrames(const char* device, const FrameFigures& f, bool goal);

// The profile documents of one device in the run's data folder (a run on
// emulated devices keeps its data in "simulate" inside it).
std::vector<fs::path> ProfileDocuments(const ScratchHome& home, const char* device);
// Sets "LightInfo" of every section of a profile document.
bool SetLightInfo(const fs::path& doc, int effect);

// The effect a device's profiles are set to before a run ("MousePad", "HD", "keyboard").
struct DeviceEffect {
    const char* device;
    int effect;
};
// A first start makes the devices' profile documents; their effects are then
// set as a user would have left them. Empty when done, else why not.
std::string PrepareLightingProfiles(const std::string& program, Environment env, const ScratchHome& home,
                                    const std::vector<DeviceEffect>& effects);

}  // namespace r88::bench
