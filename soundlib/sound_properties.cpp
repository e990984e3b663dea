/*
 * Builds the library's property table at compile time and answers lookups by name against it.
 * Mixer rows belong to capture records and read or set a capture or monitor mixer line. KeptValue
 * rows, and the one surround row, hold a value in the library's own state under a key, with a
 * min..max range. A compile-time check keeps every name within kMaxPropertyNameLength.
 * FindSoundProperty scans the table in order and returns the first row whose name matches and
 * whose flow is either the record's flow or -1.
 */
#include "soundlib/sound_properties.h"

#include <array>

#include "soundlib/sound_library_api.h"

namespace r88 {

namespace {

using enum PropertySource;
constexpr std::int32_t kP = kSoundFlowPlayback;
constexpr std::int32_t kC = kSoundFlowCapture;
constexpr MixerLine kMic = MixerLine::Capture;
constexpr MixerLine kMon = MixerLine::Monitor;

// Every mixer row is capture-flow and readable, with no state key and a zero range and fallback;
// canSet separates the read-only range queries (max, min, step) from volume, scalar and mute.
constexpr SoundProperty Mixer(std::u16string_view name, PropertySource source, MixerLine line, bool canSet) {
    return {name, kC, true, canSet, source, line, {}, 0, 0, 0};
}

// Kept rows are always readable and settable; the line field gets kMic only to be filled, since
// the header marks it as meaningful for mixer rows.
constexpr SoundProperty KeptValue(std::u16string_view name, std::int32_t flow, std::string_view key,
                                  std::int32_t min, std::int32_t max) {
    return {name, flow, true, true, PropertySource::Kept, kMic, key, min, max, 0};
}

// Equaliser gains run from -13 to 18 in the built-in presets; a little room
// either side for user presets.
constexpr std::int32_t kEqMin = -24;
constexpr std::int32_t kEqMax = 24;

// The features row has flow -1, so it matches records of either flow; every other row matches one
// flow only.
constexpr std::array kProperties{
    SoundProperty{kPropGetSupportFeature, -1, true, false, Features, kMic, {}, 0, 0, 0},
    Mixer(kPropGetMaxVol, MixerMax, kMic, false),
    Mixer(kPropGetMinVol, MixerMin, kMic, false),
    Mixer(kPropGetVolStep, MixerStep, kMic, false),
    Mixer(kPropVolumeControl, MixerVolume, kMic, true),
    Mixer(kPropVolumeScalarControl, MixerScalar, kMic, true),
    Mixer(kPropMuteControl, MixerMute, kMic, true),
    Mixer(kPropGetAAMaxVol, MixerMax, kMon, false),
    Mixer(kPropGetAAMinVol, MixerMin, kMon, false),
    Mixer(kPropGetAAVolStep, MixerStep, kMon, false),
    Mixer(kPropAAVolumeControl, MixerVolume, kMon, true),
    Mixer(kPropAAVolumeScalarControl, MixerScalar, kMon, true),
    Mixer(kPropAAMuteControl, MixerMute, kMon, true),
    KeptValue(kPropEnableMagicVoice, kC, "Enable_MAGICVOICE", 0, 1),
    KeptValue(kPropEnableMicEcho, kC, "Enable_MICECHO", 0, 1),
    KeptValue(kPropMagicVoiceSelection, kC, "MagicVoice_Selection", 0, 3),
    KeptValue(kPropEnableEncLfx, kC, "Enable_ENC_LFX", 0, 1),
    KeptValue(kPropEncSelfCalib, kC, "ENC_SELFCALIB", 0, 1),
    KeptValue(kPropEnableEqGfx, kP, "Enable_EQ_GFX", 0, 1),
    KeptValue(u"EQ_Slider1", kP, "EQ_Slider1", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider2", kP, "EQ_Slider2", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider3", kP, "EQ_Slider3", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider4", kP, "EQ_Slider4", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider5", kP, "EQ_Slider5", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider6", kP, "EQ_Slider6", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider7", kP, "EQ_Slider7", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider8", kP, "EQ_Slider8", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider9", kP, "EQ_Slider9", kEqMin, kEqMax),
    KeptValue(u"EQ_Slider10", kP, "EQ_Slider10", kEqMin, kEqMax),
    KeptValue(kPropEnableRfxGfx, kP, "Enable_RFX_GFX", 0, 1),
    KeptValue(kPropRfxEnvironment, kP, "RFX_ENVIRONMENT", 0, 25),
    KeptValue(kPropRfxRoomSize, kP, "RFX_ROOMSIZE", 0, 100),
    SoundProperty{kPropVirtualSurroundEffectControl, kP, true, true, KeptSurround, kMic, "XearSurrHP_Enable",
                  0, 1, 0},
};

// Being constexpr lets the static_assert below fail the build when any name is longer than
// kMaxPropertyNameLength, which callers can then use to reject longer names early.
constexpr bool NamesFit() {
    for (const auto& p : kProperties) {
        if (p.name.size() > kMaxPropertyNameLength) return false;
    }
    return true;
}
static_assert(NamesFit());

}  // namespace

// The table has static storage, so this span and the pointers FindSoundProperty returns stay valid
// for the whole program.
std::span<const SoundProperty> SoundProperties() {
    return kProperties;
}

// The first match wins. For example, kPropGetSupportFeature with the playback flow finds the -1
// row, while kPropVolumeControl with the playback flow returns nullptr because its only row is
// capture.
const SoundProperty* FindSoundProperty(std::u16string_view name, std::int32_t flow) {
    for (const auto& p : kProperties) {
        if (p.name == name && (p.flow == -1 || p.flow == flow)) return &p;
    }
    return nullptr;
}

}  // namespace r88
