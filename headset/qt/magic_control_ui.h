#pragma once
// The headset's voice-changer panel: the on/off option and the four voice
// presets, enabled while the changer is on. Its controls are found by name
// in its layout ("XML/CustomControlXML/MagicControl.ui"); each user action
// goes to the headset's sound settings.
#include <QWidget>

#include "headset/sound_binding.h"
#include "ui/notify.h"

namespace r88 {

class CHeadsetSoundSettings;

class CMagicControlUI : public QWidget {
    Q_OBJECT
public:
    static constexpr char kEnableOption[] = "magic_enable_option";
    static constexpr char kPresetArea[] = "magic_option_layout";
    static constexpr char kPresetPrefix[] = "magic_option_";  // 1..4
    static constexpr char kUnavailableHint[] = "magic_sound_unavailable";
    // Beside the changer while its setting is only kept, not applied.
    static constexpr char kKeptOnlyNote[] = "magic_kept_only";

    explicit CMagicControlUI(QWidget* parent = nullptr);

    void ShowVoiceChanger(bool on);
    void ShowVoicePreset(int preset);
    void ShowSoundAvailable(bool available, const SoundReach& reach);

    bool HandleNotification(const ui::Notification& n, CHeadsetSoundSettings& settings);
};

}  // namespace r88
