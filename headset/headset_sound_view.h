#pragma once
// What the headset's sound settings show and read on the page: the
// equaliser panel (presets, ten bands, the user's curves, microphone and
// monitoring) and the voice-changer panel. Showing never notifies.
#include <string>
#include <vector>

#include "headset/eq_presets.h"

namespace r88 {

enum class VolumeLine { kMicrophone, kMonitoring };

class IHeadsetSoundView {
public:
    virtual ~IHeadsetSoundView() = default;

    // Option `preset` selected, the others cleared; none outside 1..13.
    virtual void ShowEqPreset(int preset) = 0;
    virtual void EnableUserEqArea(bool enabled) = 0;
    virtual void ShowEqBands(const EqBandValues& bands) = 0;
    // The band sliders as they stand.
    virtual EqBandValues EqBandSliders() const = 0;
    // The user's curves by name, `selected` (-1: none) chosen.
    virtual void ShowUserEqPresets(const std::vector<std::string>& names, int selected) = 0;
    virtual void ShowUserEqSelection(int index) = 0;
    virtual int UserEqSelection() const = 0;
    // The name typed for a new curve (trimmed), and clearing it.
    virtual std::string NewUserEqName() const = 0;
    virtual void ClearNewUserEqName() = 0;

    // A line's mute option and volume slider (0..100).
    virtual void ShowVolume(VolumeLine line, bool muted, int percent) = 0;
    // The slider's step in percent, from the card's volume step.
    virtual void ShowVolumeStep(VolumeLine line, int percentStep) = 0;

    // The voice changer's option, and its presets enabled with it.
    virtual void ShowVoiceChanger(bool on) = 0;
    // Option `preset` selected, the others cleared; none outside 1..4.
    virtual void ShowVoicePreset(int preset) = 0;

    // A message box with the text of `textId`.
    virtual void ShowTextMessage(const char* textId) = 0;
};

}  // namespace r88
