#pragma once
// The scan code (set 1) and extended flag of a key event of our own window,
// for the single-key capture.
#include <Qt>
#include <optional>

#include "platform/key_scan_codes.h"

class QKeyEvent;

namespace r88 {

// From the event's native key code where the platform gives X11 key codes
// (X11 and Wayland), else from the Qt key.
std::optional<ScanCode> ScanCodeOfKeyEvent(const QKeyEvent& event);

// From a Qt key alone, for platforms without native key codes. The Qt key
// does not tell left from right, so Ctrl, Shift and Alt give the left keys;
// shifted symbols give the key that carries them on a US layout; keypad keys
// are told apart by Qt::KeypadModifier.
std::optional<ScanCode> ScanCodeFromQtKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace r88
