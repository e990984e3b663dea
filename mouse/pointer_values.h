#pragma once
// The mouse profile's four pointer values ("SystemStages": DoubleClickTime,
// MouseSpeed, PointerPrecision, "ScorllPage", "WheelScorlllinse") and what
// the desktop is given for them. The double-click time is kept as a slider
// position: the right end is the shortest time.
#include <cstdint>

#include "platform/input_settings.h"
#include "profile/profile_records.h"

namespace r88 {

class CMouseProfiledata;

// The double-click slider's range 0..maximum as the page lays it out.
inline constexpr int kDoubleClickMaximum = 10;
inline constexpr std::uint32_t kDoubleClickStepMs = 100;

// The pointer part of the profile's system words, unpacked.
struct PointerProfileValues {
    std::uint16_t doubleClick = 0;  // slider position
    std::uint16_t speed = 0;        // 1..20 as stored; the desktop gets it held to that range
    std::uint16_t precision = 0;
    std::uint16_t scrollsPage = 0;
    std::uint16_t wheelLines = 0;
    bool operator==(const PointerProfileValues&) const = default;
};

PointerProfileValues PointerValuesOf(const MouseSystemSettings& system);
// system with its pointer values replaced; the polling-rate and lift-off
// options stay.
MouseSystemSettings WithPointerValues(MouseSystemSettings system, const PointerProfileValues& values);

// The double-click time of a slider position: (maximum - position + 1) steps
// of 100 ms. A position outside 0..maximum (a hand-edited profile) is held
// to the range, so the time can never wrap below zero.
std::uint32_t DoubleClickMs(int position, int maximum);
// The position whose time is nearest to ms: the inverse of DoubleClickMs, so
// a time the program set reads back as the position it came from.
int DoubleClickPosition(std::uint32_t ms, int maximum);

// What the desktop's wheel setting is for the profile: a page per notch when
// page scrolling is on, else the lines.
std::uint32_t WheelSetting(const PointerProfileValues& values);

// The profile's system settings with the pointer values the desktop has
// (the mouse connected); the ones the desktop cannot read keep the profile's
// values. The double-click time becomes the slider position it is nearest to.
MouseSystemSettings TakeDesktopPointer(CMouseProfiledata& profile, const PointerSettings& desktop,
                                       int doubleClickMaximum);

}  // namespace r88
