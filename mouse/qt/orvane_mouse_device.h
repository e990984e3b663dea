#pragma once
// The mouse's page and device object: 8 buttons and 6 LEDs on its picture.
// What it reads from and writes to the mouse is CMouseProtocol's.
#include <QPointer>
#include <vector>

#include "device/qt/orvane_usb_device.h"
#include "keyboard/keyboard_write_sequences.h"  // StoreMacroImage
#include "macro/macro_store.h"
#include "mouse/mouse_protocol.h"
#include "mouse/mouse_write_sequences.h"
#include "mouse/qt/mouse_pointer_page.h"
#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "profile/profile_data.h"
#include "ui/dialogs.h"

namespace r88 {

class IInputSettings;

class COrvaneMouseDevice : public COrvaneUSBDevice, public IMousePointerPage {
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
    int GetLogoLed() const { return logoLed_; }

    // ---- the pointer tab ----
    void RefreshControls() override;
    MouseSystemSettings PointerSystemSettings() override { return profile_.ReadMouseSystem(); }
    void ChangePointerSettings(const MouseSystemSettings& settings) override;
    CMousePointerPanelUI* PointerPanel() const { return pointerPanel_.data(); }
    // Where the pointer values go; the process's SystemInputSettings() unless set.
    void SetInputSettings(IInputSettings* settings);

private:
    void BindPointerPanel();
    // The desktop's pointer values into the profile (the mouse connected).
    void TakePointerFromDesktop();

    // The shooting-assist panel: its controls, the device folder, dialogs.
    void BindShootPanel();

    CMouseProfiledata profile_;
    CMouseProtocol protocol_{CommandChannel()};
    CMacroStore macros_;
    int logoLed_ = -1;
    ui::CQtDialogs shootDialogs_;
    QPointer<CMousePointerPanelUI> pointerPanel_;
    IInputSettings* inputSettings_ = nullptr;
};

}  // namespace r88
