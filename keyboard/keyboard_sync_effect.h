#pragma once
// Which effect id the host keeps after a device's own settings were read
// back: a device holds the host-only effects (the keyboard's per-key mode,
// the pad's user sequences) as 0, so a 0 read back says nothing about them.
#include <cstdint>

namespace r88 {

// The effect after a sync read: the host's own when it is one the device
// holds as 0 (ids from `firstHostOnly` on; the keyboard's by default) and the
// device reads 0, else the device's.
std::uint8_t EffectAfterSync(std::uint8_t hostEffect, std::uint8_t readEffect, std::uint8_t firstHostOnly = 18);

}  // namespace r88
