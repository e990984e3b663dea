// The key assignment panel's rules without widgets: choices to codes, codes
// to choices, and key capture.
#include "keyboard/key_set_panel_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "keyboard/key_assignment_tables.h"
#include "platform/trace.h"

namespace r88 {

// Tests the key assignment panel's state model without widgets. It covers encoding panel controls
// into a three-byte code, decoding a code back into controls through ShowKey, key capture, and the
// default, cancel and macro play-mode actions. Most tests build a state with PanelOn, change
// fields, then compare the code from EncodeFromPanel or ApplyPanel. ApplyPanel stores its result
// as the working entry, which later ShowDefault and CancelEdit checks rely on. The stream operator
// prints a failing code's type and params in hex for gtest messages, and is found by
// argument-dependent lookup in r88.
std::ostream& operator<<(std::ostream& os, const KeyAssignment& c) {
    // Switches back to decimal so later output on the same stream is not left in hex.
    return os << std::hex << int(c.type) << " " << int(c.param1) << " " << int(c.param2) << std::dec;
}

namespace {

// Default code for most panels; its param2 0x29 also reappears in the key-function encoding cases
// through the working entry.
constexpr KeyAssignment kEsc{0x20, 0x00, 0x29};
// Same type as the disable code but with param1 1, so it decodes as disable unless it is the key's
// own default.
constexpr KeyAssignment kFn{0xA0, 0x01, 0x00};

// Wraps a code in an entry for ShowKey, leaving the last field at zero.
KeyAssignmentEntry E(KeyAssignment code, std::uint16_t index = 0) {
    return {index, code, 0};
}

// A keyboard panel with six macros, showing the Esc key (default Esc) as assigned to `current`.
KeySetPanelState PanelOn(KeyAssignment current, KeyAssignment defaults = kEsc, std::size_t macros = 6) {
    KeySetPanelState s;
    s.macroCount = macros;
    // Both entries carry index 45, so the current code is decoded against the same key's default.
    ShowKey(s, E(current, 45), E(defaults, 45));
    return s;
}

TEST(KeySetPanelModel, EncodesEachFunctionFromItsControls) {
    struct Case {
        const char* name;
        std::function<void(KeySetPanelState&)> choose;
        KeyAssignment expected;
    };
    // Wheel puts the count in param2, negated for down (3 down is 0x100 - 3 = 0xFD) and cut to 7
    // bits for up (200 = 0xC8 keeps 0x48). Swing marks right with bit 7, so 3 right is 0x83.
    const std::vector<Case> cases = {
        {"wheel down 3",
         [](auto& s) { s.function = 3, s.wheelCount = "3", s.wheelDirectionItem = 1; },
         {0x12, 0x00, 0xFD}},
        {"wheel up 3",
         [](auto& s) { s.function = 3, s.wheelCount = "3", s.wheelDirectionItem = 0; },
         {0x12, 0x00, 0x03}},
        {"wheel up keeps 7 bits",
         [](auto& s) { s.function = 3, s.wheelCount = "200", s.wheelDirectionItem = 0; },
         {0x12, 0x00, 0x48}},
        {"swing right 3",
         [](auto& s) { s.function = 2, s.swingCount = "3", s.swingDirectionItem = 1; },
         {0x11, 0x00, 0x83}},
        {"swing delay 17 speed 5",
         [](auto& s) {
             // Delay and speed share param1 as high and low nibble. Delay 17 keeps only its low
             // four bits, 1, so with speed 5 param1 is 0x15. A fire interval of 300 is cut to 300
             // - 256 = 44 = 0x2C.
             s.function = 2, s.swingDelay = "17", s.swingSpeed = "5", s.swingCount = "2",
             s.swingDirectionItem = 0;
         },
         {0x11, 0x15, 0x02}},
        {"wheel delay 17 speed 5",
         [](auto& s) { s.function = 3, s.wheelDelay = "17", s.wheelSpeed = "5", s.wheelDirectionItem = 0; },
         {0x12, 0x15, 0x00}},
        {"fire, values cut to a byte",
         [](auto& s) { s.function = 5, s.fireInterval = "300", s.fireCount = ""; },
         {0x14, 0x2C, 0x00}},
        {"mouse middle", [](auto& s) { s.function = 1, s.mouseKeyItem = 1; }, {0x10, 0x04, 0x00}},
        {"dpi loop", [](auto& s) { s.function = 4, s.dpiItem = 2; }, {0x13, 0x03, 0x00}},
        {"media text", [](auto& s) { s.function = 7, s.mediaItem = 0; }, {0x30, 0x83, 0x01}},
        {"system wake", [](auto& s) { s.function = 8, s.systemItem = 2; }, {0x40, 0x04, 0x00}},
        {"macro 2 mode 1",
         [](auto& s) { s.function = 9, s.macroItem = 2, s.macroPlayItem = 1; },
         {0x70, 0x02, 0x01}},
        {"macro 2 seven times",
         [](auto& s) { s.function = 9, s.macroItem = 2, s.macroPlayItem = 4, s.macroCycleCount = "7"; },
         {0x71, 0x02, 0x07}},
        {"gun key 3", [](auto& s) { s.function = 10, s.gunKeyItem = 3; }, {0x72, 0x03, 0x00}},
        {"Ctrl+O", [](auto& s) { s.function = 11, s.combinationKeyItem = 0; }, {0x20, 0x01, 0x12}},
        {"Ctrl+=", [](auto& s) { s.function = 11, s.combinationKeyItem = 10; }, {0x20, 0x01, 0x2E}},
        {"disable", [](auto& s) { s.function = 12; }, {0xA0, 0x00, 0x00}},
        {"default", [](auto& s) { s.function = 0; }, kEsc},
        {"unknown function number", [](auto& s) { s.function = 99; }, kEsc},
        {"key with Alt",
         [](auto& s) { s.function = 6, s.modifierOption = 3, s.keyTextId = "keyboard_key_Tab"; },
         {0x20, 0x04, 0x29}},
        {"empty key edit",
         [](auto& s) { s.function = 6, s.modifierOption = 4, s.keyTextId.clear(); },
         {0x20, 0x08, 0x00}},
    };
    // Each case starts from a fresh panel showing a media code, so a match can only come from the
    // chosen controls. Function 0 and an unknown number both give the key's default, kEsc.
    for (const Case& c : cases) {
        KeySetPanelState s = PanelOn({0x30, 0xCD, 0x00});
        s.working.code = kEsc;  // the key-key function takes param2 from the working entry
        c.choose(s);
        EXPECT_EQ(EncodeFromPanel(s).code, c.expected) << c.name;
    }
}

// ChooseFunction leaves the new function's combos unselected. Applying right away therefore
// returns the working code unchanged rather than a partial encoding.
TEST(KeySetPanelModel, NothingSelectedInTheFunctionsComboKeepsTheWorkingCode) {
    const KeyAssignment media{0x30, 0xCD, 0x00};
    for (int function : {1, 4, 7, 8, 9, 10, 11}) {
        KeySetPanelState s = PanelOn(media);
        ChooseFunction(s, function);
        EXPECT_EQ(ApplyPanel(s).code, media) << function;
    }
    KeySetPanelState s = PanelOn(media);
    // A macro with no play mode selected encodes nothing either.
    s.function = 9, s.macroItem = 1, s.macroPlayItem = kNoSelection;
    EXPECT_EQ(EncodeFromPanel(s).code, media);
    s.function = 1, s.mouseKeyItem = 5;  // past the table
    EXPECT_EQ(EncodeFromPanel(s).code, media);
}

TEST(KeySetPanelModel, DecodesWheelSwingAndFireIntoTheirEdits) {
    // Decoding inverts the encoding rules: 0xFD reads as 3 down, and param1 0x15 splits into delay
    // 1 and speed 5.
    KeySetPanelState s = PanelOn({0x12, 0x15, 0xFD});
    EXPECT_EQ(s.function, 3);
    EXPECT_EQ(s.wheelCount, "3");
    EXPECT_EQ(s.wheelDirectionItem, 1);
    EXPECT_EQ(s.wheelDelay, "1");
    EXPECT_EQ(s.wheelSpeed, "5");

    // Param1 0xF2 splits into delay 15 and speed 2, and 0x83 into a count of 3 to the right.
    s = PanelOn({0x11, 0xF2, 0x83});
    EXPECT_EQ(s.function, 2);
    EXPECT_EQ(s.swingCount, "3");
    EXPECT_EQ(s.swingDirectionItem, 1);
    EXPECT_EQ(s.swingDelay, "15");
    EXPECT_EQ(s.swingSpeed, "2");

    s = PanelOn({0x14, 0x20, 0x05});
    EXPECT_EQ(s.function, 5);
    EXPECT_EQ(s.fireInterval, "32");
    EXPECT_EQ(s.fireCount, "5");
}

// Every code the panel can produce comes back unchanged through show and apply.
TEST(KeySetPanelModel, ShowingAndApplyingAgainKeepsEveryCodeThePanelMakes) {
    // Hand-picked swing, wheel, fire, macro and disable codes, plus every table row added below,
    // cover the functions that have their own controls.
    std::vector<KeyAssignment> codes = {
        {0x11, 0x15, 0x83}, {0x11, 0x00, 0x7F}, {0x12, 0x34, 0xFD}, {0x12, 0x00, 0x05}, {0x14, 0x10, 0x03},
        {0x70, 0x05, 0x03}, {0x71, 0x00, 0x09}, {0x72, 0x02, 0x00}, {0xA0, 0x00, 0x00},
    };
    for (const auto& r : kMouseButtonTable) codes.push_back(r.code);
    for (const auto& r : kDpiTable) codes.push_back(r.code);
    for (const auto& r : kMediaTable) codes.push_back(r.code);
    for (const auto& r : kSystemTable) codes.push_back(r.code);
    // Each keyboard row up to the last scan-code row goes in plain. Rows past the modifier rows
    // also go in once with each single left-hand mask.
    for (std::size_t r = 0; r <= kLastScanCodeRow; ++r) {
        codes.push_back(kKeyTable[r].code);
        for (std::uint8_t mask : {0x01, 0x02, 0x04, 0x08}) {
            if (r >= kModifierRowCount) codes.push_back({0x20, mask, kKeyTable[r].code.param2});
        }
    }
    for (const KeyAssignment& code : codes) {
        // This default differs from every listed code, so none shows as function 0 and each goes
        // through its own function's controls.
        KeySetPanelState s = PanelOn(code, {0xD0, 0xA2, 0x05});
        EXPECT_TRUE(s.layoutVisible) << code;
        EXPECT_EQ(ApplyPanel(s).code, code) << code;
    }
}

TEST(KeySetPanelModel, KeyboardCodesTheOptionsCannotShow) {
    // Two modifiers: only the key is shown and the working mask is dropped.
    KeySetPanelState s = PanelOn({0x20, 0x03, 0x04});
    // 0x03 is two modifier bits at once. No single option holds that, so option 0 is shown and
    // applying stores the bare key.
    EXPECT_EQ(s.function, 6);
    EXPECT_EQ(s.modifierOption, 0);
    EXPECT_EQ(s.keyTextId, "keyboard_key_A");
    EXPECT_EQ(s.working.code.param1, 0);
    EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, 0x00, 0x04}));

    // A right-hand modifier with a key shows as its left twin; alone it
    // keeps its own mask (see the lone modifier test).
    s = PanelOn({0x20, 0x10, 0x04});
    // 0x10 with a key reads as option 1 and is stored back as 0x01.
    EXPECT_EQ(s.modifierOption, 1);
    EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, 0x01, 0x04}));
    s = PanelOn({0x20, 0x40, 0x00});
    EXPECT_EQ(s.modifierOption, 3);
    EXPECT_EQ(s.keyTextId, "keyboard_key_RAlt");
    EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, 0x40, 0x00}));

    // A code no row names clears the choices and the working params.
    s = PanelOn({0x20, 0x00, 0xEE});
    // Param2 0xEE matches no keyboard row, so both choices come back unselected and the working
    // params are zeroed.
    EXPECT_EQ(s.modifierOption, kNoSelection);
    EXPECT_EQ(s.keyTextId, "");
    EXPECT_EQ(s.working.code, (KeyAssignment{0x20, 0x00, 0x00}));
}

