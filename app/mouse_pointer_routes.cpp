/*
 * Sends a notification from the selected mouse's page to its pointer panel. It returns false when
 * no mouse is selected, the sender is on another page, there is no panel, or the panel declines.
 */
#include "app/mouse_pointer_routes.h"

#include "mouse/qt/mouse_pointer_panel_ui.h"
#include "mouse/qt/orvane_mouse_device.h"

namespace r88 {

bool RouteMousePointerPanel(const ui::Notification& n, COrvaneUSBDevice* selected) {
    auto* mouse = qobject_cast<COrvaneMouseDevice*>(selected);
    if (mouse == nullptr || COrvaneUSBDevice::PageOf(n.sender) != selected) return false;
    CMousePointerPanelUI* panel = mouse->PointerPanel();
    return panel != nullptr && panel->HandleNotification(n);
}

}  // namespace r88
