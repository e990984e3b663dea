#pragma once
// The keyboard's page and device object: 126 keys and 126 LEDs on its
// picture, the key-assignment panel, the settings tab and the lighting
// panel. The command sequences are the keyboard protocol's (core); this page
// keeps the key list, the system settings and the per-key colours of the
// current profile, and calls the protocol on the UI thread.
//
// The keyboard runs its lighting itself, so its light frames are shown on the
// picture only; its key notifications go to the light preview's reactions.
#include <QPointer>
#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "device/qt/orvane_usb_device.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "keyboard/qt/key_assignment_page.h"
#include "keyboard/qt/keyboard_system_page.h"
#include "keyboard/qt/keyboard_system_panel_ui.h"
#include "lighting/keyboard_effects.h"
#include "profile/profile_data.h"

namespace r88 {

namespace ui {
class IDialogs;
}
class IInputSettings;

class COrvaneKeyboardDevice : public COrvaneUSBDevice,
                              public IKeyboardSystemPage,
                              private IKeyAssignmentKind {
    Q_OBJECT
public:
    // The lighting effect that lights single keys from the per-key mask.
    static constexpr std::uint8_t kPerKeyEffect = kKeyboardPerKeyEffect;
    // Custom-colour groups the lighting panel offers.
    static constexpr int kCustomGroupCount = 5;

    explicit COrvaneKeyboardDevice(QWidget* parent = nullptr);
    ~COrvaneKeyboardDevice() override;

    CBasicProfiledata* Profile() override { return &profile_; }
    CKeyboardProfiledata& KeyboardProfile() { return profile_; }
    CKeyboardProtocol& Protocol() { return protocol_; }
    // Where the macro write's messages are shown; none shows nothing.
    void SetDialogs(ui::IDialogs* dialogs) { keys_.SetDialogs(dialogs); }
    // The desktop's key repeat (the process's backend unless a test gives one).
    void SetInputSettings(IInputSettings* settings);

    // ---- the device operations ----
    // The key buttons and LED marks of the picture, then the page's panels.
    void BindPictureButtons() override;
    void BindKeyboardPage();
    // The connection read (information block, key block, LED table, slot
    // map), then the page takes the profile, the settings record is written
    // and the light preview starts.
    void ReadAllFromDevice() override;
    void LoadPageOnConnect();
    // The keyboard announced a change made on the keyboard itself.
    void ReadSettingsFromDevice() override;
    int LoadProfile() override;
    int ApplyLighting() override;
    void RefreshControls() override;
    bool RestoreDefaults() override;
    int WriteSettings(int profile, int active, int flag, int width, int height) override;
    int WriteKeyAssignments(int table, std::vector<KeyAssignmentPair> list) override;
    int WriteProfileKeyAssignments(int table) override;
    // 0, -1 or the excess count of the macro image.
    int WriteMacros() override;
    void WriteProfileToDevice(ProfileWrite occasion) override;
    void SendLightFrame() override;
    // The keyboard lights itself from its settings: frames are for its picture.
    bool LightFramesReachDevice() const override { return false; }
    // The keyboard lights itself from its settings: it takes no frames.
    void StartLightStream(std::chrono::milliseconds) override {}
    // The selected key is marked on the picture while the key tab is shown.
    void SetFunctionTab(int kind) override;

    // ---- per-key lighting ----
    // Every key lit in the light colour (on) or dark, on the keyboard's mask
    // and on the picture; the per-key colours are saved with the profile.
    void SetAllKeyLights(bool on);
    // A click on key `key` in the per-key mode: its red turns off or takes
    // the light colour's red, the mask bit follows, the profile is saved.
    void ToggleKeyLight(int key);
    // The custom-colour group of "light_combo_custommodeSelect": stored,
    // its colours read and shown on the picture, the profile saved.
    void SelectCustomLightGroup(int group);
    const std::vector<KeyColour>& KeyColours() const { return keyColours_; }

    // A key of the board went down (action 1) or up (action 2), by key slot.
    // Called on the notification reader's thread.
    void OnKeyEvent(int keySlot, int action);
    int KeyEventCount() const { return keyEvents_.load(); }
    // The light preview's reactions, for the picture and the tests.
    const CKeyboardEffects& Effects() const { return effects_; }

    // ---- the key-assignment page (CKeyAssignmentPage) ----
    const std::vector<KeyAssignmentPair>& KeyList() const { return keys_.KeyList(); }
    int SelectedKey() const { return keys_.SelectedKey(); }
    void SelectKey(int key) { keys_.SelectKey(key); }
    void StoreAssignment(const KeyAssignmentEntry& entry) { keys_.StoreAssignment(entry); }
    void RefreshKeyLabels() { keys_.RefreshKeyLabels(); }
    bool SaveKeysToDevice() { return keys_.SaveKeysToDevice(); }

    // ---- IKeyboardSystemPage ----
    KeyboardSystemSettings SystemSettings() const override { return system_; }
    void ChangeSystemSettings(const KeyboardSystemSettings& settings, bool toKeyboard) override;

    // ---- the page's controls (orvane_keyboard_device_notifications.cpp) ----
    // The lighting and macro panels, the key-assignment panel, the settings
    // tab, then the keys of the picture and the per-key light controls.
    bool HandlePageNotification(const ui::Notification& n) override;
    // The page's panels (nullptr when the layout has none).
    CKeySetControlUI* KeySetPanel() const override { return keys_.KeySetPanel(); }
    CKeyboardSystemPanelUI* SystemPanel() const { return systemPanel_.data(); }
    CMacroControlUI* MacroPanel() const override { return keys_.MacroPanel(); }
    // The language changed: the key labels and the panel's texts again.
    void RebuildKeyTexts();

protected:
    void OnKeyNotification(int keySlot, bool pressed) override { OnKeyEvent(keySlot, pressed ? 1 : 2); }
    int SyncRequestDelayMs() const override { return kKeyboardSyncReadDelayMs; }
    const char* LightThreadExitTrace() const override { return "KB灯光线程设定退出"; }
    void RenderKindEffect(std::uint8_t renderer) override;
    // The keyboard's frames only feed its picture: while the picture is not
    // shown, nothing is rendered.
    LightSchedule CurrentLightSchedule() override;

private:
    IInputSettings& InputSettings() const;
    // The profile's key list, completed for the board.
    void ReadKeyListFromProfile();
    // What a profile write sends: key list, light state, settings, macros.
    KeyboardProfileWrite ProfileWriteData() const;
    // The repeat values the user chose in the desktop's settings into the
    // system settings, stored; then the profile's values to the desktop.
    void TakeRepeatFromDesktop();
    // The profile's repeat values to the desktop.
    void SendRepeatToDesktop();
    // Only those that differ from before's.
    void SendRepeatChangesToDesktop(const KeyboardSystemSettings& before);
    // The profile bar's note: a key table the keyboard cannot take, a profile
    // write that did not reach it whole.
    void ShowWriteNote();
    // The host's copy of the light mask from the per-key colours.
    void SeedKeyLightMask();
    // The slot map's keys as the reactions read them, published under a
    // lock for the notification reader.
    void PublishSlotMap();
    // The items of the lighting panel's custom-group combo, and the group shown.
    void FillCustomGroups();
    void ShowCustomGroup();
    // Per-key colours onto the picture's LEDs (the per-key mode's frame).
    void ShowKeyColours();
    void SaveKeyColours();

    // ---- IKeyAssignmentKind ----
    // The key's button hides its "set" image until the labels are refreshed.
    void AssignmentStored(int key) override;
    // The key buttons' labels and marks, then the settings tab.
    void ShowAssignedLabels(const std::vector<KeyAssignmentPair>& keys,
                            const std::vector<std::string>& macroNames, bool writePending) override;
    // Macros, key block; the save buttons go off whatever it came to, the
    // profile bar's note says what did not reach the keyboard.
    SavedKeysOutcome WriteKeysToDevice() override;
    void ShowSavedKeysNote(bool keysTaken) override;

    CKeyboardProfiledata profile_;
    CKeyboardProtocol protocol_;
    CKeyboardEffects effects_;
    CKeyAssignmentPage keys_{*this, *this};
    KeyboardSystemSettings system_;
    std::vector<KeyColour> keyColours_;
    IInputSettings* inputSettings_ = nullptr;
    QPointer<CKeyboardSystemPanelUI> systemPanel_;
    mutable std::mutex slotLock_;
    std::array<std::uint8_t, kKeyboardUiKeys> slotOf_{};
    std::atomic<int> keyEvents_{0};
};

}  // namespace r88