TEST(KeySetPanelModel, ALoneModifierGoesBackWithItsOwnMaskUntilTheOptionChanges) {
    struct Case {
        std::uint8_t mask;
        int option;
        const char* textId;
    };
    const Case cases[] = {
        {0x01, 1, "keyboard_key_LCtrl"}, {0x02, 2, "keyboard_key_LShift"}, {0x04, 3, "keyboard_key_LAlt"},
        {0x08, 4, "keyboard_key_LWin"},  {0x10, 1, "keyboard_key_RCtrl"},  {0x20, 2, "keyboard_key_RShift"},
        {0x40, 3, "keyboard_key_RAlt"},  {0x80, 4, "keyboard_key_RWin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textId);
        const KeyAssignment lone{0x20, c.mask, 0x00};
        KeySetPanelState s = PanelOn(lone);
        EXPECT_EQ(s.modifierOption, c.option);
        EXPECT_EQ(s.keyTextId, c.textId);
        // Applied again, and once more, with the option left alone.
        EXPECT_EQ(ApplyPanel(s).code, lone);
        EXPECT_EQ(ApplyPanel(s).code, lone);

        // Another option is the user's choice: its own (left-hand) mask.
        const int other = c.option % 4 + 1;
        s.modifierOption = other;
        EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, ModifierOptionMask(other), 0x00}));

        // The kept mask belongs to the code it was decoded from: picking the
        // function afresh, or showing another key, starts from the options' masks.
        ChooseFunction(s, 6);
        s.modifierOption = c.option;
        EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, ModifierOptionMask(c.option), 0x00}));
        s = PanelOn(lone);
        // Showing a different key also drops the kept mask, while its param2 0x04 is kept.
        ShowKey(s, E({0x20, 0x00, 0x04}, 45), E(kEsc, 45));
        s.modifierOption = c.option;
        EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, ModifierOptionMask(c.option), 0x04}));
    }
}

