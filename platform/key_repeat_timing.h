#pragma once
// The profile's repeat values and the desktop's auto-repeat times: Repeat
// 0..31 (slow to fast) is a repeat interval, RepeatDelay 0..3 a delay of
// 250 to 1000 ms. The mapping is fixed and invertible, so values read back
// from the desktop give the profile the numbers it set.
#include <cstdint>

namespace r88 {

inline constexpr std::uint16_t kMaxKeyRepeat = 31;
inline constexpr std::uint16_t kMaxKeyRepeatDelay = 3;

// round(1000 / (2.5 + r x 27.5 / 31)) ms: 400 ms at 0, 33 ms at 31. Values
// above 31 count as 31.
int KeyRepeatIntervalMs(std::uint16_t repeat);
// The Repeat whose interval is nearest to ms (0 above 400 ms, 31 below 33 ms).
std::uint16_t KeyRepeatFromIntervalMs(int ms);

// (d + 1) x 250 ms; values above 3 count as 3.
int KeyRepeatDelayMs(std::uint16_t delay);
// The RepeatDelay nearest to ms, clamped to 0..3.
std::uint16_t KeyRepeatDelayFromMs(int ms);

}  // namespace r88
