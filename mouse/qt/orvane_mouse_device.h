#pragma once
// The mouse's page and device object: 8 buttons and 6 LEDs on its picture.
// What it reads from and writes to the mouse is CMouseProtocol's.
#include <QPointer>
#include <string>
#include <vector>

#include "device/qt/orvane_usb_device.h"
#include "keyboard/keyboard_write_sequences.h"  // StoreMacroImage
#include "keyboard/qt/key_set_control_ui.h"
#include "keyboard/qt/key_set_page.h"
#include "macro/macro_store.h"
#include "macro/qt/macro_control_ui.h"
#include "macro/qt/macro_page.h"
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
                           public IKeySetPage,
                           public IMacroPage,
                           public IMouseSettingsPage,
                           public IMousePointerPage {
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

    // ---- buttons, key assignment and macros (orvane_mouse_device_keys.cpp) ----
    // The function tab of key assignment.
    static constexpr int kKeyTab = 2;
    // Where the page's messages are shown; none shows nothing.
    void SetDialogs(ui::IDialogs* dialogs) { dialogs_ = dialogs; }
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
    const std::vector<KeyAssignmentPair>& KeyList() const override { return keyList_; }
    int SelectedKey() const override { return selectedKey_; }
    void SelectKey(int key) override;
    // Refused, with "message_text_6", when it would take away the last left click.
    void StoreAssignment(const KeyAssignmentEntry& entry) override;
    void RefreshKeyLabels() override;
    bool SaveKeysToDevice() override;
    std::vector<std::string> MacroNames() const override { return macroNames_; }
    void MacroListChanged() override;
    CKeySetControlUI* KeySetPanel() const { return keySet_.data(); }
    CMacroControlUI* MacroPanel() const { return macroPanel_.data(); }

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
    // The macro write's result shown as its message; returns it.
    int WriteMacroMessage(int result);
    // What a whole profile write sends: buttons, settings block, macros.
    MouseProfileWrite ProfileWriteData();
    void BindKeyPanels();
    void LoadKeyPageOnConnect();
    void ReloadMacroNames();
    void MarkSelectedKey();
    void ShowHint();
    void ShowLedDisplays();
    std::vector<KeyAssignmentPair> keyList_;
    std::vector<std::string> macroNames_;
    int selectedKey_ = -1;
    ui::IDialogs* dialogs_ = nullptr;
    QPointer<CKeySetControlUI> keySet_;
    QPointer<CMacroControlUI> macroPanel_;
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
    CMacroStore macros_;
    int logoLed_ = -1;
    ui::CQtDialogs shootDialogs_;
    QPointer<CMouseSettingsPanelUI> settingsPanel_;
    QPointer<CMousePointerPanelUI> pointerPanel_;
    IInputSettings* inputSettings_ = nullptr;
};

}  // namespace r88
