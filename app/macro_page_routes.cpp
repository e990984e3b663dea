/*
 * Routes the macro panel's notifications, row-menu commands and recording-hook messages to the
 * macro panel of the selected keyboard, mouse or mouse-receiver device.
 */
#include "app/macro_page_routes.h"

#include "app/device_hook.h"
#include "device/device_tables.h"
#include "device/qt/orvane_usb_device.h"
#include "macro/qt/macro_control_ui.h"
#include "platform/trace.h"

namespace r88 {

CMacroControlUI* MacroPanelOf(COrvaneUSBDevice* device) {
    if (device == nullptr) return nullptr;
    const int type = device->GetType();
    // The type check comes first, so other kinds never search their children; findChild then
    // returns the first macro panel among the device's descendants.
    if (type != kDeviceKeyboard && type != kDeviceMouse && type != kDeviceMouseReceiver) return nullptr;
    return device->findChild<CMacroControlUI*>();
}

bool RouteMacroPanel(const ui::Notification& n, COrvaneUSBDevice* selected) {
    CMacroControlUI* panel = MacroPanelOf(selected);
    if (panel == nullptr || COrvaneUSBDevice::PageOf(n.sender) != selected) return false;
    return panel->HandleNotification(n);
}

void RouteMacroMenuCommand(const QString& command, COrvaneUSBDevice* selected) {
    if (CMacroControlUI* panel = MacroPanelOf(selected)) panel->HandleMenuCommand(command);
}

bool RouteMacroHookMessage(COrvaneUSBDevice* selected, unsigned message, std::uintptr_t wParam,
                           std::intptr_t lParam) {
    const HookCapture capture = HookCaptureOf(message);
    // Kind 0 marks a message that is not a recording hook message, which is left for other
    // handlers.
    if (capture.kind == 0) return false;
    if (message == kMsgHookKeyMsMacro) Trace("WM_HOOK_KEY_MSMACRO");
    CMacroControlUI* panel = MacroPanelOf(selected);
    // From here on, the message counts as handled even when no panel or record is there to take
    // it.
    if (panel == nullptr || lParam == 0) return true;
    const auto w = static_cast<unsigned>(wParam);
    if (capture.mouse) {
        // lParam carries the address of the hook's record, read in place; which record type
        // applies follows the capture's mouse flag.
        const auto* record = reinterpret_cast<const HookMouseRecord*>(lParam);
        panel->OnMouseMessage(capture.kind, w, record->XButton(), QPoint(record->x, record->y), record->time);
    } else {
        const auto* record = reinterpret_cast<const HookKeyRecord*>(lParam);
        panel->OnKeyMessage(capture.kind, w, record->scanCode, (record->flags & HookKeyRecord::kExtended) != 0,
                            record->time);
    }
    return true;
}

}  // namespace r88
