#pragma once
// The emulated headset (for --simulate and the tests): one card whose mixer
// behaves like a USB headset's (a microphone level of -96..96 in steps of 2,
// a side-tone level of 0..31, both with switches) and keeps its levels with
// the other kept settings.
#include <memory>
#include <string>
#include <string_view>

#include "soundlib/kept_state.h"
#include "soundlib/sound_card.h"
#include "soundlib/sound_mixer.h"

namespace r88 {

inline constexpr MixerRange kEmulatedCaptureRange{-96, 96, 2};
inline constexpr MixerRange kEmulatedMonitorRange{0, 31, 1};
inline constexpr char kEmulatedStateFileName[] = "emulated-headset.state";

class EmulatedMixer : public SoundMixer {
public:
    // Declares its levels and switches in `state`, which outlives it.
    explicit EmulatedMixer(SoundStateStore& state);

    bool HasVolume(MixerLine) const override { return true; }
    bool HasSwitch(MixerLine) const override { return true; }
    bool Range(MixerLine line, MixerRange& range) override;
    bool Volume(MixerLine line, std::int32_t& value) override;
    bool SetVolume(MixerLine line, std::int32_t value) override;
    bool Switch(MixerLine line, bool& on) override;
    bool SetSwitch(MixerLine line, bool on) override;

private:
    SoundStateStore& state_;
};

// The emulated card; stateFolder "" keeps its state in memory only.
// failSets: comma-separated property names whose sets fail, "*" for all.
std::unique_ptr<SoundCard> MakeEmulatedHeadset(const std::string& stateFolder, std::string_view failSets);

}  // namespace r88
