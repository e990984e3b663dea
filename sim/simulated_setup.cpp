/*
 * Builds the emulated bus and devices, arms the faults from the options, and plugs the devices
 * into the bus. The state-folder overload first opens the store and attaches every device's
 * memories. Plugging comes last, so the host never sees a device before its faults and saved
 * memories are in place. Devices named in R88_SIM_LEAVE_OUT are built but not plugged in.
 */
#include "sim/simulated_setup.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/simulated_device_tables.h"

namespace r88::sim {

namespace {
// Whether `name` is one of the comma-separated names of R88_SIM_LEAVE_OUT.
bool LeftOut(std::string_view name) {
    // Read on every call. When the variable is unset, nothing is left out.
    const char* list = std::getenv(kLeaveOutEnv);
    if (list == nullptr) return false;
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Items must match exactly. For example, "mouse,headset" leaves out "mouse" but not
        // "mousereceiver" or "mousepad".
        if (rest.substr(0, comma) == name) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

std::shared_ptr<EmulatedDevice> DeviceOf(const SimulatedSetup& s, SimDeviceKind kind) {
    switch (kind) {
        case SimDeviceKind::kKeyboard:
            return s.keyboard;
        case SimDeviceKind::kMousePad:
            return s.mousePad;
        case SimDeviceKind::kHeadset:
            return s.headset;
        case SimDeviceKind::kMouse:
            return s.mouse;  // its receiver shares its firmware and faults
    }
    // Reached only for a value outside the four kinds. The null it returns makes MakeDevices skip
    // that fault.
    return nullptr;
}

SimulatedSetup MakeDevices(const SimOptions& options) {
    SimulatedSetup s;
    s.bus = std::make_shared<SimHidBus>();
    // Without --sim-latency, replies use kUsbReplyLatencyMs.
    s.bus->SetReplyLatency(options.replyLatencyMs.value_or(kUsbReplyLatencyMs));
    s.keyboard = MakeEmulatedKeyboard();
    s.mouse = MakeEmulatedMouse(kSimMouseVendorId, kSimMouseCableId);
    // The receiver is built from the cable mouse, so a fault armed on "mouse" reaches both.
    s.mouseReceiver = MakeEmulatedMouseReceiver(*s.mouse, kSimMouseVendorId, kSimMouseReceiverId);
    s.mousePad = MakeEmulatedMousePad();
    s.headset = MakeEmulatedHeadset();
    // Options are applied in order, and each one arms a fault on its device.
    for (const SimFaultOption& f : options.faults)
        if (const auto device = DeviceOf(s, f.kind)) device->Faults().Arm(f.fault);
    return s;
}

void PlugIn(SimulatedSetup& s) {
    if (!LeftOut(kSimKeyboardName)) s.bus->Plug(s.keyboard);
    if (!LeftOut(kSimMouseName)) s.bus->Plug(s.mouse);
    if (!LeftOut(kSimMouseReceiverName)) s.bus->Plug(s.mouseReceiver);
    if (!LeftOut(kSimMousePadName)) s.bus->Plug(s.mousePad);
    if (!LeftOut(kSimHeadsetName)) s.bus->Plug(s.headset);
    // Light statistics are kept only for a non-empty path, and only for the keyboard, mouse pad
    // and headset.
    if (const char* path = std::getenv(kLightStatsEnv); path != nullptr && *path != 0)
        s.lightStats = std::make_shared<LightStatsFile>(
            path, std::vector<LightStatsFile::Named>{{kSimKeyboardName, s.keyboard},
                                                     {kSimMousePadName, s.mousePad},
                                                     {kSimHeadsetName, s.headset}});
}

}  // namespace

SimulatedSetup MakeSimulatedSetup(const SimOptions& options) {
    SimulatedSetup s = MakeDevices(options);
    PlugIn(s);
    return s;
}

std::optional<SimulatedSetup> MakeSimulatedSetup(const std::string& stateFolder, std::string& problem,
                                                 const SimOptions& options) {
    SimulatedSetup s = MakeDevices(options);
    s.state = CSimStateStore::Open(stateFolder, problem);
    // `problem` has already been set by Open.
    if (!s.state) return std::nullopt;
    // Attaching stops at the first refused device. The mouse receiver is not attached separately.
    // Returning nullopt drops `s`, which destroys the store and releases the folder lock.
    if (!s.state->Attach(kSimKeyboardName, *s.keyboard, problem) ||
        !s.state->Attach(kSimMouseName, *s.mouse, problem) ||
        !s.state->Attach(kSimMousePadName, *s.mousePad, problem) ||
        !s.state->Attach(kSimHeadsetName, *s.headset, problem))
        return std::nullopt;
    PlugIn(s);
    return s;
}

}  // namespace r88::sim
