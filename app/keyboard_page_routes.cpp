/*
 * Routes the keyboard page's notifications and captured keys to the selected device. Notifications
 * go first to the key-assignment panel, then to the settings panel, then to the per-key light
 * buttons, the custom-colour combo and the picture's keys. Returning false leaves the notification
 * for other routes.
 */
#include "app/keyboard_page_routes.h"

#include <QComboBox>

#include "device/usb_device_core.h"
#include "keyboard/key_tables.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "lighting/qt/light_control_ui.h"
#include "mouse/qt/orvane_mouse_device.h"

namespace r88 {

namespace {
constexpr char kKeyPrefix[] = "key_";
constexpr int kKeyTab = 2;
constexpr int kLightingTab = 1;

bool Is(const QString& name, const char* candidate) {
    return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
}

// A picture key is consumed even when nothing changes: when the tab is neither the key tab nor the
// lighting tab, or when the lighting effect is not per-key.
bool RouteKeyClick(COrvaneKeyboardDevice& keyboard, const QString& name) {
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

bool RouteKeyboardPage(const ui::Notification& n, COrvaneUSBDevice* selected) {
    auto* keyboard = qobject_cast<COrvaneKeyboardDevice*>(selected);
    // qobject_cast gives nullptr for any selected device that is not a keyboard, so other kinds
    // fall through.
    if (keyboard == nullptr || COrvaneUSBDevice::PageOf(n.sender) != keyboard) return false;
    if (CKeySetControlUI* panel = keyboard->KeySetPanel(); panel != nullptr && panel->HandleNotification(n))
        return true;
    if (CKeyboardSystemPanelUI* panel = keyboard->SystemPanel();
        panel != nullptr && panel->HandleNotification(n))
        return true;
    const QString name = n.SenderName();
    if (n.type == ui::event::kClick) {
        if (Is(name, "custom_bright_color_btn")) {
            keyboard->SetAllKeyLights(true);
            return true;
        }
        if (Is(name, "custom_off_color_btn")) {
            keyboard->SetAllKeyLights(false);
            return true;
        }
        return RouteKeyClick(*keyboard, name);
    }
    if (n.type == ui::event::kItemSelect && Is(name, CLightControlUI::kCustomCombo)) {
        // The notification counts as handled even when the sender is not a combo box.
        if (auto* combo = qobject_cast<QComboBox*>(n.sender))
            keyboard->SelectCustomLightGroup(combo->currentIndex());
        return true;
    }
    return false;
}

void RouteCapturedKey(COrvaneUSBDevice* selected, unsigned scanCode, bool extended) {
    // The panel takes an 8-bit code, so a larger one would be cut down by the cast below (0x11D
    // would arrive as 0x1D); it is dropped here instead.
    if (scanCode > 0xFF) return;
    // The mouse's panel takes keyboard keys as the keyboard's does.
    CKeySetControlUI* panel = nullptr;
    if (auto* keyboard = qobject_cast<COrvaneKeyboardDevice*>(selected))
        panel = keyboard->KeySetPanel();
    else if (auto* mouse = qobject_cast<COrvaneMouseDevice*>(selected))
        panel = mouse->KeySetPanel();
    if (panel != nullptr) panel->OnCapturedKey(static_cast<std::uint8_t>(scanCode), extended);
}

}  // namespace r88
