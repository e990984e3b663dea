#pragma once
// GNOME's own input settings through GSettings (X11 and Wayland alike):
// org.gnome.desktop.peripherals.keyboard (repeat-interval, delay in ms) and
// org.gnome.desktop.peripherals.mouse (speed -1..1, accel-profile,
// double-click in ms). GNOME applies them itself when they change. A schema
// or key the system lacks makes its settings unsupported; a value counts as
// chosen by the user when the user's settings hold one for its key.
#include <memory>
#include <string>

#include "platform/input_settings.h"

namespace r88 {

inline constexpr char kGnomeKeyboardSchema[] = "org.gnome.desktop.peripherals.keyboard";
inline constexpr char kGnomeMouseSchema[] = "org.gnome.desktop.peripherals.mouse";

// A backend on the schemas compiled in schemaDir (empty: the system's). The
// settings are stored wherever GSettings keeps them (dconf in a session).
// Never nullptr: without either schema it supports nothing.
std::unique_ptr<IInputSettings> MakeGnomeInputSettings(const std::string& schemaDir = {});

}  // namespace r88
