#pragma once
// The profile's pointer speed and precision and the desktops' pointer
// settings: speed s (1..20) is the libinput speed (s - 10) / 10 in -1..1
// that GNOME, Plasma and the libinput X driver all use; precision on is the
// adaptive acceleration profile and off the flat one.
#include <cstdint>
#include <optional>

namespace r88 {

inline constexpr std::uint32_t kMinPointerSpeed = 1;
inline constexpr std::uint32_t kMaxPointerSpeed = 20;

// The speed the desktop is given: 0 becomes 1, above 20 becomes 20.
std::uint32_t ClampPointerSpeed(std::uint32_t speed);

// (s - 10) / 10 for the clamped speed: -0.9 at 1, 0 at 10, 1 at 20.
double LibinputPointerSpeed(std::uint32_t speed);
// round(10 v + 10) held to 1..20; a value that is not a number reads as
// nothing.
std::optional<std::uint32_t> PointerSpeedFromLibinput(double value);

// The desktops' names of the acceleration profiles.
inline constexpr char kAdaptiveProfile[] = "adaptive";
inline constexpr char kFlatProfile[] = "flat";
const char* AccelProfileName(bool precision);
// "flat" is off; "adaptive" and the desktop's "default" (adaptive for a
// mouse) are on; anything else reads as nothing.
std::optional<bool> PrecisionFromAccelProfile(const char* name);

}  // namespace r88
