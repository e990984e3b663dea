// The effect the host keeps when the keyboard's own settings are read back.
#include "keyboard/keyboard_sync_effect.h"

#include <gtest/gtest.h>

namespace r88 {
namespace {

TEST(KeyboardSyncEffect, AZeroReadBackKeepsOnlyTheEffectsTheKeyboardHoldsAsZero) {
    struct Case {
        std::uint8_t host;
        std::uint8_t keyboard;
        std::uint8_t kept;
    };
    const Case cases[] = {
        {27, 0, 27},  // the per-key mode
        {18, 0, 18},  // the first effect written as 0
        {36, 0, 36},
        {255, 0, 255},
        {3, 0, 0},  // the keyboard runs 3 itself: 0 is a real change
        {17, 0, 0},
        {0, 0, 0},
        {27, 5, 5},  // any other effect read back wins
        {3, 5, 5},
        {0, 17, 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EffectAfterSync(c.host, c.keyboard), c.kept) << int(c.host) << " " << int(c.keyboard);
    }
}

}  // namespace
}  // namespace r88
