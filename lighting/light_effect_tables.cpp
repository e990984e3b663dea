/*
 * Builds the effect tables of the mouse, the mouse pad and the headset. Each table row gives the
 * renderer and the frame-period table for one effect id. The mouse runs its effects on the fast
 * periods. The pad and the headset share one list on the slow periods and differ only in their
 * wave constants. EffectEntry, FramePeriod and SequenceEntry are the lookups the renderers use.
 */
#include "lighting/light_effect_tables.h"

#include "lighting/light_tables.h"

namespace r88 {
namespace {

using E = LightEffect;
constexpr const FramePeriodTable* kFast = &FramePeriodFast;
constexpr const FramePeriodTable* kSlow = &FramePeriodSlow;

// clang-format off
constexpr std::array<LightEffectEntry, 9> kMouseEffects = {{
    {E::kWave, kFast},
    {E::kSpectrumCycle, kFast},
    {E::kFourColorBreathing, kFast},
    {E::kFlash, kFast},
    {E::kStatic, kFast},
    {E::kFourColorFlash, kFast},
    {E::kBreathing, kFast},
    {E::kOff, kFast},
    {E::kTrail, kFast, TrailShape::kMouseGroups},
}};

// The mouse pad and the headset share their ids.
constexpr std::array<LightEffectEntry, 9> kPadEffects = {{
    {E::kWave, kSlow},
    {E::kSpectrumCycle, kSlow},
    {E::kBreathing, kSlow},
    {E::kStatic, kSlow},
    {E::kFlash, kSlow},
    {E::kSequence, nullptr},
    {E::kTrail, kSlow, TrailShape::kPerLed},
    {E::kTrail, kSlow, TrailShape::kLedPairs},
    {E::kOff, kSlow},
}};

// clang-format on
static_assert(kMouseEffects[kMouseBreathingEffect].effect == E::kBreathing);
// Reordering the mouse table breaks the build here rather than the ids named in the header.
static_assert(kMouseEffects[kMouseOffEffect].effect == E::kOff);

// Out-of-range ids resolve to this entry: a sequence with no period, so FramePeriod gives 0 for
// it.
const LightEffectEntry kPastTable{E::kSequence, nullptr};

}  // namespace

// The last argument is false, so the mouse's light list is not applied on every pass.
const LightKindTable kMouseLightKind{kMouseEffects, WaveConstants{7, true, 1, 1, 7}, false};
const LightKindTable kMousePadLightKind{kPadEffects, WaveConstants{7, false, 1, 1, 7}, true};
// The headset uses a multiStep of 16, a single-colour phase step of 3, offset 0 and a
// single-colour step of 10.
const LightKindTable kHeadsetLightKind{kPadEffects, WaveConstants{16, false, 3, 0, 10}, true};

const LightEffectEntry& EffectEntry(const LightKindTable& kind, std::uint8_t effect) {
    return effect < kind.effects.size() ? kind.effects[effect] : kPastTable;
}

int FramePeriod(const LightEffectEntry& entry, std::uint8_t speed) {
    return entry.period != nullptr ? (*entry.period)[LevelIndex(speed)] : 0;
}

int SequenceEntry(const LightKindTable& kind, std::uint8_t effect) {
    const auto size = static_cast<int>(kind.effects.size());
    // Traced on a 9-entry table: effect 11 plays entry 2, and the pad's in-table sequence id 5
    // plays entry 0.
    return effect >= size ? effect - size : 0;
}

}  // namespace r88
