#pragma once
// The emulated devices' USB frame clock: a full-speed frame starts at every
// whole millisecond of the steady clock, and a device's reply goes out at a
// frame boundary, never in the middle of a frame.
#include <chrono>

namespace r88::sim {

using SimClock = std::chrono::steady_clock;

// Hardware answers a command at the second frame boundary after it (the
// next-but-one whole millisecond): what the simulated set-up uses.
inline constexpr unsigned kUsbReplyLatencyMs = 2;

// When a reply to a request the device took at `request` goes out: at the
// `latencyMs`-th 1 ms frame boundary after it; at once for 0.
SimClock::time_point ReplyFrameTime(SimClock::time_point request, unsigned latencyMs);

}  // namespace r88::sim
