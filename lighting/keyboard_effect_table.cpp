/*
 * Maps each keyboard effect id to its row: the light thread's entry with its frame period, the
 * set-up run when the id is chosen, the keyboard's own renderer and the key reaction. The rows are
 * built into a constexpr array, and EntriesOf copies their entries at compile time into the array
 * the light thread reads, giving each own entry its id as its renderer number. KeyboardEffect
 * looks a row up by id and returns a fallback row for any id past the table. kKeyboardLightKind
 * hands the per-id entries to the light thread.
 */
#include "lighting/keyboard_effect_table.h"

#include <array>

#include "lighting/keyboard_effects.h"
#include "lighting/light_tables.h"

namespace r88 {

namespace {

using E = LightEffect;
// Short names for the two frame period tables so each row fits on one line.
constexpr const FramePeriodTable* kFast = &FramePeriodFast;
constexpr const FramePeriodTable* kShifted = &FramePeriodShifted;

// A row that runs a shared renderer; the effect names which one, and the period sets how often it
// runs.
constexpr LightEffectEntry Shared(E effect, const FramePeriodTable* period) {
    return {effect, period};
}
// The renderer number of an own entry is its id; EntriesOf fills it in.
constexpr LightEffectEntry Own(const FramePeriodTable* period) {
    // kKindOwn only marks the entry as the keyboard's own; the renderer number stays unset until
    // EntriesOf writes the id in.
    return {E::kKindOwn, period};
}
// A user light sequence carries no frame period table of its own.
constexpr LightEffectEntry kSequence{E::kSequence, nullptr};

}  // namespace

// The rows name the keyboard's private renderers, set-ups and reactions, so
// the table is a friend of CKeyboardEffects.
struct KeyboardEffectRows {
    using K = CKeyboardEffects;
    using Row = KeyboardEffectRow;
    // The set-up of most rows and of the fallback row; rows 9, 12, 14, 15, 21 and 25 use another
    // set-up or none.
    static constexpr Row::SetUp kStagger = &K::SeedHueStagger;

    // By id: what the light thread runs and how often, the set-up, the own
    // renderer, the reaction to a key.
    // clang-format off
    static constexpr std::array<Row, kKeyboardEffectCount> kRows = {{
        /*  0 */ {Own(kFast), kStagger, &K::RenderColumnWave},
        /*  1 */ {Own(kFast), kStagger, &K::RenderColumnSweep},
        /*  2 */ {Own(kFast), kStagger, &K::RenderSnakeWave},
        /*  3 */ {Shared(E::kSpectrumCycle, kFast), kStagger},
        /*  4 */ {Shared(E::kBreathing, kFast), kStagger},
        /*  5 */ {Shared(E::kStatic, kFast), kStagger},
        /*  6 */ {Own(kShifted), kStagger, &K::RenderReactiveFade, &K::ReactLight},
        /*  7 */ {Own(kFast), kStagger, &K::RenderRipple, &K::ReactRipple},
        /*  8 */ {Own(kFast), kStagger, &K::RenderRowSplash, &K::ReactRipple},
        /*  9 */ {Own(kFast), nullptr, &K::RenderSparkle},
        /* 10 */ {Own(kFast), kStagger, &K::RenderRainbowKeys},
        /* 11 */ {Own(kFast), kStagger, &K::RenderRowWave},
        /* 12 */ {Own(kFast), &K::SeedCentreColumn, &K::RenderCentreSweep},
        /* 13 */ {Own(kFast), kStagger, &K::RenderShowcase},
        /* 14 */ {Own(kFast), &K::SeedTwinkle, &K::RenderTwinkle},
        /* 15 */ {Own(kFast), &K::SeedEdgeColumn, &K::RenderEdgeSweep},
        /* 16 */ {Shared(E::kStatic, kFast), kStagger},
        /* 17 */ {Own(kFast), kStagger, &K::RenderRingRainbow},
        /* 18 */ {kSequence, kStagger},
        /* 19 */ {kSequence, kStagger},
        /* 20 */ {kSequence, kStagger},
        /* 21 */ {kSequence, &K::SeedLevelsOne, nullptr, &K::ReactRippleAny},
        /* 22 */ {kSequence, kStagger, nullptr, &K::ReactDarken},
        /* 23 */ {kSequence, kStagger, nullptr, &K::ReactCross},
        /* 24 */ {kSequence, kStagger},
        /* 25 */ {Own(kShifted), &K::SeedColumnBloom, &K::RenderColumnBloom},
        /* 26 */ {kSequence, kStagger},
        /* 27 */ {Own(kShifted), kStagger, &K::RenderRedMask},
        /* 28 */ {Own(kShifted), kStagger, &K::RenderSnakeTrail},
        /* 29 */ {kSequence, kStagger},
        /* 30 */ {Shared(E::kFlash, kShifted), kStagger},
        /* 31 */ {Own(kShifted), kStagger, &K::RenderPathBurst},
        /* 32 */ {Own(kShifted), kStagger, &K::RenderReactiveFade},
        /* 33 */ {kSequence, kStagger},
        /* 34 */ {Shared(E::kOff, kShifted), kStagger},
        /* 35 */ {Shared(E::kFourColorBreathing, kFast), kStagger},
        /* 36 */ {Shared(E::kFourColorFlash, kShifted), kStagger},
    }};
    // clang-format on

    static constexpr Row kPastTable{kSequence, kStagger};
};

namespace {

// The light thread's view of the rows: the entries alone, an own entry
// numbered by its id.
constexpr std::array<LightEffectEntry, kKeyboardEffectCount> EntriesOf(
    const std::array<KeyboardEffectRow, kKeyboardEffectCount>& rows) {
    // Value-initialised so the array can be built in a constant expression.
    std::array<LightEffectEntry, kKeyboardEffectCount> entries{};
    for (std::size_t id = 0; id < rows.size(); ++id) {
        entries[id] = rows[id].entry;
        // The id fits a byte because the table has 37 rows; row 7, for example, gets kindRenderer
        // 7, which Render later passes back to KeyboardEffect to find RenderRipple.
        if (entries[id].effect == E::kKindOwn) entries[id].kindRenderer = static_cast<std::uint8_t>(id);
    }
    return entries;
}
// Evaluated at compile time, so the light thread never sees a half-filled table.
constexpr std::array<LightEffectEntry, kKeyboardEffectCount> kKeyboardEntries =
    EntriesOf(KeyboardEffectRows::kRows);

}  // namespace

// Any id from 37 to 255 gets kPastTable: a user sequence with the hue stagger, no renderer and no
// reaction.
const KeyboardEffectRow& KeyboardEffect(std::uint8_t effect) {
    return effect < KeyboardEffectRows::kRows.size() ? KeyboardEffectRows::kRows[effect]
                                                     : KeyboardEffectRows::kPastTable;
}

const LightKindTable kKeyboardLightKind{kKeyboardEntries, WaveConstants{}, true};

}  // namespace r88
