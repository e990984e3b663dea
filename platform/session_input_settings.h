#pragma once
// Which desktop settings the program changes, chosen by the session: the
// desktop's own settings on GNOME and Plasma (X11 or Wayland), the X
// server's on other X11 sessions, none otherwise. A Wayland session of
// another desktop counts as unsupported: XWayland's settings reach neither
// the compositor nor native programs.
#include <memory>

#include "platform/input_settings.h"
#include "platform/session_kind.h"

namespace r88 {

enum class InputBackendKind { kGnome, kPlasma, kX11, kUnsupported };

InputBackendKind InputBackendFor(const SessionKind& session);
const char* InputBackendName(InputBackendKind kind);

// The backend for the session; nullptr means unsupported (also an X11
// session whose display cannot be opened).
std::unique_ptr<IInputSettings> MakeSessionInputSettings(const SessionKind& session);

}  // namespace r88
