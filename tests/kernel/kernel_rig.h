#pragma once
// What the kernel checks know of the virtual machine they run in: the paths
// the guest script hands over in the environment, the devices it plugged,
// and small helpers to wait for the kernel and to run r88ctl. Outside the
// guest (KERNEL_TEST_GUEST unset) every check skips.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device_tables.h"
#include "platform/hid_backend.h"

namespace r88::kernel {

// The environment value `name`, or "" when unset.
std::string RigValue(const char* name);
bool InGuest();

// Writes one command line to the keyboard's device program (press, release,
// tap, unplug, plug).
bool TellKeyboard(const std::string& command);
// The same to the mouse pad's device program (hold, release, mute, unmute,
// unplug-after N, unplug, plug).
bool TellPad(const std::string& command);
// The same to the headset's device program (unplug, plug, plug-without-side-tone).
bool TellHeadset(const std::string& command);

// Polls `done` every few milliseconds; the time it took, or nothing when
// `limit` passed first.
std::optional<std::chrono::milliseconds> WaitUntil(const std::function<bool()>& done,
                                                   std::chrono::milliseconds limit);

// The supported interfaces the discovery finds now, by one scan on the hidraw backend.
std::vector<DeviceInterfaceSlot> ScanSlots(std::shared_ptr<IHidBackend> backend);
// The connected slot of this kind and sub-type; nothing when none is connected.
std::optional<DeviceInterfaceSlot> FindConnected(const std::vector<DeviceInterfaceSlot>& slots, uint16_t type,
                                                 uint16_t subType);

struct ProgramRun {
    int status = -1;  // exit status, -1 when it did not end normally
    std::string out;
    std::string err;
};
// Runs the built r88ctl with `args` (each quoted), bounded by `seconds`;
// with `asNobody` as uid and gid 65534 without groups.
ProgramRun RunCtl(const std::vector<std::string>& args, int seconds = 30, bool asNobody = false);

}  // namespace r88::kernel

// Skips the check outside the virtual machine.
#define KERNEL_CHECK_NEEDS_GUEST()                                                   \
    do {                                                                             \
        if (!::r88::kernel::InGuest()) GTEST_SKIP() << "runs in the kernel test VM"; \
    } while (false)
