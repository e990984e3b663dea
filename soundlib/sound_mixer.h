#pragma once
// What the property dispatch needs of a sound card's mixer: two lines (the
// microphone's capture level and the monitoring side-tone), each with a volume
// in the card's raw units and an on/off switch. The ALSA card and the emulated
// headset implement it; tests put a fake behind it.
#include <cstdint>

namespace r88 {

enum class MixerLine { Capture = 0, Monitor = 1 };

struct MixerRange {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t step = 1;
};

class SoundMixer {
public:
    virtual ~SoundMixer() = default;

    virtual bool HasVolume(MixerLine line) const = 0;
    virtual bool HasSwitch(MixerLine line) const = 0;
    // False once the card is gone (unplugged, or its number taken by another
    // card); it stays so, and every call fails.
    virtual bool Present() { return true; }
    // Each call returns false when the card failed or has no such control.
    virtual bool Range(MixerLine line, MixerRange& range) = 0;
    virtual bool Volume(MixerLine line, std::int32_t& value) = 0;
    virtual bool SetVolume(MixerLine line, std::int32_t value) = 0;
    // on = the line is heard (not muted).
    virtual bool Switch(MixerLine line, bool& on) = 0;
    virtual bool SetSwitch(MixerLine line, bool on) = 0;
};

}  // namespace r88
