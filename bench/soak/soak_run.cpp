/*
 * Drives the soak inside this process. It plugs the emulated devices into a simulated HID bus and
 * opens the main window twice: once to create the profile documents and set them to animate, and
 * once to run on them. It then replugs one device per period while each CConnectionCheck confirms
 * that the page let go, connected again and wrote what a connection writes. Figures are taken with
 * the packet logs cleared, at the start after the settle and at the end after one more period.
 * Report compares them with the data folder's hashes and the counts, and its result becomes the
 * exit code.
 */
#include "bench/soak/soak_run.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/desktop_input_source.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/light_control_bus.h"
#include "app/main_wnd.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "platform/hid_backend.h"
#include "platform/json_file.h"
#include "profile/profile_data.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "sim/usb_frame_clock.h"
#include "tests/device/mouse_test_tables.h"
#include "ui/dialogs.h"

namespace r88::bench {

// Message boxes are answered at once (a soak has nobody to click them) and
// counted: none should come up while devices come and go.
class CQuietDialogs : public ui::IDialogs {
public:
    // Answers 0 without showing anything. Run takes the count after start-up as its baseline, so
    // only boxes shown during the replug loop fail the run.
    int ShowMessage(QWidget*, const QString& title, const QString& text, int, bool, int) override {
        ++shown;
        std::fprintf(stderr, "soak: message box \"%s\": %s\n", title.toUtf8().constData(),
                     text.toUtf8().constData());
        return 0;
    }
    std::optional<QString> OpenFile(QWidget*, const ui::FileFilter&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const ui::FileFilter&, const QString&) override {
        return std::nullopt;
    }
    int shown = 0;
};

// The lighting announcement stays in this process: a soak on a shared
// machine must not tell other programs that it takes the lighting.
class CNoLightBus : public ILightControlBus {
public:
    void Announce(int, int) override {}
};

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// These are upper bounds for RunUntil, not fixed waits: each returns as soon as its condition
// holds.
constexpr milliseconds kConnectLimit{20'000};   // start-up: every device connected
constexpr milliseconds kUnplugLimit{3'000};     // the page lets go of an unplugged device
constexpr milliseconds kReconnectLimit{5'000};  // the page connects again and reads
// Only printing stops after this many failures. Later failures are still stored and still make the
// run fail.
constexpr int kMaxFailuresPrinted = 20;

// Runs the event loop until `done` holds or `limit` has passed; the
// condition is looked at every 10 ms. Whether it holds at the end.
template <class Pred>
bool RunUntil(Pred done, milliseconds limit) {
    // Checked once before any loop is built, so a condition that already holds returns without
    // running events.
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    // The deadline starts here. Because the loop is quit only from the 10 ms poll, a wait can run
    // past the limit by one poll plus the event being handled.
    const QDeadlineTimer deadline(limit.count());
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    poll.start(10);
    loop.exec();
    // The condition is read again instead of asking why the loop quit, so a condition that became
    // true at the deadline still counts as met.
    return done();
}

void RunFor(milliseconds time) {
    // A condition that never holds turns RunUntil into "process events for this long".
    RunUntil([] { return false; }, time);
}

long long Ms(milliseconds d) {
    return static_cast<long long>(d.count());
}

// Maps a kind to the device-type value that pages report through GetType; kCycle gives 0.
uint16_t KindType(ReplugTarget kind) {
    switch (kind) {
        case ReplugTarget::kKeyboard:
            return kDeviceKeyboard;
        case ReplugTarget::kMouse:
            return kDeviceMouse;
        case ReplugTarget::kPad:
            return kDeviceMousePad;
        case ReplugTarget::kHeadset:
            return kDeviceHeadset;
        case ReplugTarget::kCycle:
            break;
    }
    return 0;
}

// A moving effect per kind, so every light thread and the frames sent keep
// working: the pad on its wave, the headset and the keyboard on the
// spectrum cycle, the mouse on its wave.
LightState AnimatedLight(ReplugTarget kind) {
    LightState s;
    s.effect = kind == ReplugTarget::kPad || kind == ReplugTarget::kMouse ? 0
               : kind == ReplugTarget::kHeadset                           ? 1
                                                                          : 3;
    s.brightness = 4;
    s.speed = 4;
    s.direction = 1;
    s.multiColor = 1;
    s.red = 255;
    return s;
}

}  // namespace

CSoakRun::CSoakRun(const SoakOptions& options)
    : options_(options),
      tables_(options.target == ReplugTarget::kMouse ? test::MakeMouseTables().tables
                                                     : ProductDeviceTables()),
      bus_(std::make_shared<sim::SimHidBus>()),
      dialogs_(std::make_unique<CQuietDialogs>()),
      lightBus_(std::make_unique<CNoLightBus>()) {
    // Replies are delayed by the USB latency, so the reconnection times in the report include it.
    bus_->SetReplyLatency(sim::kUsbReplyLatencyMs);  // as hardware answers
    devices_.emplace_back(ReplugTarget::kKeyboard, sim::MakeEmulatedKeyboard());
    devices_.emplace_back(ReplugTarget::kPad, sim::MakeEmulatedMousePad());
    devices_.emplace_back(ReplugTarget::kHeadset, sim::MakeEmulatedHeadset());
    // The mouse's ids are 0 in the product's tables, so it never connects;
    // replugging it needs tables that give it ids, as the tests do.
    if (options.target == ReplugTarget::kMouse)
        devices_.emplace_back(ReplugTarget::kMouse,
                              sim::MakeEmulatedMouse(test::kMouseVendorId, test::kMouseCableId));
}

CSoakRun::~CSoakRun() {
    CloseWindow();
    if (bus_) bus_->UnplugAll();
}

bool CSoakRun::OpenWindow() {
    wnd_ = std::make_unique<CMainWnd>(*dialogs_, *lightBus_);
    wnd_->SetDeviceTables(tables_);
    if (!wnd_->Create()) {
        Fail("the main window cannot be built: " + wnd_->Error().toStdString());
        return false;
    }
    // Captures read this window's input, never the machine's input devices.
    wnd_->Hook().SetDesktopSource(nullptr);
    return true;
}

void CSoakRun::CloseWindow() {
    wnd_.reset();
}

// Searches the window's device pages by type and returns null when there is no window or no page
// of that type. Item searches the same list, so Page and Item give the two fields of the same
// first matching page.
COrvaneUSBDevice* CSoakRun::Page(ReplugTarget kind) {
    if (!wnd_) return nullptr;
    for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
        if (p.device && p.device->GetType() == KindType(kind)) return p.device.data();
    return nullptr;
}

CDeviceOptionUI* CSoakRun::Item(ReplugTarget kind) {
    if (!wnd_) return nullptr;
    for (const CDeviceManager::Page& p : wnd_->Devices().Pages())
        if (p.device && p.device->GetType() == KindType(kind)) return p.item.data();
    return nullptr;
}

// All-or-nothing: the first kind that has no page or item, or is not yet connected, ends the scan
// with false.
bool CSoakRun::AllConnected() {
    for (CConnectionCheck& d : devices_) {
        COrvaneUSBDevice* page = Page(d.Kind());
        CDeviceOptionUI* item = Item(d.Kind());
        if (page == nullptr || item == nullptr || !d.Connected(*page, *item)) return false;
    }
    return true;
}

std::string CSoakRun::AnimateProfiles() {
    for (CConnectionCheck& d : devices_) {
        COrvaneUSBDevice* page = Page(d.Kind());
        if (page == nullptr) return std::string("no page for the ") + ReplugTargetName(d.Kind());
        // A kind's profile documents are the ".Json" files directly in its data folder. Subfolders
        // are not walked, and the extension match is case-sensitive.
        const std::string folder = DeviceDataFolder(page->GetDeviceName());
        int documents = 0;
        std::error_code ec;
        // With an error code, a folder that cannot be listed yields an empty range instead of an
        // exception, and so ends in the "no profile document" failure below.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".Json") continue;
            CBasicProfiledata profile;
            const std::string path = entry.path().string();
            profile.SetDocumentPath(path);
            if (profile.Load(path).isNull()) return "cannot read " + path;
            profile.WriteLightState(AnimatedLight(d.Kind()));
            if (profile.Save() != 0) return "cannot write " + path;
            ++documents;
        }
        // A kind without a single document fails too, so the soak never runs on profiles that were
        // not set to animate.
        if (documents == 0) return "no profile document in " + folder;
    }
    return {};
}

void CSoakRun::Fail(const std::string& what) {
    failures_.push_back(what);
    if (failures_.size() <= static_cast<size_t>(kMaxFailuresPrinted))
        std::fprintf(stderr, "soak: %s\n", what.c_str());
}

void CSoakRun::ClearPacketLogs() {
    for (CConnectionCheck& d : devices_) d.Device().Log().Clear();
}

void CSoakRun::Replug(CConnectionCheck& check) {
    COrvaneUSBDevice* page = Page(check.Kind());
    CDeviceOptionUI* item = Item(check.Kind());
    // The label carries the next replug number before the count is raised. The first replug is
    // "keyboard (replug 1)" even when its page is missing and nothing is counted.
    const std::string name =
        std::string(ReplugTargetName(check.Kind())) + " (replug " + std::to_string(counts_.replugs + 1) + ")";
    if (page == nullptr || item == nullptr) {
        Fail(name + ": no page");
        return;
    }
    // Counted before the unplug, so a replug that never reconnects leaves reconnections short of
    // replugs in Report.
    ++counts_.replugs;
    bus_->Unplug(check.Shared());
    // A page that still holds the device after the limit is recorded as a failure, but the plug
    // still follows and the run goes on.
    if (RunUntil([&] { return check.Disconnected(*page); }, kUnplugLimit))
        ++counts_.disconnections;
    else
        Fail(name + ": the page still holds the device " + std::to_string(Ms(kUnplugLimit)) +
             " ms after the unplug");

    // Runs between the unplug and the plug, and the reconnection clock starts only after it, so
    // its time is not part of the measured reconnection.
    check.BeforePlug();
    const auto plugged = Clock::now();
    bus_->Plug(check.Shared());
    // Not reconnecting in time also counts as a failed check, and the write check is skipped.
    if (!RunUntil([&] { return check.Connected(*page, *item); }, kReconnectLimit)) {
        Fail(name + ": not connected again " + std::to_string(Ms(kReconnectLimit)) + " ms after the plug");
        ++counts_.checksFailed;
        return;
    }
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - plugged);
    ++counts_.reconnections;
    counts_.totalReconnection += took;
    // Reconnections of 300, 500 and 400 ms give a total of 1200 ms, which Report prints as a mean
    // of 400 ms, with a slowest of 500 ms.
    counts_.slowestReconnection = std::max(counts_.slowestReconnection, took);

    const std::string problem = check.AfterConnection(*page);
    if (problem.empty()) {
        ++counts_.checksPassed;
    } else {
        ++counts_.checksFailed;
        Fail(name + ": " + problem);
    }
}

int CSoakRun::Run() {
    // From here on the application's HID calls go to the simulated bus. The devices are plugged
    // before any window exists, so the first window finds them at start-up.
    SetCurrentHidBackend(bus_);
    for (CConnectionCheck& d : devices_) bus_->Plug(d.Shared());

    // A first start makes every device's profile documents; their effects
    // are then set as a user would have left them, and the soak's window
    // starts on them.
    std::printf("soak: preparing the profiles\n");
    // The first window only produces the profile documents. It is closed after AnimateProfiles
    // rewrites them, so the second window loads the animated effects from disk.
    if (!OpenWindow()) return 1;
    if (!RunUntil([&] { return AllConnected(); }, kConnectLimit)) {
        Fail("the devices did not connect to the first window");
        return 1;
    }
    if (const std::string problem = AnimateProfiles(); !problem.empty()) {
        Fail(problem);
        return 1;
    }
    CloseWindow();

    if (!OpenWindow()) return 1;
    if (!RunUntil([&] { return AllConnected(); }, kConnectLimit)) {
        Fail("the devices did not connect to the soak's window");
        return 1;
    }
    std::printf("soak: connected; settling for %lld s\n", Ms(options_.settle) / 1000);
    RunFor(options_.settle);

    // Figures are taken with the devices' packet logs empty, at the start
    // and at the end alike: the logs are the emulated devices' memory, not
    // the application's.
    ClearPacketLogs();
    const std::optional<ProcessFigures> start = TakeProcessFigures();
    if (!start) {
        Fail("cannot read /proc/self");
        return 1;
    }
    const std::string dataFolder = AppDataFolder();
    const FolderHashes filesBefore = HashFolder(dataFolder);
    // Boxes shown during both start-ups and the settle become the baseline.
    messagesAtStart_ = dialogs_->shown;
    std::printf("soak: running %.1f min, replugging %s every %lld ms\n", Ms(options_.duration) / 60000.0,
                ReplugTargetName(options_.target), Ms(options_.period));
    std::fflush(stdout);

    const std::vector<ReplugTarget> order =
        options_.target == ReplugTarget::kCycle
            ? std::vector<ReplugTarget>{ReplugTarget::kKeyboard, ReplugTarget::kPad, ReplugTarget::kHeadset}
            : std::vector<ReplugTarget>{options_.target};
    const auto began = Clock::now();
    const auto until = began + options_.duration;
    auto nextTick = began + options_.period;
    auto nextProgress = began + std::chrono::minutes(1);
    // n counts ticks, so in the cycle, ticks 0, 1, 2 and 3 replug the keyboard, pad, headset and
    // keyboard.
    for (size_t n = 0; Clock::now() < until; ++n) {
        // nextTick is never more than one period past the current time here, so a limit of one
        // period covers the whole wait.
        RunUntil([&] { return Clock::now() >= nextTick; }, options_.period);
        // A tick that lands on or after the end replugs nothing.
        if (Clock::now() >= until) break;
        // A replug that took longer than a period is not caught up.
        nextTick = std::max(nextTick + options_.period, Clock::now());
        // devices_ holds one check per kind, so each tick replugs at most one device.
        for (CConnectionCheck& d : devices_)
            if (d.Kind() == order[n % order.size()]) Replug(d);
        if (Clock::now() >= nextProgress) {
            // Progress comes about once a minute; a failed /proc read skips the line but the
            // output is still flushed.
            nextProgress += std::chrono::minutes(1);
            if (const std::optional<ProcessFigures> now = TakeProcessFigures())
                std::printf(
                    "soak: %3lld min  replugs %d  reconnections %d  failed %d  rss %llu kB  heap %zu kB  "
                    "threads "
                    "%zu  fds %zu\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::minutes>(Clock::now() - began).count()),
                    counts_.replugs, counts_.reconnections, counts_.checksFailed,
                    static_cast<unsigned long long>(now->rssKb), now->heapInUseBytes / 1024, now->threads,
                    now->fds);
            std::fflush(stdout);
        }
    }
    const auto ran = std::chrono::duration_cast<milliseconds>(Clock::now() - began);

    // The end is taken as the start was: every device connected and animating.
    if (!RunUntil([&] { return AllConnected(); }, kReconnectLimit))
        Fail("not every device is connected at the end");
    // Matches the settle before the start figures, shortened to one period.
    RunFor(options_.period);
    ClearPacketLogs();
    const std::optional<ProcessFigures> end = TakeProcessFigures();
    if (!end) {
        Fail("cannot read /proc/self");
        return 1;
    }
    const std::vector<std::string> fileChanges = CompareHashes(filesBefore, HashFolder(dataFolder));
    return Report(*start, *end, fileChanges, ran);
}

int CSoakRun::Report(const ProcessFigures& start, const ProcessFigures& end,
                     const std::vector<std::string>& fileChanges, milliseconds ran) {
    // Growths are signed, so memory that shrank passes. Only resident memory has a limit; heap
    // growth is printed but not judged.
    const long long rssGrowth = static_cast<long long>(end.rssKb) - static_cast<long long>(start.rssKb);
    const long long heapGrowth =
        static_cast<long long>(end.heapInUseBytes) - static_cast<long long>(start.heapInUseBytes);
    const int messages = dialogs_->shown - messagesAtStart_;
    const bool rssOk = rssGrowth < static_cast<long long>(kRssGrowthLimitKb);
    // Threads and descriptors may not end above their start counts, with no tolerance; ending
    // below passes.
    const bool threadsOk = end.threads <= start.threads;
    const bool fdsOk = end.fds <= start.fds;
    // A run with no replug at all fails, as does a run where any replugged device did not connect
    // again.
    const bool reconnectedOk = counts_.reconnections == counts_.replugs && counts_.replugs > 0;
    const bool checksOk = counts_.checksFailed == 0;

    std::printf("\nsoak report\n");
    std::printf("  duration            %.1f min (%lld ms), period %lld ms, replugged: %s\n",
                Ms(ran) / 60000.0, Ms(ran), Ms(options_.period), ReplugTargetName(options_.target));
    std::printf("  replugs             %d (page let go after the unplug: %d)\n", counts_.replugs,
                counts_.disconnections);
    std::printf("  reconnections seen  %d%s", counts_.reconnections, reconnectedOk ? "" : "   FAILED");
    if (counts_.reconnections > 0)
        std::printf("   (plug to first read done: mean %lld ms, slowest %lld ms)",
                    Ms(counts_.totalReconnection) / counts_.reconnections, Ms(counts_.slowestReconnection));
    std::printf("\n  connection writes   %d passed, %d failed%s\n", counts_.checksPassed,
                counts_.checksFailed, checksOk ? "" : "   FAILED");
    std::printf("  resident memory     start %llu kB, end %llu kB, growth %lld kB (limit < %llu kB)%s\n",
                static_cast<unsigned long long>(start.rssKb), static_cast<unsigned long long>(end.rssKb),
                rssGrowth, static_cast<unsigned long long>(kRssGrowthLimitKb), rssOk ? "" : "   FAILED");
    std::printf("  heap in use         start %zu kB, end %zu kB, growth %lld kB\n",
                start.heapInUseBytes / 1024, end.heapInUseBytes / 1024, heapGrowth / 1024);
    std::printf("  threads             start %zu, end %zu%s\n", start.threads, end.threads,
                threadsOk ? "" : "   FAILED");
    if (const std::string changes = ThreadNameChanges(start, end); !changes.empty())
        std::printf("                      %s\n", changes.c_str());
    std::printf("  open descriptors    start %zu, end %zu%s\n", start.fds, end.fds, fdsOk ? "" : "   FAILED");
    std::printf("  data folder files   %s\n", fileChanges.empty() ? "unchanged" : "CHANGED   FAILED");
    for (const std::string& c : fileChanges) std::printf("                      %s\n", c.c_str());
    if (messages > 0) std::printf("  message boxes       %d during the run   FAILED\n", messages);
    // Every listed condition must hold, including an empty failures_. So a failure from any stage,
    // even one the report shows nowhere else, fails the run.
    const bool passed = rssOk && threadsOk && fdsOk && reconnectedOk && checksOk && fileChanges.empty() &&
                        messages == 0 && failures_.empty();
    if (!failures_.empty()) {
        std::printf("  failures            %zu\n", failures_.size());
        for (size_t i = 0; i < failures_.size() && i < static_cast<size_t>(kMaxFailuresPrinted); ++i)
            std::printf("                      %s\n", failures_[i].c_str());
    }
    std::printf("  result              %s\n", passed ? "passed" : "FAILED");
    std::fflush(stdout);
    return passed ? 0 : 1;
}

}  // namespace r88::bench
