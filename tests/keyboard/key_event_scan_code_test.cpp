// Scan codes of our window's key events when the platform gives no native
// key code: from the Qt key.
#include "keyboard/qt/key_event_scan_code.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "keyboard/key_assignment_tables.h"

namespace r88 {
namespace {

// Each case turns a Qt key and its modifiers into a scan code, then checks that the code finds the
// key-table row with the expected text id. Shifted symbols land on the unshifted key's row, such
// as Exclam on 1. The keypad modifier picks the Num rows, so Key_Up gives Num 8.
TEST(KeyEventScanCodeTest, QtKeysGiveTheKeyTableRowTheyStandFor) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* row;
    };
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Case cases[] = {
        {Qt::Key_A, none, "keyboard_key_A"},
        {Qt::Key_Z, Qt::ShiftModifier, "keyboard_key_Z"},
        {Qt::Key_Control, Qt::ControlModifier, "keyboard_key_LCtrl"},
        {Qt::Key_AltGr, none, "keyboard_key_RAlt"},
        {Qt::Key_Super_R, none, "keyboard_key_RWin"},
        {Qt::Key_Menu, none, "keyboard_key_App"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "keyboard_key_1"},
        {Qt::Key_Question, Qt::ShiftModifier, "keyboard_key_/"},
        {Qt::Key_Slash, keypad, "keyboard_key_Num /"},
        {Qt::Key_Asterisk, keypad, "keyboard_key_Num *"},
        {Qt::Key_8, keypad, "keyboard_key_Num 8"},
        {Qt::Key_Up, keypad, "keyboard_key_Num 8"},  // Num Lock off
        {Qt::Key_Up, none, "keyboard_key_Up"},
        {Qt::Key_Delete, keypad, "keyboard_key_Decimal"},
        {Qt::Key_Enter, keypad, "keyboard_key_Num Enter"},
        {Qt::Key_Return, none, "keyboard_key_Enter"},
        {Qt::Key_Print, none, "keyboard_key_Print Scr"},
        {Qt::Key_Pause, none, "keyboard_key_Pause"},
        {Qt::Key_NumLock, keypad, "keyboard_key_Num Lock"},
        {Qt::Key_F12, none, "keyboard_key_F12"},
        {Qt::Key_Hangul, none, "keyboard_key_K151"},
        {Qt::Key_Muhenkan, none, "keyboard_key_K131"},
    };
    for (const Case& c : cases) {
        const auto scan = ScanCodeFromQtKey(c.key, c.modifiers);
        ASSERT_TRUE(scan.has_value()) << c.row;
        // A row below 0 means no match, so the test checks for that before indexing kKeyTable.
        const int row = FindKeyRowByScanCode(scan->code, scan->extended);
        ASSERT_GE(row, 0) << c.row;
        EXPECT_STREQ(kKeyTable[static_cast<std::size_t>(row)].textId, c.row);
    }
    // Keys that have no row in the table produce no scan code at all.
    EXPECT_FALSE(ScanCodeFromQtKey(Qt::Key_VolumeUp, none).has_value());
    EXPECT_FALSE(ScanCodeFromQtKey(Qt::Key_unknown, none).has_value());
}

TEST(KeyEventScanCodeTest, WithoutX11KeyCodesTheEventsQtKeyCounts) {
    // The tests run offscreen, which numbers keys its own way.
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, 105, 0, 0);
    // The event carries native scan code 105 and native virtual key 0. Even so, the expected
    // result is what Qt::Key_Left converts to: code 0x4B with the extended flag set.
    EXPECT_EQ(ScanCodeOfKeyEvent(press), (ScanCode{0x4B, true}));
}

}  // namespace
}  // namespace r88
