// The groups of the lighting panel each effect uses, per panel kind.
#include "lighting/light_panel_groups.h"

#include <gtest/gtest.h>

#include "device/device_tables.h"

namespace r88 {
namespace {

// The expected panel state for one kind and effect. "enabled" holds one character per group in the
// order named above, and "same" is the expected sameAction.
struct Case {
    int kind;
    int effect;
    // Enabled: multicolour, colour, palette, brightness, speed, direction.
    const char* enabled;
    bool same;
};

// Renders the six enabled flags as '+' or '-' in the field comment's order. Mouse effect 0, with
// only brightness and speed enabled, gives "---++-".
std::string Enabled(const LightPanelGroups& g) {
    std::string s;
    for (bool on : {g.multiColor, g.colour, g.pallet, g.brightness, g.speed, g.direction}) s += on ? '+' : '-';
    return s;
}

// The rows include effects a kind's panel does not use, such as mouse 12 and keyboard 21, and kind
// 0, which has no lighting. Kind 0 gets every group disabled and sameAction false.
TEST(LightPanelGroups, EachKindsTableDecidesTheEnabledGroups) {
    const Case cases[] = {
        {kDeviceMouse, 0, "---++-", true},
        {kDeviceMouse, 3, "+++++-", true},
        {kDeviceMouse, 4, "--++--", true},
        {kDeviceMouse, 7, "------", true},
        {kDeviceMouse, 8, "+++++-", true},
        {kDeviceMouse, 12, "------", true},
        {kDeviceMouseReceiver, 3, "+++++-", true},
        {kDeviceMousePad, 0, "++++++", false},
        {kDeviceMousePad, 1, "---++-", true},
        {kDeviceMousePad, 3, "-+++--", true},
        {kDeviceMousePad, 5, "------", false},
        {kDeviceMousePad, 8, "------", true},
        {kDeviceHeadset, 4, "+++++-", true},
        {kDeviceKeyboard, 0, "++++++", false},
        {kDeviceKeyboard, 5, "-+++--", true},
        {kDeviceKeyboard, 13, "---+++", false},
        {kDeviceKeyboard, 16, "---+--", true},
        {kDeviceKeyboard, 27, "-+++--", false},
        {kDeviceKeyboard, 34, "------", true},
        {kDeviceKeyboard, 21, "------", false},
        {0, 1, "------", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " effect " << c.effect);
        const LightPanelGroups g = PanelGroupsFor(c.kind, c.effect);
        EXPECT_EQ(Enabled(g), c.enabled);
        EXPECT_EQ(g.sameAction, c.same);
        // The effect group is enabled in every case, including kind 0.
        EXPECT_TRUE(g.effect);
    }
}

// The "shown" flags are checked separately from the enabled ones. Mouse effect 0 enables speed
// ("---++-"), yet speed is shown only for effect 6.
TEST(LightPanelGroups, WhatTheMouseAndTheKeyboardShow) {
    // The mouse has no direction; speed shows with breathing only, and off hides brightness.
    for (int effect = 0; effect < 10; ++effect) {
        SCOPED_TRACE(effect);
        const LightPanelGroups g = PanelGroupsFor(kDeviceMouse, effect);
        EXPECT_FALSE(g.directionShown);
        EXPECT_EQ(g.speedShown, effect == 6);
        EXPECT_EQ(g.brightnessShown, effect != 7);
        EXPECT_FALSE(g.customShown);
    }
    // The keyboard's custom group combo shows with its custom lighting only.
    for (int effect = 0; effect < 40; ++effect) {
        // Effect 27 shows the custom combo on the keyboard only. The mouse pad's effect 27 does
        // not show it.
        EXPECT_EQ(PanelGroupsFor(kDeviceKeyboard, effect).customShown, effect == 27) << effect;
        EXPECT_TRUE(PanelGroupsFor(kDeviceKeyboard, effect).directionShown) << effect;
    }
    EXPECT_FALSE(PanelGroupsFor(kDeviceMousePad, 27).customShown);
}

}  // namespace
}  // namespace r88
