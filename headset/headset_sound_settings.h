#pragma once
// The headset's sound settings as the page changes them: equaliser presets
// and bands, the user's own curves, microphone and monitoring, the voice
// changer. Each change goes to the sound library first; only what the
// library took is stored in the profile, which is then saved. A change the
// library refused shows the stored state again.
#include <functional>
#include <string>
#include <vector>

#include "headset/eq_presets.h"
#include "headset/headset_sound_view.h"
#include "headset/sound_binding.h"
#include "profile/profile_data.h"

namespace r88 {

inline constexpr char kUserEqNameTakenText[] = "message_text_5";

class CHeadsetSoundSettings {
public:
    // `save` stores the profile document; profile and view outlive this.
    CHeadsetSoundSettings(CHs6533Profiledata& profile, IHeadsetSoundView& view, std::function<void()> save);

    // The library the changes go to; none: every change is refused.
    void SetBinding(CSoundBinding* binding) { binding_ = binding; }
    bool HasSoundDevice() const { return binding_ != nullptr && binding_->HasDevices(); }

    // The headset sections of the profile just loaded, and the band values
    // of its curve.
    void Load();
    // The headset (re)connected: the card looked for again when it does not
    // answer, the voice preset a normalisation reset put back, then what the
    // card holds taken as by TakeLibraryValues(). False without a card.
    bool Connect();
    // What the library reports now: into the profile (saved when it
    // changed), the working band values and the volume sliders' steps.
    void TakeLibraryValues();
    // Another profile (selected, new or reset) to the card: its curve,
    // microphone, monitoring and voice; then what the card holds is shown,
    // so that a refused setting shows as the card has it.
    void SendToCard();
    // Every control shows the stored values.
    void Show();

    // Preset 1..12 (built-in curves) or 13 (the user's curves); others do nothing.
    void SelectEqPreset(int preset);
    // Band 0..9 moved to `gain`: the settings become the user's curve.
    void SetEqBand(int band, int gain);
    // Under the typed name as a new curve, or (no name) into the chosen one.
    void SaveUserEqPreset();
    // The chosen user curve to the headset.
    void ApplyUserEqPreset();
    void DeleteUserEqPreset();

    void SetMuted(VolumeLine line, bool muted);
    void SetVolume(VolumeLine line, int percent);

    void SetVoiceChanger(bool on);
    // Voice preset 1..4; others do nothing.
    void SelectVoicePreset(int preset);

    const EqBandValues& Bands() const { return bands_; }

private:
    int SetInteger(SoundRecordKind kind, const char16_t* property, std::int32_t value);
    int SetScalar(const char16_t* property, float value, std::int32_t second);
    // A call once more after the card was found again, when its first answer
    // said the card was gone.
    template <class Call>
    int Retried(const Call& call);
    // The card looked for again; a normalisation on the way loses the voice
    // preset, which goes back from the profile.
    bool Rediscover();
    void RestoreVoicePreset();
    // "Enable_EQ_GFX" on, then every band; on a refusal part-way the card
    // goes back to the curve it had, and false.
    bool SendBands(const EqBandValues& bands);
    void SendLine(VolumeLine line);
    void Store(HeadsetSystemSettings::Index index, std::int32_t value);
    void StoreAndSave();
    int Value(HeadsetSystemSettings::Index index) const { return system_.values[index]; }
    void ShowLine(VolumeLine line);

    CHs6533Profiledata& profile_;
    IHeadsetSoundView& view_;
    std::function<void()> save_;
    CSoundBinding* binding_ = nullptr;
    HeadsetSystemSettings system_;
    EqBandValues bands_{};
    std::vector<std::string> names_;
};

}  // namespace r88
