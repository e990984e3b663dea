/*
 * Does the same for the settings panel. It returns false for a non-mouse, a sender on another
 * page, a missing panel, or a notification the panel declines.
 */
#include "app/mouse_settings_routes.h"

#include "mouse/qt/orvane_mouse_device.h"

namespace r88 {

bool RouteMouseSettingsPanel(const ui::Notification& n, COrvaneUSBDevice* selected) {
    auto* mouse = qobject_cast<COrvaneMouseDevice*>(selected);
    if (mouse == nullptr || COrvaneUSBDevice::PageOf(n.sender) != selected) return false;
    CMouseSettingsPanelUI* panel = mouse->SettingsPanel();
    return panel != nullptr && panel->HandleNotification(n);
}

}  // namespace r88
