#include "platform/key_scan_codes.h"

#include <array>

namespace r88 {
namespace {

// Input event codes 1..83 are the scan codes of the basic keys themselves
// (84 is unused).
constexpr std::uint32_t kLastPlainCode = 83;
constexpr std::uint32_t kX11Offset = 8;

struct EventScan {
    std::uint32_t event;
    ScanCode scan;
};

// The keys whose scan code differs from their event code, or that carry
// the extended flag.
constexpr std::array<EventScan, 32> kEventScans{{
    {54, {0x36, true}},    // right Shift (listed as extended in the key table)
    {69, {0x45, true}},    // Num Lock
    {86, {0x56, false}},   // the key beside left Shift on ISO boards (K45)
    {87, {0x57, false}},   // F11
    {88, {0x58, false}},   // F12
    {89, {0x73, false}},   // Ro (K56)
    {92, {0x79, false}},   // Henkan (K132)
    {93, {0x70, false}},   // Katakana/Hiragana (K133)
    {94, {0x7B, false}},   // Muhenkan (K131)
    {96, {0x1C, true}},    // keypad Enter
    {97, {0x1D, true}},    // right Ctrl
    {98, {0x35, true}},    // keypad /
    {99, {0x37, true}},    // Print Screen
    {100, {0x38, true}},   // right Alt
    {102, {0x47, true}},   // Home
    {103, {0x48, true}},   // Up
    {104, {0x49, true}},   // Page Up
    {105, {0x4B, true}},   // Left
    {106, {0x4D, true}},   // Right
    {107, {0x4F, true}},   // End
    {108, {0x50, true}},   // Down
    {109, {0x51, true}},   // Page Down
    {110, {0x52, true}},   // Insert
    {111, {0x53, true}},   // Delete
    {119, {0x45, false}},  // Pause
    {121, {0x7E, false}},  // keypad comma (K107)
    {122, {0x72, false}},  // Hangul (K151)
    {123, {0x71, false}},  // Hanja (K150)
    {124, {0x7D, false}},  // Yen (K14)
    {125, {0x5B, true}},   // left Windows
    {126, {0x5C, true}},   // right Windows
    {127, {0x5D, true}},   // Menu
}};

}  // namespace

std::optional<ScanCode> ScanCodeFromX11Keycode(std::uint32_t keycode) {
    if (keycode <= kX11Offset) return std::nullopt;
    const std::uint32_t event = keycode - kX11Offset;
    for (const EventScan& e : kEventScans)
        if (e.event == event) return e.scan;
    if (event <= kLastPlainCode && event != 84) return ScanCode{static_cast<std::uint8_t>(event), false};
    return std::nullopt;
}

}  // namespace r88
