#pragma once
// The emulated devices that "--simulate" attaches: keyboard, mouse (by cable
// and through its receiver, one mouse behind both), mouse pad and headset,
// plugged into one emulated bus that answers on the USB frame clock
// (kUsbReplyLatencyMs unless the options say otherwise), with the options'
// faults armed before they are plugged in. The mouse carries the ids of
// SimulatedDeviceTables(), which the program must then run on.
#include <memory>
#include <optional>
#include <string>

#include "sim/emulated_devices.h"
#include "sim/light_stats_file.h"
#include "sim/sim_bus.h"
#include "sim/sim_options.h"
#include "sim/sim_state_store.h"

namespace r88::sim {

struct SimulatedSetup {
    std::shared_ptr<SimHidBus> bus;
    std::shared_ptr<EmulatedDevice> keyboard;
    std::shared_ptr<EmulatedDevice> mouse;          // by cable
    std::shared_ptr<EmulatedDevice> mouseReceiver;  // the same mouse through its receiver
    std::shared_ptr<EmulatedDevice> mousePad;
    std::shared_ptr<EmulatedDevice> headset;
    // What the devices received, for a benchmark; only when R88_SIM_LIGHT_STATS names a file.
    std::shared_ptr<LightStatsFile> lightStats;
    // Where the devices keep their memories across runs; null: factory memories every run.
    std::shared_ptr<CSimStateStore> state;
};

// The names the devices go by on the command line and in a state folder.
inline constexpr char kSimKeyboardName[] = "keyboard";
inline constexpr char kSimMouseName[] = "mouse";
inline constexpr char kSimMouseReceiverName[] = "mousereceiver";
inline constexpr char kSimMousePadName[] = "mousepad";
inline constexpr char kSimHeadsetName[] = "headset";

// The devices named in this variable (comma-separated: keyboard, mouse,
// mousereceiver, mousepad, headset) are made but not plugged in, so a
// benchmark can choose which page comes first (and "mouse" leaves the mouse
// on its receiver alone).
inline constexpr const char* kLeaveOutEnv = "R88_SIM_LEAVE_OUT";

SimulatedSetup MakeSimulatedSetup(const SimOptions& options = {});

// The same devices with the memories they kept in `stateFolder`
// (CSimStateStore), loaded before they are plugged in. Nothing, with
// `problem` saying why, when another process uses the folder or one of its
// files is refused.
std::optional<SimulatedSetup> MakeSimulatedSetup(const std::string& stateFolder, std::string& problem,
                                                 const SimOptions& options = {});

}  // namespace r88::sim
