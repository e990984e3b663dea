#pragma once
// What a device's light thread makes of a light state that came from
// outside (a settings record the device sent, a profile, a key event): a few
// frames drawn on a fresh device state of the kind.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lighting/light_effect_tables.h"
#include "profile/profile_records.h"

namespace r88::fuzz {

enum class RenderKind { kMouse, kKeyboard, kMousePad, kHeadset };

// A key event of the keyboard: its slot and action (1 down, 2 up), given to
// the keyboard's own effects through `slotMap` (the key slot of each UI key)
// before each frame.
struct RenderKey {
    std::uint8_t slot = 0;
    std::uint8_t action = 0;
};

void RenderLight(RenderKind kind, const LightState& light, std::span<const std::uint8_t> slotMap = {},
                 std::span<const RenderKey> keys = {});

}  // namespace r88::fuzz
