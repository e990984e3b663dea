// The factory code of every on-screen key, in UI key order.
#include "keyboard/key_tables.h"

namespace r88 {

// clang-format off
const std::array<KeyAssignment, kKeyboardUiKeys> kDefaultKeyLayout = {{
    {assign_type::kKeyboard, 0x00, 0x29},  // 0 Esc
    {assign_type::kKeyboard, 0x00, 0x3A},  // 1 F1
    {assign_type::kKeyboard, 0x00, 0x3B},  // 2 F2
    {assign_type::kKeyboard, 0x00, 0x3C},  // 3 F3
    {assign_type::kKeyboard, 0x00, 0x3D},  // 4 F4
    {assign_type::kKeyboard, 0x00, 0x3E},  // 5 F5
    {assign_type::kKeyboard, 0x00, 0x3F},  // 6 F6
    {assign_type::kKeyboard, 0x00, 0x40},  // 7 F7
    {assign_type::kKeyboard, 0x00, 0x41},  // 8 F8
    {assign_type::kKeyboard, 0x00, 0x42},  // 9 F9
    {assign_type::kKeyboard, 0x00, 0x43},  // 10 F10
    {assign_type::kKeyboard, 0x00, 0x44},  // 11 F11
    {assign_type::kKeyboard, 0x00, 0x45},  // 12 F12
    {assign_type::kKeyboard, 0x00, 0x46},  // 13 Print Scr
    {assign_type::kKeyboard, 0x00, 0x47},  // 14 Scroll Lock
    {assign_type::kKeyboard, 0x00, 0x48},  // 15 Pause
    {assign_type::kSpecial, 0x1B, 0x00},   // 16 GM
    {assign_type::kSpecial, 0x24, 0x00},   // 17 COLOR
    {assign_type::kKeyboard, 0x00, 0x00},  // 18 blank
    {assign_type::kKeyboard, 0x00, 0x00},  // 19 blank
    {assign_type::kKeyboard, 0x00, 0x00},  // 20 blank
    {assign_type::kKeyboard, 0x00, 0x35},  // 21 `
    {assign_type::kKeyboard, 0x00, 0x1E},  // 22 1
    {assign_type::kKeyboard, 0x00, 0x1F},  // 23 2
    {assign_type::kKeyboard, 0x00, 0x20},  // 24 3
    {assign_type::kKeyboard, 0x00, 0x21},  // 25 4
    {assign_type::kKeyboard, 0x00, 0x22},  // 26 5
    {assign_type::kKeyboard, 0x00, 0x23},  // 27 6
    {assign_type::kKeyboard, 0x00, 0x24},  // 28 7
    {assign_type::kKeyboard, 0x00, 0x25},  // 29 8
    {assign_type::kKeyboard, 0x00, 0x26},  // 30 9
    {assign_type::kKeyboard, 0x00, 0x27},  // 31 0
    {assign_type::kKeyboard, 0x00, 0x2D},  // 32 -
    {assign_type::kKeyboard, 0x00, 0x2E},  // 33 =
    {assign_type::kKeyboard, 0x00, 0x2A},  // 34 BackSpace
    {assign_type::kKeyboard, 0x00, 0x49},  // 35 Insert
    {assign_type::kKeyboard, 0x00, 0x4A},  // 36 Home
    {assign_type::kKeyboard, 0x00, 0x4B},  // 37 Page Up
    {assign_type::kKeyboard, 0x00, 0x53},  // 38 Num Lock
    {assign_type::kKeyboard, 0x00, 0x54},  // 39 Num /
    {assign_type::kKeyboard, 0x00, 0x55},  // 40 Num *
    {assign_type::kKeyboard, 0x00, 0x56},  // 41 Num -
    {assign_type::kKeyboard, 0x00, 0x2B},  // 42 Tab
    {assign_type::kKeyboard, 0x00, 0x14},  // 43 Q
    {assign_type::kKeyboard, 0x00, 0x1A},  // 44 W
    {assign_type::kKeyboard, 0x00, 0x08},  // 45 E
    {assign_type::kKeyboard, 0x00, 0x15},  // 46 R
    {assign_type::kKeyboard, 0x00, 0x17},  // 47 T
    {assign_type::kKeyboard, 0x00, 0x1C},  // 48 Y
    {assign_type::kKeyboard, 0x00, 0x18},  // 49 U
    {assign_type::kKeyboard, 0x00, 0x0C},  // 50 I
    {assign_type::kKeyboard, 0x00, 0x12},  // 51 O
    {assign_type::kKeyboard, 0x00, 0x13},  // 52 P
    {assign_type::kKeyboard, 0x00, 0x2F},  // 53 [
    {assign_type::kKeyboard, 0x00, 0x30},  // 54 ]
    {assign_type::kKeyboard, 0x00, 0x31},  // 55 xiegang
    {assign_type::kKeyboard, 0x00, 0x4C},  // 56 Delete
    {assign_type::kKeyboard, 0x00, 0x4D},  // 57 End
    {assign_type::kKeyboard, 0x00, 0x4E},  // 58 Page Down
    {assign_type::kKeyboard, 0x00, 0x5F},  // 59 Num 7
    {assign_type::kKeyboard, 0x00, 0x60},  // 60 Num 8
    {assign_type::kKeyboard, 0x00, 0x61},  // 61 Num 9
    {assign_type::kKeyboard, 0x00, 0x00},  // 62 blank
    {assign_type::kKeyboard, 0x00, 0x39},  // 63 Caplk
    {assign_type::kKeyboard, 0x00, 0x04},  // 64 A
    {assign_type::kKeyboard, 0x00, 0x16},  // 65 S
    {assign_type::kKeyboard, 0x00, 0x07},  // 66 D
    {assign_type::kKeyboard, 0x00, 0x09},  // 67 F
    {assign_type::kKeyboard, 0x00, 0x0A},  // 68 G
    {assign_type::kKeyboard, 0x00, 0x0B},  // 69 H
    {assign_type::kKeyboard, 0x00, 0x0D},  // 70 J
    {assign_type::kKeyboard, 0x00, 0x0E},  // 71 K
    {assign_type::kKeyboard, 0x00, 0x0F},  // 72 L
    {assign_type::kKeyboard, 0x00, 0x33},  // 73 ;
    {assign_type::kKeyboard, 0x00, 0x34},  // 74 '
    {assign_type::kKeyboard, 0x00, 0x28},  // 75 Enter
    {assign_type::kKeyboard, 0x00, 0x5C},  // 76 Num 4
    {assign_type::kKeyboard, 0x00, 0x5D},  // 77 Num 5
    {assign_type::kKeyboard, 0x00, 0x5E},  // 78 Num 6
    {assign_type::kKeyboard, 0x00, 0x8A},  // 79 K132
    {assign_type::kKeyboard, 0x00, 0x8B},  // 80 K131
    {assign_type::kKeyboard, 0x00, 0x90},  // 81 K151
    {assign_type::kKeyboard, 0x00, 0x91},  // 82 K150
    {assign_type::kKeyboard, 0x00, 0x88},  // 83 K133
    {assign_type::kKeyboard, 0x02, 0x00},  // 84 LShift
    {assign_type::kKeyboard, 0x00, 0x1D},  // 85 Z
    {assign_type::kKeyboard, 0x00, 0x1B},  // 86 X
    {assign_type::kKeyboard, 0x00, 0x06},  // 87 C
    {assign_type::kKeyboard, 0x00, 0x19},  // 88 V
    {assign_type::kKeyboard, 0x00, 0x05},  // 89 B
    {assign_type::kKeyboard, 0x00, 0x11},  // 90 N
    {assign_type::kKeyboard, 0x00, 0x10},  // 91 M
    {assign_type::kKeyboard, 0x00, 0x36},  // 92 <
    {assign_type::kKeyboard, 0x00, 0x37},  // 93 .
    {assign_type::kKeyboard, 0x00, 0x38},  // 94 /
    {assign_type::kKeyboard, 0x20, 0x00},  // 95 RShift
    {assign_type::kKeyboard, 0x00, 0x52},  // 96 Up
    {assign_type::kKeyboard, 0x00, 0x59},  // 97 Num 1
    {assign_type::kKeyboard, 0x00, 0x5A},  // 98 Num 2
    {assign_type::kKeyboard, 0x00, 0x5B},  // 99 Num 3
    {assign_type::kKeyboard, 0x00, 0x87},  // 100 K56
    {assign_type::kKeyboard, 0x00, 0x89},  // 101 K14
    {assign_type::kKeyboard, 0x00, 0x64},  // 102 K45
    {assign_type::kKeyboard, 0x00, 0x85},  // 103 K107
    {assign_type::kKeyboard, 0x00, 0x00},  // 104 blank
    {assign_type::kKeyboard, 0x01, 0x00},  // 105 LCtrl
    {assign_type::kKeyboard, 0x08, 0x00},  // 106 LWin
    {assign_type::kKeyboard, 0x04, 0x00},  // 107 LAlt
    {assign_type::kKeyboard, 0x00, 0x2C},  // 108 Space
    {assign_type::kKeyboard, 0x40, 0x00},  // 109 RAlt
    {assign_type::kSpecial, 0x01, 0x00},   // 110 FN
    {assign_type::kKeyboard, 0x00, 0x65},  // 111 App
    {assign_type::kKeyboard, 0x10, 0x00},  // 112 RCtrl
    {assign_type::kKeyboard, 0x00, 0x50},  // 113 Left
    {assign_type::kKeyboard, 0x00, 0x51},  // 114 Down
    {assign_type::kKeyboard, 0x00, 0x4F},  // 115 Right
    {assign_type::kKeyboard, 0x00, 0x62},  // 116 Num 0
    {assign_type::kKeyboard, 0x00, 0x63},  // 117 Decimal
    {assign_type::kKeyboard, 0x00, 0x58},  // 118 Num Enter
    {assign_type::kKeyboard, 0x00, 0x57},  // 119 Num +
    {assign_type::kMKey, 0xA2, 0x01},      // 120 M1
    {assign_type::kMKey, 0xA2, 0x02},      // 121 M2
    {assign_type::kMKey, 0xA2, 0x03},      // 122 M3
    {assign_type::kMKey, 0xA2, 0x04},      // 123 M4
    {assign_type::kMKey, 0xA2, 0x05},      // 124 M5
    {assign_type::kKeyboard, 0x80, 0x00},  // 125 RWin
}};
// clang-format on

}  // namespace r88
