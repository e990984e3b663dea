#pragma once
// The headset's USB sound card through ALSA: its mixer's microphone (capture
// volume and switch) and side-tone (microphone playback volume and switch)
// elements. Every get reads the card's control (alsa-lib would answer a
// simple-mixer get from its cache, even for a card that is gone); a card that
// answers that it is gone, or whose number another card now has, stays gone.
#include <cstdint>
#include <memory>
#include <string>

#include "soundlib/alsa_card_search.h"
#include "soundlib/sound_card.h"
#include "soundlib/sound_mixer.h"

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;
typedef struct _snd_hctl snd_hctl_t;
typedef struct _snd_hctl_elem snd_hctl_elem_t;
typedef struct _snd_ctl_elem_value snd_ctl_elem_value_t;

namespace r88 {

class AlsaMixer : public SoundMixer {
public:
    // The mixer of an ALSA control device ("hw:1", or a plugin's name);
    // nullptr when it cannot be opened.
    static std::unique_ptr<AlsaMixer> Open(const std::string& device);
    ~AlsaMixer() override;
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    // From now on the card counts as gone once `usbIdPath` no longer names `id`.
    void WatchUsbId(std::string usbIdPath, UsbId id);

    bool HasVolume(MixerLine line) const override { return volume_[Index(line)] != nullptr; }
    bool HasSwitch(MixerLine line) const override { return switch_[Index(line)] != nullptr; }
    bool Present() override;
    bool Range(MixerLine line, MixerRange& range) override;
    bool Volume(MixerLine line, std::int32_t& value) override;
    bool SetVolume(MixerLine line, std::int32_t value) override;
    bool Switch(MixerLine line, bool& on) override;
    bool SetSwitch(MixerLine line, bool on) override;

private:
    AlsaMixer(snd_mixer_t* mixer, std::string device);
    static int Index(MixerLine line) { return line == MixerLine::Capture ? 0 : 1; }
    void FindElements();
    // The card's control behind a mixer element's volume or switch; its
    // name, since the control itself is looked up anew for each read.
    std::string ControlOf(snd_mixer_elem_t* elem, bool capture, const char* kind) const;
    snd_hctl_elem_t* FindControl(const std::string& name, snd_mixer_elem_t* elem) const;
    // Passes rc on; an answer that the device is gone marks the card gone.
    int Checked(int rc, const char* what);
    // Reads the control's value from the card into `value`; false when it
    // failed or the control is not an integer or switch.
    bool ReadControl(const std::string& name, snd_mixer_elem_t* elem, snd_ctl_elem_value_t* value, long& min,
                     long& max);
    bool CachedRange(MixerLine line, MixerRange& range);
    bool CachedVolume(MixerLine line, std::int32_t& value);
    bool CachedSwitch(MixerLine line, bool& on);
    bool WriteControl(const std::string& name, snd_mixer_elem_t* elem, long value);
    static int ElementEvent(snd_mixer_elem_t* elem, unsigned int mask);

    snd_mixer_t* mixer_;
    std::string device_;
    snd_hctl_t* hctl_ = nullptr;
    snd_mixer_elem_t* volume_[2] = {nullptr, nullptr};
    snd_mixer_elem_t* switch_[2] = {nullptr, nullptr};
    std::string volumeControl_[2];
    std::string switchControl_[2];
    std::string usbIdPath_;
    UsbId usbId_;
    bool gone_ = false;
};

// The card as the library presents it, its kept state in stateFolder ("":
// memory only); nullptr when its mixer cannot be opened.
std::unique_ptr<SoundCard> MakeAlsaHeadset(const AlsaHeadsetCard& card, const std::string& stateFolder);

}  // namespace r88
