// The mouse page's buttons: what its key-assignment page leaves to the mouse
// (the last left click kept, the save's write and note), the rows and
// tooltips of the buttons, the hint beside the picture and the picture's
// further LED displays.
#include <QColor>

#include "keyboard/key_set_panel_model.h"
#include "keyboard/qt/key_set_control_ui.h"
#include "lighting/led_value.h"
#include "lighting/qt/logo_tool_tip.h"
#include "mouse/mouse_key_list.h"
#include "mouse/qt/mouse_button_rows.h"
#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "platform/json_file.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

namespace {
constexpr char kHintName[] = "device_tishi_info";
constexpr char kKeyInfoName[] = "mouse_device_key_info";
constexpr char kLedDisplayPrefix[] = "light_0_";
constexpr char kLastLeftClickText[] = "message_text_6";
constexpr char kKeysNotWrittenText[] = "mouse_keys_not_written";
// The button the pointer's entering resets (the wheel).
constexpr int kWheelButton = 2;

bool StoreLed(ui::CDeviceKeyButtonUI& button, std::uint32_t v) {
    const Rgb c = LedColour(v);
    return button.StoreLight(QColor(c.red, c.green, c.blue), LedAlpha(v), true);
}
}  // namespace

// ---- set-up ----

void COrvaneMouseDevice::BindKeyPanels() {
    keys_.Bind(kDeviceKindMouse, DeviceDataFolder(GetDeviceName()));
    NotifyMouseEnter(KeyButton(kWheelButton));
    const auto leds = static_cast<std::size_t>(GetLightCount());
    ledDisplays_.assign(leds, nullptr);
    for (ui::CDeviceKeyButtonUI* button : findChildren<ui::CDeviceKeyButtonUI*>())
        if (const auto n = PictureIndex(button->objectName().toStdString(), kLedDisplayPrefix, leds))
            ledDisplays_[*n] = button;
    logoDisplay_ = qobject_cast<ui::CDeviceKeyButtonUI*>(FindLogoButton(GetSelectPanel()));
    ShowHint();
}

// ---- profile ----

int COrvaneMouseDevice::LoadProfile() {
    if (COrvaneUSBDevice::LoadProfile() == 0) return 0;
    keys_.SetKeyList(CompleteMouseKeyList(profile_.ReadKeyList()));
    return 1;
}

void COrvaneMouseDevice::RefreshPage(bool readMouse) {
    COrvaneUSBDevice::RefreshControls();
    // The selected button shows the loaded profile's code.
    keys_.ShowSelectedKey();
    RefreshButtonLabels();
    if (CMouseSettingsPanelUI* settings = settingsPanel_.data()) settings->Show(readMouse);
    if (CMousePointerPanelUI* pointer = pointerPanel_.data()) pointer->Show(profile_.ReadMouseSystem());
}

bool COrvaneMouseDevice::RestoreDefaults() {
    const MouseSystemSettings before = profile_.ReadMouseSystem();
    if (!RestoreFactorySection()) return false;
    // The desktop changes only where the profile had set other values.
    if (CMousePointerPanelUI* pointer = pointerPanel_.data())
        pointer->ApplyChangesToDesktop(before, profile_.ReadMouseSystem());
    keys_.SetKeyList(CompleteMouseKeyList(profile_.ReadKeyList()));
    ApplyLighting();
    SaveProfile();
    RefreshControls();
    return true;
}

void COrvaneMouseDevice::RebuildKeyTexts() {
    keys_.ReloadMacroNames();
    RefreshControls();
}

// ---- tabs ----

void COrvaneMouseDevice::SetFunctionTab(int kind) {
    COrvaneUSBDevice::SetFunctionTab(kind);
    // The button list beside the picture goes with it.
    if (QWidget* info = ui::FindControl(this, QLatin1String(kKeyInfoName)))
        info->setVisible(PictureMeansSomething(kind));
    // Away from the key tab, assignments that were not saved are dropped:
    // the page shows the profile's document again.
    if (kind != kKeyTab && LoadProfile() != 0) {
        if (CKeySetControlUI* panel = keys_.KeySetPanel()) panel->SetButtonsEnabled(false);
        // Only the document again: a tab switch does not talk to the mouse.
        RefreshPage(false);
    }
    keys_.MarkSelectedKey();
    ShowHint();
}

void COrvaneMouseDevice::ShowHint() {
    const int tab = GetFunctionTab();
    if (QWidget* hint = ui::FindControl(this, QLatin1String(kHintName)))
        hint->setVisible(tab == kLightingTab || tab == kKeyTab || tab == kSystemTab);
}

// ---- the key-assignment page ----

bool COrvaneMouseDevice::TakesAssignment(std::size_t key, const KeyAssignmentEntry& entry) {
    if (!TakesLastLeftClick(keys_.KeyList(), key, entry.code)) return true;
    if (ui::IDialogs* dialogs = keys_.Dialogs())
        dialogs->ShowMessage(MainWindow(), QString(), QLatin1String(kLastLeftClickText), ui::kMessageDpi, true,
                             ui::kConfirmOnly);
    return false;
}

void COrvaneMouseDevice::RefreshButtonLabels() {
    keys_.RefreshKeyLabels();
}

void COrvaneMouseDevice::ShowAssignedLabels(const std::vector<KeyAssignmentPair>& keys,
                                            const std::vector<std::string>& macroNames, bool) {
    ShowMouseButtonRows(*this, ui::FindControl(this, QLatin1String(mouse_rows::kListName)), keys, macroNames);
}

SavedKeysOutcome COrvaneMouseDevice::WriteKeysToDevice() {
    ReadConnectionAgain();
    const MouseProfileWriteResult written = WriteSavedMouseKeys(protocol_, ProfileWriteData());
    return SavedKeysOutcome{written.keys == kResultOk, written.complete, written.macros};
}

void COrvaneMouseDevice::ShowSavedKeysNote(bool keysTaken) {
    if (keysTaken)
        ShowConnectionNote();
    else
        ShowConnectionNote({ui::TextOf(QLatin1String(kKeysNotWrittenText))});
}

// ---- LED displays ----

void COrvaneMouseDevice::SendLightFrame() {
    ShowLedDisplays();
    COrvaneUSBDevice::SendLightFrame();
}

void COrvaneMouseDevice::ShowLedDisplays() {
    for (std::size_t n = 0; n < ledDisplays_.size(); ++n) {
        ui::CDeviceKeyButtonUI* button = ledDisplays_[n].data();
        if (button != nullptr && button->isVisible() && StoreLed(*button, GetLedValue(static_cast<int>(n))))
            QueueOnPicture(*button);
    }
    ui::CDeviceKeyButtonUI* logo = logoDisplay_.data();
    if (logo != nullptr && logo->isVisible() && logoLed_ >= 0 && logoLed_ < GetLightCount() &&
        StoreLed(*logo, GetLedValue(logoLed_)))
        QueueOnPicture(*logo);
}

}  // namespace r88
