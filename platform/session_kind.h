#pragma once
// Which kind of desktop session the program runs in, decided once from the
// environment. A Wayland session usually also sets DISPLAY (for XWayland),
// so DISPLAY alone never makes a session X11: settings made through XWayland
// reach neither the compositor nor the other programs.
#include <functional>
#include <string>

namespace r88 {

enum class SessionType { kWayland, kX11, kNone };

// The desktops whose own settings the program can use.
enum class DesktopKind { kGnome, kPlasma, kOther };

struct SessionKind {
    SessionType type = SessionType::kNone;
    DesktopKind desktop = DesktopKind::kOther;
    bool operator==(const SessionKind&) const = default;
};

// Looks a variable up; an empty result counts as unset.
using EnvironmentLookup = std::function<std::string(const char* name)>;

// Wayland when XDG_SESSION_TYPE is "wayland" or WAYLAND_DISPLAY is set; else
// X11 when DISPLAY is set or XDG_SESSION_TYPE is "x11"; else none. The
// desktop comes from XDG_CURRENT_DESKTOP, a colon-separated list whose
// entries are matched without regard to case ("GNOME", "ubuntu:GNOME",
// "KDE").
SessionKind SessionKindFrom(const EnvironmentLookup& lookup);

// The process's session, read from its environment at the first call.
const SessionKind& CurrentSessionKind();

const char* SessionTypeName(SessionType type);
const char* DesktopKindName(DesktopKind desktop);

}  // namespace r88