TEST(KeySetPanelModel, CombinationCodeDecodesAsTheKeyboardKeyFunction) {
    // Mask 0x01 is not above 128, so a Ctrl+O code decodes as function 6 rather than 11.
    KeySetPanelState s = PanelOn({0x20, 0x01, 0x12});
    EXPECT_EQ(s.function, 6);
    EXPECT_EQ(s.modifierOption, 1);
    EXPECT_EQ(s.keyTextId, "keyboard_key_O");

    // Only a mask above 128 goes to the combination list; no row matches it.
    s = PanelOn({0x20, 0x81, 0x12});
    EXPECT_EQ(s.function, 11);
    EXPECT_EQ(s.combinationKeyItem, kNoSelection);
}

TEST(KeySetPanelModel, TheKeysOwnDefaultShowsAsTheDefaultFunction) {
    // FN elsewhere is a disabled key; applying stores the plain disable code.
    KeySetPanelState s = PanelOn(kFn);
    EXPECT_EQ(s.function, 12);
    EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0xA0, 0x00, 0x00}));

    // On the FN key itself the same code is its default.
    s = PanelOn(kFn, kFn);
    EXPECT_EQ(s.function, 0);
    EXPECT_TRUE(s.layoutVisible);
    EXPECT_EQ(ApplyPanel(s).code, kFn);

    // Whatever the type, even one the panel never makes.
    s = PanelOn({0x16, 0x90, 0x01}, {0x16, 0x90, 0x01});
    EXPECT_EQ(s.function, 0);
    EXPECT_TRUE(s.layoutVisible);
}

