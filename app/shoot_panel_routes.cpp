/*
 * Hands a notification to the mouse page's shooting-assist panel only when the selected page is a
 * mouse and the sender sits on that page. The panel's handler decides the result.
 */
#include "app/shoot_panel_routes.h"

#include "mouse/qt/orvane_mouse_device.h"
#include "mouse/qt/shoot_control_ui.h"

namespace r88 {

bool RouteShootPanel(const ui::Notification& n, COrvaneUSBDevice* selected) {
    auto* mouse = qobject_cast<COrvaneMouseDevice*>(selected);
    if (mouse == nullptr || COrvaneUSBDevice::PageOf(n.sender) != selected) return false;
    CShootControlUI* panel = mouse->findChild<CShootControlUI*>();
    return panel != nullptr && panel->HandleNotification(n);
}

}  // namespace r88
