// The mouse page's key list: completion for the logical buttons, the rule
// that keeps a left click, and the labels its rows show.
#include "mouse/mouse_key_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace r88 {
namespace {

// Both halves carry the same index and 0 as their third field, so a pair differs only in its
// current and default codes.
KeyAssignmentPair Pair(std::uint16_t index, KeyAssignment current, KeyAssignment defaults) {
    return {{index, current, 0}, {index, defaults, 0}};
}

constexpr KeyAssignment kRight{0x10, 0x02, 0x00};
constexpr KeyAssignment kKeyA{0x20, 0x00, 0x04};

// CompleteMouseKeyList keeps the listed entries as given and pads the list with factory codes up
// to kMouseLogicalButtons. With two listed, buttons 2 onward each get kMouseDefaultButtonCodes[b]
// as both current and default code, and their own index.
TEST(MouseKeyList, CompletesTheButtonsTheProfileDoesNotReach) {
    // Two buttons listed (the first remapped), one entry beyond the last button.
    std::vector<KeyAssignmentPair> listed = {Pair(0, kKeyA, kLeftClickCode), Pair(1, kRight, kRight)};
    EXPECT_EQ(CompleteMouseKeyList(listed).front(), listed.front());
    const std::vector<KeyAssignmentPair> list = CompleteMouseKeyList(listed);
    ASSERT_EQ(list.size(), kMouseLogicalButtons);
    for (std::size_t b = 2; b < kMouseLogicalButtons; ++b) {
        EXPECT_EQ(list[b].current.code, kMouseDefaultButtonCodes[b]) << b;
        EXPECT_EQ(list[b].defaults.code, kMouseDefaultButtonCodes[b]) << b;
        EXPECT_EQ(list[b].current.index, b);
    }
    // Three extra entries with index 99 push the input past the last button. They are dropped, and
    // an empty input still comes back at full length.
    listed.resize(kMouseLogicalButtons + 3, Pair(99, kKeyA, kKeyA));
    EXPECT_EQ(CompleteMouseKeyList(listed).size(), kMouseLogicalButtons);
    EXPECT_EQ(CompleteMouseKeyList({}).size(), kMouseLogicalButtons);
}

// A change is refused only when it would remove the list's single left click: the button must be
// the one holding kLeftClickCode and the new code must differ from it. Two left buttons, no left
// button at all, or an index past the list are all let through.
TEST(MouseKeyList, OnlyTheLastLeftClickIsProtected) {
    const std::vector<KeyAssignmentPair> factory = CompleteMouseKeyList({});
    std::vector<KeyAssignmentPair> twoLeft = factory;
    twoLeft[4].current.code = kLeftClickCode;  // back also clicks left
    std::vector<KeyAssignmentPair> noLeft = factory;
    noLeft[0].current.code = kKeyA;
    struct Case {
        const char* what;
        const std::vector<KeyAssignmentPair>& list;
        std::size_t button;
        KeyAssignment code;
        bool refused;
    };
    const Case cases[] = {
        {"the only left button to right click", factory, 0, kRight, true},
        {"the only left button to a key", factory, 0, kKeyA, true},
        {"the only left button to left click again", factory, 0, kLeftClickCode, false},
        {"another button", factory, 1, kKeyA, false},
        {"another button to left click", factory, 1, kLeftClickCode, false},
        {"one of two left buttons", twoLeft, 0, kRight, false},
        {"the other of two left buttons", twoLeft, 4, kRight, false},
        {"a list without a left click", noLeft, 0, kRight, false},
        {"a button past the list", factory, kMouseLogicalButtons, kRight, false},
    };
    for (const Case& c : cases) EXPECT_EQ(TakesLastLeftClick(c.list, c.button, c.code), c.refused) << c.what;
}

TEST(MouseKeyList, ButtonNamesAndLabels) {
    EXPECT_STREQ(MouseButtonNameId(0), "mouse_key_left");
    EXPECT_STREQ(MouseButtonNameId(3), "mouse_key_forward_g");
    EXPECT_STREQ(MouseButtonNameId(9), "keyboard_key_GM");
    EXPECT_STREQ(MouseButtonNameId(10), "mouse_key_M8_key");
    EXPECT_EQ(MouseButtonNameId(kMouseLogicalButtons), nullptr);

    // Wrapping each id in brackets shows which texts were looked up. The macro name below comes
    // back bare, so it is not passed through resolve.
    const auto resolve = [](std::string_view id) { return "[" + std::string(id) + "]"; };
    const std::vector<std::string> macros = {"fire", "reload"};
    EXPECT_EQ(MouseButtonLabel(kRight, macros, resolve), "[mouse_key_right]");
    EXPECT_EQ(MouseButtonLabel({0x20, 0x01, 0x12}, macros, resolve), "[keyboard_key_LCtrl]+[keyboard_key_O]");
    EXPECT_EQ(MouseButtonLabel({0x70, 0x01, 0x00}, macros, resolve), "reload");
    EXPECT_EQ(MouseButtonLabel({0x15, 0x00, 0x00}, macros, resolve), std::nullopt);  // keeps its label
}

}  // namespace
}  // namespace r88