TEST(KeySetPanelModel, CodesWithoutAFunctionHideTheFunctionArea) {
    // These codes map to no panel function, so the function area is hidden.
    for (KeyAssignment code : {KeyAssignment{0x16, 0x90, 0x01}, KeyAssignment{0x22, 0x00, 0x03},
                               KeyAssignment{0xD0, 0xA2, 0x01}, KeyAssignment{0x15, 0x00, 0x00}}) {
        KeySetPanelState s = PanelOn(code);
        EXPECT_FALSE(s.layoutVisible) << code;
    }
    // A function missing from the layout's list hides it too.
    KeySetPanelState s;
    s.functionItems = {0, 1, 6};
    s.function = 6;
    ShowKey(s, E({0x30, 0xCD, 0x00}), E(kEsc));
    EXPECT_FALSE(s.layoutVisible);
    EXPECT_EQ(s.function, 6);
    s.functionItems = {0, 7};
    s.function = 7;
    ShowKey(s, E({0x20, 0x81, 0x12}), E(kEsc));
    EXPECT_FALSE(s.layoutVisible);
    EXPECT_EQ(s.function, 7);
}

TEST(KeySetPanelModel, MacroIndexPastTheListUnselectsTheMacroCombos) {
    // With five macros the valid indexes are 0 to 4, so index 5 unselects both macro combos.
    KeySetPanelState s = PanelOn({0x70, 0x05, 0x02}, kEsc, 5);
    EXPECT_EQ(s.function, 9);
    EXPECT_EQ(s.macroItem, kNoSelection);
    EXPECT_EQ(s.macroPlayItem, kNoSelection);

    s = PanelOn({0x70, 0x05, 0x02}, kEsc, 6);
    EXPECT_EQ(s.macroItem, 5);
    EXPECT_EQ(s.macroPlayItem, 2);
    // Play mode 2 is not the count item, so the count edit stays hidden.
    EXPECT_FALSE(s.macroCycleVisible);

    // Type 0x71 still selects the count play item and fills the count. The count edit stays hidden
    // while no macro is selected.
    s = PanelOn({0x71, 0x05, 0x09}, kEsc, 5);
    EXPECT_EQ(s.macroItem, kNoSelection);
    EXPECT_EQ(s.macroPlayItem, kMacroPlayCountItem);
    EXPECT_FALSE(s.macroCycleVisible);
    EXPECT_EQ(s.macroCycleCount, "9");
    // Nothing to store until the user picks a macro.
    EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x71, 0x05, 0x09}));

    s = PanelOn({0x71, 0x04, 0x09}, kEsc, 5);
    // Index 4 fits five macros, so the count edit shows.
    EXPECT_EQ(s.macroItem, 4);
    EXPECT_TRUE(s.macroCycleVisible);
}

