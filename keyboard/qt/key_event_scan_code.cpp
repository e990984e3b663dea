/*
 * Turns a key event of the application's own window into a set-1 scan code with its extended flag,
 * for the single-key capture. On X11 and Wayland the native key code is tried first through
 * ScanCodeFromX11Keycode. Otherwise, or when that gives nothing, the Qt key and its modifiers are
 * looked up: the keypad table when the keypad modifier is set, then the letters by offset, then
 * the table of every other key. Each table is searched in order and its first matching row wins.
 */
#include "keyboard/qt/key_event_scan_code.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>

namespace r88 {

namespace {

// One row: a Qt key value and the scan code it stands for.
struct QtKeyScan {
    int key;
    ScanCode scan;
};

// Keys of the keypad as Qt reports them with Qt::KeypadModifier (Num Lock on
// and off; layouts with a decimal comma give Key_Comma for the decimal key).
constexpr std::array<QtKeyScan, 28> kKeypadKeys{{
    {Qt::Key_0, {0x52, false}},        {Qt::Key_Insert, {0x52, false}},   {Qt::Key_1, {0x4F, false}},
    {Qt::Key_End, {0x4F, false}},      {Qt::Key_2, {0x50, false}},        {Qt::Key_Down, {0x50, false}},
    {Qt::Key_3, {0x51, false}},        {Qt::Key_PageDown, {0x51, false}}, {Qt::Key_4, {0x4B, false}},
    {Qt::Key_Left, {0x4B, false}},     {Qt::Key_5, {0x4C, false}},        {Qt::Key_Clear, {0x4C, false}},
    {Qt::Key_6, {0x4D, false}},        {Qt::Key_Right, {0x4D, false}},    {Qt::Key_7, {0x47, false}},
    {Qt::Key_Home, {0x47, false}},     {Qt::Key_8, {0x48, false}},        {Qt::Key_Up, {0x48, false}},
    {Qt::Key_9, {0x49, false}},        {Qt::Key_PageUp, {0x49, false}},   {Qt::Key_Period, {0x53, false}},
    {Qt::Key_Delete, {0x53, false}},   {Qt::Key_Comma, {0x53, false}},    {Qt::Key_Slash, {0x35, true}},
    {Qt::Key_Asterisk, {0x37, false}}, {Qt::Key_Minus, {0x4A, false}},    {Qt::Key_Plus, {0x4E, false}},
    {Qt::Key_Enter, {0x1C, true}},
}};

// Keys reported without the keypad modifier; several Qt keys share one scan code, as a digit and
// its shifted symbol do. Key_Enter is also listed here, so it resolves even when Qt leaves the
// keypad modifier off.
constexpr std::array<QtKeyScan, 91> kKeys{{
    // modifiers and system keys
    {Qt::Key_Control, {0x1D, false}},
    {Qt::Key_Shift, {0x2A, false}},
    {Qt::Key_Alt, {0x38, false}},
    {Qt::Key_AltGr, {0x38, true}},
    {Qt::Key_Meta, {0x5B, true}},
    {Qt::Key_Super_L, {0x5B, true}},
    {Qt::Key_Super_R, {0x5C, true}},
    {Qt::Key_Menu, {0x5D, true}},
    {Qt::Key_Escape, {0x01, false}},
    {Qt::Key_Backspace, {0x0E, false}},
    {Qt::Key_Tab, {0x0F, false}},
    {Qt::Key_Backtab, {0x0F, false}},
    {Qt::Key_Return, {0x1C, false}},
    {Qt::Key_Enter, {0x1C, true}},
    {Qt::Key_Space, {0x39, false}},
    {Qt::Key_CapsLock, {0x3A, false}},
    {Qt::Key_Print, {0x37, true}},
    {Qt::Key_SysReq, {0x37, true}},
    {Qt::Key_ScrollLock, {0x46, false}},
    {Qt::Key_Pause, {0x45, false}},
    {Qt::Key_NumLock, {0x45, true}},
    // navigation block
    {Qt::Key_Insert, {0x52, true}},
    {Qt::Key_Delete, {0x53, true}},
    {Qt::Key_Home, {0x47, true}},
    {Qt::Key_End, {0x4F, true}},
    {Qt::Key_PageUp, {0x49, true}},
    {Qt::Key_PageDown, {0x51, true}},
    {Qt::Key_Up, {0x48, true}},
    {Qt::Key_Down, {0x50, true}},
    {Qt::Key_Left, {0x4B, true}},
    {Qt::Key_Right, {0x4D, true}},
    // function keys
    {Qt::Key_F1, {0x3B, false}},
    {Qt::Key_F2, {0x3C, false}},
    {Qt::Key_F3, {0x3D, false}},
    {Qt::Key_F4, {0x3E, false}},
    {Qt::Key_F5, {0x3F, false}},
    {Qt::Key_F6, {0x40, false}},
    {Qt::Key_F7, {0x41, false}},
    {Qt::Key_F8, {0x42, false}},
    {Qt::Key_F9, {0x43, false}},
    {Qt::Key_F10, {0x44, false}},
    {Qt::Key_F11, {0x57, false}},
    {Qt::Key_F12, {0x58, false}},
    // digits and their shifted symbols (US layout)
    {Qt::Key_1, {0x02, false}},
    {Qt::Key_Exclam, {0x02, false}},
    {Qt::Key_2, {0x03, false}},
    {Qt::Key_At, {0x03, false}},
    {Qt::Key_3, {0x04, false}},
    {Qt::Key_NumberSign, {0x04, false}},
    {Qt::Key_4, {0x05, false}},
    {Qt::Key_Dollar, {0x05, false}},
    {Qt::Key_5, {0x06, false}},
    {Qt::Key_Percent, {0x06, false}},
    {Qt::Key_6, {0x07, false}},
    {Qt::Key_AsciiCircum, {0x07, false}},
    {Qt::Key_7, {0x08, false}},
    {Qt::Key_Ampersand, {0x08, false}},
    {Qt::Key_8, {0x09, false}},
    {Qt::Key_Asterisk, {0x09, false}},
    {Qt::Key_9, {0x0A, false}},
    {Qt::Key_ParenLeft, {0x0A, false}},
    {Qt::Key_0, {0x0B, false}},
    {Qt::Key_ParenRight, {0x0B, false}},
    // punctuation and its shifted symbols (US layout)
    {Qt::Key_Minus, {0x0C, false}},
    {Qt::Key_Underscore, {0x0C, false}},
    {Qt::Key_Equal, {0x0D, false}},
    {Qt::Key_Plus, {0x0D, false}},
    {Qt::Key_BracketLeft, {0x1A, false}},
    {Qt::Key_BraceLeft, {0x1A, false}},
    {Qt::Key_BracketRight, {0x1B, false}},
    {Qt::Key_BraceRight, {0x1B, false}},
    {Qt::Key_Backslash, {0x2B, false}},
    {Qt::Key_Bar, {0x2B, false}},
    {Qt::Key_Semicolon, {0x27, false}},
    {Qt::Key_Colon, {0x27, false}},
    {Qt::Key_Apostrophe, {0x28, false}},
    {Qt::Key_QuoteDbl, {0x28, false}},
    {Qt::Key_QuoteLeft, {0x29, false}},
    {Qt::Key_AsciiTilde, {0x29, false}},
    {Qt::Key_Comma, {0x33, false}},
    {Qt::Key_Less, {0x33, false}},
    {Qt::Key_Period, {0x34, false}},
    {Qt::Key_Greater, {0x34, false}},
    {Qt::Key_Slash, {0x35, false}},
    {Qt::Key_Question, {0x35, false}},
    // international keys
    {Qt::Key_yen, {0x7D, false}},
    {Qt::Key_Henkan, {0x79, false}},
    {Qt::Key_Muhenkan, {0x7B, false}},
    {Qt::Key_Hiragana_Katakana, {0x70, false}},
    {Qt::Key_Hangul, {0x72, false}},
    {Qt::Key_Hangul_Hanja, {0x71, false}},
}};

// Letters A..Z in keyboard order of their scan codes.
constexpr std::array<std::uint8_t, 26> kLetterScans{0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// A linear search over a short constant table; a key not listed gives nullopt.
template <std::size_t N>
std::optional<ScanCode> Lookup(const std::array<QtKeyScan, N>& table, int key) {
    for (const QtKeyScan& k : table)
        if (k.key == key) return k.scan;
    return std::nullopt;
}

}  // namespace

std::optional<ScanCode> ScanCodeFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // A key missing from the keypad table falls through to the letters and the main table. For
        // example, Key_Insert with the keypad modifier takes the keypad row with extended false;
        // without it, the navigation-block row with extended true.
        if (auto scan = Lookup(kKeypadKeys, key)) return scan;
    }
    // Qt::Key_A to Qt::Key_Z are consecutive values, so key minus Key_A indexes the table: Key_C
    // gives index 2. Letters are never extended.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return ScanCode{kLetterScans[static_cast<std::size_t>(key - Qt::Key_A)], false};
    // For example, Key_Asterisk without the keypad modifier reaches the row listed with digit 8.
    return Lookup(kKeys, key);
}

std::optional<ScanCode> ScanCodeOfKeyEvent(const QKeyEvent& event) {
    const QString platform = QGuiApplication::platformName();
    // The prefix test accepts every platform name that begins with "wayland".
    const bool x11Codes = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    // A zero native code is skipped, as is a code the X11 conversion cannot map; both fall back to
    // the Qt key.
    if (x11Codes && event.nativeScanCode() != 0) {
        if (auto scan = ScanCodeFromX11Keycode(event.nativeScanCode())) return scan;
    }
    return ScanCodeFromQtKey(event.key(), event.modifiers());
}

}  // namespace r88
