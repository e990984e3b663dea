#pragma once
// The first connected device of a kind together with its profile list, as
// the device page's profile bar has it: what r88ctl's profile and light
// commands work on when no program owns the devices.
#include <optional>
#include <ostream>
#include <string>

#include "cli/ctl.h"
#include "profile/device_profile_list.h"

namespace r88 {

struct ConnectedDeviceProfiles {
    FoundDevice found;
    int kind = 0;
    CDeviceProfileList list;
};

// None, with "r88ctl: no device: DEVICE" on `err`, when no device of that
// kind is connected. The list is read (and, missing, made) as the window
// makes it.
std::optional<ConnectedDeviceProfiles> OpenDeviceProfiles(IHidBackend& backend, const std::string& device,
                                                 const DeviceTables& tables, std::ostream& err);

}  // namespace r88