TEST(KeySetPanelModel, CaptureBuildsTheCodeFromModifierAndKey) {
    KeySetPanelState s = PanelOn({0x30, 0xCD, 0x00});
    EXPECT_FALSE(CaptureKey(s, 0x1E, false));  // not the keyboard key function
    ChooseFunction(s, 6);
    EXPECT_EQ(s.modifierOption, kNoSelection);
    EXPECT_EQ(s.keyTextId, "");

    ASSERT_TRUE(CaptureKey(s, 0x1D, true));  // RCtrl
    EXPECT_EQ(s.modifierOption, 1);
    EXPECT_EQ(s.working.code, (KeyAssignment{0x20, 0x01, 0x00}));  // keeps the previous param2
    EXPECT_EQ(s.keyTextId, "");

    // Extended 0x1C sets param2 to 0x58 and keeps the modifier captured just before.
    ASSERT_TRUE(CaptureKey(s, 0x1C, true));  // Num Enter
    EXPECT_EQ(s.keyTextId, "keyboard_key_Num Enter");
    EXPECT_EQ(s.working.code, (KeyAssignment{0x20, 0x01, 0x58}));
    ASSERT_TRUE(CaptureKey(s, 0x38, true));  // RAlt replaces Ctrl, keeps the key
    EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, 0x04, 0x58}));

    EXPECT_FALSE(CaptureKey(s, 0x5B, false));  // no such key
    EXPECT_EQ(s.working.code, (KeyAssignment{0x20, 0x04, 0x58}));

    // A key with no option chosen selects "no modifier".
    ChooseFunction(s, 6);
    ASSERT_TRUE(CaptureKey(s, 0x39, false));
    EXPECT_EQ(s.modifierOption, 0);
    EXPECT_EQ(ApplyPanel(s).code, (KeyAssignment{0x20, 0x00, 0x2C}));
}

