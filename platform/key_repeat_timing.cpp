#include "platform/key_repeat_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace r88 {

int KeyRepeatIntervalMs(std::uint16_t repeat) {
    const double r = std::min(repeat, kMaxKeyRepeat);
    return static_cast<int>(std::lround(1000.0 / (2.5 + r * 27.5 / 31.0)));
}

// Far beyond every step either way; held there so no distance overflows.
constexpr int kLongestTimeMs = 60000;

std::uint16_t KeyRepeatFromIntervalMs(int ms) {
    ms = std::clamp(ms, 0, kLongestTimeMs);
    std::uint16_t best = 0;
    int bestDistance = std::abs(KeyRepeatIntervalMs(0) - ms);
    for (std::uint16_t r = 1; r <= kMaxKeyRepeat; ++r) {
        const int distance = std::abs(KeyRepeatIntervalMs(r) - ms);
        if (distance < bestDistance) {
            best = r;
            bestDistance = distance;
        }
    }
    return best;
}

int KeyRepeatDelayMs(std::uint16_t delay) {
    return (std::min(delay, kMaxKeyRepeatDelay) + 1) * 250;
}

std::uint16_t KeyRepeatDelayFromMs(int ms) {
    // Halfway between two steps goes to the longer delay.
    const int steps = (std::clamp(ms, 0, kLongestTimeMs) + 125) / 250;
    return static_cast<std::uint16_t>(std::clamp(steps - 1, 0, static_cast<int>(kMaxKeyRepeatDelay)));
}

}  // namespace r88
