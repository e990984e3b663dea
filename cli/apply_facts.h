#pragma once
// What each device kind's profile write put on the device, gathered from the
// kind's protocol object after the write: r88ctl's apply and the running
// program's apply over the session bus report the same facts.
#include <cstddef>

#include "cli/ctl_report.h"
#include "keyboard/keyboard_protocol.h"
#include "lighting/light_settings_protocol.h"
#include "mouse/mouse_protocol.h"
#include "mouse/mouse_records.h"
#include "profile/profile_records.h"

namespace r88 {

ApplyFacts KeyboardApplyFacts(const CKeyboardProtocol& keyboard, std::size_t macroCount, std::size_t macroBytes,
                              const LightState& light, const KeyboardSystemSettings& system);
// `slow`: the mouse is reached through its receiver.
ApplyFacts MouseApplyFacts(const CMouseProtocol& mouse, std::size_t macroCount, std::size_t macroBytes,
                           const MouseSettingsValues& settings, bool slow);
// The mouse pad and the headset: their settings block for the profile's effect.
ApplyFacts LightApplyFacts(const CLightSettingsProtocol& settings, const LightState& light);

}  // namespace r88
