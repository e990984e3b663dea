// The mouse page's buttons: the key-assignment panel's page, the rows and
// tooltips of the buttons, the macro panel's page, the hint beside the
// picture and the picture's further LED displays.
#include <QColor>

#include "keyboard/key_set_panel_model.h"
#include "keyboard/qt/key_page_panels.h"
#include "keyboard/qt/key_set_control_ui.h"
#include "lighting/led_value.h"
#include "lighting/qt/logo_tool_tip.h"
#include "macro/macro_result_messages.h"
#include "macro/qt/macro_control_ui.h"
#include "mouse/mouse_key_list.h"
#include "mouse/qt/mouse_button_rows.h"
#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "platform/json_file.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

namespace {
constexpr int kMessageDpi = 96;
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
    keySet_ = findChild<CKeySetControlUI*>();
    macroPanel_ = findChild<CMacroControlUI*>();
    BindKeyPagePanels(keySet_.data(), macroPanel_.data(), *this, *this, kDeviceKindMouse,
                      DeviceDataFolder(GetDeviceName()));
    ReloadMacroNames();
    NotifyMouseEnter(KeyButton(kWheelButton));
    const auto leds = static_cast<std::size_t>(GetLightCount());
    ledDisplays_.assign(leds, nullptr);
    for (ui::CDeviceKeyButtonUI* button : findChildren<ui::CDeviceKeyButtonUI*>())
        if (const auto n = PictureIndex(button->objectName().toStdString(), kLedDisplayPrefix, leds))
            ledDisplays_[*n] = button;
    logoDisplay_ = qobject_cast<ui::CDeviceKeyButtonUI*>(FindLogoButton(GetSelectPanel()));
    ShowHint();
}

void COrvaneMouseDevice::LoadKeyPageOnConnect() {
    selectedKey_ = -1;
    MarkSelectedKey();
    ReloadMacroNames();
    if (CKeySetControlUI* panel = keySet_.data()) panel->ShowNoKey();
}

void COrvaneMouseDevice::ReloadMacroNames() {
    macroNames_.clear();
    for (const MacroEntry& e : macros_.LoadMacroList()) macroNames_.push_back(e.name);
    if (CKeySetControlUI* panel = keySet_.data()) panel->FillMacroList(macroNames_);
}

// ---- profile ----

int COrvaneMouseDevice::LoadProfile() {
    if (COrvaneUSBDevice::LoadProfile() == 0) return 0;
    keyList_ = CompleteMouseKeyList(profile_.ReadKeyList());
    return 1;
}

void COrvaneMouseDevice::RefreshPage(bool readMouse) {
    COrvaneUSBDevice::RefreshControls();
    // The selected button shows the loaded profile's code.
    if (CKeySetControlUI* panel = keySet_.data();
        panel != nullptr && selectedKey_ >= 0 && static_cast<std::size_t>(selectedKey_) < keyList_.size()) {
        const KeyAssignmentPair& pair = keyList_[static_cast<std::size_t>(selectedKey_)];
        panel->ShowKey(pair.current, pair.defaults);
    }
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
    keyList_ = CompleteMouseKeyList(profile_.ReadKeyList());
    ApplyLighting();
    SaveProfile();
    RefreshControls();
    return true;
}

void COrvaneMouseDevice::RebuildKeyTexts() {
    ReloadMacroNames();
    RefreshControls();
}

// ---- tabs ----

void COrvaneMouseDevice::SetFunctionTab(int kind) {
    COrvaneUSBDevice::SetFunctionTab(kind);
    // The button list beside the picture goes with it.
    if (QWidget* info = ui::FindControl(this, QLatin1String(kKeyInfoName)))
        info->setVisible(PictureMeansSomething(kind));
    // The button list beside the picture goes with it.
    if (QWidget* info = ui::FindControl(this, QLatin1String(kKeyInfoName))) info->setVisible(PictureMeansSomething(kind));
    // Away from the key tab, assignments that were not saved are dropped:
    // the page shows the profile's document again.
    if (kind != kKeyTab && LoadProfile() != 0) {
        if (CKeySetControlUI* panel = keySet_.data()) panel->SetButtonsEnabled(false);
        // Only the document again: a tab switch does not talk to the mouse.
        RefreshPage(false);
    }
    MarkSelectedKey();
    ShowHint();
}

