/*
 * Places a reply on a 1 ms frame boundary by rounding the request time down to a whole millisecond
 * and adding the latency. For example, a request at 7.3 ms with latency 2 is answered at 9 ms.
 */
#include "sim/usb_frame_clock.h"

namespace r88::sim {

SimClock::time_point ReplyFrameTime(SimClock::time_point request, unsigned latencyMs) {
    if (latencyMs == 0) return request;
    const auto frame = std::chrono::floor<std::chrono::milliseconds>(request.time_since_epoch());
    return SimClock::time_point(frame + std::chrono::milliseconds(latencyMs));
}

}  // namespace r88::sim
