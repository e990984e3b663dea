#pragma once
// What a device page's profile write put on its device, in the facts r88ctl's
// apply prints (cli/apply_facts.h), read from the page's own protocol objects
// and the profile it loaded.
#include "cli/ctl_report.h"

namespace r88 {

class COrvaneUSBDevice;

ApplyFacts PageApplyFacts(COrvaneUSBDevice& page);

// The size of the macro image the page's kind would send now (keyboard and
// mouse; 0 for the others), with the device's macro memory in `capacity`.
std::size_t PageMacroImageBytes(COrvaneUSBDevice& page, std::size_t* capacity = nullptr);

}  // namespace r88
