#pragma once
// The headset's page and device object: 13 LEDs on its picture, no keys. The
// headset takes its light frames as output reports of its own, so the base's
// light stream is not used. Its sound (equaliser, microphone, monitoring,
// voice changer) goes through the sound library of the program's SDK folder.
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>

#include "device/qt/orvane_usb_device.h"
#include "headset/headset_protocol.h"
#include "headset/headset_sound_settings.h"
#include "headset/sound_binding.h"
#include "headset/sound_library_loader.h"
#include "profile/profile_data.h"
#include "ui/notify.h"

namespace r88 {

namespace ui {
class IDialogs;
}
class CVoice6533ControlUI;
class CMagicControlUI;

// How often a connected headset's missing sound card is looked for.
inline constexpr int kSoundCardWatchMs = 1000;

class COrvaneHS6533Device : public COrvaneUSBDevice, private IHeadsetSoundView, private ISoundMessages {
    Q_OBJECT
public:
    explicit COrvaneHS6533Device(QWidget* parent = nullptr);
    ~COrvaneHS6533Device() override;

    CBasicProfiledata* Profile() override { return &profile_; }

    // The headset takes its frames as output reports, not as a light stream.
    void StartLightStream(std::chrono::milliseconds interval) override;
    void LightMarkedTrail() override { Core().LightMarkedTrail(true); }
    void BindPictureButtons() override;
    void RefreshControls() override;

    // ---- the headset's HID settings ----
    // First contact: the current profile, the sound values, the page and the light thread.
    void ReadAllFromDevice() override;
    // The headset asked for a re-read: its settings image, then its active profile to the window.
    void ReadSettingsFromDevice() override;
    // The document's lighting, then the headset's own sections.
    int LoadProfile() override;
    bool RestoreDefaults() override;
    // The light state as the base applies it, copied into the settings image.
    int ApplyLighting() override;
    // The settings image for profile p (the other arguments are not used).
    int WriteSettings(int profile, int active, int flag, int width, int height) override;
    void WriteProfileToDevice(ProfileWrite occasion) override;
    const CLightSettingsProtocol& Settings() const { return protocol_.Settings(); }

    // ---- sound ----
    // Message boxes of the sound library and of the panels.
    void SetDialogs(ui::IDialogs* dialogs) { dialogs_ = dialogs; }
    // Loads the sound library at `libraryPath` (once) and starts it: device
    // records, features and the start-up settings. A library that cannot be
    // loaded is never called.
    void BindSoundLibrary(const std::string& libraryPath);
    // The lighting panel's notifications, then those of the voice and EQ
    // panels; false for anything else.
    bool HandlePageNotification(const ui::Notification& n) override;
    CHeadsetSoundSettings& Sound() { return sound_; }
    // The started library, or nullptr when it could not be loaded.
    CSoundBinding* SoundBinding() { return binding_.get(); }

private:
    // IHeadsetSoundView: the two panels.
    void ShowEqPreset(int preset) override;
    void EnableUserEqArea(bool enabled) override;
    void ShowEqBands(const EqBandValues& bands) override;
    EqBandValues EqBandSliders() const override;
    void ShowUserEqPresets(const std::vector<std::string>& names, int selected) override;
    void ShowUserEqSelection(int index) override;
    int UserEqSelection() const override;
    std::string NewUserEqName() const override;
    void ClearNewUserEqName() override;
    void ShowVolume(VolumeLine line, bool muted, int percent) override;
    void ShowVolumeStep(VolumeLine line, int percentStep) override;
    void ShowVoiceChanger(bool on) override;
    void ShowVoicePreset(int preset) override;
    void ShowTextMessage(const char* textId) override;
    // ISoundMessages: the library's own texts.
    void Show(const char* text) override;
    void ShowMessageBox(const QString& text, bool isTextId);
    // The panels' hint while the headset's sound card is not there, and
    // what of their settings reaches the hardware.
    void ShowSoundAvailable();
    // The library's events arrive on its own threads; the page takes them
    // on its own thread.
    static void OnSoundEvent(void* page, std::int32_t event);
    void EqualiserReachChanged();
    // While the headset is connected without its sound card, the card is
    // looked for every kSoundCardWatchMs until it appears.
    void WatchForSoundCard();
    void LookForSoundCard();

    CHs6533Profiledata profile_;
    CHeadsetProtocol protocol_{CommandChannel()};
    CSoundLibraryLoader loader_;
    std::unique_ptr<CSoundBinding> binding_;
    CHeadsetSoundSettings sound_;
    QTimer* soundCardWatch_ = nullptr;
    QPointer<CVoice6533ControlUI> voicePanel_;
    QPointer<CMagicControlUI> magicPanel_;
    ui::IDialogs* dialogs_ = nullptr;
};

}  // namespace r88
