#pragma once
// The main window's routes of the mouse page: the buttons of its picture
// (selected for assignment on the key tab), the key-assignment panel, and
// the pointer entering the wheel button.
#include "ui/notify.h"

namespace r88 {

class COrvaneUSBDevice;

// Handles n when it belongs to the selected device's mouse page and says
// whether it did. Notifications of other pages, and every notification while
// the selected device is not a mouse, are left to the other routes.
bool RouteMousePage(const ui::Notification& n, COrvaneUSBDevice* selected);

}  // namespace r88
