/*
 * Converts between the program's 1..20 pointer speed and libinput's -1..1 acceleration value, and
 * between the precision flag and acceleration profile names.
 */
#include "platform/pointer_control.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace r88 {

std::uint32_t ClampPointerSpeed(std::uint32_t speed) {
    return std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed);
}

double LibinputPointerSpeed(std::uint32_t speed) {
    // Speed 20 gives 1.0 and speed 1 gives -0.9, so the outer clamp never changes a clamped speed.
    const double v = (static_cast<double>(ClampPointerSpeed(speed)) - 10.0) / 10.0;
    return std::clamp(v, -1.0, 1.0);
}

std::optional<std::uint32_t> PointerSpeedFromLibinput(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // 0.26 gives 12.6, rounded to 13; -1 gives 0, then held to 1.
    const double speed = std::round(std::clamp(value, -1.0, 1.0) * 10.0 + 10.0);
    return static_cast<std::uint32_t>(std::clamp(speed, double{kMinPointerSpeed}, double{kMaxPointerSpeed}));
}

const char* AccelProfileName(bool precision) {
    return precision ? kAdaptiveProfile : kFlatProfile;
}

std::optional<bool> PrecisionFromAccelProfile(const char* name) {
    if (name == nullptr) return std::nullopt;
    if (std::strcmp(name, kFlatProfile) == 0) return false;
    if (std::strcmp(name, kAdaptiveProfile) == 0 || std::strcmp(name, "default") == 0) return true;
    return std::nullopt;
}

}  // namespace r88
