/*
 * Checks how SessionKindFrom turns session variables into a session type and a desktop kind. Each
 * case gives a map of variables, a lookup built from that map stands in for the environment, and
 * the pair that comes back must equal the expected one.
 */
#include "platform/session_kind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace r88 {
namespace {

// One table row: a description shown on failure, the variables set, and the expected type and
// desktop.
struct SessionCase {
    const char* what;
    std::map<std::string, std::string> env;
    SessionKind expected;
};

TEST(SessionKind, DecidedFromTheEnvironment) {
    // The cases require that XDG_SESSION_TYPE matches without regard to case, that a non-empty
    // WAYLAND_DISPLAY alone means Wayland, that DISPLAY alone means X11, and that a desktop counts
    // only as a whole colon-separated entry, so "ubuntu:GNOME" is GNOME and "NOTGNOME:" is not.
    const SessionCase cases[] = {
        {"GNOME on Wayland with XWayland's DISPLAY",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"},
          {"XDG_CURRENT_DESKTOP", "GNOME"}},
         {SessionType::kWayland, DesktopKind::kGnome}},
        {"WAYLAND_DISPLAY alone is Wayland",
         {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}},
         {SessionType::kWayland, DesktopKind::kOther}},
        {"session type says Wayland without a socket name",
         {{"XDG_SESSION_TYPE", "Wayland"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         {SessionType::kWayland, DesktopKind::kPlasma}},
        {"GNOME on X11 under Ubuntu's list",
         {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
         {SessionType::kX11, DesktopKind::kGnome}},
        {"Plasma on X11",
         {{"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         {SessionType::kX11, DesktopKind::kPlasma}},
        {"a plain X server with a window manager",
         {{"DISPLAY", ":99"}},
         {SessionType::kX11, DesktopKind::kOther}},
        {"another desktop on X11",
         {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "XFCE"}},
         {SessionType::kX11, DesktopKind::kOther}},
        {"a text console",
         {{"XDG_SESSION_TYPE", "tty"}},
         {SessionType::kNone, DesktopKind::kOther}},
        {"nothing set",
         {},
         {SessionType::kNone, DesktopKind::kOther}},
        {"an empty WAYLAND_DISPLAY does not count",
         {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}},
         {SessionType::kX11, DesktopKind::kOther}},
        {"a desktop name that only contains GNOME is not GNOME",
         {{"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "NOTGNOME:"}},
         {SessionType::kX11, DesktopKind::kOther}},
    };
    // A name absent from the map reads as an empty string, the same as the empty WAYLAND_DISPLAY
    // case.
    for (const SessionCase& c : cases) {
        const SessionKind kind = SessionKindFrom([&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        });
        // The failure message prints both parts of the result by name, so a wrong type and a wrong
        // desktop can be told apart.
        EXPECT_EQ(kind, c.expected) << c.what << ": got " << SessionTypeName(kind.type) << "/"
                                    << DesktopKindName(kind.desktop);
    }
}

}  // namespace
}  // namespace r88
