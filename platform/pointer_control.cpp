#include "platform/pointer_control.h"

#include <algorithm>
#include <cmath>

namespace r88 {

std::uint32_t ClampPointerSpeed(std::uint32_t speed) {
    return std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed);
}

int PointerAccelerationNumerator(std::uint32_t speed) {
    return static_cast<int>(ClampPointerSpeed(speed));
}

std::uint32_t PointerSpeedFromAcceleration(int numerator, int denominator) {
    if (denominator <= 0 || numerator <= 0) return kMinPointerSpeed;
    const double speed = std::round(static_cast<double>(numerator) * kPointerSpeedDenominator / denominator);
    return static_cast<std::uint32_t>(std::clamp(speed, double{kMinPointerSpeed}, double{kMaxPointerSpeed}));
}

int PointerThreshold(bool precision) {
    return precision ? kPrecisionThreshold : 0;
}

bool PointerPrecisionFromThreshold(int threshold) {
    return threshold > 0;
}

}  // namespace r88
