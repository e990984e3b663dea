#pragma once
// The emulated devices' command-line settings, shared by vantiro-r88 and
// r88ctl: "--sim-latency MS" and "--sim-fault KIND:FAULT[=VALUE][,...]".
//
// KIND is keyboard, mouse, mousepad or headset; an item without "KIND:"
// belongs to the kind before it ("keyboard:late=5,wrong-echo"). Each fault
// watches every command for the whole run:
//   no-reply    the next command is taken and not answered
//   silent      no command is ever answered
//   late=MS     every reply comes MS ms later than it would (1..10000)
//   stall       the device stops taking command packets: the host's writes time out
//   unplug      the device leaves the bus on its next command, without answering
//   wrong-echo  every reply carries another command byte than its request's
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/emulated_devices.h"
#include "sim/fault_injector.h"

namespace r88::sim {

inline constexpr unsigned kMaxSimLatencyMs = 10000;

struct SimFaultOption {
    SimDeviceKind kind = SimDeviceKind::kKeyboard;
    Fault fault;
};

struct SimOptions {
    // Empty: the simulated set-up's own (kUsbReplyLatencyMs).
    std::optional<unsigned> replyLatencyMs = std::nullopt;
    std::vector<SimFaultOption> faults = {};
};

// "MS" of --sim-latency: 0..kMaxSimLatencyMs. Otherwise false, and `problem`
// says why in one line (without the program's name).
bool ParseSimLatency(std::string_view text, unsigned& ms, std::string& problem);

// The value of one --sim-fault, its faults appended to `faults`. A refused
// text appends nothing; `problem` then says why in one line.
bool ParseSimFaults(std::string_view text, std::vector<SimFaultOption>& faults, std::string& problem);

}  // namespace r88::sim
