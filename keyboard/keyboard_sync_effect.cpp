/*
 * Picks the effect the host keeps after a settings read-back, so that a read 0 keeps a host-only
 * host effect.
 */
#include "keyboard/keyboard_sync_effect.h"

#include "keyboard/keyboard_records.h"

namespace r88 {

static_assert(kKeyboardEffectLimit == 18, "the default of EffectAfterSync is the keyboard's limit");

std::uint8_t EffectAfterSync(std::uint8_t hostEffect, std::uint8_t readEffect, std::uint8_t firstHostOnly) {
    const bool heldAsZero = hostEffect >= firstHostOnly;
    // For example, host 20 and read 0 give 20, while host 5 and read 0 give 0.
    return readEffect == 0 && heldAsZero ? hostEffect : readEffect;
}

}  // namespace r88
