// Key labels on the device picture, from the assignment codes.
#include "keyboard/key_labels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace r88 {
namespace {

// Shows text ids in brackets so tests see which parts were ids.
std::string Shown(const std::optional<KeyLabel>& label) {
    // A missing label shows as "(unchanged)", which keeps it apart from an empty label; an empty
    // label shows as "".
    if (!label) return "(unchanged)";
    // Ids come back wrapped in brackets, so plain text such as macro names and fixed strings
    // appears without brackets.
    return KeyLabelText(*label, [](std::string_view id) { return "[" + std::string(id) + "]"; });
}

TEST(KeyLabels, LabelsByType) {
    // Five names with indexes 0 to 4. The macro types' second byte indexes this list, so 4 shows
    // m4 and 5, one past the end, shows an empty label.
    const std::vector<std::string> macros = {"m0", "m1", "m2", "m3", "m4"};
    struct Case {
        KeyAssignment code;
        const char* shown;
    };
    const Case cases[] = {
        {{0x20, 0x01, 0x12}, "[keyboard_key_LCtrl]+[keyboard_key_O]"},
        {{0x20, 0x05, 0x04}, "[keyboard_key_A]"},  // a mask no row names adds nothing
        {{0x20, 0x03, 0x00}, "[keyboard_key_LCtrl]+[keyboard_key_LShift]"},
        {{0x20, 0x00, 0x00}, "[key_set_visible_text]"},
        {{0x00, 0x00, 0x00}, "[key_set_visible_text]"},
        {{0x20, 0x00, 0x04}, "[keyboard_key_A]"},
        {{0x20, 0x10, 0x00}, "[keyboard_key_RCtrl]"},
        {{0x10, 0x02, 0x00}, "[mouse_key_right]"},
        {{0x10, 0x40, 0x00}, ""},
        {{0x11, 0x15, 0x83}, "[mouse_key_right_Swing]"},
        {{0x11, 0x15, 0x03}, "[mouse_key_left_Swing]"},
        {{0x12, 0x00, 0xFD}, "[mouse_key_down_Swing]"},
        {{0x12, 0x00, 0x03}, "[mouse_key_up_Swing]"},
        {{0x13, 0x03, 0x00}, "[mouse_key_DPI_loop]"},
        {{0x14, 0x10, 0x05}, "[mouse_key_fire_key]"},
        {{0x16, 0x90, 0x01}, "[mouse_key_DPI_shift]"},
        {{0x22, 0x00, 0x07}, "[custem_save]"},
        {{0x22, 0x00, 0x09}, ""},
        {{0x23, 0x00, 0x00}, "[show_window]"},
        {{0x30, 0x26, 0x02}, "[wed_stop]"},
        {{0x40, 0x02, 0x00}, "[system_sleep]"},
        {{0x70, 0x04, 0x02}, "m4"},
        {{0x71, 0x01, 0x09}, "m1"},
        {{0x70, 0x05, 0x02}, ""},  // one past the list
        {{0x71, 0xFF, 0x02}, ""},
        {{0x72, 0x01, 0x00}, "关闭"},
        {{0x99, 0x00, 0x00}, "关闭"},
        {{0xA0, 0x01, 0x00}, "[keyboard_key_FN]"},
        {{0xA0, 0x02, 0x00}, "[mouse_key_smart_key]"},
        {{0xA0, 0x00, 0x00}, "[key_set_visible_text]"},
        {{0xA0, 0x55, 0x00}, ""},
        {{0xD0, 0xA2, 0x03}, "[keyboard_key_M3]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(DeriveKeyLabel(c.code, macros)), c.shown)
            << int(c.code.type) << " " << int(c.code.param1);
    }
    // These types give no label at all, unlike the empty label that some codes above produce.
    for (std::uint8_t type : {0x15, 0x21, 0x50, 0x60, 0xB0, 0xC0}) {
        EXPECT_FALSE(DeriveKeyLabel({type, 0x01, 0x02}, macros).has_value()) << int(type);
    }
}

// The second byte is a modifier mask with one bit per modifier. For example, 0x11 is 0x01 plus
// 0x10, which gives LCtrl and RCtrl; 0xFF names all eight modifiers in key-table order.
TEST(KeyLabels, ModifiersWithoutAKeyNameEveryModifierOfTheMask) {
    struct Case {
        KeyAssignment code;
        const char* shown;
    };
    const Case cases[] = {
        {{0x20, 0x03, 0x00}, "[keyboard_key_LCtrl]+[keyboard_key_LShift]"},
        {{0x20, 0x11, 0x00}, "[keyboard_key_LCtrl]+[keyboard_key_RCtrl]"},
        {{0x20, 0x88, 0x00}, "[keyboard_key_LWin]+[keyboard_key_RWin]"},
        // Key-table order, whatever order the bits would suggest.
        {{0x20, 0x24, 0x00}, "[keyboard_key_LAlt]+[keyboard_key_RShift]"},
        {{0x20, 0xFF, 0x00},
         "[keyboard_key_LCtrl]+[keyboard_key_LShift]+[keyboard_key_LAlt]+[keyboard_key_LWin]+"
         "[keyboard_key_RCtrl]+[keyboard_key_RShift]+[keyboard_key_RAlt]+[keyboard_key_RWin]"},
        // One bit is the modifier's own row.
        {{0x20, 0x80, 0x00}, "[keyboard_key_RWin]"},
        {{0x20, 0x04, 0x00}, "[keyboard_key_LAlt]"},
        // The unset type reads the same way.
        {{0x00, 0x05, 0x00}, "[keyboard_key_LCtrl]+[keyboard_key_LAlt]"},
    };
    for (const Case& c : cases) {
        // The macro list is empty because no case here is a macro.
        EXPECT_EQ(Shown(DeriveKeyLabel(c.code, {})), c.shown) << int(c.code.type) << " " << int(c.code.param1);
    }
}

TEST(KeyLabels, KeyMarksCompareDisplayTextsWithoutCase) {
    // Display texts that differ only in case, such as Esc and ESC, count as equal and hide the set
    // image. Texts that really differ show the unset image when the last argument is true, and a
    // plain mark when it is false.
    EXPECT_EQ(KeyMarkFor("Esc", "ESC", true), KeyMark::kHideSetImage);
    EXPECT_EQ(KeyMarkFor("Ctrl+O", "Esc", true), KeyMark::kShowUnsetImage);
    EXPECT_EQ(KeyMarkFor("Ctrl+O", "Esc", false), KeyMark::kPlain);
    EXPECT_STREQ(DefaultKeyName({0x20, 0x00, 0x29}), "keyboard_key_Esc");
    EXPECT_STREQ(DefaultKeyName({0xA0, 0x24, 0x00}), "keyboard_key_COLOR");
    // A code with no key in it has no default name: the result is null, not an empty string.
    EXPECT_EQ(DefaultKeyName({0x20, 0x00, 0x00}), nullptr);
}

}  // namespace
}  // namespace r88
