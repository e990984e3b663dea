// Kills the program's writers with SIGKILL at random moments and checks that
// every file they keep still parses and that the next start leaves no
// temporary file behind.
//
//   crash_trials [--trials N] [--seed S] [--keep]
//
// Each trial runs one workload on emulated devices whose memories are kept
// in a state folder, in private XDG folders:
//   - crash_driver: the main window offscreen, switching profiles, changing
//     the profile list and saving macros through its notifications;
//   - r88ctl --simulate --sim-state DIR apply ...: profiles written to the
//     emulated devices, one run after another;
// kills it after a random delay, then starts the real program once more so
// that it sweeps what the killed one left (vantiro-r88 --simulate --sim-state
// DIR --hidden, stopped once start-up is through, or r88ctl's lock-taking
// path), and checks every JSON, ini and state file under the state, data and
// config folders. The workloads and the sweeping programs alternate so that
// each meets each. Exit status 1 when any check failed.
#include <dirent.h>
#include <json/json.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/app/child_process.h"
#include "platform/temp_file_name.h"

namespace r88::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kBinaryDir = R88_BINARY_DIR;
const std::string kDataDir = kBinaryDir + "/share/vantiro-r88/";

struct Totals {
    int trials = 0;
    int kills = 0;
    int driverKills = 0;
    int ctlKills = 0;
    int filesChecked = 0;
    int unparsable = 0;
    int stale = 0;
    int failedStarts = 0;
    // Temporary files the starts removed (their trace lines): the kills that
    // landed while a file was being written.
    int swept = 0;
    // Listed profiles whose document is missing: not a broken file, but worth knowing.
    int missingDocuments = 0;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriterAlive(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool ParsesAsJson(const std::string& text) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

// Sections, key=value lines, comments and blank lines, ending with a newline.
bool ParsesAsIni(const std::string& text) {
    if (!text.empty() && text.back() != '\n') return false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == ';' || line[first] == '#') continue;
        if (line[first] == '[') {
            if (line.find(']') == std::string::npos) return false;
        } else if (line.find('=') == std::string::npos) {
            return false;
        }
    }
    return true;
}

// The private folders of one run of trials.
class Home {
public:
    Home() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/r88-crash-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("crash_trials: mkdtemp");
            std::exit(2);
        }
        root_ = pattern;
        for (const char* sub : {"state", "xdg-data", "xdg-config", "xdg-state", "runtime", "tmp", "log"})
            fs::create_directories(root_ / sub);
        fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    const fs::path& Root() const { return root_; }
    std::string Path(const char* sub) const { return (root_ / sub).string(); }
    std::string State() const { return Path("state"); }
    // The folders whose files the checks read.
    std::vector<fs::path> Checked() const {
        return {root_ / "state", root_ / "xdg-data", root_ / "xdg-config", root_ / "xdg-state"};
    }

    Environment Env() const {
        Environment env = Environment::Inherited();
        env.Set("XDG_DATA_HOME", Path("xdg-data"));
        env.Set("XDG_CONFIG_HOME", Path("xdg-config"));
        env.Set("XDG_STATE_HOME", Path("xdg-state"));
        env.Set("XDG_RUNTIME_DIR", Path("runtime"));
        env.Set("TMPDIR", Path("tmp"));
        env.Set("QT_QPA_PLATFORM", "offscreen");
        env.Set("VANTIRO_DATA_DIR", kDataDir);
        // Nothing of the machine's desktop is touched: no X server (key repeat,
        // pointer), no session bus (lighting announcements).
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "VANTIRO_TRACE",
                                 "VANTIRO_LIGHT_STATS", "R88_SIM_LEAVE_OUT"})
            env.Unset(name);
        return env;
    }

private:
    fs::path root_;
};

class Trials {
public:
    Trials(unsigned seed, bool verbose) : random_(seed), verbose_(verbose) { MakeProfileVariants(); }

    void Run(int trials) {
        for (int t = 0; t < trials; ++t) {
            const bool driver = t % 2 == 0;
            const bool appSweeps = (t / 2) % 2 == 0;
            Kill(driver);
            const bool started = appSweeps ? SweepWithApplication() : SweepWithCtl();
            if (!started) ++totals_.failedStarts;
            ++totals_.trials;
            if ((t + 1) % 10 == 0 || t + 1 == trials) Progress();
        }
        // The last start may itself have been stopped at any moment: one more
        // sweep, and the folders must be clean.
        if (!SweepWithCtl()) ++totals_.failedStarts;
    }

    const Totals& Result() const { return totals_; }
    const Home& Folders() const { return home_; }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::string Log(const char* name) const { return home_.Path("log") + "/" + name + ".log"; }
    std::string Program(const char* name) const { return kBinaryDir + "/bin/" + name; }

