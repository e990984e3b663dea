#pragma once
// Pointer speed and acceleration profile through the libinput X driver's
// device properties ("libinput Accel Speed", a float in -1..1, and
// "libinput Accel Profile Enabled", one flag per profile, adaptive first,
// flat second). The driver ignores the core pointer control, so these are
// the only values that move an X session's pointer. Every pointer device
// that has a property gets the value; a server without the X input
// extension, or without such devices, has neither setting.
#include <cstdint>
#include <string>

#include "platform/input_settings.h"

struct _XDisplay;

namespace r88 {

inline constexpr char kLibinputAccelSpeed[] = "libinput Accel Speed";
inline constexpr char kLibinputAccelProfile[] = "libinput Accel Profile Enabled";

// kPointerSpeedSetting and kPointerPrecisionSetting for the properties some
// pointer device has.
std::uint32_t LibinputPointerSupport(_XDisplay* display);
// The values of the first pointer device that has each property.
PointerSettings ReadLibinputPointer(_XDisplay* display);
// The speed (1..20, clamped) on every device that has the property; false
// when no device has it or the server refused the value.
bool SetLibinputPointerSpeed(_XDisplay* display, std::uint32_t speed);
// Adaptive (on) or flat (off) on every device that has the property.
bool SetLibinputPointerPrecision(_XDisplay* display, bool on);

// The same on the named display ($DISPLAY when empty), opened for the call;
// a display that cannot be opened has no devices.
std::uint32_t LibinputPointerSupport(const std::string& displayName);
PointerSettings ReadLibinputPointer(const std::string& displayName);
bool SetLibinputPointerSpeed(const std::string& displayName, std::uint32_t speed);
bool SetLibinputPointerPrecision(const std::string& displayName, bool on);

}  // namespace r88
