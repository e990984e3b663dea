/*
 * Passes a notification to the selected headset only when the sender lies on that headset's page.
 */
#include "app/headset_page_routes.h"

#include "headset/qt/orvane_hs6533_device.h"

namespace r88 {

bool RouteHeadsetPage(const ui::Notification& n, COrvaneUSBDevice* selected) {
    auto* headset = qobject_cast<COrvaneHS6533Device*>(selected);
    if (headset == nullptr || COrvaneUSBDevice::PageOf(n.sender) != selected) return false;
    return headset->HandleSoundNotification(n);
}

}  // namespace r88
