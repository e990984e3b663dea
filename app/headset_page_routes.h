#pragma once
// The main window's route of the headset page's voice and EQ panels: their
// notifications go to the selected headset and to nothing while another
// kind of device is selected.
#include "ui/notify.h"

namespace r88 {

class COrvaneUSBDevice;

// Handles n when it belongs to the selected headset page's sound panels.
bool RouteHeadsetPage(const ui::Notification& n, COrvaneUSBDevice* selected);

}  // namespace r88
