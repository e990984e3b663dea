#pragma once
// The keyboard's effect ids, one row each: what the light thread runs for
// the id (a shared renderer, a user light sequence or one of the keyboard's
// own renderers) and how often, what runs when the id is chosen, and how it
// answers a key going down or up. Everything an id does is read from its row.
#include <cstddef>
#include <cstdint>

#include "lighting/light_effect_tables.h"
#include "profile/profile_records.h"

namespace r88 {

class CKeyboardEffects;

// Ids the code asks for by name.
inline constexpr std::uint8_t kKeyboardPerKeyEffect = 27;  // the user's own colour per key

struct KeyboardEffectRow {
    using SetUp = void (CKeyboardEffects::*)();
    using Renderer = void (CKeyboardEffects::*)(const LightState& light);
    using Reaction = void (CKeyboardEffects::*)(std::size_t led, std::uint8_t action,
                                                const LightState& light);

    // What the light thread runs; a kKindOwn entry draws with `renderer`.
    LightEffectEntry entry;
    SetUp setUp = nullptr;        // when the id is chosen; none: nothing to prepare
    Renderer renderer = nullptr;  // the keyboard's own renderer, for kKindOwn entries
    Reaction reaction = nullptr;  // to a key of the keyboard; none: keys change nothing
};

inline constexpr std::size_t kKeyboardEffectCount = 37;

// The row of an effect id. An id past the table plays a user sequence, is
// prepared like most ids (the hue stagger) and does not react to keys.
const KeyboardEffectRow& KeyboardEffect(std::uint8_t effect);

}  // namespace r88
