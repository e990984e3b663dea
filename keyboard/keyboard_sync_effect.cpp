#include "keyboard/keyboard_sync_effect.h"

#include "keyboard/keyboard_records.h"

namespace r88 {

std::uint8_t EffectAfterSync(std::uint8_t hostEffect, std::uint8_t keyboardEffect) {
    const bool heldAsZero = hostEffect >= kKeyboardEffectLimit;
    return keyboardEffect == 0 && heldAsZero ? hostEffect : keyboardEffect;
}

}  // namespace r88
