// The mouse page's pointer values: the double-click scale both ways, the
// packing into the profile's system words, what the wheel is set to, and the
// desktop's values taken into a profile.
#include "mouse/pointer_values.h"

#include <gtest/gtest.h>

#include <limits>

#include "profile/profile_data.h"

namespace r88 {
namespace {

TEST(PointerValues, DoubleClickTimeOfASliderPositionAndBack) {
    const struct {
        int position;
        std::uint32_t ms;
    } cases[] = {{10, 100},
                 {0, 1100},
                 {5, 600},
                 {7, 400},
                 // Out of range (a hand-edited profile): held to the ends, never wrapped.
                 {11, 100},
                 {40000, 100},
                 {-3, 1100}};
    for (const auto& c : cases) EXPECT_EQ(DoubleClickMs(c.position, 10), c.ms) << c.position;
    EXPECT_EQ(DoubleClickMs(3, 20), 1800u);

    // A time the page set reads back as the position it came from, so a
    // profile does not drift each time the mouse connects.
    for (int max : {10, 20})
        for (int position = 0; position <= max; ++position)
            EXPECT_EQ(DoubleClickPosition(DoubleClickMs(position, max), max), position)
                << position << "/" << max;

    // Times of the desktop's own go to the nearest position.
    const struct {
        std::uint32_t ms;
        int position;
    } read[] = {{500, 6}, {430, 7},  {450, 6},  {149, 10},
                {0, 10},  {1100, 0}, {5000, 0}, {std::numeric_limits<std::uint32_t>::max(), 0}};
    for (const auto& r : read) EXPECT_EQ(DoubleClickPosition(r.ms, 10), r.position) << r.ms;
}

TEST(PointerValues, PackingKeepsThePollingAndLiftOffOptionsAndTheWheelFollowsPageScrolling) {
    const MouseSystemSettings system{{6u | 12u << 16, 1u | 0u << 16, 3u | 4u << 16}, 1};
    const PointerProfileValues values = PointerValuesOf(system);
    EXPECT_EQ(values, (PointerProfileValues{6, 12, 1, 0, 3}));

    const MouseSystemSettings changed = WithPointerValues(system, {2, 20, 0, 1, 9});
    EXPECT_EQ(changed.words, (std::array<std::uint32_t, 3>{2u | 20u << 16, 0u | 1u << 16, 9u | 4u << 16}));
    EXPECT_EQ(changed.word3, 1);

    EXPECT_EQ(WheelSetting({0, 0, 0, 0, 7}), 7u);
    EXPECT_EQ(WheelSetting({0, 0, 0, 1, 7}), kWheelScrollsPage);
}

TEST(PointerValues, TheDesktopsValuesReplaceTheProfilesAndTheOnesItLacksStay) {
    CMouseProfiledata profile;
    // double-click 3, speed 5, precision 1, page off, 7 lines, polling 2, lift-off 1
    profile.WriteMouseSystem(3u | 5u << 16, 1u, 7u | 2u << 16, 1);

    // An X server: speed and precision only.
    MouseSystemSettings taken = TakeDesktopPointer(profile, {14, false, std::nullopt, std::nullopt}, 10);
    EXPECT_EQ(PointerValuesOf(taken), (PointerProfileValues{3, 14, 0, 0, 7}));
    EXPECT_EQ(taken.words[2] >> 16, 2u);
    EXPECT_EQ(taken.word3, 1);

    // Every value, the double-click time on the page's own scale.
    taken = TakeDesktopPointer(profile, {20, true, kWheelScrollsPage, 300}, 10);
    EXPECT_EQ(PointerValuesOf(taken).doubleClick, 8);
    EXPECT_EQ(PointerValuesOf(taken).scrollsPage, 1);
    EXPECT_EQ(PointerValuesOf(taken).speed, 20);

    // Nothing readable: the profile's values unchanged.
    EXPECT_EQ(TakeDesktopPointer(profile, {}, 10), profile.ReadMouseSystem());
}

}  // namespace
}  // namespace r88