void COrvaneMouseDevice::ShowHint() {
    const int tab = GetFunctionTab();
    if (QWidget* hint = ui::FindControl(this, QLatin1String(kHintName)))
        hint->setVisible(tab == 1 || tab == kKeyTab || tab == 4);
}

void COrvaneMouseDevice::MarkSelectedKey() {
    // The mark belongs to the key tab: on the others a click means something else.
    const int marked = GetFunctionTab() == kKeyTab ? selectedKey_ : -1;
    for (int i = 0; i < GetKeyCount(); ++i)
        if (ui::CDeviceKeyButtonUI* button = KeyButton(i)) button->SetMarked(i == marked);
}

// ---- the key-assignment panel's page ----

void COrvaneMouseDevice::SelectKey(int key) {
    if (key < 0 || static_cast<std::size_t>(key) >= keyList_.size()) return;
    selectedKey_ = key;
    MarkSelectedKey();
    if (CKeySetControlUI* panel = keySet_.data()) {
        const KeyAssignmentPair& pair = keyList_[static_cast<std::size_t>(key)];
        panel->ShowKey(pair.current, pair.defaults);
    }
}

void COrvaneMouseDevice::StoreAssignment(const KeyAssignmentEntry& entry) {
    if (selectedKey_ < 0 || static_cast<std::size_t>(selectedKey_) >= keyList_.size()) return;
    KeyAssignmentPair& pair = keyList_[static_cast<std::size_t>(selectedKey_)];
    if (TakesLastLeftClick(keyList_, static_cast<std::size_t>(selectedKey_), entry.code)) {
        // A mouse without a left click could not even click this window again.
        if (dialogs_ != nullptr)
            dialogs_->ShowMessage(MainWindow(), QString(), QLatin1String(kLastLeftClickText), kMessageDpi,
                                  true, ui::kConfirmOnly);
        if (CKeySetControlUI* panel = keySet_.data()) panel->ShowKey(pair.current, pair.defaults);
        return;
    }
    pair.current = entry;
    profile_.WriteKeyList(keyList_);
}

void COrvaneMouseDevice::RefreshKeyLabels() {
    RefreshButtonLabels();
}

void COrvaneMouseDevice::RefreshButtonLabels() {
    ShowMouseButtonRows(*this, ui::FindControl(this, QLatin1String(mouse_rows::kListName)), keyList_,
                        macroNames_);
}

bool COrvaneMouseDevice::SaveKeysToDevice() {
    ReadConnectionAgain();
    const MouseProfileWriteResult written = WriteSavedMouseKeys(protocol_, ProfileWriteData());
    WriteMacroMessage(written.macros);
    SaveProfile();
    if (written.keys != kResultOk) {
        // Not on the mouse: the save buttons stay, so the user can save again.
        ShowConnectionNote({ui::TextOf(QLatin1String(kKeysNotWrittenText))});
        if (CKeySetControlUI* panel = keySet_.data()) panel->SetButtonsEnabled(true);
        RefreshKeyLabels();
        return false;
    }
    ShowConnectionNote();
    if (CKeySetControlUI* panel = keySet_.data()) panel->SetButtonsEnabled(false);
    RefreshKeyLabels();
    ConfirmKeysSaved(this, written.complete, written.macros);
    return true;
}

// ---- macros ----

int COrvaneMouseDevice::WriteMacroMessage(int result) {
    const MacroResultMessage message = MacroResultMessageFor(result);
    if (message.textId.empty() || dialogs_ == nullptr) return result;
    QString text = ui::TextOf(QString::fromStdString(message.textId));
    if (message.count > 0) text.replace(QStringLiteral("%d"), QString::number(message.count));
    dialogs_->ShowMessage(MainWindow(), QString(), text, kMessageDpi, false, ui::kConfirmOnly);
    return result;
}

void COrvaneMouseDevice::MacroListChanged() {
    // Buttons bound to a macro name it by its list position.
    ReloadMacroNames();
    RefreshKeyLabels();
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
