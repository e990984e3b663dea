#pragma once
// Which effect id the host keeps after the keyboard's own settings were read
// back: the keyboard holds the host-only effects (the per-key mode among
// them) as 0, so a 0 read back says nothing about them.
#include <cstdint>

namespace r88 {

// The effect after a sync read: the host's own when it is one the keyboard
// holds as 0 and the keyboard reads 0, else the keyboard's.
std::uint8_t EffectAfterSync(std::uint8_t hostEffect, std::uint8_t keyboardEffect);

}  // namespace r88
