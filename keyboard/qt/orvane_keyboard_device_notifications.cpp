// What the keyboard page does with its controls' notifications: the keys of
// its picture (assignment or per-key lighting, by the function tab), the
// key-assignment panel, the settings tab, the per-key light buttons and the
// custom-colour group.
#include <QComboBox>

#include "device/usb_device_core.h"
#include "keyboard/key_tables.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "lighting/qt/light_control_ui.h"
#include "profile/profile_tabs.h"
#include "ui/control_names.h"

namespace r88 {

namespace {
constexpr char kKeyPrefix[] = "key_";

using ui::IsControl;

bool HandleKeyClick(COrvaneKeyboardDevice& keyboard, const QString& name) {
    const std::optional<size_t> key = PictureIndex(name.toStdString(), kKeyPrefix, kKeyboardUiKeys);
    if (!key) return false;
    const int tab = keyboard.GetFunctionTab();
    if (tab == kKeyTab) {
        keyboard.SelectKey(static_cast<int>(*key));
    } else if (tab == kLightingTab &&
               keyboard.GetLightState().effect == COrvaneKeyboardDevice::kPerKeyEffect) {
        keyboard.ToggleKeyLight(static_cast<int>(*key));
    }
    return true;
}
}  // namespace

bool COrvaneKeyboardDevice::HandlePageNotification(const ui::Notification& n) {
    // The shared panels first, then the page's own.
    if (COrvaneUSBDevice::HandlePageNotification(n) || PanelTook(KeySetPanel(), n) ||
        PanelTook(SystemPanel(), n))
        return true;
    const QString name = n.SenderName();
    if (n.type == ui::event::kClick) {
        if (IsControl(name, "custom_bright_color_btn")) {
            SetAllKeyLights(true);
            return true;
        }
        if (IsControl(name, "custom_off_color_btn")) {
            SetAllKeyLights(false);
            return true;
        }
        return HandleKeyClick(*this, name);
    }
    if (n.type == ui::event::kItemSelect && IsControl(name, CLightControlUI::kCustomCombo)) {
        if (auto* combo = qobject_cast<QComboBox*>(n.sender)) SelectCustomLightGroup(combo->currentIndex());
        return true;
    }
    return false;
}

}  // namespace r88
