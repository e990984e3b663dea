#include "mouse/pointer_values.h"

#include <algorithm>

#include "profile/profile_data.h"

namespace r88 {

namespace {
std::uint16_t Low(std::uint32_t word) {
    return static_cast<std::uint16_t>(word & 0xFFFFu);
}
std::uint16_t High(std::uint32_t word) {
    return static_cast<std::uint16_t>(word >> 16);
}
std::uint32_t Pack(std::uint16_t low, std::uint16_t high) {
    return std::uint32_t{low} | (std::uint32_t{high} << 16);
}
}  // namespace

PointerProfileValues PointerValuesOf(const MouseSystemSettings& system) {
    return {Low(system.words[0]), High(system.words[0]), Low(system.words[1]), High(system.words[1]),
            Low(system.words[2])};
}

MouseSystemSettings WithPointerValues(MouseSystemSettings system, const PointerProfileValues& values) {
    system.words[0] = Pack(values.doubleClick, values.speed);
    system.words[1] = Pack(values.precision, values.scrollsPage);
    system.words[2] = Pack(values.wheelLines, High(system.words[2]));
    return system;
}

std::uint32_t DoubleClickMs(int position, int maximum) {
    maximum = std::max(maximum, 0);
    const int held = std::clamp(position, 0, maximum);
    return static_cast<std::uint32_t>(maximum - held + 1) * kDoubleClickStepMs;
}

int DoubleClickPosition(std::uint32_t ms, int maximum) {
    maximum = std::max(maximum, 0);
    // Steps rounded to the nearest; huge times cannot overflow the sum.
    const std::uint32_t steps =
        ms / kDoubleClickStepMs + (ms % kDoubleClickStepMs >= kDoubleClickStepMs / 2 ? 1 : 0);
    const std::int64_t position = std::int64_t{maximum} + 1 - std::int64_t{steps};
    return static_cast<int>(std::clamp<std::int64_t>(position, 0, maximum));
}

std::uint32_t WheelSetting(const PointerProfileValues& values) {
    return values.scrollsPage != 0 ? kWheelScrollsPage : values.wheelLines;
}

MouseSystemSettings TakeDesktopPointer(CMouseProfiledata& profile, const PointerSettings& desktop,
                                       int doubleClickMaximum) {
    // The profile's own scale for desktop times is not the one the page sets
    // them with: a position would creep towards the fast end on every
    // connection. The time is read back on the page's scale instead.
    PointerSettings rest = desktop;
    rest.doubleClickMs.reset();
    MouseSystemSettings system = profile.ReadMouseSystemFromDesktop(rest);
    if (desktop.doubleClickMs) {
        PointerProfileValues values = PointerValuesOf(system);
        values.doubleClick =
            static_cast<std::uint16_t>(DoubleClickPosition(*desktop.doubleClickMs, doubleClickMaximum));
        system = WithPointerValues(system, values);
    }
    return system;
}

}  // namespace r88
