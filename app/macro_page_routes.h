#pragma once
// The main window's routes of the macro panel of the keyboard and mouse
// pages: its controls, the row menu's commands and the captured input of a
// recording. Every route addresses the selected device's panel and does
// nothing while the selected device is of another kind.
#include <QString>
#include <cstdint>

#include "ui/notify.h"

namespace r88 {

class COrvaneUSBDevice;
class CMacroControlUI;

// The macro panel of a keyboard or mouse page; nullptr for other kinds.
CMacroControlUI* MacroPanelOf(COrvaneUSBDevice* device);

// Handles n when it belongs to the selected device's macro panel.
bool RouteMacroPanel(const ui::Notification& n, COrvaneUSBDevice* selected);

// A command of the row menu for the selected device's panel.
void RouteMacroMenuCommand(const QString& command, COrvaneUSBDevice* selected);

// The recording hook messages (keyboard and mouse, each capture kind): true
// when `message` is one of them, whether or not a panel took it.
bool RouteMacroHookMessage(COrvaneUSBDevice* selected, unsigned message, std::uintptr_t wParam,
                           std::intptr_t lParam);

}  // namespace r88
