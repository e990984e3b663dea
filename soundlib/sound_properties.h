#pragma once
// The library's property table: for each property name the data flow whose
// record takes it, the directions it offers and where its value lives (the
// card's mixer, or the library's kept state with the value's range).
#include <cstdint>
#include <span>
#include <string_view>

#include "soundlib/sound_mixer.h"

namespace r88 {

enum class PropertySource {
    Features,  // "GetSupportFeature"
    MixerMax,  // range and step of a mixer line
    MixerMin,
    MixerStep,
    MixerVolume,   // raw volume of a mixer line
    MixerScalar,   // volume of a mixer line as a float 0..1
    MixerMute,     // 1 muted (the line's switch off)
    Kept,          // kept by the library
    KeptSurround,  // kept, chosen by the selector in the second buffer
};

struct SoundProperty {
    std::u16string_view name;
    std::int32_t flow;  // kSoundFlowPlayback / kSoundFlowCapture; -1 both
    bool canGet;
    bool canSet;
    PropertySource source;
    MixerLine line;             // mixer properties
    std::string_view stateKey;  // kept properties
    std::int32_t min;
    std::int32_t max;
    std::int32_t fallback;
};

std::span<const SoundProperty> SoundProperties();

// The property of this name for a record of `flow`, or nullptr.
const SoundProperty* FindSoundProperty(std::u16string_view name, std::int32_t flow);

// The longest property name; longer names are unknown without reading on.
inline constexpr std::size_t kMaxPropertyNameLength = 40;

}  // namespace r88
