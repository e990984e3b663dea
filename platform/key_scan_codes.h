#pragma once
// Key capture works with PC scan codes (set 1) and the extended flag, as
// the key table lists them. X servers number keys by the kernel's input
// event code plus 8; this maps those numbers to the scan codes.
#include <cstdint>
#include <optional>

namespace r88 {

struct ScanCode {
    std::uint8_t code = 0;
    bool extended = false;
    bool operator==(const ScanCode&) const = default;
};

// The scan code of an X11 key code (input event code + 8); none for keys
// the key table does not list.
std::optional<ScanCode> ScanCodeFromX11Keycode(std::uint32_t keycode);

}  // namespace r88
