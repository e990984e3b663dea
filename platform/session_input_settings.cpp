/*
 * Maps the detected session to an input settings backend kind, names that kind, and builds the
 * matching backend.
 */
#include "platform/session_input_settings.h"

#include "platform/gnome_input_settings.h"
#include "platform/plasma_input_settings.h"
#include "platform/x11_input_settings.h"

namespace r88 {

InputBackendKind InputBackendFor(const SessionKind& session) {
    // No session type means unsupported, whatever the desktop.
    if (session.type == SessionType::kNone) return InputBackendKind::kUnsupported;
    switch (session.desktop) {
        case DesktopKind::kGnome:
            return InputBackendKind::kGnome;
        case DesktopKind::kPlasma:
            return InputBackendKind::kPlasma;
        case DesktopKind::kOther:
            break;
    }
    // Other desktops get the X server backend only on X11.
    return session.type == SessionType::kX11 ? InputBackendKind::kX11 : InputBackendKind::kUnsupported;
}

const char* InputBackendName(InputBackendKind kind) {
    switch (kind) {
        case InputBackendKind::kGnome:
            return "GNOME";
        case InputBackendKind::kPlasma:
            return "Plasma";
        case InputBackendKind::kX11:
            return "X11";
        case InputBackendKind::kUnsupported:
            break;
    }
    return "unsupported";
}

std::unique_ptr<IInputSettings> MakeSessionInputSettings(const SessionKind& session) {
    switch (InputBackendFor(session)) {
        case InputBackendKind::kGnome:
            return MakeGnomeInputSettings();
        case InputBackendKind::kPlasma:
            // Plasma gets the session type so it can choose between the Wayland and X11 routes;
            // the place is left at its defaults.
            return MakePlasmaInputSettings(session.type);
        case InputBackendKind::kX11:
            return MakeX11InputSettings();
        case InputBackendKind::kUnsupported:
            break;
    }
    // Reached only for an unsupported session.
    return nullptr;
}

}  // namespace r88