TEST(KeySetPanelModel, DefaultAndCancelButtons) {
    KeySetPanelState s = PanelOn({0x30, 0xCD, 0x00});
    // ShowDefault only resets the controls. The working code keeps the media code until Apply
    // encodes function 0 as kEsc.
    ShowDefault(s);
    EXPECT_EQ(s.function, 0);
    EXPECT_EQ(s.working.code, (KeyAssignment{0x30, 0xCD, 0x00}));  // until the next Apply
    EXPECT_EQ(ApplyPanel(s).code, kEsc);

    ChooseFunction(s, 7);
    s.mediaItem = 2;
    ApplyPanel(s);
    s.mediaItem = 5;  // chosen, not applied
    // CancelEdit restores the controls from the last applied code, so item 5 reverts to item 2.
    CancelEdit(s);
    EXPECT_EQ(s.function, 7);
    EXPECT_EQ(s.mediaItem, 2);
}

TEST(KeySetPanelModel, MacroPlayModeShowsTheCountOnlyForTheCountItem) {
    KeySetPanelState s;
    // Item 4 is the count item.
    ChooseMacroPlayMode(s, 4);
    EXPECT_TRUE(s.macroCycleVisible);
    ChooseMacroPlayMode(s, 3);
    EXPECT_FALSE(s.macroCycleVisible);
}

TEST(KeySetPanelModel, TheCountStartsAtOnePlayButKeepsACountItHas) {
    KeySetPanelState s;
    // An empty count starts at "1", and an existing count such as "7" survives leaving the count
    // item and coming back.
    ChooseMacroPlayMode(s, 4);
    EXPECT_EQ(s.macroCycleCount, "1");
    s.macroCycleCount = "7";
    ChooseMacroPlayMode(s, 0);
    ChooseMacroPlayMode(s, 4);
    EXPECT_EQ(s.macroCycleCount, "7");
    // Another play mode leaves the count alone: it is not shown there.
    KeySetPanelState other;
    ChooseMacroPlayMode(other, 2);
    EXPECT_EQ(other.macroCycleCount, "");
}

TEST(KeySetPanelModel, DisableTracesAndKeyboardHidesDpiAndGunKeys) {
    // Records trace output while in scope; encoding the disable function writes the text checked
    // below.
    TraceCapture trace;
    KeySetPanelState s;
    s.function = 12;
    EncodeFromPanel(s);
    EXPECT_TRUE(trace.Contains("禁用按键"));

    // Keyboards hide functions 4 and 10, while mice show all thirteen.
    for (int f = 0; f <= 12; ++f) {
        EXPECT_EQ(IsFunctionShown(kDeviceKindKeyboard, f), f != 4 && f != 10) << f;
        EXPECT_TRUE(IsFunctionShown(kDeviceKindMouse, f)) << f;
    }
}

TEST(KeySetPanelModel, EditNumbers) {
    // Spaces before the digits are skipped and text after them is ignored; results keep the low
    // byte, so 300 gives 44 and 256 gives 0. Empty or non-digit text gives 0, while -1 and an
    // overflowing number give 255.
    const std::pair<const char*, int> cases[] = {
        {"", 0},     {"7", 7},     {"255", 255}, {"256", 0},  {"300", 44},
        {" 12", 12}, {"12ab", 12}, {"ab", 0},    {"-1", 255}, {"99999999999999999999", 255},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(EditNumber(text), value) << text;
}

}  // namespace
}  // namespace r88
