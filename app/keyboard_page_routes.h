#pragma once
// The main window's routes of the keyboard page: the keys of its picture
// (assignment or per-key lighting, by the page's function tab), the
// key-assignment panel, the settings tab, the per-key light buttons and the
// custom-colour group.
#include "ui/notify.h"

namespace r88 {

class COrvaneUSBDevice;
class COrvaneKeyboardDevice;

// Handles n when it belongs to the selected device's keyboard page and says
// whether it did. Notifications of other pages, and every notification while
// the selected device is not a keyboard, are left to the other routes.
bool RouteKeyboardPage(const ui::Notification& n, COrvaneUSBDevice* selected);

// A captured key (set-1 scan code and extended flag) for the selected
// keyboard's or mouse's key-assignment panel; nothing for other kinds.
void RouteCapturedKey(COrvaneUSBDevice* selected, unsigned scanCode, bool extended);

}  // namespace r88
