#pragma once
// The headset's equaliser and microphone panel: the 13 preset options (13 =
// the user's curves), ten band sliders, the user's curves (name, list, save,
// delete), and mute option and volume slider of the microphone and of the
// monitoring. Its controls are found by name in its layout
// ("XML/CustomControlXML/Voice6533Control.ui"); it holds them only: each
// user action goes to the headset's sound settings.
#include <QWidget>
#include <string>
#include <vector>

#include "headset/eq_presets.h"
#include "headset/headset_sound_view.h"
#include "headset/sound_binding.h"
#include "ui/notify.h"

namespace r88 {

class CHeadsetSoundSettings;

class CVoice6533ControlUI : public QWidget {
    Q_OBJECT
public:
    static constexpr char kPresetPrefix[] = "6533_eq_option_";   // 1..13
    static constexpr char kBandPrefix[] = "6533_eq_hz_slider_";  // 0..9
    // Under each band slider: its value, "+3 dB", following the slider as it moves.
    static constexpr char kBandValuePrefix[] = "6533_eq_db_label_";  // 0..9
    static constexpr char kUserArea[] = "custom_eq_option_layout";
    static constexpr char kUserName[] = "custom_eq_name_edit";
    static constexpr char kUserList[] = "custom_eq_name_combo";
    static constexpr char kSave[] = "hs_EQ_btn_save";
    static constexpr char kDelete[] = "hs_EQ_btn_delete";
    static constexpr char kMicOption[] = "6533_MicIn_option";
    static constexpr char kMicSlider[] = "6533_MicIn_slider";
    static constexpr char kMonitorOption[] = "6533_MicMoniter_option";
    static constexpr char kMonitorSlider[] = "6533_MicMoniter_slider";
    // Shown while the headset's sound card is not there.
    static constexpr char kUnavailableHint[] = "6533_sound_unavailable";
    // Beside the equaliser while its curve is only kept, not applied.
    static constexpr char kEqKeptOnlyNote[] = "6533_eq_kept_only";
    static constexpr int kUserListItemHeight = 30;

    explicit CVoice6533ControlUI(QWidget* parent = nullptr);

    void ShowEqPreset(int preset);
    void EnableUserEqArea(bool enabled);
    void ShowEqBands(const EqBandValues& bands);
    EqBandValues EqBandSliders() const;
    void ShowUserEqPresets(const std::vector<std::string>& names, int selected);
    void ShowUserEqSelection(int index);
    int UserEqSelection() const;
    std::string NewUserEqName() const;
    void ClearNewUserEqName();
    void ShowVolume(VolumeLine line, bool muted, int percent);
    void ShowVolumeStep(VolumeLine line, int percentStep);
    // The hint without a card; with one, the kept-only note and the
    // monitoring controls (off without a side-tone path).
    void ShowSoundAvailable(bool available, const SoundReach& reach);

    // A user action on one of the panel's controls; false when the sender
    // is not one of them.
    bool HandleNotification(const ui::Notification& n, CHeadsetSoundSettings& settings);

    // A band's value as its label shows it: "+3 dB", "0 dB", "-6 dB".
    static QString BandValueText(int decibels);

protected:
    bool event(QEvent* e) override;

private:
    // Each band's label follows its slider, drags included.
    void FollowBandValues();
    void ShowBandValue(int band);

    template <class T = QWidget>
    T* Find(const char* name) const;
    template <class T = QWidget>
    T* Find(const char* prefix, int n) const;
};

}  // namespace r88
