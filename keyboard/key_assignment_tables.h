/*
 * Constexpr tables that map language text ids to KeyAssignment codes, plus declarations of the
 * lookups over them. key_labels.cpp picks a table by the code's type: the large key table for
 * keyboard, special and M-key codes, the small NamedCode tables for mouse buttons, DPI, media and
 * system codes, and kSpecialLabelTable for codes that only get a label. The lookups are declared
 * to return the first matching row, so when a code appears twice, the earlier row wins and row
 * order is part of the contract. The two modifier helpers at the end convert between the five
 * modifier options and the bit masks held in rows 0..7.
 */
#pragma once
// The code tables behind key assignments: what each row of the function
// combos stands for, and the key table used for names, capture and labels.
// Names are language text ids; the panels resolve them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "profile/profile_records.h"

namespace r88 {

// A row of the key table. scanCode and extended are meaningful for rows
// 0..kLastScanCodeRow only (the keys a keyboard reports by scan code).
struct KeyTableRow {
    // Language text id for the key. DeriveKeyLabel hands it on with isTextId set, and the panels
    // resolve it later. Ids are used exactly as written, spelling included: "wed_stop" is both row
    // 129 here and a kMediaTable entry, so these two tables share one text.
    const char* textId;
    // Matched by FindKeyRowByScanCode together with extended, and only for rows up to
    // kLastScanCodeRow. Rows after that hold 0x00 and are never searched by scan code. Several
    // keys share a scan code and differ only in the flag: LCtrl and RCtrl are both 0x1D, Enter and
    // Num Enter are both 0x1C, and Pause and Num Lock are both 0x45.
    std::uint8_t scanCode;
    // Second half of the scan-code lookup. With scan code 0x4F, false finds row 92 (Num 1) and
    // true finds row 80 (End), so passing the wrong flag returns the twin key's row.
    bool extended;
    // Rows 0..7 each carry one bit in param1 (0x01 for LCtrl up to 0x80 for RWin) and have param2
    // 0. Rows 8..112 have param1 0 and a nonzero param2, which is what lets KeyboardLabel treat a
    // zero param as naming nothing. Rows from 113 on use other types (media, system, M-key,
    // special), and FindKeyRow compares the type as well.
    KeyAssignment code;
};

// A row of the smaller tables: a name and the code it stands for.
struct NamedCode {
    // Text id shown for the code; NamedOrEmpty wraps it with isTextId set.
    const char* textId;
    // NamedOrEmpty always compares param1 but compares param2 only for kMediaTable. In the mouse,
    // DPI and system tables param2 is kept at 0 and is never checked.
    KeyAssignment code;
};

// Modifier rows are exactly 0..7. ModifiersLabel walks this many rows, and ModifierOptionOfRow is
// defined only for them.
inline constexpr std::size_t kModifierRowCount = 8;  // rows 0..7
// Inclusive bound: rows 0..112, 113 rows in all, have meaningful scan codes. Adding a scan-code
// key means inserting it at or before row 112 and raising this value, which also moves every later
// row number.
inline constexpr std::size_t kLastScanCodeRow = 112;

// 142 rows, referred to by row number: FindKeyRow and FindKeyRowByScanCode return indexes into it,
// and DefaultKeyName and SpecialOrKeyLabel read textId at those indexes. The table is not sorted
// by code: row 103 (App, param2 0x65) comes before row 104 (param2 0x64), and KeyboardLabel scans
// it from the top. Rows 113..130 repeat kMediaTable codes under keyboard_key_ ids, and rows
// 131..133 repeat kSystemTable codes, so a media code looked up by FindKeyRow gets the key-table
// id while DeriveKeyLabel's media path gets the kMediaTable id.
inline constexpr std::array<KeyTableRow, 142> kKeyTable{{
    {"keyboard_key_LCtrl", 0x1D, false, {assign_type::kKeyboard, 0x01, 0x00}},             // 0
    {"keyboard_key_LShift", 0x2A, false, {assign_type::kKeyboard, 0x02, 0x00}},            // 1
    {"keyboard_key_LAlt", 0x38, false, {assign_type::kKeyboard, 0x04, 0x00}},              // 2
    {"keyboard_key_LWin", 0x5B, true, {assign_type::kKeyboard, 0x08, 0x00}},               // 3
    {"keyboard_key_RCtrl", 0x1D, true, {assign_type::kKeyboard, 0x10, 0x00}},              // 4
    {"keyboard_key_RShift", 0x36, true, {assign_type::kKeyboard, 0x20, 0x00}},             // 5
    {"keyboard_key_RAlt", 0x38, true, {assign_type::kKeyboard, 0x40, 0x00}},               // 6
    {"keyboard_key_RWin", 0x5C, true, {assign_type::kKeyboard, 0x80, 0x00}},               // 7
    {"keyboard_key_A", 0x1E, false, {assign_type::kKeyboard, 0x00, 0x04}},                 // 8
    {"keyboard_key_B", 0x30, false, {assign_type::kKeyboard, 0x00, 0x05}},                 // 9
    {"keyboard_key_C", 0x2E, false, {assign_type::kKeyboard, 0x00, 0x06}},                 // 10
    {"keyboard_key_D", 0x20, false, {assign_type::kKeyboard, 0x00, 0x07}},                 // 11
    {"keyboard_key_E", 0x12, false, {assign_type::kKeyboard, 0x00, 0x08}},                 // 12
    {"keyboard_key_F", 0x21, false, {assign_type::kKeyboard, 0x00, 0x09}},                 // 13
    {"keyboard_key_G", 0x22, false, {assign_type::kKeyboard, 0x00, 0x0A}},                 // 14
    {"keyboard_key_H", 0x23, false, {assign_type::kKeyboard, 0x00, 0x0B}},                 // 15
    {"keyboard_key_I", 0x17, false, {assign_type::kKeyboard, 0x00, 0x0C}},                 // 16
    {"keyboard_key_J", 0x24, false, {assign_type::kKeyboard, 0x00, 0x0D}},                 // 17
    {"keyboard_key_K", 0x25, false, {assign_type::kKeyboard, 0x00, 0x0E}},                 // 18
    {"keyboard_key_L", 0x26, false, {assign_type::kKeyboard, 0x00, 0x0F}},                 // 19
    {"keyboard_key_M", 0x32, false, {assign_type::kKeyboard, 0x00, 0x10}},                 // 20
    {"keyboard_key_N", 0x31, false, {assign_type::kKeyboard, 0x00, 0x11}},                 // 21
    {"keyboard_key_O", 0x18, false, {assign_type::kKeyboard, 0x00, 0x12}},                 // 22
    {"keyboard_key_P", 0x19, false, {assign_type::kKeyboard, 0x00, 0x13}},                 // 23
    {"keyboard_key_Q", 0x10, false, {assign_type::kKeyboard, 0x00, 0x14}},                 // 24
    {"keyboard_key_R", 0x13, false, {assign_type::kKeyboard, 0x00, 0x15}},                 // 25
    {"keyboard_key_S", 0x1F, false, {assign_type::kKeyboard, 0x00, 0x16}},                 // 26
    {"keyboard_key_T", 0x14, false, {assign_type::kKeyboard, 0x00, 0x17}},                 // 27
    {"keyboard_key_U", 0x16, false, {assign_type::kKeyboard, 0x00, 0x18}},                 // 28
    {"keyboard_key_V", 0x2F, false, {assign_type::kKeyboard, 0x00, 0x19}},                 // 29
    {"keyboard_key_W", 0x11, false, {assign_type::kKeyboard, 0x00, 0x1A}},                 // 30
    {"keyboard_key_X", 0x2D, false, {assign_type::kKeyboard, 0x00, 0x1B}},                 // 31
    {"keyboard_key_Y", 0x15, false, {assign_type::kKeyboard, 0x00, 0x1C}},                 // 32
    {"keyboard_key_Z", 0x2C, false, {assign_type::kKeyboard, 0x00, 0x1D}},                 // 33
    {"keyboard_key_1", 0x02, false, {assign_type::kKeyboard, 0x00, 0x1E}},                 // 34
    {"keyboard_key_2", 0x03, false, {assign_type::kKeyboard, 0x00, 0x1F}},                 // 35
    {"keyboard_key_3", 0x04, false, {assign_type::kKeyboard, 0x00, 0x20}},                 // 36
    {"keyboard_key_4", 0x05, false, {assign_type::kKeyboard, 0x00, 0x21}},                 // 37
    {"keyboard_key_5", 0x06, false, {assign_type::kKeyboard, 0x00, 0x22}},                 // 38
    {"keyboard_key_6", 0x07, false, {assign_type::kKeyboard, 0x00, 0x23}},                 // 39
    {"keyboard_key_7", 0x08, false, {assign_type::kKeyboard, 0x00, 0x24}},                 // 40
    {"keyboard_key_8", 0x09, false, {assign_type::kKeyboard, 0x00, 0x25}},                 // 41
    {"keyboard_key_9", 0x0A, false, {assign_type::kKeyboard, 0x00, 0x26}},                 // 42
    {"keyboard_key_0", 0x0B, false, {assign_type::kKeyboard, 0x00, 0x27}},                 // 43
    {"keyboard_key_Enter", 0x1C, false, {assign_type::kKeyboard, 0x00, 0x28}},             // 44
    {"keyboard_key_Esc", 0x01, false, {assign_type::kKeyboard, 0x00, 0x29}},               // 45
    {"keyboard_key_BackSpace", 0x0E, false, {assign_type::kKeyboard, 0x00, 0x2A}},         // 46
    {"keyboard_key_Tab", 0x0F, false, {assign_type::kKeyboard, 0x00, 0x2B}},               // 47
    {"keyboard_key_Space", 0x39, false, {assign_type::kKeyboard, 0x00, 0x2C}},             // 48
    {"keyboard_key_-", 0x0C, false, {assign_type::kKeyboard, 0x00, 0x2D}},                 // 49
    {"keyboard_key_=", 0x0D, false, {assign_type::kKeyboard, 0x00, 0x2E}},                 // 50
    {"keyboard_key_[", 0x1A, false, {assign_type::kKeyboard, 0x00, 0x2F}},                 // 51
    {"keyboard_key_]", 0x1B, false, {assign_type::kKeyboard, 0x00, 0x30}},                 // 52
    {"keyboard_key_xiegang", 0x2B, false, {assign_type::kKeyboard, 0x00, 0x31}},           // 53
    {"keyboard_key_;", 0x27, false, {assign_type::kKeyboard, 0x00, 0x33}},                 // 54
    {"keyboard_key_'", 0x28, false, {assign_type::kKeyboard, 0x00, 0x34}},                 // 55
    {"keyboard_key_`", 0x29, false, {assign_type::kKeyboard, 0x00, 0x35}},                 // 56
    {"keyboard_key_<", 0x33, false, {assign_type::kKeyboard, 0x00, 0x36}},                 // 57
    {"keyboard_key_.", 0x34, false, {assign_type::kKeyboard, 0x00, 0x37}},                 // 58
    {"keyboard_key_/", 0x35, false, {assign_type::kKeyboard, 0x00, 0x38}},                 // 59
    {"keyboard_key_Caplk", 0x3A, false, {assign_type::kKeyboard, 0x00, 0x39}},             // 60
    {"keyboard_key_F1", 0x3B, false, {assign_type::kKeyboard, 0x00, 0x3A}},                // 61
    {"keyboard_key_F2", 0x3C, false, {assign_type::kKeyboard, 0x00, 0x3B}},                // 62
    {"keyboard_key_F3", 0x3D, false, {assign_type::kKeyboard, 0x00, 0x3C}},                // 63
    {"keyboard_key_F4", 0x3E, false, {assign_type::kKeyboard, 0x00, 0x3D}},                // 64
    {"keyboard_key_F5", 0x3F, false, {assign_type::kKeyboard, 0x00, 0x3E}},                // 65
    {"keyboard_key_F6", 0x40, false, {assign_type::kKeyboard, 0x00, 0x3F}},                // 66
    {"keyboard_key_F7", 0x41, false, {assign_type::kKeyboard, 0x00, 0x40}},                // 67
    {"keyboard_key_F8", 0x42, false, {assign_type::kKeyboard, 0x00, 0x41}},                // 68
    {"keyboard_key_F9", 0x43, false, {assign_type::kKeyboard, 0x00, 0x42}},                // 69
    {"keyboard_key_F10", 0x44, false, {assign_type::kKeyboard, 0x00, 0x43}},               // 70
    {"keyboard_key_F11", 0x57, false, {assign_type::kKeyboard, 0x00, 0x44}},               // 71
    {"keyboard_key_F12", 0x58, false, {assign_type::kKeyboard, 0x00, 0x45}},               // 72
    {"keyboard_key_Print Scr", 0x37, true, {assign_type::kKeyboard, 0x00, 0x46}},          // 73
    {"keyboard_key_Scroll Lock", 0x46, false, {assign_type::kKeyboard, 0x00, 0x47}},       // 74
    {"keyboard_key_Pause", 0x45, false, {assign_type::kKeyboard, 0x00, 0x48}},             // 75
    {"keyboard_key_Insert", 0x52, true, {assign_type::kKeyboard, 0x00, 0x49}},             // 76
    {"keyboard_key_Home", 0x47, true, {assign_type::kKeyboard, 0x00, 0x4A}},               // 77
    {"keyboard_key_Page Up", 0x49, true, {assign_type::kKeyboard, 0x00, 0x4B}},            // 78
    {"keyboard_key_Delete", 0x53, true, {assign_type::kKeyboard, 0x00, 0x4C}},             // 79
    {"keyboard_key_End", 0x4F, true, {assign_type::kKeyboard, 0x00, 0x4D}},                // 80
    {"keyboard_key_Page Down", 0x51, true, {assign_type::kKeyboard, 0x00, 0x4E}},          // 81
    {"keyboard_key_Right", 0x4D, true, {assign_type::kKeyboard, 0x00, 0x4F}},              // 82
    {"keyboard_key_Left", 0x4B, true, {assign_type::kKeyboard, 0x00, 0x50}},               // 83
    {"keyboard_key_Down", 0x50, true, {assign_type::kKeyboard, 0x00, 0x51}},               // 84
    {"keyboard_key_Up", 0x48, true, {assign_type::kKeyboard, 0x00, 0x52}},                 // 85
    {"keyboard_key_Num Lock", 0x45, true, {assign_type::kKeyboard, 0x00, 0x53}},           // 86
    {"keyboard_key_Num /", 0x35, true, {assign_type::kKeyboard, 0x00, 0x54}},              // 87
    {"keyboard_key_Num *", 0x37, false, {assign_type::kKeyboard, 0x00, 0x55}},             // 88
    {"keyboard_key_Num -", 0x4A, false, {assign_type::kKeyboard, 0x00, 0x56}},             // 89
    {"keyboard_key_Num +", 0x4E, false, {assign_type::kKeyboard, 0x00, 0x57}},             // 90
    {"keyboard_key_Num Enter", 0x1C, true, {assign_type::kKeyboard, 0x00, 0x58}},          // 91
    {"keyboard_key_Num 1", 0x4F, false, {assign_type::kKeyboard, 0x00, 0x59}},             // 92
    {"keyboard_key_Num 2", 0x50, false, {assign_type::kKeyboard, 0x00, 0x5A}},             // 93
    {"keyboard_key_Num 3", 0x51, false, {assign_type::kKeyboard, 0x00, 0x5B}},             // 94
    {"keyboard_key_Num 4", 0x4B, false, {assign_type::kKeyboard, 0x00, 0x5C}},             // 95
    {"keyboard_key_Num 5", 0x4C, false, {assign_type::kKeyboard, 0x00, 0x5D}},             // 96
    {"keyboard_key_Num 6", 0x4D, false, {assign_type::kKeyboard, 0x00, 0x5E}},             // 97
    {"keyboard_key_Num 7", 0x47, false, {assign_type::kKeyboard, 0x00, 0x5F}},             // 98
    {"keyboard_key_Num 8", 0x48, false, {assign_type::kKeyboard, 0x00, 0x60}},             // 99
    {"keyboard_key_Num 9", 0x49, false, {assign_type::kKeyboard, 0x00, 0x61}},             // 100
    {"keyboard_key_Num 0", 0x52, false, {assign_type::kKeyboard, 0x00, 0x62}},             // 101
    {"keyboard_key_Decimal", 0x53, false, {assign_type::kKeyboard, 0x00, 0x63}},           // 102
    {"keyboard_key_App", 0x5D, true, {assign_type::kKeyboard, 0x00, 0x65}},                // 103
    {"keyboard_key_K45", 0x56, false, {assign_type::kKeyboard, 0x00, 0x64}},               // 104
    {"keyboard_key_K56", 0x73, false, {assign_type::kKeyboard, 0x00, 0x87}},               // 105
    {"keyboard_key_K14", 0x7D, false, {assign_type::kKeyboard, 0x00, 0x89}},               // 106
    {"keyboard_key_K107", 0x7E, false, {assign_type::kKeyboard, 0x00, 0x85}},              // 107
    {"keyboard_key_K131", 0x7B, false, {assign_type::kKeyboard, 0x00, 0x8B}},              // 108
    {"keyboard_key_K132", 0x79, false, {assign_type::kKeyboard, 0x00, 0x8A}},              // 109
    {"keyboard_key_K133", 0x70, false, {assign_type::kKeyboard, 0x00, 0x88}},              // 110
    {"keyboard_key_K150", 0x71, false, {assign_type::kKeyboard, 0x00, 0x91}},              // 111
    {"keyboard_key_K151", 0x72, false, {assign_type::kKeyboard, 0x00, 0x90}},              // 112
    {"keyboard_key_Launch App2", 0x00, false, {assign_type::kMedia, 0x92, 0x01}},          // 113
    {"keyboard_key_Browaer Home", 0x00, false, {assign_type::kMedia, 0x23, 0x02}},         // 114
    {"keyboard_key_Media Play Pause", 0x00, false, {assign_type::kMedia, 0xCD, 0x00}},     // 115
    {"keyboard_key_Browser Search", 0x00, false, {assign_type::kMedia, 0x21, 0x02}},       // 116
    {"keyboard_key_Launch Mail", 0x00, false, {assign_type::kMedia, 0x8A, 0x01}},          // 117
    {"keyboard_key_Volume Up", 0x00, false, {assign_type::kMedia, 0xE9, 0x00}},            // 118
    {"keyboard_key_Volume Mute", 0x00, false, {assign_type::kMedia, 0xE2, 0x00}},          // 119
    {"keyboard_key_Media Stop", 0x00, false, {assign_type::kMedia, 0xB7, 0x00}},           // 120
    {"keyboard_key_Volume Down", 0x00, false, {assign_type::kMedia, 0xEA, 0x00}},          // 121
    {"keyboard_key_Browser Favorites", 0x00, false, {assign_type::kMedia, 0x2A, 0x02}},    // 122
    {"keyboard_key_Browser ForWard", 0x00, false, {assign_type::kMedia, 0x25, 0x02}},      // 123
    {"keyboard_key_Browser Back", 0x00, false, {assign_type::kMedia, 0x24, 0x02}},         // 124
    {"keyboard_key_Media Prev Track", 0x00, false, {assign_type::kMedia, 0xB6, 0x00}},     // 125
    {"keyboard_key_Media Next Track", 0x00, false, {assign_type::kMedia, 0xB5, 0x00}},     // 126
    {"keyboard_key_Computer", 0x00, false, {assign_type::kMedia, 0x94, 0x01}},             // 127
    {"keyboard_key_Browser Refresh", 0x00, false, {assign_type::kMedia, 0x27, 0x02}},      // 128
    {"wed_stop", 0x00, false, {assign_type::kMedia, 0x26, 0x02}},                          // 129
    {"keyboard_key_Launch Media Select", 0x00, false, {assign_type::kMedia, 0x83, 0x01}},  // 130
    {"keyboard_key_Power", 0x00, false, {assign_type::kSystem, 0x01, 0x00}},               // 131
    {"keyboard_key_Sleep", 0x00, false, {assign_type::kSystem, 0x02, 0x00}},               // 132
    {"keyboard_key_Wakeup", 0x00, false, {assign_type::kSystem, 0x04, 0x00}},              // 133
    {"keyboard_key_M1", 0x00, false, {assign_type::kMKey, 0xA2, 0x01}},                    // 134
    {"keyboard_key_M2", 0x00, false, {assign_type::kMKey, 0xA2, 0x02}},                    // 135
    {"keyboard_key_M3", 0x00, false, {assign_type::kMKey, 0xA2, 0x03}},                    // 136
    {"keyboard_key_M4", 0x00, false, {assign_type::kMKey, 0xA2, 0x04}},                    // 137
    {"keyboard_key_M5", 0x00, false, {assign_type::kMKey, 0xA2, 0x05}},                    // 138
    {"keyboard_key_FN", 0x00, false, {assign_type::kSpecial, 0x01, 0x00}},                 // 139
    {"keyboard_key_GM", 0x00, false, {assign_type::kSpecial, 0x1B, 0x00}},                 // 140
    {"keyboard_key_COLOR", 0x00, false, {assign_type::kSpecial, 0x24, 0x00}},              // 141
}};

// One param1 bit per button: 0x01 left, 0x02 right, 0x04 middle, 0x08 back, 0x10 forward. The rows
// are listed left, middle, right, forward, back, not in bit order. DeriveKeyLabel matches on
// param1 only, so {kMouseButton, 0x02, x} names mouse_key_right for any x, and a combined mask
// such as 0x03 matches no row and gets an empty label.
inline constexpr std::array<NamedCode, 5> kMouseButtonTable{{
    {"mouse_key_left", {assign_type::kMouseButton, 0x01, 0x00}},
    {"mouse_key_middle", {assign_type::kMouseButton, 0x04, 0x00}},
    {"mouse_key_right", {assign_type::kMouseButton, 0x02, 0x00}},
    {"mouse_key_forward", {assign_type::kMouseButton, 0x10, 0x00}},
    {"mouse_key_back", {assign_type::kMouseButton, 0x08, 0x00}},
}};

// DPI actions selected by param1: 1 add, 2 subtract, 3 loop. The match is on param1 only, so any
// param2 is accepted, while param1 0 or 4 gives an empty label.
inline constexpr std::array<NamedCode, 3> kDpiTable{{
    {"mouse_key_DPI_add", {assign_type::kDpi, 0x01, 0x00}},
    {"mouse_key_DPI_sub", {assign_type::kDpi, 0x02, 0x00}},
    {"mouse_key_DPI_loop", {assign_type::kDpi, 0x03, 0x00}},
}};

// param1, param2 = the HID consumer usage, low byte first.
inline constexpr std::array<NamedCode, 18> kMediaTable{{
    {"media_text", {assign_type::kMedia, 0x83, 0x01}},
    {"media_play", {assign_type::kMedia, 0xCD, 0x00}},
    {"media_stop", {assign_type::kMedia, 0xB7, 0x00}},
    {"media_prev", {assign_type::kMedia, 0xB6, 0x00}},
    {"media_next", {assign_type::kMedia, 0xB5, 0x00}},
    {"media_vol_sub", {assign_type::kMedia, 0xEA, 0x00}},
    {"media_vol_add", {assign_type::kMedia, 0xE9, 0x00}},
    {"media_mute", {assign_type::kMedia, 0xE2, 0x00}},
    {"web_text", {assign_type::kMedia, 0x23, 0x02}},
    {"web_refresh", {assign_type::kMedia, 0x27, 0x02}},
    {"wed_stop", {assign_type::kMedia, 0x26, 0x02}},
    {"wed_back", {assign_type::kMedia, 0x24, 0x02}},
    {"wed_forward", {assign_type::kMedia, 0x25, 0x02}},
    {"wed_favorite", {assign_type::kMedia, 0x2A, 0x02}},
    {"web_search", {assign_type::kMedia, 0x21, 0x02}},
    {"media_mypc", {assign_type::kMedia, 0x94, 0x01}},
    {"media_calc", {assign_type::kMedia, 0x92, 0x01}},
    {"media_mail", {assign_type::kMedia, 0x8A, 0x01}},
}};

inline constexpr std::array<NamedCode, 3> kSystemTable{{
    {"system_power", {assign_type::kSystem, 0x01, 0x00}},
    {"system_sleep", {assign_type::kSystem, 0x02, 0x00}},
    {"system_wake_up", {assign_type::kSystem, 0x04, 0x00}},
}};

// All Ctrl + key; the item texts come from the layout file.
inline constexpr std::array<KeyAssignment, 11> kCombinationKeyTable{{
    {assign_type::kKeyboard, 0x01, 0x12},  // Ctrl+O
    {assign_type::kKeyboard, 0x01, 0x11},  // Ctrl+N
    {assign_type::kKeyboard, 0x01, 0x1D},  // Ctrl+Z
    {assign_type::kKeyboard, 0x01, 0x16},  // Ctrl+S
    {assign_type::kKeyboard, 0x01, 0x06},  // Ctrl+C
    {assign_type::kKeyboard, 0x01, 0x1B},  // Ctrl+X
    {assign_type::kKeyboard, 0x01, 0x19},  // Ctrl+V
    {assign_type::kKeyboard, 0x01, 0x09},  // Ctrl+F
    {assign_type::kKeyboard, 0x01, 0x04},  // Ctrl+A
    {assign_type::kKeyboard, 0x01, 0x2D},  // Ctrl+-
    {assign_type::kKeyboard, 0x01, 0x2E},  // Ctrl+=
}};

// assign_type::kEditCommand with param1 0: names by param2.
inline constexpr std::array<const char*, 9> kEditCommandTable{{
    "custem_cut",
    "custem_copy",
    "custem_paste",
    "custem_undo",
    "custem_select_all",
    "custem_find",
    "custem_new",
    "custem_save",
    "custem_open",
}};

// Label-only rows matched on the type and, where matchParam1 is set, param1.
struct SpecialLabel {
    // An assign_type value that a code must equal for the row to apply.
    std::uint8_t type;
    // False makes the row match every param1 of its type; the kMouseFire, kDpiShift and
    // kShowWindow rows use this.
    bool matchParam1;
    // Compared only when matchParam1 is set and otherwise kept at 0. The row has no param2, so
    // param2 never takes part in the match.
    std::uint8_t param1;
    // Text id returned by FindSpecialLabel; SpecialOrKeyLabel wraps it with isTextId set.
    const char* textId;
};

// SpecialOrKeyLabel checks this table before the key table for kSpecial and kMKey codes. The two
// kSpecial rows differ only in param1 (0x02 smart key, 0x00 visible text), so {kSpecial, 0x01,
// 0x00} matches neither and falls through to key-table row 139, FN. DeriveKeyLabel sends kKeyboard
// codes to KeyboardLabel and gives kMouseFire, kDpiShift and kShowWindow fixed ids directly, so on
// that path the other rows do not decide the label.
inline constexpr std::array<SpecialLabel, 7> kSpecialLabelTable{{
    {assign_type::kMouseFire, false, 0x00, "mouse_key_fire_key"},
    {assign_type::kKeyboard, true, 0x00, "mouse_key_shortcut_key"},
    {assign_type::kKeyboard, true, 0x80, "win_key_text"},
    {assign_type::kSpecial, true, 0x02, "mouse_key_smart_key"},
    {assign_type::kSpecial, true, 0x00, "key_set_visible_text"},
    {assign_type::kDpiShift, false, 0x00, "mouse_key_DPI_shift"},
    {assign_type::kShowWindow, false, 0x00, "show_window"},
}};

// Modifier options "key_ComBox_check_0".."4": 0 no modifier, then Ctrl,
// Shift, Alt, Win.
inline constexpr int kModifierOptionCount = 5;
// The mask option k (1..4) stands for; 0 for option 0 and anything else.
constexpr std::uint8_t ModifierOptionMask(int option) {
    // Shifts 1 left by option-1. Option 1 gives 0x01, 2 gives 0x02, 3 gives 0x04 and 4 gives 0x08,
    // which are the param1 bits of rows 0..3 (LCtrl, LShift, LAlt, LWin). The right-hand bits
    // 0x10..0x80 are never produced. Option 0, negative values and 5 or more all give 0, the
    // no-modifier mask.
    return option >= 1 && option < kModifierOptionCount ? static_cast<std::uint8_t>(1u << (option - 1)) : 0;
}
// The option of modifier row r (0..7); right-hand rows share their left twin's.
constexpr int ModifierOptionOfRow(std::size_t row) {
    // Maps rows 0..7 to options 1,2,3,4,1,2,3,4. For example, row 2 gives 3%5 + 3/5 = 3 + 0 = 3
    // (Alt); row 6 gives 7%5 + 7/5 = 2 + 1 = 3 (Alt again); row 4 gives 0 + 1 = 1 (Ctrl). Passed
    // through ModifierOptionMask, right-hand row 5 (bit 0x20) becomes option 2 and then 0x02, its
    // left twin's bit. The formula holds only for rows 0..7: row 8 already gives 5, which is past
    // the last option.
    return static_cast<int>((row + 1) % 5 + (row + 1) / 5);
}

// The first row of `table` whose code equals `code`, or -1.
int FindNamedCode(std::span<const NamedCode> table, const KeyAssignment& code);
// The first of rows 0..kLastScanCodeRow with this scan code and extended flag, or -1.
int FindKeyRowByScanCode(std::uint8_t scanCode, bool extended);
// The first key table row whose code equals `code` (type included), or -1.
int FindKeyRow(const KeyAssignment& code);
// The special label for a code, or nullptr.
const char* FindSpecialLabel(const KeyAssignment& code);

}  // namespace r88
