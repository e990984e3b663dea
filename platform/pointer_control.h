#pragma once
// The profile's pointer speed and precision and the X server's pointer
// control: speed s (1..20) is an acceleration of s/10, precision on is the
// server's usual threshold of 4 pixels and off a threshold of 0.
#include <cstdint>

namespace r88 {

inline constexpr std::uint32_t kMinPointerSpeed = 1;
inline constexpr std::uint32_t kMaxPointerSpeed = 20;
inline constexpr int kPointerSpeedDenominator = 10;
inline constexpr int kPrecisionThreshold = 4;

// The speed the desktop is given: 0 becomes 1, above 20 becomes 20.
std::uint32_t ClampPointerSpeed(std::uint32_t speed);

// Acceleration numerator over kPointerSpeedDenominator for a speed (clamped).
int PointerAccelerationNumerator(std::uint32_t speed);
// The speed nearest to numerator/denominator, clamped to 1..20; a zero or
// negative denominator (a server reply we cannot use) reads as the slowest.
std::uint32_t PointerSpeedFromAcceleration(int numerator, int denominator);

int PointerThreshold(bool precision);
// Any threshold above 0 means the acceleration only starts on fast moves.
bool PointerPrecisionFromThreshold(int threshold);

}  // namespace r88
