#pragma once
// The headset's built-in equaliser curves and the limits of the user's own
// curves.
#include <array>

#include "profile/profile_data.h"

namespace r88 {

inline constexpr int kBuiltInEqPresets = 12;
// The option of the user's curves ("EqType" 13).
inline constexpr int kUserEqPreset = kCustomEqType;
inline constexpr int kMaxUserEqPresets = 20;
inline constexpr int kVoicePresets = 4;

using EqBandValues = std::array<int, kEqBandCount>;

// Gains of bands 1..10 of built-in preset 1..12; preset must be in range.
const EqBandValues& BuiltInEqPreset(int preset);

}  // namespace r88
