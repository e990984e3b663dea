#pragma once
// The desktop's key repeat and pointer on an X display without a desktop
// of its own settings: the XKB extension's auto-repeat of the core keyboard
// and the libinput driver's pointer speed and acceleration profile. Wheel
// lines and the double-click time are not the server's to set and count as
// unsupported. Nothing tells what the user chose, so the connection reads
// nothing back.
#include <memory>
#include <string>

#include "platform/input_settings.h"

namespace r88 {

// A backend on the named display ($DISPLAY when empty). nullptr when the
// display cannot be opened or has no XKB: the desktop then counts as
// unsupported. The display is opened for each call, so a server that went
// away only makes the calls do nothing.
std::unique_ptr<IInputSettings> MakeX11InputSettings(const std::string& displayName = {});

}  // namespace r88
