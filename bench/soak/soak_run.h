#pragma once
// The soak itself: the main window on an emulated bus of its own, with a
// private data folder and every device's lighting animated, one device
// unplugged and plugged again every period, and what the process holds
// compared between the start (after start-up settled) and the end.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/soak/connection_checks.h"
#include "bench/soak/data_folder_hashes.h"
#include "bench/soak/process_figures.h"
#include "bench/soak/soak_options.h"
#include "device/device_tables.h"

namespace r88 {
class CMainWnd;
class COrvaneUSBDevice;
class CDeviceOptionUI;
namespace sim {
class SimHidBus;
}
}  // namespace r88

namespace r88::bench {

class CQuietDialogs;
class CNoLightBus;

// Resident memory may grow less than this over the run.
inline constexpr std::uint64_t kRssGrowthLimitKb = 2048;

class CSoakRun {
public:
    explicit CSoakRun(const SoakOptions& options);
    ~CSoakRun();
    CSoakRun(const CSoakRun&) = delete;
    CSoakRun& operator=(const CSoakRun&) = delete;

    // Runs the whole soak and prints its report; the exit code (0 passed, 1 failed).
    int Run();

private:
    struct Counts {
        int replugs = 0;
        int disconnections = 0;  // the page let go after an unplug
        int reconnections = 0;   // the page connected again and did its first read
        int checksPassed = 0;
        int checksFailed = 0;
        std::chrono::milliseconds slowestReconnection{0};
        std::chrono::milliseconds totalReconnection{0};
    };

    bool OpenWindow();
    void CloseWindow();
    COrvaneUSBDevice* Page(ReplugTarget kind);
    CDeviceOptionUI* Item(ReplugTarget kind);
    bool AllConnected();
    // Sets every device's profiles to an animated effect (a first window made them).
    std::string AnimateProfiles();
    void Replug(CConnectionCheck& check);
    void Fail(const std::string& what);
    void ClearPacketLogs();
    int Report(const ProcessFigures& start, const ProcessFigures& end,
               const std::vector<std::string>& fileChanges, std::chrono::milliseconds ran);

    SoakOptions options_;
    DeviceTables tables_;
    std::shared_ptr<sim::SimHidBus> bus_;
    std::vector<CConnectionCheck> devices_;
    std::unique_ptr<CQuietDialogs> dialogs_;
    std::unique_ptr<CNoLightBus> lightBus_;
    std::unique_ptr<CMainWnd> wnd_;
    Counts counts_;
    std::vector<std::string> failures_;
    int messagesAtStart_ = 0;
};

}  // namespace r88::bench
