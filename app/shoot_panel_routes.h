#pragma once
// The main window's route of the shooting-assist panel of the mouse page: its
// controls' notifications go to the selected mouse's panel and to nothing
// while another kind of device is selected.
#include "ui/notify.h"

namespace r88 {

class COrvaneUSBDevice;

// Handles n when it belongs to the selected mouse page's shooting-assist panel.
bool RouteShootPanel(const ui::Notification& n, COrvaneUSBDevice* selected);

}  // namespace r88
