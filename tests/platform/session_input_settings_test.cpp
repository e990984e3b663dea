// Which desktop settings the program changes in each kind of session, from
// the session's environment to the backend that is made.
#include "platform/session_input_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/platform/private_x_server.h"

namespace r88 {
namespace {

// Each case gives the environment of one kind of session and the backend it must get; the lookup
// below stands in for the real environment, so no variable of the test process is read.
TEST(SessionInputSettingsTest, TheSessionChoosesTheBackend) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        // The backend expected from InputBackendFor once SessionKindFrom has read these variables.
        InputBackendKind backend;
    };
    // The Wayland cases show that a DISPLAY set alongside does not make the session X11 or give it
    // the X11 backend, and the last case shows that a desktop name with neither DISPLAY nor
    // WAYLAND_DISPLAY gets no backend.
    const Case cases[] = {
        {"GNOME on Wayland (XWayland's DISPLAY set too)",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"WAYLAND_DISPLAY", "wayland-0"},
          {"DISPLAY", ":0"},
          {"XDG_CURRENT_DESKTOP", "GNOME"}},
         InputBackendKind::kGnome},
        {"GNOME on X11",
         {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
         InputBackendKind::kGnome},
        {"Plasma on Wayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         InputBackendKind::kPlasma},
        {"Plasma on X11", {{"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "KDE"}}, InputBackendKind::kPlasma},
        {"another desktop on X11",
         {{"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "XFCE"}},
         InputBackendKind::kX11},
        {"a bare X server", {{"DISPLAY", ":99"}}, InputBackendKind::kX11},
        {"another desktop on Wayland: XWayland's repeat is not the desktop's",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "sway"}},
         InputBackendKind::kUnsupported},
        {"no session at all", {}, InputBackendKind::kUnsupported},
        {"a desktop named without a display",
         {{"XDG_CURRENT_DESKTOP", "GNOME"}},
         InputBackendKind::kUnsupported},
    };
    for (const Case& c : cases) {
        // Names missing from the case's map read as an empty string, so an unset variable and an
        // empty one look the same here.
        const SessionKind session = SessionKindFrom([&c](const char* name) {
            const auto found = c.env.find(name);
            return found != c.env.end() ? found->second : std::string();
        });
        // On failure the message gives the case's description and the name of the backend that was
        // actually chosen.
        EXPECT_EQ(InputBackendFor(session), c.backend)
            << c.what << ": " << InputBackendName(InputBackendFor(session));
    }
}

TEST(SessionInputSettingsTest, UnsupportedSessionsHaveNoBackendAndX11OneOnTheServer) {
    // These two need no server, so they run before the test can be skipped for want of Xvfb.
    EXPECT_EQ(MakeSessionInputSettings({SessionType::kNone, DesktopKind::kOther}), nullptr);
    EXPECT_EQ(MakeSessionInputSettings({SessionType::kWayland, DesktopKind::kOther}), nullptr);

    const CPrivateXServer server;
    if (server.Display().empty()) GTEST_SKIP() << server.Why();
    // The X11 backend is pointed at the private server through DISPLAY, and the variable is put
    // back right after the call so the rest of the test run sees it as before; an empty saved
    // value is put back by unsetting.
    const std::string saved = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", server.Display().c_str(), 1);
    auto x11 = MakeSessionInputSettings({SessionType::kX11, DesktopKind::kOther});
    if (saved.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    // Checked only after DISPLAY is restored, because a failed ASSERT leaves the test at once and
    // would skip the restore.
    ASSERT_NE(x11, nullptr);
    EXPECT_TRUE(x11->Supported());
    // Key repeat works on Xvfb, but its devices lack the libinput properties, so no pointer
    // setting is offered.
    EXPECT_EQ(x11->PointerSupport(), 0u) << "Xvfb has no libinput devices";
}

}  // namespace
}  // namespace r88