    void Progress() const {
        std::printf("  %d trials, %d kills, %d unparsable, %d stale temporary files, %d failed starts\n",
                    totals_.trials, totals_.kills, totals_.unparsable, totals_.stale, totals_.failedStarts);
        std::fflush(stdout);
    }

    // Profile documents for r88ctl apply: the factory ones and changed colours,
    // so that every apply changes the devices' memories.
    void MakeProfileVariants() {
        const struct {
            const char* device;
            const char* document;
        } kinds[] = {{"keyboard", "keyboard.Json"}, {"mousepad", "MousePad.Json"}, {"headset", "HD.Json"}};
        fs::create_directories(home_.Root() / "profiles");
        for (const auto& k : kinds) {
            Json::Value doc;
            std::istringstream in(ReadAll(kDataDir + "DefaultData/" + k.document));
            std::string errors;
            if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, &errors)) {
                std::fprintf(stderr, "crash_trials: %s%s: %s\n", kDataDir.c_str(), k.document,
                             errors.c_str());
                std::exit(2);
            }
            for (int v = 0; v < 4; ++v) {
                Json::Value& light = doc["Device"][0]["LightInfo"];
                light["Red"] = 60 * v;
                light["Green"] = 255 - 60 * v;
                light["Light"] = v;
                const fs::path path =
                    home_.Root() / "profiles" / (std::string(k.device) + std::to_string(v) + ".Json");
                std::ofstream(path) << Json::StyledWriter().write(doc);
                variants_.push_back({k.device, path.string()});
            }
        }
    }

    // Runs a workload and kills it after a random delay.
    void Kill(bool driver) {
        const Environment env = home_.Env();
        ChildProcess child;
        if (driver) {
            const auto deadline = Clock::now() + milliseconds(Between(100, 4000));
            if (!child.Start({Program("crash_driver"), "--sim-state", home_.State(), "--seed",
                              std::to_string(random_())},
                             env, Log("driver"))) {
                std::fprintf(stderr, "crash_trials: cannot start crash_driver\n");
                std::exit(2);
            }
            while (Clock::now() < deadline && !child.Poll()) std::this_thread::sleep_for(milliseconds(2));
            if (const auto code = child.Poll()) {
                std::fprintf(stderr, "crash_trials: crash_driver ended by itself (%d), see %s\n", *code,
                             Log("driver").c_str());
                ++totals_.failedStarts;
                return;
            }
        } else {
            // One apply after another until the moment comes, and one running then.
            const auto deadline = Clock::now() + milliseconds(Between(0, 600));
            do {
                if (child.Pid() <= 0 || child.Poll()) {
                    const auto& v = variants_[static_cast<std::size_t>(
                        Between(0, static_cast<int>(variants_.size()) - 1))];
                    child.Start({Program("r88ctl"), "--simulate", "--sim-state", home_.State(), "apply",
                                 v.first, v.second},
                                env, Log("r88ctl"));
                }
                std::this_thread::sleep_for(milliseconds(1));
            } while (Clock::now() < deadline || child.Poll());
        }
        ::kill(child.Pid(), SIGKILL);
        child.Stop();  // reaps it: a zombie would count as a live writer
        ++totals_.kills;
        ++(driver ? totals_.driverKills : totals_.ctlKills);
    }

    // r88ctl takes the state folder's lock and sweeps it; a memory file it
    // refuses makes it fail. The folders are checked once it ended.
    bool SweepWithCtl() {
        ChildProcess ctl;
        const std::string log = Log("sweep-r88ctl");
        fs::remove(log);
        Environment env = home_.Env();
        env.Set("VANTIRO_TRACE", "1");
        if (!ctl.Start({Program("r88ctl"), "--simulate", "--sim-state", home_.State(), "list"}, env, log))
            return false;
        const auto until = Clock::now() + std::chrono::seconds(20);
        std::optional<int> code;
        while (!(code = ctl.Poll()) && Clock::now() < until) std::this_thread::sleep_for(milliseconds(5));
        Check();
        CountSwept(ReadAll(log));
        if (code == 0) return true;
        std::fprintf(stderr, "crash_trials: r88ctl list failed (%d): %s\n", code.value_or(-1),
                     ReadAll(log).c_str());
        return false;
    }

    // The application sweeps once it holds its locks; it is stopped when its
    // trace says the state folder was swept (the last sweep of its start-up).
    bool SweepWithApplication() {
        Environment env = home_.Env();
        env.Set("VANTIRO_TRACE", "1");
        const std::string log = Log("sweep-app");
        fs::remove(log);
        ChildProcess app;
        if (!app.Start({Program("vantiro-r88"), "--simulate", "--sim-state", home_.State(), "--hidden"}, env,
                       log))
            return false;
        const std::string swept = home_.State() + "/: ";
        const auto until = Clock::now() + std::chrono::seconds(20);
        bool done = false;
        while (!done && Clock::now() < until && !app.Poll()) {
            std::this_thread::sleep_for(milliseconds(5));
            const std::string text = ReadAll(log);
            done = text.find("start-up: ") != std::string::npos && text.find(swept) != std::string::npos;
        }
        // Checked while it runs: its own files in flight are not stale.
        if (done) Check();
        CountSwept(ReadAll(log));
        ::kill(app.Pid(), SIGKILL);
        app.Stop();
        if (!done)
            std::fprintf(stderr, "crash_trials: the application did not get through its start-up, see %s\n",
                         log.c_str());
        return done;
    }

    void CountSwept(const std::string& log) {
        static const std::string kRemoved = " stale temporary files removed";
        for (std::size_t at = log.find(kRemoved); at != std::string::npos; at = log.find(kRemoved, at + 1)) {
            std::size_t digits = at;
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(log[digits - 1]))) --digits;
            totals_.swept += std::atoi(log.c_str() + digits);
        }
    }

    void Check() {
        for (const fs::path& top : home_.Checked()) {
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(top, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
                CheckFile(it->path());
            }
        }
    }

    void CheckFile(const fs::path& path) {
        const std::string name = path.filename().string();
        TempFileNameParts parts;
        if (ParseTempFileName(name, &parts)) {
            if (!WriterAlive(parts.pid)) {
                ++totals_.stale;
                std::fprintf(stderr, "stale temporary file: %s\n", path.c_str());
            }
            return;
        }
        if (name == "lock") return;  // the state folder's lock: empty by design
        ++totals_.filesChecked;
        const std::string text = ReadAll(path);
        const std::string ext = path.extension().string();
        bool ok = true;
        if (ext == ".bin") {
            ok = !text.empty();  // sizes are checked by whoever attaches the devices
        } else if (ext == ".state") {
            ok = text.rfind("# vantiro-r88 sound state", 0) == 0 && text.back() == '\n';
        } else if ((ext == ".ini" && name != "ProfileList.ini") || ext == ".desktop" || ext == ".conf") {
            ok = ParsesAsIni(text);
        } else {
            ok = ParsesAsJson(text);
        }
        if (ok && name == "ProfileList.ini") CheckList(path, text);
        if (!ok) {
            ++totals_.unparsable;
            std::fprintf(stderr, "unparsable: %s\n", path.c_str());
        } else if (verbose_ && name.front() == '.') {
            std::fprintf(stderr, "note: hidden file %s\n", path.c_str());
        }
    }

    void CheckList(const fs::path& path, const std::string& text) {
        Json::Value list;
        std::istringstream in(text);
        std::string errors;
        if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &list, &errors)) return;
        for (const Json::Value& entry : list["profilelist"]) {
            const std::string id = entry["profileUUID"].isString() ? entry["profileUUID"].asString() : "";
            if (id.empty() || id.find('/') != std::string::npos) continue;
            if (!fs::exists(path.parent_path() / (id + ".Json"))) {
                ++totals_.missingDocuments;
                std::fprintf(stderr, "note: %s lists %s, which has no document\n", path.c_str(), id.c_str());
            }
        }
    }

    Home home_;
    std::mt19937 random_;
    bool verbose_;
    std::vector<std::pair<std::string, std::string>> variants_;
    Totals totals_;
};

}  // namespace
}  // namespace r88::bench

int main(int argc, char** argv) {
    int trials = 100;
    unsigned seed = std::random_device{}();
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trials") == 0 && i + 1 < argc) {
            trials = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: crash_trials [--trials N] [--seed S] [--keep]\n");
            return 2;
        }
    }
    if (trials < 1) trials = 1;
    std::printf("crash trials: %d trials, seed %u\n", trials, seed);
    r88::bench::Trials run(seed, keep);
    run.Run(trials);
    const r88::bench::Totals& t = run.Result();
    std::printf(
        "crash trials: %d trials, %d kills (%d crash_driver, %d r88ctl apply), %d files checked, "
        "%d unparsable files, %d stale temporary files after the next start, %d failed starts; %d temporary "
        "files left by the kills were swept; %d listed profiles without a document\n",
        t.trials, t.kills, t.driverKills, t.ctlKills, t.filesChecked, t.unparsable, t.stale, t.failedStarts,
        t.swept, t.missingDocuments);
    const bool failed = t.unparsable != 0 || t.stale != 0 || t.failedStarts != 0;
    if (keep || failed)
        std::printf("crash trials: folders kept in %s\n", run.Folders().Root().c_str());
    else
        std::filesystem::remove_all(run.Folders().Root());
    return failed ? 1 : 0;
}
