#pragma once
// The mouse's page and device object: 8 buttons and 6 LEDs on its picture.
// What it reads from and writes to the mouse is CMouseProtocol's.
#include <QPointer>
#include <string>
#include <vector>

#include "device/qt/orvane_usb_device.h"
#include "keyboard/qt/key_assignment_page.h"
#include "macro/macro_store.h"
#include "mouse/mouse_protocol.h"
#include "mouse/mouse_write_sequences.h"
#include "mouse/qt/mouse_pointer_page.h"
#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "mouse/qt/mouse_settings_panel_ui.h"
#include "profile/profile_data.h"
#include "ui/dialogs.h"

namespace r88 {

class IInputSettings;

class COrvaneMouseDevice : public COrvaneUSBDevice,
                           public IMouseSettingsPage,
                           public IMousePointerPage,
                           private IKeyAssignmentKind {
    Q_OBJECT
public:
    explicit COrvaneMouseDevice(QWidget* parent = nullptr);
    ~COrvaneMouseDevice() override;

    CBasicProfiledata* Profile() override { return &profile_; }
    CMouseProfiledata& MouseProfile() { return profile_; }
    CMouseProtocol& Protocol() { return protocol_; }

    void BindPictureButtons() override;
    void ReadAllFromDevice() override;
    void ReadSettingsFromDevice() override;
    void ReadPowerStatus() override;
    int WriteKeyAssignments(int table, std::vector<KeyAssignmentPair> list) override;
    int WriteProfileKeyAssignments(int table) override;
    int WriteMacros() override;
    // The profile's values; `flag` 1 sends the screen's width and height.
    int WriteSettings(int profile, int active, int flag, int width, int height) override;
    // Another profile selected: key block, macros, then the settings block.
    void WriteProfileToDevice(ProfileWrite occasion) override;

    // The fourth number of the mouse's page row (the logo LED, -1 for none),
    // handed over by the page builder.
    void SetLogoLed(int led) { logoLed_ = led; }

    // ---- the settings tab ----
    CMouseSettingsPanelUI* SettingsPanel() const { return settingsPanel_.data(); }
    MouseStageSettings StageSettings() override;
    void ChangeStageSettings(const MouseStageSettings& settings) override;
    std::optional<DpiScale> MouseDpiScale() const override { return DpiScaleOf(protocol_.Info()); }
    std::optional<SettingsHead> ReadSettingsHead() override;

    // ---- the pointer tab ----
    MouseSystemSettings PointerSystemSettings() override { return profile_.ReadMouseSystem(); }
    void ChangePointerSettings(const MouseSystemSettings& settings) override;
    CMousePointerPanelUI* PointerPanel() const { return pointerPanel_.data(); }
    // Where the pointer values go; the process's SystemInputSettings() unless set.
    void SetInputSettings(IInputSettings* settings);

    // ---- the page's controls (orvane_mouse_device_notifications.cpp) ----
    // The lighting and macro panels, the shooting-assist panel, the settings
    // and pointer tabs, the key-assignment panel, then the picture's buttons.
    bool HandlePageNotification(const ui::Notification& n) override;

    // ---- buttons, key assignment and macros (orvane_mouse_device_keys.cpp) ----
    // Where the page's messages are shown; none shows nothing.
    void SetDialogs(ui::IDialogs* dialogs) { keys_.SetDialogs(dialogs); }
    // The profile, then its key list completed for the logical buttons.
    int LoadProfile() override;
    void RefreshControls() override;
    bool RestoreDefaults() override;
    // The hint beside the picture follows the tab; leaving the key tab drops
    // assignments that were not saved.
    void SetFunctionTab(int kind) override;
    // Each LED display of the picture (the second LED list, the logo) takes
    // its LED's colour, then the frame goes to the mouse.
    void SendLightFrame() override;
    // The rows beside the picture and the buttons' tooltips, from the key list.
    void RefreshButtonLabels();
    // The language changed: the rows, tooltips and the panel's texts again.
    void RebuildKeyTexts();
    // The key-assignment page (CKeyAssignmentPage).
    const std::vector<KeyAssignmentPair>& KeyList() const { return keys_.KeyList(); }
    int SelectedKey() const { return keys_.SelectedKey(); }
    void SelectKey(int key) { keys_.SelectKey(key); }
    // Refused, with "message_text_6", when it would take away the last left click.
    void StoreAssignment(const KeyAssignmentEntry& entry) { keys_.StoreAssignment(entry); }
    bool SaveKeysToDevice() { return keys_.SaveKeysToDevice(); }
    std::vector<std::string> MacroNames() const { return keys_.MacroNames(); }
    CKeySetControlUI* KeySetPanel() const override { return keys_.KeySetPanel(); }
    CMacroControlUI* MacroPanel() const override { return keys_.MacroPanel(); }

private:
    // The page's controls from the profile; `readMouse`: the settings tab
    // also reads what the mouse reports (not on a mere tab switch).
    void RefreshPage(bool readMouse);
    // While the mouse has not told its DPI scale (its connection read did
    // not get through, e.g. out of its receiver's range), the connection is
    // read again; once it is, the settings tab shows the mouse's scale.
    void ReadConnectionAgain();
    // The note beside the profiles: the DPI scale still unknown, `lines`,
    // and a profile write still to finish.
    void ShowConnectionNote(QStringList lines = {});
    // The settings block with the screen's size in device pixels; a write
    // that did not reach the mouse is said so and left for the next
    // connection to finish.
    int WriteSettingsWithScreen();
    // What a whole profile write sends: buttons, settings block, macros.
    MouseProfileWrite ProfileWriteData();
    void BindKeyPanels();
    void ShowHint();
    void ShowLedDisplays();

    // ---- IKeyAssignmentKind ----
    // Not when it would take away the last left click: a mouse without one
    // could not even click this window again.
    bool TakesAssignment(std::size_t key, const KeyAssignmentEntry& entry) override;
    // The rows beside the picture and the buttons' tooltips.
    void ShowAssignedLabels(const std::vector<KeyAssignmentPair>& keys,
                            const std::vector<std::string>& macroNames, bool writePending) override;
    // The connection read again if it is missing, then macros and the key
    // block; a key block the mouse did not take leaves the save buttons on.
    SavedKeysOutcome WriteKeysToDevice() override;
    void ShowSavedKeysNote(bool keysTaken) override;

    CKeyAssignmentPage keys_{*this, *this};
    std::vector<QPointer<ui::CDeviceKeyButtonUI>> ledDisplays_;  // "light_0_" + n, by n
    QPointer<ui::CDeviceKeyButtonUI> logoDisplay_;

private:
    void BindPointerPanel();
    // The desktop's pointer values into the profile (the mouse connected).
    void TakePointerFromDesktop();

    // The shooting-assist panel: its controls, the device folder, dialogs.
    void BindShootPanel();
    // The settings tab: its controls and this page.
    void BindSettingsPanel();

    CMouseProfiledata profile_;
    CMouseProtocol protocol_{CommandChannel()};
    int logoLed_ = -1;
    ui::CQtDialogs shootDialogs_;
    QPointer<CMouseSettingsPanelUI> settingsPanel_;
    QPointer<CMousePointerPanelUI> pointerPanel_;
    IInputSettings* inputSettings_ = nullptr;
};

}  // namespace r88
