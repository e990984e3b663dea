#pragma once
// KDE Plasma's own input settings, written where Plasma keeps them and
// announced the way its settings modules do (see CPlasmaBus):
//   kcminputrc [Keyboard] RepeatDelay (ms), RepeatRate (per second);
//   kdeglobals [KDE] DoubleClickInterval (ms), WheelScrollLines;
//   pointer speed and profile: on Wayland KWin's device properties (KWin
//   keeps them in kcminputrc's [Libinput][vendor][product][name] groups);
//   on X11 kcminputrc [Mouse] XLbInptPointerAcceleration and
//   XLbInptAccelProfileFlat, and like Plasma's modules the program also sets
//   the X server (XKB repeat, the libinput driver's properties).
// A value counts as the user's when its key is in the user's files; an
// absent key reads as Plasma's default.
#include <memory>
#include <string>

#include "platform/input_settings.h"
#include "platform/session_kind.h"

namespace r88 {

struct PlasmaPlace {
    std::string configDir;    // $XDG_CONFIG_HOME or ~/.config when empty
    std::string busAddress;   // the session bus when empty
    std::string displayName;  // X11 only; $DISPLAY when empty
};

// Plasma's defaults for keys the user's files lack.
inline constexpr int kPlasmaRepeatDelayMs = 600;
inline constexpr double kPlasmaRepeatRate = 25.0;
inline constexpr int kPlasmaDoubleClickMs = 400;
inline constexpr int kPlasmaWheelLines = 3;

std::unique_ptr<IInputSettings> MakePlasmaInputSettings(SessionType type, const PlasmaPlace& place = {});

}  // namespace r88
