#pragma once
// The headset's USB sound card through ALSA: finding the card by its USB ids
// and its mixer's microphone (capture volume and switch) and side-tone
// (microphone playback volume and switch) elements.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "soundlib/sound_card.h"
#include "soundlib/sound_mixer.h"

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;

namespace r88 {

struct UsbId {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    bool operator==(const UsbId&) const = default;
};

// "0d8c:01da,..." → the ids; malformed items are skipped.
std::vector<UsbId> ParseUsbIds(std::string_view text);

struct AlsaHeadsetCard {
    int index = -1;
    std::string device;     // the mixer's device name, "hw:N"
    std::string stateName;  // file name of its kept state, the same each time it is plugged in
};

// The sound cards ALSA lists whose USB ids (<procRoot>/asound/cardN/usbid)
// are among `wanted`.
std::vector<AlsaHeadsetCard> FindAlsaHeadsetCards(std::span<const UsbId> wanted,
                                                  const std::string& procRoot = "/proc");

class AlsaMixer : public SoundMixer {
public:
    // The mixer of an ALSA control device ("hw:1", or a plugin's name);
    // nullptr when it cannot be opened.
    static std::unique_ptr<AlsaMixer> Open(const std::string& device);
    ~AlsaMixer() override;
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    bool HasVolume(MixerLine line) const override { return volume_[Index(line)] != nullptr; }
    bool HasSwitch(MixerLine line) const override { return switch_[Index(line)] != nullptr; }
    bool Range(MixerLine line, MixerRange& range) override;
    bool Volume(MixerLine line, std::int32_t& value) override;
    bool SetVolume(MixerLine line, std::int32_t value) override;
    bool Switch(MixerLine line, bool& on) override;
    bool SetSwitch(MixerLine line, bool on) override;

private:
    explicit AlsaMixer(snd_mixer_t* mixer);
    static int Index(MixerLine line) { return line == MixerLine::Capture ? 0 : 1; }
    void FindElements();
    void Refresh();

    snd_mixer_t* mixer_;
    snd_mixer_elem_t* volume_[2] = {nullptr, nullptr};
    snd_mixer_elem_t* switch_[2] = {nullptr, nullptr};
};

// The card as the library presents it, its kept state in stateFolder ("":
// memory only); nullptr when its mixer cannot be opened.
std::unique_ptr<SoundCard> MakeAlsaHeadset(const AlsaHeadsetCard& card, const std::string& stateFolder);

}  // namespace r88
