// X11 key codes to the scan codes of the key table.
#include "platform/key_scan_codes.h"

#include <gtest/gtest.h>

#include "keyboard/key_assignment_tables.h"

namespace r88 {
namespace {

TEST(KeyScanCodesTest, EveryScanCodeRowIsReachableAndEveryMappedKeyHasARow) {
    // Each row up to kLastScanCodeRow must be reached by some X key code below 256. The inner loop
    // stops at the first hit.
    for (std::size_t row = 0; row <= kLastScanCodeRow; ++row) {
        const ScanCode want{kKeyTable[row].scanCode, kKeyTable[row].extended};
        bool reached = false;
        for (std::uint32_t keycode = 0; keycode < 256 && !reached; ++keycode)
            reached = ScanCodeFromX11Keycode(keycode) == want;
        EXPECT_TRUE(reached) << kKeyTable[row].textId;
    }
    // In the other direction, every key code below 512 that maps to a scan code must find a row; a
    // negative result means no row.
    for (std::uint32_t keycode = 0; keycode < 512; ++keycode) {
        const auto scan = ScanCodeFromX11Keycode(keycode);
        if (!scan) continue;
        EXPECT_GE(FindKeyRowByScanCode(scan->code, scan->extended), 0) << "key code " << keycode;
    }
}

TEST(KeyScanCodesTest, KeysThatShareAScanCodeAreToldApartByTheExtendedFlag) {
    struct Case {
        std::uint32_t keycode;  // input event code + 8
        const char* row;
    };
    // The cases include pairs such as LCtrl and RCtrl or Enter and Num Enter. The row lookup takes
    // both the code and the extended flag, and each key must land on its own row.
    const Case cases[] = {
        {38, "keyboard_key_A"},          {37, "keyboard_key_LCtrl"},  {105, "keyboard_key_RCtrl"},
        {50, "keyboard_key_LShift"},     {62, "keyboard_key_RShift"}, {111, "keyboard_key_Up"},
        {80, "keyboard_key_Num 8"},      {36, "keyboard_key_Enter"},  {104, "keyboard_key_Num Enter"},
        {107, "keyboard_key_Print Scr"}, {63, "keyboard_key_Num *"},  {127, "keyboard_key_Pause"},
        {77, "keyboard_key_Num Lock"},   {61, "keyboard_key_/"},      {106, "keyboard_key_Num /"},
        {133, "keyboard_key_LWin"},      {135, "keyboard_key_App"},   {94, "keyboard_key_K45"},
        {97, "keyboard_key_K56"},        {132, "keyboard_key_K14"},   {129, "keyboard_key_K107"},
        {102, "keyboard_key_K131"},      {100, "keyboard_key_K132"},  {101, "keyboard_key_K133"},
        {131, "keyboard_key_K150"},      {130, "keyboard_key_K151"},
    };
    for (const Case& c : cases) {
        const auto scan = ScanCodeFromX11Keycode(c.keycode);
        ASSERT_TRUE(scan.has_value()) << c.row;
        const int row = FindKeyRowByScanCode(scan->code, scan->extended);
        ASSERT_GE(row, 0) << c.row;
        // EXPECT_STREQ compares the text of the ids, not their pointers.
        EXPECT_STREQ(kKeyTable[static_cast<std::size_t>(row)].textId, c.row) << "key code " << c.keycode;
    }
    // Codes below the X offset, the unused code 84 and media keys have no row.
    for (std::uint32_t keycode : {0u, 8u, 92u, 121u, 171u, 300u})
        EXPECT_FALSE(ScanCodeFromX11Keycode(keycode).has_value()) << keycode;
}

}  // namespace
}  // namespace r88
